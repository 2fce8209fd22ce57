// The protected credentials file and the keyed byte scrambling.
#include "access/esconde.h"

#include <stdexcept>

#include "claves_build.h"
#include "core/listatextos.h"
#include "core/plataforma.h"
#include "web/log.h"

namespace vw {

// Empty until Leeclaves runs. Leeclaves never leaves them empty afterwards.
std::string UsuarioBase;
std::string ClaveBase;

// Each key accessor copies a build-time macro into a static string once and returns it by
// reference.
const std::string& ClaveFichero() {
  static const std::string k = VW_CLAVE_FICHERO;
  return k;
}
const std::string& ClaveCredenciales() {
  static const std::string k = VW_CLAVE_CREDENCIALES;
  return k;
}
const std::string& ClaveEnlace() {
  static const std::string k = VW_CLAVE_ENLACE;
  return k;
}
const std::string& ClaveBaseDefecto() {
  static const std::string k = VW_CLAVE_BASE;
  return k;
}

namespace {

// The key's bits, from bit 6 of its first character on; wraps around the key.
class BitsClave {
 public:
  // Holds only a view, so the key's characters must outlive the object. The key must not be empty,
  // because pos_ advances modulo its size. The first Siguiente shifts 128 to 64 and reads bit 6 of
  // character 0. After bit 0 the mask wraps to 128 and bit 7 of the next character is read.
  explicit BitsClave(std::string_view clave) : clave_(clave) {}
  bool Siguiente() {
    mascara_ >>= 1;
    if (mascara_ == 0) {
      mascara_ = 128;
      pos_ = (pos_ + 1) % clave_.size();
    }
    return (static_cast<unsigned char>(clave_[pos_]) & mascara_) != 0;
  }

 private:
  std::string_view clave_;
  size_t pos_ = 0;
  unsigned mascara_ = 128;
};

// Step one: exchanges two-bit groups inside every byte.
void CambiaPares(std::string_view clave, std::string& d) {
  BitsClave bits(clave);
  for (char& ch : d) {
    unsigned b = static_cast<unsigned char>(ch);
    if (bits.Siguiente())
      b = (b & 0x0Fu) | ((b & 0x30u) << 2) | ((b & 0xC0u) >> 2);
    else
      b = (b & 0xF0u) | ((b & 0x03u) << 2) | ((b & 0x0Cu) >> 2);
    ch = static_cast<char>(b);
  }
}

// Exchanges the two four-bit halves, for example 0x4E → 0xE4. The cast drops the bits shifted
// above eight.
unsigned char GiraMitades(unsigned char b) { return static_cast<unsigned char>((b << 4) | (b >> 4)); }

// Step two: exchanges the halves of one byte of every pair.
void CambiaMitades(std::string_view clave, std::string& d) {
  BitsClave bits(clave);
  for (size_t i = 0; i + 1 < d.size(); i += 2) {
    size_t j = bits.Siguiente() ? i : i + 1;
    d[j] = static_cast<char>(GiraMitades(static_cast<unsigned char>(d[j])));
  }
}

// Step three for block size a: each key bit covers four blocks and exchanges
// the first two (bit 1) or the last two (bit 0). Positions count from 1.
void CambiaBloques(std::string_view clave, std::string& d, int64_t a) {
  // s is the 1-based start of the current group of four blocks. Each loop turn consumes one key
  // bit and advances 4a bytes. The do-while runs at least once, even for data shorter than one
  // group.
  BitsClave bits(clave);
  const int64_t n = static_cast<int64_t>(d.size());
  int64_t s = 1;
  do {
    bool bit = bits.Siguiente();
    if (!bit) s += 2 * a;
    // Clamps the swap to the data end. For n=5 and a=1, a 1 bit swaps d[0] and d[1] and then s=5
    // ends the loop, so d[4] is untouched. When the second block lies past the end, largo ≤ 0 and
    // nothing is swapped.
    int64_t largo = std::min(a, n - s - a + 1);
    for (int64_t k = 0; k < largo; ++k) std::swap(d[s - 1 + k], d[s - 1 + a + k]);
    if (bit) s += 2 * a;
    s += 2 * a;
  } while (s < n);
}

// Accepts either case, and returns -1 for any other character so that DesCifra can reject the
// code.
int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Forward order is pairs, then halves, then blocks of 1, 2, 4… below n. Backward applies the same
// self-inverse steps in the reverse order. For n=10 the forward block sizes are 1, 2, 4, 8 and the
// backward ones are 8, 4, 2, 1. An empty key or empty data returns unchanged.
void HtodoCifra(std::string_view clave, std::string& datos, bool atras) {
  if (clave.empty() || datos.empty()) return;
  const int64_t n = static_cast<int64_t>(datos.size());
  if (!atras) {
    CambiaPares(clave, datos);
    CambiaMitades(clave, datos);
    for (int64_t a = 1; a < n; a *= 2) CambiaBloques(clave, datos, a);
  } else {
    int64_t a = 1;
    while (a * 2 < n) a *= 2;
    // The a < n test matters for n=1. There a starts at 1, no block pass was made forward, and
    // none is made here.
    for (; a >= 1 && a < n; a /= 2) CambiaBloques(clave, datos, a);
    CambiaMitades(clave, datos);
    CambiaPares(clave, datos);
  }
}

std::string PasaHexadecimal(std::string_view datos) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  // Output is exactly twice the input length; empty input gives "".
  r.reserve(datos.size() * 2);
  for (char c : datos) {
    unsigned char b = static_cast<unsigned char>(c);
    r += kHex[b >> 4];
    r += kHex[b & 0x0F];
  }
  return r;
}

// Digits are concatenated, padded with a leading '0' to an even count, and packed two per byte
// from the low four bits of each digit character. For example, 12 and 345 give "012345", then
// bytes 01 23 45, which are scrambled and written as six hex characters. The boundary between the
// two numbers is not recorded.
std::string Cifra(std::string_view clave, int64_t numero1, int64_t numero2) {
  std::string digitos = std::to_string(numero1) + std::to_string(numero2);
  if (digitos.size() % 2) digitos.insert(digitos.begin(), '0');
  std::string datos;
  for (size_t i = 0; i < digitos.size(); i += 2)
    datos += static_cast<char>(((digitos[i] & 0x0F) << 4) | (digitos[i + 1] & 0x0F));
  HtodoCifra(clave, datos, false);
  return PasaHexadecimal(datos);
}

// The unscrambled bytes are packed digits, so their hexadecimal form is the digit string itself.
// Continuing the Cifra example, this returns "012345", and the caller must know where numero1
// ends.
std::string DesCifra(std::string_view clave, std::string_view codigo) {
  if (codigo.size() % 2) return {};
  std::string datos;
  for (size_t i = 0; i < codigo.size(); i += 2) {
    int a = ValorHex(codigo[i]), b = ValorHex(codigo[i + 1]);
    if (a < 0 || b < 0) return {};
    datos += static_cast<char>(a * 16 + b);
  }
  HtodoCifra(clave, datos, true);
  return PasaHexadecimal(datos);
}

std::string StringFromFile(const std::string& ruta) {
  std::string datos;
  // LeeFichero's false result becomes an exception, so callers never see a partial read.
  if (!LeeFichero(ruta, datos)) throw std::runtime_error("¡No existe " + ruta + "!");
  return datos;
}

// After the outer unscrambling, the layout is "Ctf" + key + '\r' + body, split at the first '\r'.
// Without a '\r' the header is empty and the Ctf check raises.
std::string Leefichero(const std::string& ruta, const std::string& clave) {
  std::string datos = StringFromFile(ruta);
  HtodoCifra(ClaveFichero(), datos, true);
  size_t cr = datos.find('\r');
  std::string cabecera = cr == std::string::npos ? std::string() : datos.substr(0, cr);
  std::string cuerpo = cr == std::string::npos ? std::string() : datos.substr(cr + 1);
  // compare on a header shorter than three characters is already unequal to "Ctf", so both short
  // and wrong headers raise the same message.
  if (cabecera.compare(0, 3, "Ctf") != 0 || cabecera.size() < 3)
    throw std::runtime_error("¡" + ruta + " no es un fichero cifra válido!");
  if (cabecera.substr(3) != clave) throw std::runtime_error("¡Clave no coincidente!");
  // The body is unscrambled with the key that was just matched against the header.
  HtodoCifra(clave, cuerpo, true);
  return cuerpo;
}

void GrabaFichero(const std::string& ruta, const std::string& clave, std::string_view contenido) {
  // A '\r' in the key would move the header split in Leefichero. An empty key would leave the body
  // unscrambled.
  if (clave.empty() || clave.find('\r') != std::string::npos)
    throw std::runtime_error("Clave no válida para un fichero cifrado");
  std::string cuerpo(contenido);
  // Mirror of Leefichero: the inner key is applied to the body first, then the outer key to header
  // plus body.
  HtodoCifra(clave, cuerpo, false);
  std::string datos = "Ctf" + clave + "\r" + cuerpo;
  HtodoCifra(ClaveFichero(), datos, false);
  if (!EscribeFicheroAtomico(ruta, datos)) throw std::runtime_error("No se puede escribir " + ruta);
}

void Leeclaves(const std::string& ruta) {
  // kFicheroCredenciales is appended directly to DirectorioPrograma's result.
  const std::string fichero = ruta.empty() ? DirectorioPrograma() + kFicheroCredenciales : ruta;
  try {
    TListaTextos lista;
    lista.SetText(Leefichero(fichero, ClaveCredenciales()));
    UsuarioBase = lista.Values("USR");
    ClaveBase = lista.Values("PWD");
  } catch (const std::exception& e) {
    RegLOG().Registra(e.what());
  }
  // Defaults are applied after the try, so they also cover a file that was read but lacks USR or
  // PWD values.
  if (UsuarioBase.empty()) UsuarioBase = "AUTO";
  if (ClaveBase.empty()) ClaveBase = ClaveBaseDefecto();
}

}  // namespace vw

// Password digests: legacy CRC-32 digest and the scrypt form.
#include "core/claves.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "core/texto.h"

namespace vw {

namespace {

// Builds at compile time the 256-entry lookup for the reflected CRC-32: entry i is i shifted right
// eight times, XORed with the polynomial whenever the bit shifted out was 1.
constexpr std::array<uint32_t, 256> TablaCrc() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kTablaCrc = TablaCrc();

constexpr std::string_view kSal = "*KQ*";
constexpr std::string_view kPrefijo = "$scrypt$";
constexpr size_t kBytesSal = 16;
constexpr size_t kBytesHash = 32;
// Largest memory a stored cost may ask for (128 * r * N bytes).
constexpr unsigned long long kMemoriaMaxima = 256ULL << 20;

std::string Base64(const unsigned char* datos, size_t n) {
  // Reserves 4 characters for each started 3-byte group, so 16 bytes give 4*6 = 24. The resize
  // then keeps only the count that EVP_EncodeBlock reports.
  std::string r(4 * ((n + 2) / 3), '\0');
  int k = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()), datos, static_cast<int>(n));
  r.resize(static_cast<size_t>(k));
  return r;
}

// Base64 with padding; false when malformed.
bool DeBase64(std::string_view s, std::vector<unsigned char>& salida) {
  if (s.empty() || s.size() % 4 != 0) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
  // EVP_DecodeBlock writes 3 bytes per 4 characters, padding included, so the padding is taken off
  // afterwards: 44 characters ending in one "=" decode to 33 bytes, and 32 are kept.
  salida.assign(s.size() / 4 * 3, 0);
  int k = EVP_DecodeBlock(salida.data(), reinterpret_cast<const unsigned char*>(s.data()),
                          static_cast<int>(s.size()));
  if (k < 0) return false;
  size_t relleno = 0;
  if (s.back() == '=') ++relleno;
  if (s.size() >= 2 && s[s.size() - 2] == '=') ++relleno;
  salida.resize(static_cast<size_t>(k) - relleno);
  return true;
}

bool CosteAdmisible(const CosteClave& c) {
  // Each parameter is bounded, and the table scrypt fills (128*r*N bytes) must fit in
  // kMemoriaMaxima. The default ln=15, r=8 needs 32 MiB. With r=8, ln=18 needs exactly 256 MiB and
  // passes, while ln=19 is refused.
  if (c.ln < 1 || c.ln > 24 || c.r < 1 || c.r > 32 || c.p < 1 || c.p > 16) return false;
  return 128ULL * static_cast<unsigned long long>(c.r) * (1ULL << c.ln) <= kMemoriaMaxima;
}

// scrypt of the same bytes Scramble digests. False when OpenSSL fails.
bool Deriva(std::string_view primero, std::string_view segundo, const unsigned char* sal, size_t nSal,
            const CosteClave& c, unsigned char* salida, size_t nSalida) {
  std::string entrada;
  entrada.reserve(primero.size() + kSal.size() + segundo.size());
  entrada.append(primero).append(kSal).append(segundo);
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "SCRYPT", nullptr);
  if (!kdf) return false;
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  // The context holds its own reference to the algorithm, so the fetched handle is released here
  // whether or not the context was created.
  EVP_KDF_free(kdf);
  if (!ctx) return false;
  uint64_t n = 1ULL << c.ln;
  uint32_t r = static_cast<uint32_t>(c.r), p = static_cast<uint32_t>(c.p);
  // Twice the admitted cost leaves room for the buffers scrypt needs besides the 128*r*N table, so
  // OpenSSL does not refuse a cost that CosteAdmisible accepted.
  uint64_t maxmem = kMemoriaMaxima * 2;
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, entrada.data(), entrada.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<unsigned char*>(sal), nSal),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxmem),
      OSSL_PARAM_construct_end()};
  bool ok = EVP_KDF_derive(ctx, salida, nSalida, params) == 1;
  EVP_KDF_CTX_free(ctx);
  // Wipes the copy of the password whether or not the derivation succeeded.
  OPENSSL_cleanse(entrada.data(), entrada.size());
  return ok;
}

// Reads "ln=15,r=8,p=1".
bool LeeCoste(std::string_view s, CosteClave& c) {
  int valores[3];
  const char* nombres[3] = {"ln=", "r=", "p="};
  for (int i = 0; i < 3; ++i) {
    // Each pass takes the text up to the next comma and needs the next fixed name in order:
    // "ln=15,r=8,p=1" yields 15, 8 and 1. A missing item, a negative value or text after the third
    // item makes the whole read fail.
    std::string_view parte = s.substr(0, s.find(','));
    std::string_view nombre = nombres[i];
    if (parte.substr(0, nombre.size()) != nombre) return false;
    valores[i] = StrToIntDef(parte.substr(nombre.size()), -1);
    if (valores[i] < 0) return false;
    s.remove_prefix(std::min(s.size(), parte.size() + 1));
    if (i < 2 && s.empty()) return false;
  }
  if (!s.empty()) return false;
  c = CosteClave{valores[0], valores[1], valores[2]};
  return true;
}

}  // namespace

uint32_t updcrc32(uint8_t octeto, uint32_t crc) { return kTablaCrc[(crc ^ octeto) & 0xFF] ^ (crc >> 8); }

uint32_t crc2(std::string_view texto) {
  // Starts from all ones and complements at the end, the usual CRC-32 framing.
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : texto) crc = updcrc32(static_cast<uint8_t>(c), crc);
  return ~crc;
}

std::string Scramble(std::string_view primero, std::string_view segundo) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::string_view parte : {primero, kSal, segundo})
    for (char c : parte) crc = updcrc32(static_cast<uint8_t>(c), crc);
  crc = ~crc;
  static const char kCifras[] = "GH23456789ABCDEF";
  std::string r(8, '\0');
  // Nibbles are taken from the low end and written from the last position backwards, so the most
  // significant digit comes first: 0x0000001F gives "GGGGGGHF".
  for (int i = 7; i >= 0; --i) {
    r[static_cast<size_t>(i)] = kCifras[crc & 0xF];
    crc >>= 4;
  }
  return r;
}

std::string CifraClave(std::string_view primero, std::string_view segundo, const CosteClave& coste) {
  // Checked before any salt is drawn, so a bad cost raises without calling OpenSSL.
  if (!CosteAdmisible(coste)) throw std::runtime_error("Coste de clave no válido");
  unsigned char sal[kBytesSal];
  unsigned char hash[kBytesHash];
  if (RAND_bytes(sal, sizeof sal) != 1 || !Deriva(primero, segundo, sal, sizeof sal, coste, hash, sizeof hash))
    throw std::runtime_error("No se pudo cifrar la clave");
  std::string r(kPrefijo);
  r += "ln=" + std::to_string(coste.ln) + ",r=" + std::to_string(coste.r) + ",p=" + std::to_string(coste.p);
  r += '$';
  r += Base64(sal, sizeof sal);
  r += '$';
  r += Base64(hash, sizeof hash);
  // Only the Base64 copy of the hash is kept; the raw bytes are wiped.
  OPENSSL_cleanse(hash, sizeof hash);
  return r;
}

std::string DigestoClave(std::string_view primero, std::string_view segundo, bool legado) {
  return legado ? Scramble(primero, segundo) : CifraClave(primero, segundo);
}

bool EsClaveNueva(std::string_view guardado) { return guardado.substr(0, kPrefijo.size()) == kPrefijo; }

ComprobacionClave CompruebaClave(std::string_view primero, std::string_view segundo,
                                 std::string_view guardado, const CosteClave& coste) {
  ComprobacionClave r;
  guardado = TrimRight(guardado);
  if (!EsClaveNueva(guardado)) {
    // Legacy digest: eight characters; the length is no secret.
    std::string calculado = Scramble(primero, segundo);
    // Lengths are compared first so that CRYPTO_memcmp never reads past the shorter text. A legacy
    // match always asks to be rewritten in the slow form.
    if (guardado.size() == calculado.size() &&
        CRYPTO_memcmp(guardado.data(), calculado.data(), calculado.size()) == 0) {
      r.valida = true;
      r.reescribir = true;
    }
    return r;
  }
  // "$scrypt$" COST "$" SALT "$" HASH
  std::string_view resto = guardado.substr(kPrefijo.size());
  size_t p1 = resto.find('$');
  if (p1 == std::string_view::npos) return r;
  size_t p2 = resto.find('$', p1 + 1);
  if (p2 == std::string_view::npos) return r;
  CosteClave leido;
  std::vector<unsigned char> sal, hash;
  // The stored cost must pass the same bounds as a new one, so a stored text cannot ask for more
  // memory than CifraClave would use. Salts of 8 bytes or more are accepted, and the hash must be
  // exactly kBytesHash long.
  if (!LeeCoste(resto.substr(0, p1), leido) || !CosteAdmisible(leido) ||
      !DeBase64(resto.substr(p1 + 1, p2 - p1 - 1), sal) || !DeBase64(resto.substr(p2 + 1), hash) ||
      sal.size() < 8 || hash.size() != kBytesHash)
    return r;
  std::vector<unsigned char> calculado(hash.size());
  // Any exception counts as a mismatch, which keeps the promise that the check never raises.
  try {
    if (!Deriva(primero, segundo, sal.data(), sal.size(), leido, calculado.data(), calculado.size())) return r;
  } catch (...) {
    return r;
  }
  if (CRYPTO_memcmp(calculado.data(), hash.data(), hash.size()) == 0) {
    r.valida = true;
    // A rewrite is asked for when any stored parameter is below the wanted one; a higher stored
    // cost is left as it is.
    r.reescribir = leido.ln < coste.ln || leido.r < coste.r || leido.p < coste.p;
  }
  OPENSSL_cleanse(calculado.data(), calculado.size());
  return r;
}

}  // namespace vw

// Checked formatter. Numbers are turned into their decimal digits once (18
// significant digits, as exact as the binary value allows) and rounded on
// those digits, halves away from zero.
#include "core/formato.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vw {

namespace {

constexpr int kLimite = 1000;  // largest width or precision accepted
constexpr int kDigitos = 18;   // significant digits a real number is read with

// value = 0.digitos x 10^exponente; no digits means zero.
struct Decimal {
  // Holds the kDigitos digits with room to spare; only the first n count, and they never end in
  // '0'.
  char digitos[kDigitos + 2];
  int n = 0;
  int exponente = 0;
  bool negativo = false;
};

Decimal ADecimal(double v) {
  Decimal d;
  // The sign is kept even for -0.0; callers print "-" only when some digit survives rounding, so
  // negative zero prints unsigned.
  d.negativo = std::signbit(v);
  v = std::fabs(v);
  if (v == 0) return d;
  char buf[48];
  // "%.17e" gives 18 significant digits with one before the point: 1234.5 prints as
  // "1.23450000000000000e+03", which becomes digits "12345" and exponente 4 (0.12345 x 10^4) once
  // the trailing zeros are dropped.
  std::snprintf(buf, sizeof buf, "%.*e", kDigitos - 1, v);
  // "d.ddddddddddddddddde+XX"
  const char* p = buf;
  d.digitos[d.n++] = *p++;
  if (*p == '.') ++p;
  while (*p >= '0' && *p <= '9' && d.n < kDigitos) d.digitos[d.n++] = *p++;
  while (*p && *p != 'e') ++p;
  int e = *p ? std::atoi(p + 1) : 0;
  d.exponente = e + 1;
  while (d.n > 0 && d.digitos[d.n - 1] == '0') --d.n;
  return d;
}

// Keeps `cuantos` leading digits, rounding half away from zero.
void Redondea(Decimal& d, int cuantos) {
  // Keeping as many digits as there are, or more, leaves the value unchanged. A negative count
  // means the value rounds to zero before its first digit: 0.0004 kept to 2 decimals has exponente
  // -3, so the count is -1.
  if (cuantos >= d.n) return;
  if (cuantos < 0) {
    d.n = 0;
    return;
  }
  bool sube = d.digitos[cuantos] >= '5';
  d.n = cuantos;
  // The carry moves left over the 9s: "1295" kept to 3 becomes "13"; "9995" (9.995) kept to 3
  // becomes "1" with the exponent raised, that is 10.
  if (sube) {
    int i = cuantos - 1;
    while (i >= 0 && d.digitos[i] == '9') --i;
    if (i < 0) {
      d.digitos[0] = '1';
      d.n = 1;
      d.exponente += 1;
    } else {
      d.digitos[i] += 1;
      d.n = i + 1;
    }
  }
  while (d.n > 0 && d.digitos[d.n - 1] == '0') --d.n;
}

// Positions before the first digit or past the last read as '0', which pads both the integer part
// and the decimals.
char DigitoEn(const Decimal& d, int i) { return i >= 0 && i < d.n ? d.digitos[i] : '0'; }

bool NoFinito(double v, std::string& r) {
  if (std::isnan(v)) {
    r += "NAN";
    return true;
  }
  if (std::isinf(v)) {
    r += v < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

void Fijo(double v, int decimales, bool miles, std::string& r) {
  if (NoFinito(v, r)) return;
  Decimal d = ADecimal(v);
  // Keeps the integer digits plus the requested decimals: 0.005 with 2 decimals has exponente -2,
  // so 0 digits are kept; it rounds up to "1" with exponente -1 and prints "0.01".
  Redondea(d, d.exponente + decimales);
  if (d.negativo && d.n > 0) r += '-';
  if (d.exponente <= 0) {
    r += '0';
  } else {
    for (int i = 0; i < d.exponente; ++i) {
      // A comma goes before each digit that leaves a multiple of three digits after it: with 7
      // integer digits, before the 2nd and the 5th, giving "1,234,567".
      if (miles && i > 0 && (d.exponente - i) % 3 == 0) r += ',';
      r += DigitoEn(d, i);
    }
  }
  if (decimales > 0) {
    r += '.';
    for (int i = 0; i < decimales; ++i) r += DigitoEn(d, d.exponente + i);
  }
}

void Exponente(std::string& r, int e, bool conMas) {
  if (e < 0)
    r += '-';
  else if (conMas)
    r += '+';
  int a = std::abs(e);
  char buf[16];
  // At least three digits are written: an exponent of 3 prints "003".
  std::snprintf(buf, sizeof buf, "%03d", a);
  r += buf;
}

void Cientifico(double v, int precision, std::string& r) {
  if (NoFinito(v, r)) return;
  Decimal d = ADecimal(v);
  // Precision counts significant digits: 1500 with 2 gives digits "15" and exponente 4, printed
  // "1.5E+003"; a zero value prints '0' digits and exponent +000.
  Redondea(d, precision);
  if (d.negativo && d.n > 0) r += '-';
  r += DigitoEn(d, 0);
  if (precision > 1) {
    r += '.';
    for (int i = 1; i < precision; ++i) r += DigitoEn(d, i);
  }
  r += 'E';
  Exponente(r, d.n > 0 ? d.exponente - 1 : 0, true);
}

void General(double v, int precision, std::string& r) {
  if (NoFinito(v, r)) return;
  Decimal d = ADecimal(v);
  Redondea(d, precision);
  if (d.n == 0) {
    r += '0';
    return;
  }
  if (d.negativo) r += '-';
  // Scientific form is used when the point would fall past the precision or more than four zeros
  // after it: 1e20 with 15 digits gives "1E020", while 0.00001 (exponente -4) still prints
  // "0.00001".
  if (d.exponente > precision || d.exponente < -4) {
    r += d.digitos[0];
    if (d.n > 1) {
      r += '.';
      r.append(d.digitos + 1, static_cast<size_t>(d.n - 1));
    }
    r += 'E';
    Exponente(r, d.exponente - 1, false);
    return;
  }
  if (d.exponente <= 0) {
    r += "0.";
    r.append(static_cast<size_t>(-d.exponente), '0');
    r.append(d.digitos, static_cast<size_t>(d.n));
    return;
  }
  for (int i = 0; i < d.exponente; ++i) r += DigitoEn(d, i);
  // Only real digits follow the point, because trailing zeros were dropped: 123.45 prints
  // "123.45", and 120 prints "120" through DigitoEn's padding.
  if (d.n > d.exponente) {
    r += '.';
    r.append(d.digitos + d.exponente, static_cast<size_t>(d.n - d.exponente));
  }
}

void Entero(long long v, int precision, bool hexadecimal, bool sinSigno, std::string& r) {
  unsigned long long u;
  bool negativo = false;
  // Example: -1 written with "%x" gives "FFFFFFFF"; values below INT32_MIN keep all 64 bits.
  if (hexadecimal || sinSigno) {
    // Negative values as the machine word holds them (32 bits when they fit).
    u = v < 0 && v >= INT32_MIN ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<unsigned long long>(v);
  } else {
    negativo = v < 0;
    // Subtracting from 0 as unsigned gives the magnitude even of the lowest long long, which has
    // no positive counterpart.
    u = negativo ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  }
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, hexadecimal ? "%llX" : "%llu", u);
  if (negativo) r += '-';
  // The precision pads after the sign: -5 with "%.3d" gives "-005".
  if (precision > n) r.append(static_cast<size_t>(precision - n), '0');
  r.append(buf, static_cast<size_t>(n));
}

struct Lector {
  std::string_view f;
  size_t i = 0;
  bool Fin() const { return i >= f.size(); }
  char Ve() const { return f[i]; }
  // A number of at most kLimite; -1 when there are no digits, -2 when too large.
  int Numero() {
    if (Fin() || Ve() < '0' || Ve() > '9') return -1;
    long v = 0;
    while (!Fin() && Ve() >= '0' && Ve() <= '9') {
      v = v * 10 + (Ve() - '0');
      // Stopping as soon as the value passes kLimite keeps long from overflowing on long runs of
      // digits.
      if (v > kLimite) return -2;
      ++i;
    }
    return static_cast<int>(v);
  }
};

bool Rellena(std::string& salida, const std::string& cuerpo, int ancho, bool izquierda, bool ceros) {
  int falta = ancho - static_cast<int>(cuerpo.size());
  if (falta <= 0) {
    salida += cuerpo;
  } else if (izquierda) {
    salida += cuerpo;
    salida.append(static_cast<size_t>(falta), ' ');
  } else if (ceros) {
    // Zeros go between the sign and the digits: "-12" in width 5 gives "-0012".
    size_t signo = !cuerpo.empty() && cuerpo[0] == '-' ? 1 : 0;
    salida.append(cuerpo, 0, signo);
    salida.append(static_cast<size_t>(falta), '0');
    salida.append(cuerpo, signo, std::string::npos);
  } else {
    salida.append(static_cast<size_t>(falta), ' ');
    salida += cuerpo;
  }
  return true;
}

bool Formatea1(std::string& salida, std::string_view formato, std::span<const ArgFormato> args) {
  Lector l{formato};
  size_t siguiente = 0;
  // Arguments are taken in order from siguiente, and an index specifier moves it: "%1:s %s" with
  // "a", "b", "c" writes "b c".
  auto toma = [&](const ArgFormato*& a) {
    if (siguiente >= args.size()) return false;
    a = &args[siguiente++];
    return true;
  };
  auto tomaEntero = [&](int& v) {
    const ArgFormato* a;
    if (!toma(a) || a->tipo() != ArgFormato::Tipo::Entero) return false;
    if (a->entero() > kLimite || a->entero() < -kLimite) return false;
    v = static_cast<int>(a->entero());
    return true;
  };
  std::string cuerpo;
  while (!l.Fin()) {
    size_t p = formato.find('%', l.i);
    if (p == std::string_view::npos) {
      salida.append(formato.substr(l.i));
      break;
    }
    salida.append(formato.substr(l.i, p - l.i));
    l.i = p + 1;
    if (l.Fin()) return false;
    if (l.Ve() == '%') {
      salida += '%';
      ++l.i;
      continue;
    }
    // Index ("%1:s"), or the width when no ':' follows.
    int ancho = -1, precision = -1;
    bool izquierda = false, ceros = false;
    size_t marca = l.i;
    // Digits not followed by ':' were the width, so the scan rewinds and they are read again
    // below.
    int indice = l.Numero();
    if (indice == -2) return false;
    if (indice >= 0 && !l.Fin() && l.Ve() == ':') {
      // An index past the arguments fails at once.
      if (static_cast<size_t>(indice) >= args.size()) return false;
      siguiente = static_cast<size_t>(indice);
      ++l.i;
    } else {
      l.i = marca;
    }
    if (!l.Fin() && l.Ve() == '-') {
      izquierda = true;
      ++l.i;
    }
    if (!l.Fin() && l.Ve() == '0') {
      ceros = true;
      ++l.i;
    }
    if (!l.Fin() && l.Ve() == '*') {
      ++l.i;
      if (!tomaEntero(ancho)) return false;
      // A negative width taken from the arguments means left alignment.
      if (ancho < 0) {
        izquierda = true;
        ancho = -ancho;
      }
    } else {
      ancho = l.Numero();
      if (ancho == -2) return false;
    }
    if (!l.Fin() && l.Ve() == '.') {
      ++l.i;
      if (!l.Fin() && l.Ve() == '*') {
        ++l.i;
        if (!tomaEntero(precision)) return false;
        // A negative precision taken from the arguments counts as none.
        if (precision < 0) precision = -1;
      } else {
        precision = l.Numero();
        if (precision == -2) return false;
        if (precision < 0) precision = 0;  // "%.f": a point without digits
      }
    }
    if (l.Fin()) return false;
    // Setting bit 0x20 lowers ASCII capitals, so "%D" and "%d" are the same type.
    char tipo = static_cast<char>(l.Ve() | 0x20);
    ++l.i;
    const ArgFormato* a;
    // A specifier with no argument left fails rather than reading past the list; unused trailing
    // arguments are allowed.
    if (!toma(a)) return false;
    cuerpo.clear();
    bool numero = true;
    switch (tipo) {
      case 'd':
      case 'u':
      case 'x':
        if (a->tipo() != ArgFormato::Tipo::Entero) return false;
        Entero(a->entero(), precision, tipo == 'x', tipo == 'u', cuerpo);
        if (precision >= 0) ceros = false;  // the precision already pads
        break;
      case 'f':
      case 'n':
      case 'e':
      case 'g': {
        double v;
        if (a->tipo() == ArgFormato::Tipo::Real)
          v = a->real();
        else if (a->tipo() == ArgFormato::Tipo::Entero)
          v = static_cast<double>(a->entero());
        else
          return false;
        if (tipo == 'f' || tipo == 'n') {
          // Fixed decimals default to 2 and are capped at 18, the number of digits ADecimal keeps.
          Fijo(v, precision < 0 ? 2 : std::min(precision, kDigitos), tipo == 'n', cuerpo);
        } else {
          // e and g default to 15 significant digits and take 1 to 18.
          int p = precision < 0 ? 15 : std::clamp(precision, 1, kDigitos);
          if (tipo == 'e')
            Cientifico(v, p, cuerpo);
          else
            General(v, p, cuerpo);
        }
        // NAN and INF are padded with spaces, never zeros.
        if (!std::isfinite(v)) ceros = false;
        break;
      }
      case 's': {
        if (a->tipo() != ArgFormato::Tipo::Texto) return false;
        std::string_view t = a->texto();
        // The precision cuts the text to that many bytes.
        if (precision >= 0 && static_cast<size_t>(precision) < t.size()) t = t.substr(0, static_cast<size_t>(precision));
        cuerpo.assign(t);
        numero = false;
        break;
      }
      default:
        // An unknown type letter makes the whole format bad.
        return false;
    }
    // The "0" flag pads only numbers; text is padded with spaces.
    Rellena(salida, cuerpo, ancho, izquierda, ceros && numero);
  }
  return true;
}

[[noreturn]] void FormatoMalo(std::string_view formato) {
  throw std::runtime_error("Formato '" + std::string(formato) + "' no válido o incompatible con sus argumentos");
}

}  // namespace

bool FormateaSeguro(std::string& salida, std::string_view formato, std::span<const ArgFormato> args) {
  salida.clear();
  if (Formatea1(salida, formato, args)) return true;
  salida.clear();
  return false;
}

bool FormateaSeguro(std::string& salida, std::string_view formato, std::initializer_list<ArgFormato> args) {
  return FormateaSeguro(salida, formato, std::span<const ArgFormato>(args.begin(), args.size()));
}

std::string Formatea(std::string_view formato, std::span<const ArgFormato> args) {
  std::string r;
  if (!FormateaSeguro(r, formato, args)) FormatoMalo(formato);
  return r;
}

std::string Formatea(std::string_view formato, std::initializer_list<ArgFormato> args) {
  return Formatea(formato, std::span<const ArgFormato>(args.begin(), args.size()));
}

std::string FormateaODefecto(std::string_view formato, std::string_view defecto,
                             std::initializer_list<ArgFormato> args) {
  std::string r;
  std::span<const ArgFormato> a(args.begin(), args.size());
  if (FormateaSeguro(r, formato, a)) return r;
  // The fallback gets the same arguments; when it fails too, FormateaSeguro has cleared r, so ""
  // comes back.
  FormateaSeguro(r, defecto, a);
  return r;
}

std::string FormateaFijo(double valor, int decimales, bool miles) {
  std::string r;
  // Decimals outside 0-18 are clamped rather than refused.
  Fijo(valor, std::clamp(decimales, 0, kDigitos), miles, r);
  return r;
}

}  // namespace vw

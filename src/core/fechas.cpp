// Dates, times and instants. The calendar is the proleptic Gregorian one of
// years 1 to 9999; instants are taken apart and composed by the clock unit.
#include "core/fechas.h"

#include <cmath>
#include <stdexcept>

#include "core/listatextos.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "core/traduccion.h"

namespace vw {

namespace {

// Index 0 is empty so that months 1-12 index directly. NombreMes, FechaConMes, FechaToDDMMM,
// FormateaInstante and StrToFecha all read this table.
const char* const kMeses[13] = {"",    "Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
const char* const kMesesLargos[13] = {"",      "enero",   "febrero",   "marzo",   "abril",
                                      "mayo",  "junio",   "julio",     "agosto",  "septiembre",
                                      "octubre", "noviembre", "diciembre"};
// Index 1 is Monday and 7 is Sunday, the numbering DiaSemana returns.
const char* const kDias[8] = {"", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const char* const kDiasCortos[8] = {"", "lun", "mar", "mié", "jue", "vie", "sáb", "dom"};

constexpr double kInstante3000 = 401769.0;  // 1 January 3000
constexpr double kInstante10000 = 2958466.0;  // 1 January 10000: past the calendar

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool Bisiesto(int anio) { return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0; }

// `mes` must already be 1-12; FechaValida and DescomponeFecha check it before calling.
int DiasDelMes(int anio, int mes) {
  static const int kDiasMes[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && Bisiesto(anio) ? 29 : kDiasMes[mes];
}

// The calendar's test of a full date.
bool FechaValida(int anio, int mes, int dia) {
  return anio >= 1 && anio <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasDelMes(anio, mes);
}

// NaN and infinities fail. Instant 0 is inside the range, so InstanteToHora accepts a bare time.
bool InstanteEnRango(double instante) {
  return std::isfinite(instante) && instante >= 0 && instante < kInstante10000;
}

// Always exactly two digits, keeping only the last two of larger values: 2024 gives "24".
void Dos(std::string& r, int v) {
  r += static_cast<char>('0' + v / 10 % 10);
  r += static_cast<char>('0' + v % 10);
}

// A trimmed text read as an integer, 0 when it is not one.
int EnteroOCero(std::string_view s) { return StrToIntDef(Trim(s), 0); }

}  // namespace

// An out-of-range month gives "" instead of reading past the table.
const char* NombreMes(int mes) { return mes >= 1 && mes <= 12 ? kMeses[mes] : ""; }

const char* NombreDiaSemana(int dia) { return dia >= 1 && dia <= 7 ? kDias[dia] : ""; }

// Dates pack as yyyymmdd, with 0 month or day for a partial date: (0, 3, 2024) gives 20240300.
// Years 1-199 become 1900-2099, so 99 gives 1999. Zero parts are validated as 1. Negative parts,
// parts above 65535, year 0 with other parts, or an impossible date all give 0.
Fecha ComponeFecha(int dia, int mes, int anio) {
  if (dia < 0 || mes < 0 || anio < 0 || dia > 65535 || mes > 65535 || anio > 65535) return 0;
  if (anio >= 1 && anio <= 199) anio += 1900;
  long long v = anio * 10000LL + mes * 100LL + dia;
  if (v == 0) return 0;
  if (!FechaValida(anio, mes ? mes : 1, dia ? dia : 1)) return 0;
  return static_cast<Fecha>(v);
}

// A year above 5000 or not positive zeroes all three parts. A month above 12 becomes 0. A day
// becomes 0 when missing, out of its month, or when the month is 0, so callers test `dia` for a
// full date. Packed years 1-199 read as 1900-2099.
void DescomponeFecha(Fecha fecha, int& dia, int& mes, int& anio) {
  anio = fecha / 10000;
  if (anio <= 0 || anio > 5000) {
    dia = mes = anio = 0;
    return;
  }
  if (anio <= 199) anio += 1900;
  mes = fecha % 10000 / 100;
  if (mes > 12) mes = 0;
  dia = fecha % 100;
  if (dia < 1 || dia > 31 || mes == 0 || !FechaValida(anio, mes, dia)) dia = 0;
}

// Each part out of range becomes 0 independently: 256130 gives 00:00:30.
void DescomponeHora(Hora hora, int& h, int& m, int& s) {
  h = hora / 10000;
  m = hora / 100 % 100;
  s = hora % 100;
  if (h < 0 || h > 23) h = 0;
  if (m < 0 || m > 59) m = 0;
  if (s < 0 || s > 59) s = 0;
}

// Instants not above 0, NaN and instants past the calendar give no date.
Fecha InstanteToFecha(Instante instante) {
  if (!(instante > 0) || !InstanteEnRango(instante)) return 0;
  PartesInstante p = DescomponeInstante(instante);
  return p.anio * 10000 + p.mes * 100 + p.dia;
}

Hora InstanteToHora(Instante instante) {
  if (!InstanteEnRango(instante)) return 0;
  PartesInstante p = DescomponeInstante(instante);
  return p.hora * 10000 + p.minuto * 100 + p.segundo;
}

// Only full dates convert; a missing day, missing month or invalid date gives 0.
Instante FechaToInstante(Fecha fecha) {
  int d, m, a;
  DescomponeFecha(fecha, d, m, a);
  if (d == 0) return 0;  // partial or invalid
  return ComponeInstante(a, m, d);
}

Instante HoraToInstante(Hora hora) {
  int h, m, s;
  DescomponeHora(hora, h, m, s);
  // This is the fraction of a day: 12:00:00 gives 0.5.
  return (h * 3600 + m * 60 + s) / 86400.0;
}

// Steps one whole day on the instant scale, so month and year ends roll over. A partial or invalid
// date gives 0.
Fecha DiaAnterior(Fecha fecha) {
  Instante i = FechaToInstante(fecha);
  return i > 0 ? InstanteToFecha(i - 1) : 0;
}

Fecha DiaSiguiente(Fecha fecha) {
  Instante i = FechaToInstante(fecha);
  return i > 0 ? InstanteToFecha(i + 1) : 0;
}

namespace {
// 20240305 gives "5/Mar/2024", 20240300 gives "Mar/2024" and 20240000 gives "2024". With
// `traduce`, the month abbreviation goes through Traduccion.
std::string FechaConMes(Fecha fecha, const TListaTextos* traduccion, bool traduce) {
  int d, m, a;
  DescomponeFecha(fecha, d, m, a);
  if (a == 0) return {};
  std::string r;
  if (m != 0) {
    if (d != 0) {
      r += std::to_string(d);
      r += '/';
    }
    if (traduce)
      r += Traduccion(traduccion, kMeses[m]);
    else
      r += kMeses[m];
    r += '/';
  }
  r += std::to_string(a);
  return r;
}
}  // namespace

std::string FechaToStr(Fecha fecha) { return FechaConMes(fecha, nullptr, false); }

std::string FechaToStrT(const TListaTextos* traduccion, Fecha fecha) {
  return FechaConMes(fecha, traduccion, true);
}

// Needs both day and month and drops the year: 20240305 gives "05/Mar".
std::string FechaToDDMMM(Fecha fecha) {
  int d, m, a;
  DescomponeFecha(fecha, d, m, a);
  if (d == 0 || m == 0) return {};
  std::string r;
  Dos(r, d);
  r += '/';
  r += kMeses[m];
  return r;
}

// As FechaToDDMMM without the leading zero: "5/Mar".
std::string FechaToDMMM(Fecha fecha) {
  int d, m, a;
  DescomponeFecha(fecha, d, m, a);
  if (d == 0 || m == 0) return {};
  return std::to_string(d) + "/" + kMeses[m];
}

// Numeric month; partial dates shorten as in FechaConMes: "05/03/2024", "03/2024", "2024".
std::string FechaToDDMMAAAA(Fecha fecha) {
  int d, m, a;
  DescomponeFecha(fecha, d, m, a);
  if (a == 0) return {};
  std::string r;
  if (m != 0) {
    if (d != 0) {
      Dos(r, d);
      r += '/';
    }
    Dos(r, m);
    r += '/';
  }
  r += std::to_string(a);
  return r;
}

// Always eight characters, invalid parts printed as 00.
std::string HoraToStr(Hora hora) {
  int h, m, s;
  DescomponeHora(hora, h, m, s);
  std::string r;
  r.reserve(8);
  Dos(r, h);
  r += ':';
  Dos(r, m);
  r += ':';
  Dos(r, s);
  return r;
}

// Only instants strictly between 0 and 1 January 3000 print.
std::string InstanteToSTRFH(Instante instante) {
  if (!(instante > 0) || !(instante < kInstante3000)) return {};
  return FormateaInstante("d/mmm/yyyy hh:nn", instante);
}

// Accepts "year", "month/year" and "day/month/year". The month is a number or a three-letter
// abbreviation in any case: "5-mar-2024" gives 20240305. Unreadable parts read 0.
Fecha StrToFecha(std::string_view texto) {
  // Separators "-" and "." stand for "/".
  size_t seps[3];
  int n = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    if (c == '/' || c == '-' || c == '.') {
      // The test comes before the store, so `seps` is never written past its third slot. A text
      // with exactly three separators still ends at the default case.
      if (n == 3) return 0;  // three or more separators: no date
      seps[n++] = i;
    }
  }
  int anio = 0, dia = 0;
  std::string_view textoMes;
  switch (n) {
    case 0:
      anio = EnteroOCero(texto);
      break;
    case 1:
      textoMes = Trim(texto.substr(0, seps[0]));
      anio = EnteroOCero(texto.substr(seps[0] + 1));
      break;
    case 2:
      dia = EnteroOCero(texto.substr(0, seps[0]));
      textoMes = Trim(texto.substr(seps[0] + 1, seps[1] - seps[0] - 1));
      anio = EnteroOCero(texto.substr(seps[1] + 1));
      break;
    default:
      return 0;
  }
  int mes = StrToIntDef(textoMes, 0);
  // Only a non-numeric month of exactly three characters is matched against the abbreviations.
  if (mes == 0 && textoMes.size() == 3) {
    for (int i = 12; i >= 1; --i)
      if (IgualesSinCaso(textoMes, kMeses[i])) {
        mes = i;
        break;
      }
  }
  // A missing year drops the month, and a missing month drops the day, so ComponeFecha gets a
  // consistent partial date: "/2024" gives 20240000.
  if (anio == 0) mes = 0;
  if (mes == 0) dia = 0;
  return ComponeFecha(dia, mes, anio);
}

int DiasEntreFechas(Fecha fecha1, Fecha fecha2) {
  int d1, m1, a1, d2, m2, a2;
  DescomponeFecha(fecha1, d1, m1, a1);
  DescomponeFecha(fecha2, d2, m2, a2);
  double d;
  if (d1 != 0 && d2 != 0) {
    d = ComponeInstante(a1, m1, d1) - ComponeInstante(a2, m2, d2);
  } else {
    d = 0;
    if (a1 != 0 && a2 != 0) d = (a1 - a2) * 365.25;
    if (m1 != 0 && m2 != 0) d += (m1 - m2) * 30.4375;
    if (d1 != 0 && d2 != 0) d += d1 - d2;
  }
  return static_cast<int>(std::fabs(std::nearbyint(d)));
}

// 45 days gives "6s", 400 days gives "13m" (13.14 plus 0.1) and 10000 days gives "27a". Spans of
// 73000 days or more, or a `fecha1` not above 0, give "".
std::string Edad(Fecha fecha1, Fecha fecha2) {
  int n = DiasEntreFechas(fecha1, fecha2);
  if (fecha1 <= 0) return {};
  if (n <= 20) return std::to_string(n) + "d";
  if (n < 60) return std::to_string(n / 7) + "s";
  if (n < 730) return std::to_string(static_cast<int>(n / 30.4375 + 0.1)) + "m";
  if (n < 73000) return std::to_string(static_cast<int>(n / 365.25 + 0.01)) + "a";
  return {};
}

// Both texts are packed dates. The year unit is removed, so "27a" comes back as "27" while other
// units stay.
std::string PonEdad(std::string_view texto1, std::string_view texto2) {
  std::string r = Edad(EnteroOCero(texto1), EnteroOCero(texto2));
  size_t p = r.find('a');
  if (p != std::string::npos) r.erase(p, 1);
  return r;
}

// The last character is the unit and the rest a count from 0 to 149; anything else gives "". A
// count of 1 takes the singular: "3m" gives "3 " plus the translated "meses".
std::string EdadToStrT(const TListaTextos* traduccion, std::string_view edad) {
  if (edad.empty()) return {};
  const char* singular;
  const char* plural;
  switch (edad.back()) {
    case 'a': singular = "año"; plural = "años"; break;
    case 'd': singular = "dia"; plural = "dias"; break;
    case 'm': singular = "mes"; plural = "meses"; break;
    case 's': singular = "semana"; plural = "semanas"; break;
    default: return {};
  }
  int n = StrToIntDef(edad.substr(0, edad.size() - 1), -1);
  if (n < 0 || n > 149) return {};
  return std::to_string(n) + " " + Traduccion(traduccion, n == 1 ? singular : plural);
}

// A text without a unit counts years: "4a" gives 1461, "3m" gives 91 (91.3125 rounded) and "2s"
// gives 14. It raises on an empty text, an unreadable or negative count, an unknown unit, or more
// days than an int holds.
int Dias(std::string_view edad) {
  static const char* const kError = "Edad errónea";
  if (edad.empty()) throw std::runtime_error(kError);
  char unidad = 'a';
  char ultimo = edad.back();
  if (ultimo < '0' || ultimo > '9') {
    unidad = ultimo;
    edad.remove_suffix(1);
  }
  int n = StrToIntDef(edad, -1);
  if (n < 0) throw std::runtime_error(kError);
  double dias;
  switch (unidad) {
    case 'a': dias = std::nearbyint(n * 365.25); break;
    case 'd': dias = n; break;
    case 'm': dias = std::nearbyint(n * 30.4375); break;
    case 's': dias = n * 7.0; break;
    default: throw std::runtime_error(kError);
  }
  if (dias > 2147483647.0) throw std::runtime_error(kError);
  return static_cast<int>(dias);
}

// Returns 1 for Monday through 7 for Sunday, indexing kDias; partial or invalid dates give 0.
int DiaSemana(Fecha fecha) {
  Instante i = FechaToInstante(fecha);
  if (i <= 0) return 0;
  // Instant 0, 30 December 1899, was a Saturday.
  return static_cast<int>((static_cast<long long>(i) + 5) % 7) + 1;
}

// Letters match in any case. d and dd give the day; ddd and dddd the weekday. m to mmmm give the
// month, or the minute right after an hour. yy gives two digits of the year and yyy or more the
// full year. h, n and s give the time parts and z the milliseconds. Quoted text is copied without
// its quotes. Longer runs consume only the longest form, so "ddddd" is read as dddd followed by d.
std::string FormateaInstante(std::string_view f, Instante instante) {
  if (!InstanteEnRango(instante)) return {};
  PartesInstante p = DescomponeInstante(instante);
  // Weekday of the date shown (the milliseconds may have rounded into the next day).
  int diaSemana = static_cast<int>((static_cast<long long>(ComponeInstante(p.anio, p.mes, p.dia)) + 5) % 7) + 1;
  std::string r;
  r.reserve(f.size() + 8);
  // Separators do not reset this flag, so "hh:mm" prints minutes, while any other format letter in
  // between makes "mm" the month again.
  bool trasHora = false;  // an "m" right after an hour is the minute
  size_t i = 0;
  auto cuenta = [&](char c) {
    size_t n = 0;
    while (i + n < f.size() && (f[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < f.size()) {
    char c = f[i];
    char l = static_cast<char>(c | 0x20);
    size_t n;
    switch (l) {
      case 'd':
        n = cuenta('d');
        if (n == 1) r += std::to_string(p.dia);
        else if (n == 2) Dos(r, p.dia);
        else if (n == 3) r += kDiasCortos[diaSemana];
        else r += kDias[diaSemana];
        i += std::min<size_t>(n, 4);
        trasHora = false;
        continue;
      case 'm':
        n = cuenta('m');
        if (trasHora) {
          if (n == 1) r += std::to_string(p.minuto);
          else Dos(r, p.minuto);
          i += std::min<size_t>(n, 2);
        } else {
          if (n == 1) r += std::to_string(p.mes);
          else if (n == 2) Dos(r, p.mes);
          else if (n == 3) r += kMeses[p.mes];
          else r += kMesesLargos[p.mes];
          i += std::min<size_t>(n, 4);
        }
        trasHora = false;
        continue;
      case 'y':
        n = cuenta('y');
        if (n <= 2) Dos(r, p.anio % 100);
        else r += std::to_string(p.anio);
        i += std::min<size_t>(n, 4);
        trasHora = false;
        continue;
      case 'h':
        n = cuenta('h');
        if (n == 1) r += std::to_string(p.hora);
        else Dos(r, p.hora);
        i += std::min<size_t>(n, 2);
        trasHora = true;
        continue;
      case 'n':
        n = cuenta('n');
        if (n == 1) r += std::to_string(p.minuto);
        else Dos(r, p.minuto);
        i += std::min<size_t>(n, 2);
        trasHora = false;
        continue;
      case 's':
        n = cuenta('s');
        if (n == 1) r += std::to_string(p.segundo);
        else Dos(r, p.segundo);
        i += std::min<size_t>(n, 2);
        trasHora = false;
        continue;
      case 'z':
        n = cuenta('z');
        // One or two z print the milliseconds unpadded ("5"). Three or more print exactly three
        // digits ("005") and consume only three letters.
        if (n < 3) {
          r += std::to_string(p.milisegundo);
          i += n;
        } else {
          r += static_cast<char>('0' + p.milisegundo / 100);
          Dos(r, p.milisegundo % 100);
          i += 3;
        }
        trasHora = false;
        continue;
      default:
        break;
    }
    // An unterminated quote copies the rest of the format as text.
    if (c == '\'' || c == '"') {
      size_t fin = f.find(c, i + 1);
      if (fin == std::string_view::npos) fin = f.size();
      r.append(f.substr(i + 1, fin - i - 1));
      i = fin + 1;
      continue;
    }
    r += c;  // separators and any other character as they are
    ++i;
  }
  return r;
}

}  // namespace vw

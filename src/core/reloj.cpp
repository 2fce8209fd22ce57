// The program's clock: the system's local time, or a frozen instant for tests.
#include "core/reloj.h"

#include <chrono>
#include <cmath>

namespace vw {
namespace {
// When g_fijo is set, Ahora returns g_instante instead of reading the system clock.
bool g_fijo = false;
double g_instante = 0;
constexpr double kDiasUnix = 25569.0;  // 1 January 1970 as an instant
}  // namespace

// timegm on a midnight tm turns the local calendar date into a day count without any zone shift,
// and the local time of day is added as a fraction. Example: local 1970-01-02 06:00 gives
// 25570.25.
double InstanteDesdeTime(std::time_t t, int milisegundos) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // Days from the epoch of the local calendar date, then the time of day.
  std::tm utc{};
  utc.tm_year = tm.tm_year;
  utc.tm_mon = tm.tm_mon;
  utc.tm_mday = tm.tm_mday;
  std::time_t dia = timegm(&utc);
  double dias = std::floor(static_cast<double>(dia) / 86400.0) + kDiasUnix;
  double segundos = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + milisegundos / 1000.0;
  return dias + segundos / 86400.0;
}

// The fraction is rounded to whole seconds, so milliseconds are lost. mktime reads the fields as
// local time, and tm_isdst -1 lets the zone decide daylight saving. A fraction that rounds to
// 86400 gives hour 24, which mktime carries into the next day.
std::time_t TimeDesdeInstante(double instante) {
  double dias = std::floor(instante);
  double resto = (instante - dias) * 86400.0;
  long long seg = std::llround(resto);
  std::time_t dia = static_cast<std::time_t>((dias - kDiasUnix) * 86400.0);
  std::tm utc{};
  gmtime_r(&dia, &utc);
  std::tm local{};
  local.tm_year = utc.tm_year;
  local.tm_mon = utc.tm_mon;
  local.tm_mday = utc.tm_mday;
  local.tm_hour = static_cast<int>(seg / 3600);
  local.tm_min = static_cast<int>((seg / 60) % 60);
  local.tm_sec = static_cast<int>(seg % 60);
  local.tm_isdst = -1;
  return mktime(&local);
}

double Ahora() {
  if (g_fijo) return g_instante;
  auto ahora = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ahora.time_since_epoch()).count();
  // The milliseconds are split off so the instant keeps them.
  return InstanteDesdeTime(static_cast<std::time_t>(ms / 1000), static_cast<int>(ms % 1000));
}

// Days from 1 January 1970 of a civil date and back (H. Hinnant's algorithms).
static long long DiasDesdeCivil(long long y, unsigned m, unsigned d) {
  // Counting from March puts the leap day at the end of the year; 1970-01-01 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

static void CivilDesdeDias(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

PartesInstante DescomponeInstante(double instante) {
  PartesInstante p{};
  double dias = std::floor(instante);
  // A fraction that rounds to a whole day carries into the next date, so hora never reaches 24.
  long long ms = std::llround((instante - dias) * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    dias += 1;
  }
  CivilDesdeDias(static_cast<long long>(dias) - static_cast<long long>(kDiasUnix), p.anio, p.mes, p.dia);
  p.hora = static_cast<int>(ms / 3600000);
  p.minuto = static_cast<int>((ms / 60000) % 60);
  p.segundo = static_cast<int>((ms / 1000) % 60);
  p.milisegundo = static_cast<int>(ms % 1000);
  return p;
}

double ComponeInstante(int anio, int mes, int dia, int hora, int minuto, int segundo, int milisegundo) {
  // No time zone is involved: ComponeInstante(1970,1,2,6,0,0,0) gives 25570.25.
  double dias = static_cast<double>(DiasDesdeCivil(anio, static_cast<unsigned>(mes), static_cast<unsigned>(dia))) + kDiasUnix;
  return dias + (hora * 3600000.0 + minuto * 60000.0 + segundo * 1000.0 + milisegundo) / 86400000.0;
}

void FijaReloj(double instante) {
  g_fijo = true;
  g_instante = instante;
}

void AvanzaReloj(double dias) {
  // An unfrozen clock is first frozen at the current instant; negative days move it back.
  if (!g_fijo) FijaReloj(Ahora());
  g_instante += dias;
}

void LiberaReloj() { g_fijo = false; }

bool RelojFijo() { return g_fijo; }

}  // namespace vw

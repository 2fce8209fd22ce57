// The program's one clock. Every "now" of the system (log days, session ages,
// the tidy-up by age, timestamped names) comes from Ahora(), so tests can freeze
// and move time instead of sleeping.
#pragma once
#include <ctime>

namespace vw {

// Local date and time as an instant: days since 30 December 1899, the
// fraction being the time of day. Never fails.
double Ahora();

// Freezes the clock at the given instant (tests only).
void FijaReloj(double instante);
// Moves a frozen clock by the given number of days (may be fractional).
void AvanzaReloj(double dias);
// Returns to the system clock.
void LiberaReloj();
// True while the clock is frozen.
bool RelojFijo();

// Conversions between the instant and the system's time_t (local time).
double InstanteDesdeTime(std::time_t t, int milisegundos = 0);
std::time_t TimeDesdeInstante(double instante);

// Calendar date and time of day of an instant (proleptic Gregorian).
struct PartesInstante {
  int anio, mes, dia, hora, minuto, segundo, milisegundo;
};
PartesInstante DescomponeInstante(double instante);
// Instant of a calendar date and time; no range checks.
double ComponeInstante(int anio, int mes, int dia, int hora = 0, int minuto = 0,
                       int segundo = 0, int milisegundo = 0);

}  // namespace vw

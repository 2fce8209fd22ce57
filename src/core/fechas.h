// Dates, times and instants: the integer date yyyymmdd (Fecha), the integer
// time hhnnss (Hora) and the instant in days since 30 December 1899 (Instante),
// with their conversions, display, parsing of typed dates and age texts.
// Every function here is pure and never raises, except Dias.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

using Fecha = int;        // year*10000 + month*100 + day; 0 is no date
using Hora = int;         // hour*10000 + minute*100 + second
using Instante = double;  // days since 30 December 1899, time as the fraction

// Short month names, index 1 to 12 ("Ene" ... "Dic"); index 0 is "".
const char* NombreMes(int mes);

// Date of the given parts. A year 1-199 means 1900 more. Day 0 (or month and
// day 0) gives a partial date. Returns 0 when the parts form 0 or the calendar
// rejects them (month and day 0 checked as 1). Parts outside 0-65535 are rejected.
Fecha ComponeFecha(int dia, int mes, int anio);
// Parts of a date; every part that is out of range or that the calendar
// rejects comes out 0; a year 0 or above 5000 makes every part 0.
void DescomponeFecha(Fecha fecha, int& dia, int& mes, int& anio);
// Parts of a time; each part out of range comes out 0 by itself.
void DescomponeHora(Hora hora, int& h, int& m, int& s);

// Date of an instant; 0 when the instant is 0 or less (or beyond year 9999).
Fecha InstanteToFecha(Instante instante);
// Time of day of an instant, milliseconds dropped; 0 for an instant out of range.
Hora InstanteToHora(Instante instante);
// Midnight of a date; 0 for an invalid or partial date.
Instante FechaToInstante(Fecha fecha);
// Fraction of the day of a time.
Instante HoraToInstante(Hora hora);
// The day before / after; 0 for an invalid or partial date.
Fecha DiaAnterior(Fecha fecha);
Fecha DiaSiguiente(Fecha fecha);

// "14/Dic/2026", "Dic/2026", "2026" or "".
std::string FechaToStr(Fecha fecha);
// As FechaToStr, the month name passed through the translation list.
std::string FechaToStrT(const TListaTextos* traduccion, Fecha fecha);
// "14/Dic" when day and month are known, else "".
std::string FechaToDDMMM(Fecha fecha);
// "14/12/2026", "12/2026", "2026" or "".
std::string FechaToDDMMAAAA(Fecha fecha);
// "14:30:05".
std::string HoraToStr(Hora hora);
// "14/Dic/2026 14:30"; "" for an instant of 0 or less or from 1 January 3000 on.
std::string InstanteToSTRFH(Instante instante);

// Date typed by a user: "14/12/2026", "14-12-2026", "14.dic.2026", "14/Dic/26",
// "12/2026", "feb/2026", "2026". 0 when it is not a date.
Fecha StrToFecha(std::string_view texto);

// Whole days between two dates, never negative; approximated from the known
// parts when either date is partial.
int DiasEntreFechas(Fecha fecha1, Fecha fecha2);
// Age text ("14d", "8s", "24m", "35a") for the days between the dates; "" when
// the first date is 0 or less or the span is 73000 days or more.
std::string Edad(Fecha fecha1, Fecha fecha2);
// Edad of two texts read as date integers, years written as a bare number.
std::string PonEdad(std::string_view texto1, std::string_view texto2);
// "35 años", "1 mes", "2 semanas"; "" for an empty or unreadable age text.
std::string EdadToStrT(const TListaTextos* traduccion, std::string_view edad);
// Days of an age text ("2s" = 14, a bare number is years). Raises
// std::runtime_error "Edad errónea" for a text it cannot read.
int Dias(std::string_view edad);
// 1 = Monday ... 7 = Sunday; 0 for an invalid or partial date.
int DiaSemana(Fecha fecha);

// Full weekday name in the system's language ("lunes" ... "miércoles",
// "sábado", "domingo") for 1-7; "" otherwise. Holiday lists hold these.
const char* NombreDiaSemana(int dia);
// "5/Ene": day without leading zero, "/", month name; "" unless day and month
// are known. Holiday lists hold these.
std::string FechaToDMMM(Fecha fecha);

// Instant written with the date-format letters: d dd ddd dddd, m mm mmm mmmm
// (m after h is minutes), yy yyyy, h hh, n nn, s ss, z zzz, "/" and ":" as the
// separators, text in single or double quotes copied as it is. "" for an
// instant out of range (not finite, below 0 or from year 10000 on).
std::string FormateaInstante(std::string_view formato, Instante instante);

}  // namespace vw

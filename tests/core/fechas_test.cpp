// Dates, times and instants: boundaries of the calendar, partial dates,
// parsing of typed dates and age texts.
#include "core/fechas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/listatextos.h"
#include "core/reloj.h"

namespace vw {
namespace {

struct CasoCompone {
  const char* muestra;
  int dia, mes, anio;
  Fecha esperada;
};

// The table traces how ComponeFecha packs a date as day + 100*month + 10000*year. A zero day or
// month is kept as a partial date (20260200, 20260000), but a zero year always gives 0. Years 1 to
// 199 get 1900 added (26 → 1926, 107 → 2007, 199 → 2099), while 200 stays year 200 and packs to
// 2000101. Leap years follow the Gregorian rule, so 1900 is common and 2000 is leap. Years from
// 10000 up, including 70000, and negative parts are refused with 0.
TEST(Fechas, ComponeFecha) {
  const CasoCompone casos[] = {
      {"fecha completa", 14, 12, 2026, 20261214},
      {"29 de febrero de año bisiesto", 29, 2, 2024, 20240229},
      {"29 de febrero de año común", 29, 2, 2025, 0},
      {"29 de febrero de 1900, no bisiesto", 29, 2, 1900, 0},
      {"29 de febrero de 2000, bisiesto", 29, 2, 2000, 20000229},
      {"30 de febrero", 30, 2, 2026, 0},
      {"32 de diciembre", 32, 12, 2026, 0},
      {"mes 13", 1, 13, 2026, 0},
      {"sin día", 0, 2, 2026, 20260200},
      {"solo año", 0, 0, 2026, 20260000},
      {"todo cero", 0, 0, 0, 0},
      {"año 0 con mes", 1, 1, 0, 0},
      {"año de dos cifras es del siglo XX", 5, 3, 26, 19260305},
      {"año 107 es 2007", 1, 1, 107, 20070101},
      {"año 199 es 2099", 31, 12, 199, 20991231},
      {"año 200 se queda", 1, 1, 200, 2000101},
      {"año 3000", 1, 1, 3000, 30000101},
      {"año 9999", 31, 12, 9999, 99991231},
      {"año 10000 fuera del calendario", 1, 1, 10000, 0},
      {"partes negativas", -1, 1, 2026, 0},
      {"partes fuera de 16 bits", 1, 1, 70000, 0},
  };
  // The label is streamed into each failure message so the failing row can be told apart in the
  // shared loop.
  for (const auto& c : casos) EXPECT_EQ(ComponeFecha(c.dia, c.mes, c.anio), c.esperada) << c.muestra;
}

struct CasoDescompone {
  const char* muestra;
  Fecha fecha;
  int dia, mes, anio;
};

// DescomponeFecha clears parts from the smallest one up. A bad month clears day and month but
// keeps the year, and a bad day clears only the day. A year above 5000, a value under 10000 such
// as 1214 (year 0) or a negative value clears all three. Two-digit years gain 1900 as in
// ComponeFecha. The upper year limit here is 5000, not the 9999 that ComponeFecha accepts.
TEST(Fechas, DescomponeFecha) {
  const CasoDescompone casos[] = {
      {"fecha completa", 20261214, 14, 12, 2026},
      {"mes 13 deja el año", 20261300, 0, 0, 2026},
      {"día 32 deja mes y año", 20261232, 0, 12, 2026},
      {"31 de abril no existe", 20260431, 0, 4, 2026},
      {"29 de febrero común", 20250229, 0, 2, 2025},
      {"29 de febrero bisiesto", 20240229, 29, 2, 2024},
      {"año sobre 5000 anula todo", 50010101, 0, 0, 0},
      {"año 5000 vale", 50000101, 1, 1, 5000},
      {"año de dos cifras", 260305, 5, 3, 1926},
      {"cero", 0, 0, 0, 0},
      {"solo mes y día, sin año", 1214, 0, 0, 0},
      {"negativa", -20261214, 0, 0, 0},
  };
  for (const auto& c : casos) {
    // The outputs start at -1, so the checks prove that DescomponeFecha writes every part, zeros
    // included, rather than leaving them untouched.
    int d = -1, m = -1, a = -1;
    DescomponeFecha(c.fecha, d, m, a);
    EXPECT_EQ(d, c.dia) << c.muestra;
    EXPECT_EQ(m, c.mes) << c.muestra;
    EXPECT_EQ(a, c.anio) << c.muestra;
  }
}

// Each part of an hhmmss value is checked on its own. 246060 has hour 24, minute 60 and second 60
// all out of range, giving zeros. 126100 drops only minute 61 and keeps hour 12. A negative value
// gives all zeros.
TEST(Fechas, DescomponeHoraAnulaCadaParteFueraDeRango) {
  struct {
    Hora hora;
    int h, m, s;
  } casos[] = {{143005, 14, 30, 5}, {0, 0, 0, 0}, {235959, 23, 59, 59},
               {246060, 0, 0, 0},   {126100, 12, 0, 0}, {120075, 12, 0, 0}, {-10101, 0, 0, 0}};
  for (const auto& c : casos) {
    int h, m, s;
    DescomponeHora(c.hora, h, m, s);
    EXPECT_EQ(h, c.h) << c.hora;
    EXPECT_EQ(m, c.m) << c.hora;
    EXPECT_EQ(s, c.s) << c.hora;
  }
  // HoraToStr pads each part to two digits, and 999999 has every part out of range, so it prints
  // as midnight.
  EXPECT_EQ(HoraToStr(143005), "14:30:05");
  EXPECT_EQ(HoraToStr(90000), "09:00:00");
  EXPECT_EQ(HoraToStr(999999), "00:00:00");
}

TEST(Fechas, ConversionesConInstantes) {
  // Instants count days as a double from 30/12/1899, with the time of day as the fraction. Because
  // 0 also means "none", partial or invalid dates map to 0 as well.
  EXPECT_EQ(FechaToInstante(18991230), 0);  // the instant's origin is also "none"
  EXPECT_EQ(FechaToInstante(18991231), 1);
  EXPECT_EQ(FechaToInstante(20261214), ComponeInstante(2026, 12, 14));
  EXPECT_EQ(FechaToInstante(20261200), 0) << "parcial";
  EXPECT_EQ(FechaToInstante(20250229), 0) << "inválida";
  EXPECT_EQ(FechaToInstante(30000101), 401769) << "1 de enero de 3000";

  // The 999 milliseconds are dropped, so 14:30:05.999 gives 143005 instead of rounding up to
  // 14:30:06.
  Instante i = ComponeInstante(2026, 12, 14, 14, 30, 5, 999);
  EXPECT_EQ(InstanteToFecha(i), 20261214);
  EXPECT_EQ(InstanteToHora(i), 143005) << "los milisegundos se pierden";
  EXPECT_EQ(InstanteToFecha(0), 0);
  EXPECT_EQ(InstanteToFecha(-5), 0);
  // NaN and values far beyond the calendar give no date rather than a converted number.
  EXPECT_EQ(InstanteToFecha(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(InstanteToFecha(1e300), 0);
  EXPECT_EQ(InstanteToHora(1e300), 0);
  EXPECT_DOUBLE_EQ(HoraToInstante(120000), 0.5);
  // 12:00:00 is half a day. The invalid minute 61 counts as 0, so 126100 also gives 0.5.
  EXPECT_DOUBLE_EQ(HoraToInstante(126100), 0.5) << "minuto 61 cuenta como 0";
  // The date's instant plus the last second of the day must come back as 23:59:59 and not spill
  // into the next day through rounding.
  EXPECT_EQ(InstanteToHora(FechaToInstante(20261214) + HoraToInstante(235959)), 235959);
}

// The cases step across 29 February in a leap year, the end of February in a common year, year
// ends and the move into 3000. A partial or zero date has no neighbours, and both functions give 0
// for it.
TEST(Fechas, DiaAnteriorYSiguiente) {
  struct {
    Fecha fecha, anterior, siguiente;
  } casos[] = {
      {20240229, 20240228, 20240301}, {20250301, 20250228, 20250302}, {20261231, 20261230, 20270101},
      {20260101, 20251231, 20260102}, {29991231, 29991230, 30000101}, {20261200, 0, 0},
      {0, 0, 0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(DiaAnterior(c.fecha), c.anterior) << c.fecha;
    EXPECT_EQ(DiaSiguiente(c.fecha), c.siguiente) << c.fecha;
  }
}

struct CasoTexto {
  const char* muestra;
  Fecha fecha;
  const char* str;
  const char* ddmmaaaa;
  const char* ddmmm;
};

// FechaToStr uses the unpadded day and a three-letter Spanish month, and drops missing parts from
// the front ("Dic/2026", then "2026"). FechaToDDMMAAAA pads day and month to two digits.
// FechaToDDMMM needs both a day and a month, otherwise it is empty. An invalid month falls back to
// the year alone, as DescomponeFecha does.
TEST(Fechas, Impresion) {
  const CasoTexto casos[] = {
      {"completa", 20261214, "14/Dic/2026", "14/12/2026", "14/Dic"},
      {"día de una cifra", 20260105, "5/Ene/2026", "05/01/2026", "05/Ene"},
      {"año y mes", 20261200, "Dic/2026", "12/2026", ""},
      {"solo año", 20260000, "2026", "2026", ""},
      {"ninguna", 0, "", "", ""},
      {"mes inválido deja el año", 20261300, "2026", "2026", ""},
      {"año de dos cifras", 260305, "5/Mar/1926", "05/03/1926", "05/Mar"},
      {"año 3000", 30000101, "1/Ene/3000", "01/01/3000", "01/Ene"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FechaToStr(c.fecha), c.str) << c.muestra;
    EXPECT_EQ(FechaToDDMMAAAA(c.fecha), c.ddmmaaaa) << c.muestra;
    EXPECT_EQ(FechaToDDMMM(c.fecha), c.ddmmm) << c.muestra;
  }
  // FechaToDMMM is the unpadded-day form of FechaToDDMMM and is equally empty for a date without a
  // day.
  EXPECT_EQ(FechaToDMMM(20240105), "5/Ene");
  EXPECT_EQ(FechaToDMMM(20240100), "");
}

TEST(Fechas, FechaToStrTTraduceElMes) {
  // The list holds "original=translation" pairs. Only "Dic" has an entry here, so January stays
  // "Ene", and a null list keeps the Spanish abbreviations.
  TListaTextos t;
  t.Add("Dic=Dec");
  EXPECT_EQ(FechaToStrT(&t, 20261214), "14/Dec/2026");
  EXPECT_EQ(FechaToStrT(&t, 20261200), "Dec/2026");
  EXPECT_EQ(FechaToStrT(&t, 20260114), "14/Ene/2026");
  EXPECT_EQ(FechaToStrT(nullptr, 20261214), "14/Dic/2026");
}

TEST(Fechas, InstanteToSTRFH) {
  // Seconds are dropped, not rounded: 09:05:59 shows as 09:05.
  EXPECT_EQ(InstanteToSTRFH(ComponeInstante(2026, 12, 14, 9, 5, 59)), "14/Dic/2026 09:05");
  EXPECT_EQ(InstanteToSTRFH(0), "");
  EXPECT_EQ(InstanteToSTRFH(-1), "");
  EXPECT_EQ(InstanteToSTRFH(401769), "") << "1 de enero de 3000";
  // Any instant from 1 January 3000 on is empty, even mid-3000. 401768.99 lies 0.01 day before
  // that limit: 0.99 × 24 = 23.76 hours, which is 23 hours and 45.6 minutes, shown as 23:45.
  EXPECT_EQ(InstanteToSTRFH(ComponeInstante(3000, 6, 1)), "");
  EXPECT_EQ(InstanteToSTRFH(401768.99), "31/Dic/2999 23:45");
}

struct CasoParse {
  const char* texto;
  Fecha fecha;
};

// Separators may be "/", "-" or ".", blanks around parts are allowed, and the month may be a
// number or an abbreviation in any case; two-digit years become 19xx. With fewer parts, "12/2026"
// reads as month/year and "2026" as the year alone. An empty or non-numeric day is dropped
// ("/12/2026", "x/12/2026"), and an unreadable month drops the month too ("1/xyz/2026"). An
// out-of-range numeric day or month, year 0, four parts, "2026/12", a missing year, or compact
// digit runs such as "202612" give 0.
TEST(Fechas, StrToFecha) {
  const CasoParse casos[] = {
      {"14/12/2026", 20261214},  {"14-12-2026", 20261214}, {"14.dic.2026", 20261214},
      {"14/Dic/26", 19261214},   {"14/DIC/2026", 20261214}, {" 14 / 12 / 2026 ", 20261214},
      {"12/2026", 20261200},     {"feb/2026", 20260200},   {"2026", 20260000},
      {"abc", 0},                {"", 0},                  {"1/2/3/2026", 0},
      {"32/12/2026", 0},         {"29/2/2025", 0},         {"29/2/2024", 20240229},
      {"1/1/0", 0},              {"0/0/0", 0},             {"1/13/2026", 0},
      {"1/xyz/2026", 20260000},         {"1/Ene/3000", 30000101}, {"20261", 0},
      {"202612", 0},             {"99999999999", 0},       {"14/12/", 0},
      {"/12/2026", 20261200},    {"x/12/2026", 20261200},  {"14//2026", 20260000},
      {"2026/12", 0},            {"+2026", 20260000},      {"1/Ene", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(StrToFecha(c.texto), c.fecha) << "'" << c.texto << "'";
}

// Two full dates give their exact distance in either order. If either date is partial, average
// lengths of 365.25 days per year and 30.4375 per month are used, rounded half to even: 6 years is
// 2191.5 → 2192, 2 years is 730.5 → 730, and 2 months is 60.875 → 61. A full date against a
// month-level date is counted at month level, so 15 January to March also gives 61. A missing date
// gives 0.
TEST(Fechas, DiasEntreFechas) {
  struct {
    const char* muestra;
    Fecha a, b;
    int dias;
  } casos[] = {
      {"mismo día", 20260101, 20260101, 0},
      {"dos semanas", 20260101, 20260115, 14},
      {"orden indiferente", 20260115, 20260101, 14},
      {"año bisiesto", 20240101, 20250101, 366},
      {"año común", 20250101, 20260101, 365},
      {"hasta el año 3000", 29991231, 30000101, 1},
      {"parciales: años", 20200000, 20260000, 2192},      // 6 * 365.25 = 2191.5, half to even
      {"parciales: meses", 20260100, 20260300, 61},       // 2 * 30.4375 = 60.875
      {"una sin día", 20260115, 20260300, 61},
      {"falta una fecha", 20260101, 0, 0},
      {"medio día a par hacia abajo", 20260000, 20280000, 730},  // 730.5
  };
  for (const auto& c : casos) EXPECT_EQ(DiasEntreFechas(c.a, c.b), c.dias) << c.muestra;
}

TEST(Fechas, Edad) {
  Instante base = FechaToInstante(20200101);
  // dentro turns a span of days after 1 January 2020 into a packed date through instants, so the
  // cases below can be written as spans.
  auto dentro = [&](int dias) { return InstanteToFecha(base + dias); };
  // The unit switches at these bounds: days below 21, whole weeks below 60 (59 → 8s), months below
  // 730 (729 → 24m), then years. 73000 days and beyond give an empty text.
  struct {
    const char* muestra;
    int dias;
    const char* edad;
  } casos[] = {
      {"cero días", 0, "0d"},          {"20 días", 20, "20d"},     {"21 días son semanas", 21, "3s"},
      {"59 días", 59, "8s"},           {"60 días son meses", 60, "2m"}, {"729 días", 729, "24m"},
      {"730 días son años", 730, "2a"}, {"72999 días", 72999, "199a"}, {"73000 días", 73000, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Edad(20200101, dentro(c.dias)), c.edad) << c.muestra;
  EXPECT_EQ(Edad(20260101, 20260115), "14d");
  // A missing second date still gives "0d", but a missing or negative first date gives an empty
  // text.
  EXPECT_EQ(Edad(19800610, 0), "0d") << "sin segunda fecha";
  EXPECT_EQ(Edad(0, 20260101), "");
  EXPECT_EQ(Edad(-5, 20260101), "");
}

TEST(Fechas, PonEdadQuitaLaA) {
  // PonEdad parses both dates from text. A result in years loses its "a" ("36"), while other units
  // keep their letter. An unparsable first date gives an empty text, and an unparsable second date
  // acts like a missing one, giving "0d".
  EXPECT_EQ(PonEdad("19900101", "20260101"), "36");
  EXPECT_EQ(PonEdad("20260101", "20260115"), "14d");
  EXPECT_EQ(PonEdad("abc", "20260115"), "");
  EXPECT_EQ(PonEdad("20250101", "xx"), "0d");
}

TEST(Fechas, EdadToStrT) {
  struct {
    const char* edad;
    const char* texto;
  } casos[] = {
      {"1a", "1 año"},    {"35a", "35 años"},  {"1d", "1 dia"},        {"3d", "3 dias"},
      {"1m", "1 mes"},    {"5m", "5 meses"},   {"1s", "1 semana"},     {"2s", "2 semanas"},
      {"0a", "0 años"},   {"149a", "149 años"}, {"150a", ""},          {"", ""},
      {"35", ""},         {"35x", ""},         {"a", ""},              {"-1a", ""},
  };
  // A count followed by a unit letter becomes a Spanish word, singular only for 1, so "0a" is
  // plural. Years must stay below 150. A missing count, missing or unknown unit, a bare number or
  // a sign gives an empty text.
  for (const auto& c : casos) EXPECT_EQ(EdadToStrT(nullptr, c.edad), c.texto) << c.edad;
  // The singular and plural words are translated as separate entries, so each needs its own pair.
  TListaTextos t;
  t.Add("años=years");
  t.Add("año=year");
  EXPECT_EQ(EdadToStrT(&t, "1a"), "1 year");
  EXPECT_EQ(EdadToStrT(&t, "7a"), "7 years");
}

// Dias reverses an age text. Weeks are ×7, months ×30.4375 (1m → 30, 2m → 60.875 → 61), and years
// ×365.25 (1a → 365, 3a → 1095.75 → 1096, 2a → 730.5 → 730). A bare number counts as years.
TEST(Fechas, Dias) {
  struct {
    const char* edad;
    int dias;
  } casos[] = {{"2s", 14}, {"3", 1096}, {"3a", 1096}, {"1a", 365}, {"2a", 730},
               {"10d", 10}, {"1m", 30}, {"2m", 61}, {"0a", 0}};
  for (const auto& c : casos) EXPECT_EQ(Dias(c.edad), c.dias) << c.edad;
  // Each bad text must throw runtime_error "Edad errónea". A call that returns instead reaches
  // ADD_FAILURE and fails the test.
  for (const char* mala : {"", "2x", "a", "-2a", "x", "1.5a", "99999999999a", "9999999a"}) {
    try {
      Dias(mala);
      ADD_FAILURE() << "sin error: " << mala;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Edad errónea") << mala;
    }
  }
}

// DiaSemana numbers Monday as 1 through Sunday as 7, and gives 0 for the instant origin and for
// partial or zero dates. NombreDiaSemana gives lowercase accented names only for 1 to 7.
TEST(Fechas, DiaSemanaYNombres) {
  EXPECT_EQ(DiaSemana(20261214), 1);  // lunes
  EXPECT_EQ(DiaSemana(20240105), 5);  // viernes
  EXPECT_EQ(DiaSemana(20240106), 6);
  EXPECT_EQ(DiaSemana(20240107), 7);
  EXPECT_EQ(DiaSemana(18991230), 0) << "el origen no es una fecha";
  EXPECT_EQ(DiaSemana(30000101), 3);  // miércoles
  EXPECT_EQ(DiaSemana(20261200), 0);
  EXPECT_EQ(DiaSemana(0), 0);
  EXPECT_STREQ(NombreDiaSemana(3), "miércoles");
  EXPECT_STREQ(NombreDiaSemana(6), "sábado");
  EXPECT_STREQ(NombreDiaSemana(0), "");
  EXPECT_STREQ(NombreDiaSemana(8), "");
}

// dd/d give the day, mm the month, yyyy/yy the year, hh, nn and ss the time, and zzz the
// three-digit milliseconds. dddd gives the weekday name, mmm the short month, mmmm the full
// lowercase month, and quoted text is copied as is. NaN gives an empty text, but instant 0 still
// formats as 30/12/1899, unlike the date functions where 0 means none.
TEST(Fechas, FormateaInstante) {
  Instante i = ComponeInstante(2024, 1, 6, 7, 8, 9, 45);
  EXPECT_EQ(FormateaInstante("dd/mm/yyyy hh:nn:ss", i), "06/01/2024 07:08:09");
  EXPECT_EQ(FormateaInstante("mm/dd/yyyy hh:nn:ss", i), "01/06/2024 07:08:09");
  EXPECT_EQ(FormateaInstante("hh:nn:ss.zzz", i), "07:08:09.045");
  EXPECT_EQ(FormateaInstante("dddd d/mmm", i), "sábado 6/Ene");
  EXPECT_EQ(FormateaInstante("hh:mm", i), "07:08") << "m tras la hora son minutos";
  EXPECT_EQ(FormateaInstante("yyyymmddhhnnss", i), "20240106070809");
  EXPECT_EQ(FormateaInstante("'el' d 'de' mmmm", i), "el 6 de enero");
  EXPECT_EQ(FormateaInstante("yy", i), "24");
  EXPECT_EQ(FormateaInstante("dd", std::nan("")), "");
  EXPECT_EQ(FormateaInstante("dd/mm/yyyy", 0), "30/12/1899");
}

}  // namespace
}  // namespace vw

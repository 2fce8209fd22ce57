// Evaluation of results against reference ranges: the flag and the reference
// text for realistic ranges of a laboratory catalogue, and the checks of one
// value against one range line.
#include "core/evalua.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/evalua_rango.h"
#include "core/evalua_referencia.h"
#include "core/listatextos.h"

namespace vw {
namespace {

// Fields: sex \ lowest age \ age limit \ lower \ upper \ normal texts \ kind \ text.
// Glucose (mg/dL): normal range and alert limits.
const std::string kGlucosa = R"(X\\\70\110\\N\)" "\r\n" R"(X\\\40\400\\R\)";
// Haemoglobin (g/dL): adults by sex, children by age whatever the sex.
const std::string kHemoglobina = R"(H\14a\\13.5\17.5\\N\)" "\r\n"
                                 R"(M\14a\\12\16\\N\)" "\r\n"
                                 R"(X\\1m\14\22\\N\)" "\r\n"
                                 R"(X\1m\14a\11\14.5\\N\)";
// Creatinine (mg/dL) by sex only.
const std::string kCreatinina = R"(H\\\0.7\1.3\\N\)" "\n" R"(M\\\0.6\1.1\\N\)";
// Total cholesterol (mg/dL): desirable below 200, high risk from 240.
const std::string kColesterol = R"(X\\\\200\\N\Deseable)" "\r\n" R"(X\\\240\\\P\Riesgo alto)";
// Potassium (mmol/L) with alert limits.
const std::string kPotasio = R"(X\\\3.5\5.1\\N\)" "\r\n" R"(X\\\2.5\7\\R\)";
// Urine nitrites: a textual test.
const std::string kNitritos = R"(X\\\\\NEGATIVO\N\)";
// TSH (µUI/mL): newborns, then everybody, in a code reserved for a study group.
const std::string kTSH = R"(X\0d\1m\1\39\\N\Neonatos)" "\r\n" R"(X\1m\\0.4\4\\N\)" "\r\n" R"(3\\\0.1\2\\N\)";
// The range of the examples: 10 to 20.
const std::string kDiezVeinte = R"(X\\\10\20\\N\)";
// Same test under two report groups and untagged.
const std::string kGrupos = R"(#1#X\\\10\20\\N\)" "\r\n" R"(#2#X\\\100\200\\N\)" "\r\n" R"(X\\\0\5\\N\)";

TEST(Evalua, CatalogoFlagYTexto) {
  // Each case holds the patient's sex and age, the value, the report group, the reference text,
  // and the expected flag and text.
  struct {
    const char* muestra;
    const char* sexo;
    // Ages carry d, s, m or a, and a bare number reads as years. A band includes its lowest age
    // and excludes its limit, so 1m is no longer neonatal and 14a is adult. An unreadable age or
    // one beyond every band finds no line.
    const char* edad;
    // A signed value decides a side only when its sign does: <10 and <5 are L, while >5 and <25
    // are N. Fractions are evaluated, one over zero is textual, and text values never raise a
    // flag.
    const char* valor;
    // Group n reads only the lines tagged #n#. Group 0, or a group whose tag is not in the text,
    // reads only untagged lines.
    int grupo;
    // A line with no kind or an unknown kind is dropped, and so is one with letters in its age.
    // Letters in one limit leave that limit open, a missing final separator is tolerated, and
    // blank lines and loose CR or LF are skipped.
    const std::string& referencia;
    // With a P line, a value outside it counts N even above the normal range, and a value inside
    // it keeps its high or low flag, or P when normal. An alert reached while the value is inside
    // a normal range with no P line stays N, and two opposite alerts give I.
    char flag;
    const char* texto;  // TextoPato with no options and no translations
  } casos[] = {
      // Numeric ranges and their limits.
      {"glucosa normal", "M", "45", "92", 0, kGlucosa, 'N', "(70 - 110)"},
      {"glucosa igual al límite superior", "M", "45", "110", 0, kGlucosa, 'N', "(70 - 110)"},
      {"glucosa justo por encima", "M", "45", "110.01", 0, kGlucosa, 'H', "(70 - 110)"},
      {"glucosa igual al límite inferior", "H", "45", "70", 0, kGlucosa, 'N', "(70 - 110)"},
      {"glucosa justo por debajo", "H", "45", "69.9", 0, kGlucosa, 'L', "(70 - 110)"},
      {"glucosa alta sin pasar la alerta", "H", "45", "250", 0, kGlucosa, 'H', "(70 - 110)"},
      {"glucosa sobre la alerta", "H", "45", "450", 0, kGlucosa, '>', "(70 - 110)"},
      {"glucosa bajo la alerta", "H", "45", "35", 0, kGlucosa, '<', "(70 - 110)"},
      {"glucosa igual a la alerta", "H", "45", "400", 0, kGlucosa, 'H', "(70 - 110)"},
      // Sex and age bands.
      {"hemoglobina hombre adulto", "H", "40", "13.4", 0, kHemoglobina, 'L', "(13.5 - 17.5)"},
      {"hemoglobina mujer adulta", "M", "40", "13.4", 0, kHemoglobina, 'N', "(12 - 16)"},
      {"hemoglobina mujer alta", "M", "40", "16.2", 0, kHemoglobina, 'H', "(12 - 16)"},
      {"hemoglobina niño de seis meses", "H", "6m", "10.9", 0, kHemoglobina, 'L', "(11 - 14.5)"},
      {"hemoglobina recién nacido", "M", "15d", "20", 0, kHemoglobina, 'N', "(14 - 22)"},
      {"límite de edad excluido: 1m ya no es neonato", "M", "1m", "20", 0, kHemoglobina, 'H', "(11 - 14.5)"},
      {"límite de edad: 14a ya es adulto", "H", "14a", "17", 0, kHemoglobina, 'N', "(13.5 - 17.5)"},
      {"edad en semanas", "H", "3s", "20", 0, kHemoglobina, 'N', "(14 - 22)"},
      {"edad fuera de toda banda", "H", "250a", "5", 0, kHemoglobina, 'N', ""},
      {"edad ilegible", "H", "abc", "5", 0, kHemoglobina, 'N', ""},
      {"sexo y edad desconocidos: todas las bandas", "X", "", "15", 0, kHemoglobina, 'N',
       "(13.5 - 17.5) Hombre > 14 años\r\n(12 - 16) Mujer > 14 años\r\n(14 - 22) < 1 mes\r\n"
       "(11 - 14.5) 1 mes - 14 años"},
      {"sexo desconocido con edad", "X", "30", "12.5", 0, kHemoglobina, 'N',
       "(13.5 - 17.5) Hombre\r\n(12 - 16) Mujer"},
      {"sexo desconocido: dentro de un rango", "", "50", "1.2", 0, kCreatinina, 'N',
       "(0.7 - 1.3) Hombre\r\n(0.6 - 1.1) Mujer"},
      {"sexo desconocido: alto en ambos", "X", "50", "1.4", 0, kCreatinina, 'H',
       "(0.7 - 1.3) Hombre\r\n(0.6 - 1.1) Mujer"},
      {"sexo desconocido: alto en uno, bajo en otro", "X", "50", "1.2", 0,
       R"(H\\\1.3\2\\N\)" "\r\n" R"(M\\\0.6\1.1\\N\)", 'I', "(1.3 - 2) Hombre\r\n(0.6 - 1.1) Mujer"},
      {"mujer: solo su rango", "M", "50", "1.2", 0, kCreatinina, 'H', "(0.6 - 1.1)"},
      {"código numerado: solo para sí mismo", "3", "30", "3", 0, kTSH, 'H', "(0.1 - 2)"},
      {"código numerado no vale para sexo X", "X", "30", "3", 0, kTSH, 'N', "(0.4 - 4)"},
      {"código numerado no vale para hombre", "H", "30", "4.5", 0, kTSH, 'H', "(0.4 - 4)"},
      {"nota del rango neonatal", "H", "10d", "45", 0, kTSH, 'H', "(1 - 39) Neonatos"},
      // Pathological ranges: printed only with PONPATOS.
      {"colesterol deseable", "H", "50", "180", 0, kColesterol, 'N', "(Inf. 200) Deseable"},
      {"colesterol límite: fuera del patológico cuenta normal", "H", "50", "220", 0, kColesterol, 'N',
       "(Inf. 200) Deseable"},
      {"colesterol dentro del patológico y alto", "H", "50", "250", 0, kColesterol, 'H', "(Inf. 200) Deseable"},
      {"solo rango patológico: dentro", "H", "50", "250", 0, R"(X\\\240\\\P\)", 'P', ""},
      {"solo rango patológico: fuera", "H", "50", "200", 0, R"(X\\\240\\\P\)", 'N', ""},
      {"patológico con normal y alto y bajo a la vez", "X", "50", "1.2", 0,
       R"(H\\\1.3\2\\N\)" "\r\n" R"(M\\\0.6\1.1\\N\)" "\r\n" R"(X\\\0\1.25\\N\)" "\r\n" R"(X\\\1\1.5\\P\)",
       'I', "(1.3 - 2) Hombre\r\n(0.6 - 1.1) Mujer\r\n(0 - 1.25)"},
      {"patológico con normal y sin alto ni bajo", "X", "50", "1.2", 0,
       R"(X\\\0\1.25\\N\)" "\r\n" R"(X\\\1\1.5\\P\)", 'P', "(0 - 1.25)"},
      {"patológico, normal y alerta alta", "X", "50", "12", 0,
       R"(X\\\0\15\\N\)" "\r\n" R"(X\\\10\20\\P\)" "\r\n" R"(X\\\0\11\\R\)", '>', "(0 - 15)"},
      // Alert ranges.
      {"potasio alto dentro de la alerta", "M", "70", "5.5", 0, kPotasio, 'H', "(3.5 - 5.1)"},
      {"potasio sobre la alerta", "M", "70", "7.5", 0, kPotasio, '>', "(3.5 - 5.1)"},
      {"potasio bajo la alerta", "M", "70", "2", 0, kPotasio, '<', "(3.5 - 5.1)"},
      {"sobre la alerta y dentro del normal sin patológico", "M", "70", "7", 0,
       R"(X\\\0\10\\N\)" "\r\n" R"(X\\\0\5\\R\)", 'N', "(0 - 10)"},
      {"sobre la alerta sin otro rango", "M", "70", "7", 0, R"(X\\\0\5\\R\)", '>', ""},
      {"dos alertas contrarias", "M", "70", "7", 0, R"(X\\\0\5\\R\)" "\r\n" R"(X\\\8\9\\R\)", 'I', ""},
      // Signs, fractions and textual values.
      {"menor que el límite inferior", "H", "", "<10", 0, kDiezVeinte, 'L', "(10 - 20)"},
      {"mayor que el límite superior", "H", "", ">20", 0, kDiezVeinte, 'H', "(10 - 20)"},
      {"mayor que un valor bajo: no se sabe", "H", "", ">5", 0, kDiezVeinte, 'N', "(10 - 20)"},
      {"menor que un valor alto: no se sabe", "H", "", "<25", 0, kDiezVeinte, 'N', "(10 - 20)"},
      {"menor que un valor bajo", "H", "", "<5", 0, kDiezVeinte, 'L', "(10 - 20)"},
      {"fracción baja", "H", "", "1/2", 0, kDiezVeinte, 'L', "(10 - 20)"},
      {"fracción dentro", "H", "", "30/2", 0, kDiezVeinte, 'N', "(10 - 20)"},
      {"fracción sobre cero es textual", "H", "", "1/0", 0, kDiezVeinte, 'N', "(10 - 20)"},
      {"texto normal", "M", "30", "NEGATIVO", 0, kNitritos, 'N', ""},
      {"texto cualquiera nunca es patológico", "M", "30", "POSITIVO", 0, kNitritos, 'N', ""},
      {"texto con rango numérico", "M", "30", "Hemolizada", 0, kGlucosa, 'N', "(70 - 110)"},
      // No result.
      {"vacío", "H", "40", "", 0, kGlucosa, '-', "(70 - 110)"},
      {"guion", "H", "40", "-", 0, kGlucosa, '-', "(70 - 110)"},
      // Groups.
      {"grupo 1", "H", "", "15", 1, kGrupos, 'N', "(10 - 20)"},
      {"grupo 2", "H", "", "15", 2, kGrupos, 'L', "(100 - 200)"},
      {"sin grupo: solo líneas sin etiqueta", "H", "", "15", 0, kGrupos, 'H', "(0 - 5)"},
      {"grupo sin etiqueta en el texto", "H", "", "15", 3, kGrupos, 'H', "(0 - 5)"},
      // Broken reference texts: fall-backs, no crash.
      {"texto de referencia vacío", "H", "40", "15", 0, "", 'N', ""},
      {"línea truncada sin tipo", "H", "40", "15", 0, R"(X\\\10)", 'N', ""},
      {"línea sin separador final", "H", "40", "25", 0, R"(X\\\10\20\\N)", 'H', "(10 - 20)"},
      {"letras en el límite inferior: abierto", "H", "40", "25", 0, R"(X\\\abc\20\\N\)", 'H', "(abc - 20)"},
      {"letras en los dos límites", "H", "40", "25", 0, R"(X\\\abc\def\\N\)", 'N', "(abc - def)"},
      {"letras en la edad del rango", "H", "40", "25", 0, R"(X\1x\\10\20\\N\)", 'N', ""},
      {"tipo desconocido", "H", "40", "25", 0, R"(X\\\10\20\\Z\)", 'N', ""},
      {"líneas vacías y LF sueltos", "H", "40", "25", 0, "\r\n\n" R"(X\\\10\20\\N\)" "\r\r\n", 'H', "(10 - 20)"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(EsPato(c.sexo, c.edad, c.valor, c.grupo, c.referencia), c.flag) << c.muestra;
    // TextoPato prints only the N lines that apply, range then note. It adds sex or age labels
    // when the patient's unknown sex or age leaves several lines applying.
    EXPECT_EQ(TextoPato(c.sexo, c.edad, c.referencia, c.grupo, nullptr, nullptr), c.texto) << c.muestra;
  }
}

// ComprobaRango gives L, N or H for a number against the limits. It gives X when it cannot
// compare: both limits open, limits as wide as ±1e31, text with no normal texts, a fraction over
// zero, a comma decimal or a bare sign.
TEST(Evalua, ComprobaRango) {
  struct {
    // A text value with a list of normal texts gives N even when it is not in the list, unless
    // both limits are open.
    const char* valor;
    const char* linea;
    const char* resultado;
  } casos[] = {
      {"9", R"(X\\\10\20\\N\)", "L"},       {"20", R"(X\\\10\20\\N\)", "N"},
      {"21", R"(X\\\10\20\\N\)", "H"},      {"<10", R"(X\\\10\20\\N\)", "L"},
      {">20", R"(X\\\10\20\\N\)", "H"},     {">5", R"(X\\\10\20\\N\)", "N"},
      {"1/2", R"(X\\\10\20\\N\)", "L"},     {"1/0", R"(X\\\10\20\\N\)", "X"},
      {"15", R"(X\\\\\\N\)", "X"},          {"15", R"(X\\\-1e31\1e31\\N\)", "X"},
      {"15", R"(X\\\\12\\N\)", "H"},        {"15", R"(X\\\16\\\N\)", "L"},
      {"ROJO", R"(X\\\10\20\\N\)", "X"},    {"ROJO", R"(X\\\10\20\AMARILLO\N\)", "N"},
      {"ROJO", R"(X\\\\\AMARILLO\N\)", "X"},  // both limits open comes first
      {" 15 ", R"(X\\\10\20\\N\)", "N"},    {"< 15", R"(X\\\10\20\\N\)", "N"},
      {"-3", R"(X\\\-5\-1\\N\)", "N"},      {"1e2", R"(X\\\10\20\\N\)", "H"},
      {"1,5", R"(X\\\10\20\\N\)", "X"},     {"<", R"(X\\\10\20\\N\)", "X"},
  };
  // Blanks around the number and after a sign are allowed, and 1e2 reads as 100, above 20.
  for (const auto& c : casos) EXPECT_EQ(ComprobaRango(c.valor, c.linea), c.resultado) << c.valor << " " << c.linea;
}

// ComprobaRangoI answers S when an interpretation line takes the value. A number must lie between
// the inclusive limits, and a signed value never matches. Text is matched against the comma list
// ignoring case. The field is trimmed at its ends, but blanks next to commas stay in the items, so
// "+" misses " +".
TEST(Evalua, ComprobaRangoI) {
  struct {
    const char* valor;
    const char* linea;
    // A prefix is not a match, a numeric value ignores the list, and a line with no limits or list
    // takes nothing.
    const char* resultado;
  } casos[] = {
      {"10", R"(X\\\10\20\\I\)", "S"},
      {"20", R"(X\\\10\20\\I\)", "S"},
      {"20.5", R"(X\\\10\20\\I\)", "N"},
      {"<15", R"(X\\\10\20\\I\)", "N"},
      {">15", R"(X\\\10\20\\I\)", "N"},
      {"15", R"(X\\\\\15\I\)", "N"},  // numeric values only look at the limits
      {"positivo", R"(X\\\\\ Negativo,POSITIVO \I\)", "S"},
      {"NEGATIVO", R"(X\\\\\ Negativo,POSITIVO \I\)", "S"},
      {"+", R"(X\\\\\POSITIVO, +\I\)", "N"},  // blanks next to commas belong to the items
      {" +", R"(X\\\\\POSITIVO, +\I\)", "S"},
      {"POS", R"(X\\\\\POSITIVO\I\)", "N"},
      {"Ácido", R"(X\\\\\ÁCIDO,BÁSICO\I\)", "S"},
      {"ROJO", R"(X\\\\\\I\)", "N"},
  };
  for (const auto& c : casos) EXPECT_EQ(ComprobaRangoI(c.valor, c.linea), c.resultado) << c.valor << " " << c.linea;
}

// X takes H and M lines but not numbered codes or a non-ASCII code. H takes X and Z lines but not
// M lines. The patient codes h and Hombre both pass the lines shown.
TEST(Evalua, ComprobaSexoEdad) {
  struct {
    const char* sexo;
    const char* edad;
    const char* linea;
    // An upper age is exclusive and a lower one inclusive, and an empty patient age passes any
    // band. A bare 200 fails a band from 18 while 199 passes it. A blank inside the line's age
    // fails it, and an unreadable patient age fails only lines with a band.
    bool aplica;
  } casos[] = {
      {"X", "30", R"(H\\\1\2\\N\)", true},     {"X", "30", R"(M\\\1\2\\N\)", true},
      {"X", "30", R"(3\\\1\2\\N\)", false},    {"X", "30", "\xC1\\\\\\1\\2\\\\N\\", false},
      {"H", "30", R"(X\\\1\2\\N\)", true},     {"3", "30", R"(X\\\1\2\\N\)", false},
      {"3", "30", R"(3\\\1\2\\N\)", true},     {"H", "30", R"(M\\\1\2\\N\)", false},
      {"", "30", R"(\\\1\2\\N\)", true},       {"h", "30", R"(M\\\1\2\\N\)", true},  // unknown code
      {"H", "30", R"(Z\\\1\2\\N\)", true},     {"Hombre", "30", R"(H\\\1\2\\N\)", true},
      {"H", "6m", R"(X\0d\1a\1\2\\N\)", true}, {"H", "6m", R"(X\0d\6m\1\2\\N\)", false},
      {"H", "6m", R"(X\6m\\1\2\\N\)", true},   {"H", "", R"(X\6m\1a\1\2\\N\)", true},
      {"H", "199", R"(X\18\\1\2\\N\)", true},  {"H", "200", R"(X\18\\1\2\\N\)", false},
      {"H", "30", R"(X\ 18\\1\2\\N\)", false}, {"H", "3x", R"(X\18\\1\2\\N\)", false},
      {"H", "3x", R"(X\\\1\2\\N\)", true},     {"H", "30", "", true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ComprobaSexoEdad(c.sexo, c.edad, c.linea), c.aplica) << c.sexo << " " << c.edad << " " << c.linea;
}

// EtiquetaGrupo gives the tag only for a positive group found in the text. RevisaGrupo returns a
// line carrying the given tag without that tag, drops other lines, and with an empty tag keeps
// only untagged lines.
TEST(Evalua, Grupos) {
  EXPECT_EQ(EtiquetaGrupo(1, kGrupos), "#1#");
  EXPECT_EQ(EtiquetaGrupo(3, kGrupos), "");
  EXPECT_EQ(EtiquetaGrupo(0, "#0#X"), "");
  EXPECT_EQ(EtiquetaGrupo(-1, "#-1#X"), "");
  EXPECT_EQ(RevisaGrupo("#1#X\\N", "#1#"), "X\\N");
  EXPECT_EQ(RevisaGrupo("#2#X\\N", "#1#"), "");
  EXPECT_EQ(RevisaGrupo("X\\N", "#1#"), "");
  EXPECT_EQ(RevisaGrupo("#1#X\\N", ""), "");
  EXPECT_EQ(RevisaGrupo("X\\N", ""), "X\\N");
}

// Blanks around numbers and the slash are allowed and exponents are read. Zero denominators, two
// slashes, a decimal numerator, a comma, a sign prefix, missing parts, inf and nan all throw
// std::runtime_error.
TEST(Evalua, QuebradoToFloat) {
  EXPECT_DOUBLE_EQ(QuebradoToFloat("12.5"), 12.5);
  EXPECT_DOUBLE_EQ(QuebradoToFloat(" 7 "), 7);
  EXPECT_DOUBLE_EQ(QuebradoToFloat("1/2"), 0.5);
  EXPECT_DOUBLE_EQ(QuebradoToFloat("-3/4"), -0.75);
  EXPECT_DOUBLE_EQ(QuebradoToFloat(" 1 / 8 "), 0.125);
  EXPECT_DOUBLE_EQ(QuebradoToFloat("1e3"), 1000);
  for (const char* malo : {"", "abc", "1/0", "0/0", "1/2/3", "1.5/2", "1,5", "<3", "1/", "/2", "inf", "nan"})
    EXPECT_THROW(QuebradoToFloat(malo), std::runtime_error) << malo;
}

TEST(Evalua, Interpreta) {
  // Glycated haemoglobin (%): interpretation by band.
  const std::string hba1c = R"(X\\\\5.6\\I\%s %% (normal))" "\r\n"
                            R"(X\\\5.7\6.4\\I\%s %% (prediabetes))" "\r\n"
                            R"(X\\\6.5\\\I\%s %% (diabetes))" "\r\n"
                            R"(X\\\4\6\\N\)";
  // Urine nitrites: textual results, one of them by translation key.
  const std::string nitritos = R"(X\\\\\POSITIVO,+\I\POSTXT)" "\r\n" R"(X\\\\\NEGATIVO,-\I\Negativo)" "\r\n"
                               R"(X\\\\\POSITIVO\Y\Confirmar con urocultivo)";
  // Translations apply to a line's text before formatting, whether it is a key such as POSTXT or a
  // whole format string.
  TListaTextos trad;
  trad.SetText("POSTXT=Positivo (%s)\r\n%s %% (normal)=%s %% (normal range)");
  struct {
    const char* muestra;
    const char* valor;
    const std::string& referencia;
    const TListaTextos* traduccion;
    const char* interpretacion;
    // InterpretaComenta gives the text of the single Y line that takes the value, formatted the
    // same way. A bad format there also falls back to the value, and two such lines give nothing.
    const char* comentario;
  } casos[] = {
      {"banda intermedia", "6.0", hba1c, nullptr, "6.0 % (prediabetes)", ""},
      {"banda abierta por arriba", "7.1", hba1c, nullptr, "7.1 % (diabetes)", ""},
      {"formato traducido", "5.0", hba1c, &trad, "5.0 % (normal range)", ""},
      {"entre bandas: el valor", "5.65", hba1c, nullptr, "5.65", ""},
      {"con signo: el valor", "<4", hba1c, nullptr, "<4", ""},
      {"sin valor", "", hba1c, nullptr, "", ""},
      {"guion", "-", hba1c, nullptr, "", ""},
      {"texto por clave traducida", "+", nitritos, &trad, "Positivo (+)", ""},
      {"texto sin distinguir mayúsculas y comentario", "positivo", nitritos, &trad, "Positivo (positivo)",
       "Confirmar con urocultivo"},
      {"texto sin traducción", "positivo", nitritos, nullptr, "POSTXT", "Confirmar con urocultivo"},
      {"texto sin %s", "-", nitritos, nullptr, "", ""},
      {"texto sin %s con valor", "negativo", nitritos, nullptr, "Negativo", ""},
      {"texto que no está en la lista", "Indicios", nitritos, nullptr, "Indicios", ""},
      {"dos líneas: el valor", "5", R"(X\\\0\10\\I\Bajo)" "\r\n" R"(X\\\5\20\\I\Medio)", nullptr, "5", ""},
      {"dos comentarios: ninguno", "5", R"(X\\\0\10\\Y\Uno)" "\r\n" R"(X\\\5\20\\Y\Dos)", nullptr, "5", ""},
      {"comentario con el valor", "600", R"(X\\\500\\\Y\Valor %s: repetir)", nullptr, "600", "Valor 600: repetir"},
      {"texto vacío no cuenta", "5", R"(X\\\0\10\\I\)" "\r\n" R"(X\\\5\20\\I\Medio)", nullptr, "Medio", ""},
      {"formato malo: el valor", "5", R"(X\\\0\10\\I\%d mg)", nullptr, "5", ""},
      {"formato que pide dos: el valor", "5", R"(X\\\0\10\\I\%s %s)", nullptr, "5", ""},
      {"comentario con formato malo: el valor", "5", R"(X\\\0\10\\Y\%d)", nullptr, "5", "5"},
      {"otro sexo no cuenta", "5", R"(M\\\0\10\\I\Bajo)", nullptr, "5", ""},
  };
  // Every case is read for a 40-year-old man, so an M line never applies.
  for (const auto& c : casos) {
    EXPECT_EQ(Interpreta("H", "40", c.valor, 0, c.traduccion, c.referencia), c.interpretacion) << c.muestra;
    EXPECT_EQ(InterpretaComenta("H", "40", c.valor, 0, c.traduccion, c.referencia), c.comentario) << c.muestra;
  }
  // Group tags apply as for the flag.
  const std::string grupos = R"(#1#X\\\0\10\\I\Grupo uno)" "\r\n" R"(X\\\0\10\\I\Sin grupo)";
  // Groups pick lines as in EsPato: the text has no #2# tag, so group 2 reads only the untagged
  // line.
  EXPECT_EQ(Interpreta("H", "40", "5", 1, nullptr, grupos), "Grupo uno");
  EXPECT_EQ(Interpreta("H", "40", "5", 0, nullptr, grupos), "Sin grupo");
  EXPECT_EQ(Interpreta("H", "40", "5", 2, nullptr, grupos), "Sin grupo");
}

}  // namespace
}  // namespace vw

// Formulas: values, errors and positions, canonical and SQL rewritings, and
// group conditions run on real databases.
#include "core/formula.h"

#include <gtest/gtest.h>
// SOCI without its Boost glue, which the Debian package switches on.
#include "core/basesoci.h"

#include <map>
#include <set>

#include "support/util.h"

namespace vw {
namespace {

using Vars = std::map<std::string, std::string>;

// The map is captured by value, so each handler keeps its own copy. existe reports whether the
// name is present, and an absent name yields an empty text.
TFormulaVarEvent Manejador(const Vars& vars) {
  return [vars](TFormula&, const std::string& nombre, bool& existe) {
    auto it = vars.find(nombre);
    existe = it != vars.end();
    return existe ? it->second : std::string();
  };
}

// The names themselves, as the SQL form of group conditions uses them.
std::string Eco(TFormula&, const std::string& nombre, bool&) { return nombre; }

struct CasoNumerico {
  const char* nombre;
  const char* formula;
  Vars vars;
  const char* texto;  // expected ResultadoTexto (empty on error)
  int error;
  int posicion;
};

// Two decimals is the default, and a ":n" suffix from -6 to +6 sets them, where a negative n
// rounds to tens or hundreds with halves away from zero (1250:-2 → 1300). "^" groups to the left:
// 2^3^2 = 8^2 = 64. A leading minus applies after the power: -2^2+1 = -4+1 = -3. In "?cond:value"
// chains the last value is the default, and "-" yields the text "-". A trailing ":0" after a chain
// sets zero decimals, as "segunda_alternativa" shows with "2".
TEST(TFormula, ValoresNumericos) {
  const CasoNumerico casos[] = {
      {"precedencia", "1+2*3", {}, "7.00", 0, 0},
      {"potencia_a_la_izquierda", "2^3^2", {}, "64.00", 0, 0},
      {"dos_decimales_por_defecto", "10/3", {}, "3.33", 0, 0},
      {"sin_decimales", "10/3:0", {}, "3", 0, 0},
      {"centenas_abajo", "1234:-2", {}, "1200", 0, 0},
      {"centenas_arriba", "1250:-2", {}, "1300", 0, 0},
      {"signo_menos_y_cero_decimales", "2.5:-0", {}, "3", 0, 0},
      {"tres_decimales", "1:+3", {}, "1.000", 0, 0},
      {"mitad_lejos_de_cero", "0.125", {}, "0.13", 0, 0},
      {"mitad_negativa", "-0.125", {}, "-0.13", 0, 0},
      {"negativo_redondea_a_cero", "-0.001", {}, "0.00", 0, 0},
      {"signo_del_primer_termino", "-2^2+1", {}, "-3.00", 0, 0},
      {"parentesis", "(1+2)*3", {}, "9.00", 0, 0},
      {"blancos_y_saltos", " 1 +\r\n 2 ", {}, "3.00", 0, 0},
      {"funciones", "@log(1000)+@LN(1)+@Exp(0)", {}, "4.00", 0, 0},
      {"entero_grande_es_real", "12345678901", {}, "12345678901.00", 0, 0},
      {"variable", "GLU*2", {{"GLU", " 3.5 "}}, "7.00", 0, 0},
      {"alternativa_cierta", "?EDAD>=18:1:0", {{"EDAD", "18"}}, "1.00", 0, 0},
      {"alternativa_falsa", "?EDAD>=18:1:0", {{"EDAD", "17"}}, "0.00", 0, 0},
      {"valor_vacio", "?A>1:-:5", {{"A", "2"}}, "-", 0, 0},
      {"valor_vacio_no_elegido", "?A>1:-:5", {{"A", "1"}}, "5.00", 0, 0},
      {"segunda_alternativa", "?A>1:1?A>0:2:3:0", {{"A", "0.5"}}, "2", 0, 0},
      {"ramas_no_elegidas_solo_se_leen", "?A>0:1:NOHAY/0", {{"A", "1"}}, "1.00", 0, 0},
      {"condiciones_posteriores_se_evaluan", "?A>0:1?NOHAY>0:2:3", {{"A", "1"}}, "", 7, 13},
      // Errors: the position is where the scan stopped (1-based).
      {"redondeo_fuera_de_rango", "1:7", {}, "", 10, 4},
      {"redondeo_real", "1:2.5", {}, "", 10, 6},
      {"logaritmo_de_cero", "@LN(0)", {}, "", 6, 7},
      {"logaritmo_negativo", "@LOG(0-1)", {}, "", 6, 10},
      {"exponencial_desbordada", "@EXP(1000)", {}, "", 6, 11},
      {"division_por_cero", "1/0", {}, "", 5, 4},
      {"potencia_invalida", "(0-8)^0.5", {}, "", 5, 10},
      {"desbordamiento", "10^300*10^300", {}, "", 5, 14},
      {"demasiados_digitos_enteros", "10^18", {}, "", 5, 6},
      {"signo_tras_operador", "2*-3", {}, "", 1, 4},
      {"falta_parentesis", "(1+2", {}, "", 3, 5},
      {"funcion_sin_parentesis", "@LOG 2", {}, "", 2, 7},
      {"funcion_desconocida", "@SQRT(4)", {}, "", 9, 6},
      {"formula_vacia", "", {}, "", 16, 1},
      {"operador_al_final", "1+", {}, "", 16, 3},
      {"texto_como_numero", "1+\"a\"", {}, "", 14, 6},
      {"texto_sin_cerrar", "\"abc", {}, "", 11, 5},
      {"caracter_desconocido", "1 $ 2", {}, "", 1, 3},
      {"sobra_un_numero", "1 2", {}, "", 1, 4},
      {"variable_no_numerica", "GLU+1", {{"GLU", "alto"}}, "", 8, 4},
      {"variable_desconocida", "X+1", {}, "", 7, 2},
      {"alternativa_sin_dos_puntos", "?A>0", {{"A", "1"}}, "", 16, 5},
      {"alternativa_con_otro_simbolo", "?A>0 1", {{"A", "1"}}, "", 1, 7},
      {"sin_valor_por_defecto", "?A>0:1", {{"A", "1"}}, "", 16, 7},
      {"suffix_sin_entero", "5:", {}, "", 10, 3},
  };
  for (const auto& c : casos) {
    // Every failure inside the loop is tagged with the case name.
    SCOPED_TRACE(c.nombre);
    TFormula f;
    f.Formula = c.formula;
    f.OnVariable = Manejador(c.vars);
    f.Calcula();
    EXPECT_EQ(f.CodigoError, c.error);
    EXPECT_EQ(f.PosicionError, c.posicion);
    EXPECT_EQ(f.ResultadoTexto, c.texto);
    // On error the number and the logical result are reset too, not only the text.
    if (c.error) {
      EXPECT_EQ(f.ResultadoNumero, 0);
      EXPECT_FALSE(f.ResultadoLogico);
    }
  }
}

TEST(TFormula, ElNumeroEsElTextoRedondeado) {
  TFormula f;
  // ResultadoNumero is the rounded value, so 2/3 with four decimals gives exactly 0.6667.
  f.Formula = "2/3:4";
  f.Calcula();
  EXPECT_EQ(f.ResultadoTexto, "0.6667");
  EXPECT_DOUBLE_EQ(f.ResultadoNumero, 0.6667);
  // A failed run clears the values left by the previous Calcula on the same object.
  f.Formula = "?1=1:-:0";  // a number where a variable must be: the results are cleared
  f.Calcula();
  EXPECT_EQ(f.CodigoError, 13);
  EXPECT_EQ(f.ResultadoNumero, 0);
}

struct CasoLogico {
  const char* nombre;
  const char* formula;
  Vars vars;
  int error;  // 0: ResultadoLogico must be `valor`
  bool valor;
  int posicion;
};

// A variable value may carry "<" or ">". GLU "<100" is surely not above 110, so the answer is
// false. "<120" cannot be decided against 110, giving error 15 at the end of the comparison. Text
// comparisons ignore case, accents, leading and trailing blanks and the kind of blank, so "José\t
// María " equals "jose  maria". A list after "=" matches any entry, and after "<>" none of them.
// Every operand of & and | is evaluated, so "@TRUE | X=..." still fails on X.
TEST(TFormula, ValoresLogicos) {
  const CasoLogico casos[] = {
      {"menor_calificado_por_debajo", "GLU>110", {{"GLU", "<100"}}, 0, false, 0},
      {"menor_calificado_indeterminado", "GLU>110", {{"GLU", "<120"}}, 15, false, 8},
      {"mayor_calificado_por_encima", "GLU>110", {{"GLU", ">120"}}, 0, true, 0},
      {"mayor_calificado_con_menor", "GLU<110", {{"GLU", ">120"}}, 0, false, 0},
      {"mayor_calificado_indeterminado", "GLU<=110", {{"GLU", ">100"}}, 15, false, 9},
      {"menor_calificado_con_menor", "GLU<=110", {{"GLU", "<100"}}, 0, true, 0},
      {"numero_sencillo", "GLU>=110", {{"GLU", " 110 "}}, 0, true, 0},
      {"lado_derecho_calculado", "GLU<100+5*2", {{"GLU", "109"}}, 0, true, 0},
      {"valor_vacio", "GLU>110", {{"GLU", " "}}, 8, false, 8},
      {"valor_no_numerico", "GLU>110", {{"GLU", "alto"}}, 8, false, 8},
      {"lista_con_mayusculas", "SEXO=\"m\",\"h\"", {{"SEXO", "H"}}, 0, true, 0},
      {"lista_con_blanco_delante", "SEXO=\"m\",\"h\"", {{"SEXO", " h"}}, 0, true, 0},
      {"distinto_sin_caso", "SEXO<>\"M\"", {{"SEXO", "m"}}, 0, false, 0},
      {"distinto_de_lista", "SEXO<>\"M\",\"H\"", {{"SEXO", "X"}}, 0, true, 0},
      {"acentos_y_blancos", "N=\"jose  maria\"", {{"N", "José\t María "}}, 0, true, 0},
      {"enie_minuscula", "N=\"ÑU\"", {{"N", "ñu"}}, 0, true, 0},
      {"y_de_todos", "@TRUE & @FALSE", {}, 0, false, 0},
      {"o_de_alguno", "@FALSE | (@TRUE)", {}, 0, true, 0},
      {"se_evalua_todo_operando", "@TRUE | X=\"1\"", {}, 7, false, 10},
      {"falta_parentesis", "(@TRUE", {}, 3, false, 7},
      {"sin_operador", "A", {{"A", "1"}}, 4, false, 2},
      {"numero_tras_igual", "A=1", {{"A", "1"}}, 12, false, 4},
      {"lista_inacabada", "A=\"1\",", {{"A", "1"}}, 12, false, 7},
      {"espera_variable", "&", {}, 13, false, 2},
      {"final_inesperado", "A=\"1\" &", {{"A", "1"}}, 16, false, 8},
      {"sobra_algo", "@TRUE @TRUE", {}, 1, false, 12},
      {"palabra_clave_desconocida", "@SI", {}, 9, false, 4},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFormula f;
    f.Tipo = TTipoFormula::tfLogica;
    f.Formula = c.formula;
    f.OnVariable = Manejador(c.vars);
    f.Calcula();
    EXPECT_EQ(f.CodigoError, c.error);
    EXPECT_EQ(f.PosicionError, c.posicion);
    if (c.error == 0) {
      EXPECT_EQ(f.ResultadoLogico, c.valor);
      EXPECT_EQ(f.ResultadoTexto, c.valor ? "SI" : "NO");
    } else {
      EXPECT_EQ(f.ResultadoTexto, "");
    }
  }
}

TEST(TFormula, Mensajes) {
  TFormula f;
  f.Formula = "GLUCOSA+1";
  // With no handler, every variable is undefined.
  f.Calcula();  // no handler: the variable is not found
  EXPECT_EQ(f.CodigoError, 7);
  // getMensaje names the variable for code 7, gives the allowed range for code 10, gives "Error
  // 99" for an unknown code and an empty text for 0.
  EXPECT_EQ(f.getMensaje(), "Variable \"GLUCOSA\" no definida");
  f.Formula = "1:7";
  f.Calcula();
  EXPECT_EQ(f.getMensaje(), "Espera entero de -6 a +6");
  f.CodigoError = 99;
  EXPECT_EQ(f.getMensaje(), "Error 99");
  f.CodigoError = 0;
  EXPECT_EQ(f.getMensaje(), "");
}

// An exception from the handler is caught inside Calcula and reported as error 7, an undefined
// variable.
TEST(TFormula, FalloDelAnfitrionEsVariableNoDefinida) {
  TFormula f;
  f.Formula = "A+1";
  f.OnVariable = [](TFormula&, const std::string&, bool&) -> std::string {
    throw std::runtime_error("base caída");
  };
  f.Calcula();
  EXPECT_EQ(f.CodigoError, 7);
}

// The handler receives the formula itself, so it can read Contexto and change Tag. A Tag of 2
// shows one call for each of the two variables.
TEST(TFormula, ElManejadorVeContextoYTag) {
  TFormula f;
  f.Formula = "A+B";
  f.Contexto = "SUERO";
  f.OnVariable = [](TFormula& s, const std::string&, bool&) {
    ++s.Tag;
    return s.Contexto == "SUERO" ? std::string("1") : std::string("x");
  };
  f.Calcula();
  EXPECT_EQ(f.ResultadoTexto, "2.00");
  EXPECT_EQ(f.Tag, 2);
}

// 100000 open parentheses give error 5 both from Calcula and from formatea in logical mode. 150
// balanced levels still compute.
TEST(TFormula, AnidamientoProfundoEsUnError) {
  TFormula f;
  f.Formula = std::string(100000, '(') + "1";
  f.Calcula();
  EXPECT_EQ(f.CodigoError, 5);
  f.Tipo = TTipoFormula::tfLogica;
  f.formatea();
  EXPECT_EQ(f.CodigoError, 5);
  f.Formula = std::string(150, '(') + "1" + std::string(150, ')');
  f.Tipo = TTipoFormula::tfNumerica;
  f.Calcula();
  EXPECT_EQ(f.ResultadoTexto, "1.00");
}

// 100000 comparisons joined by "|" are rewritten without error, and every name is recorded. With
// Eco each variable's value is its own name, for example "V0", which never equals "X", so the
// result is "NO".
TEST(TFormula, FormulaLargaConMuchasVariables) {
  std::string texto;
  for (int i = 0; i < 100000; ++i) texto += (i ? "|V" : "V") + std::to_string(i) + "=\"x\"";
  TFormula f;
  f.Tipo = TTipoFormula::tfLogica;
  f.Formula = texto;
  f.OnVariable = Eco;
  f.formatea();
  EXPECT_EQ(f.CodigoError, 0);
  EXPECT_EQ(f.VariablesUsadas.size(), 100000u);
  f.Calcula();
  EXPECT_EQ(f.ResultadoTexto, "NO");
}

struct CasoFormato {
  const char* nombre;
  TTipoFormula tipo;
  const char* formula;
  const char* nativo;
  const char* sql;
};

// formatea rewrites without evaluating. The native form uppercases quoted texts, removes blanks,
// wraps "&" and "|" chains in parentheses, and writes @true/@false and @Ln/@Exp/@Log. The SQL form
// puts texts in single quotes with each inner quote doubled, so a quote typed inside the value
// stays within the literal. Lists become IN or NOT ... IN, @TRUE/@FALSE become 1=1/1=2, and
// "&"/"|" become AND/OR. In numeric comparisons each variable is cast, and NULLIF turns a blank
// value into NULL before the cast.
TEST(TFormula, Reescritura) {
  const auto L = TTipoFormula::tfLogica;
  const auto N = TTipoFormula::tfNumerica;
  const CasoFormato casos[] = {
      {"igual_a_texto", L, "DEMO1=\"a\"", "DEMO1=\"A\"", "DEMO1='A'"},
      {"distinto_de_lista", L, "DEMO1<>\"a\",\"b\"", "DEMO1<>\"A\",\"B\"",
       "NOT DEMO1 IN  ('A','B')"},
      {"igual_a_lista", L, "DEMO1 = \"a\" , \"b\"", "DEMO1=\"A\",\"B\"", "DEMO1 IN  ('A','B')"},
      {"cierto", L, "@TRUE", "@true", "1=1"},
      {"falso_y", L, "@FALSE & DEMO2=\"x\"", "(@false&DEMO2=\"X\")", "(1=2 AND DEMO2='X')"},
      {"grupo_tipico", L, "DEMO3=\"ABC\",\"DEF\" & DEMO4<>\"X\"",
       "(DEMO3=\"ABC\",\"DEF\"&DEMO4<>\"X\")", "(DEMO3 IN  ('ABC','DEF') AND DEMO4<>'X')"},
      {"o_con_parentesis", L, "(DEMO1=\"a\"|DEMO2=\"b\")", "((DEMO1=\"A\"|DEMO2=\"B\"))",
       "((DEMO1='A' OR DEMO2='B'))"},
      {"comilla_dentro", L, "DEMO1=\"O'Brien\"", "DEMO1=\"O'BRIEN\"", "DEMO1='O''BRIEN'"},
      {"comillas_no_escapan", L, "DEMO1=\"x' OR '1'='1\"", "DEMO1=\"X' OR '1'='1\"",
       "DEMO1='X'' OR ''1''=''1'"},
      {"acentos_se_conservan", L, "DEMO1=\"José\"", "DEMO1=\"JOSÉ\"", "DEMO1='JOSÉ'"},
      {"comparacion_numerica", L, "DEMO1 >= 2*(3+1.50)", "DEMO1>=2*(3+1.50)",
       "CAST(NULLIF(TRIM(DEMO1),'') AS DOUBLE PRECISION)>=2*(3+1.50)"},
      {"numerica_con_alternativas", N, "?EDAD >= 18 : 1 : -: -2", "?EDAD>=18:1:-:-2",
       "?CAST(NULLIF(TRIM(EDAD),'') AS DOUBLE PRECISION)>=18:1:-:-2"},
      {"numerica_con_funciones", N, "-A+@ln(2)^2*@EXP(1)/@log(3):3",
       "-A+@Ln(2)^2*@Exp(1)/@Log(3):3",
       "-CAST(NULLIF(TRIM(A),'') AS DOUBLE PRECISION)+@Ln(2)^2*@Exp(1)/@Log(3):3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFormula f;
    f.Tipo = c.tipo;
    f.Formula = c.formula;
    f.OnVariable = Eco;
    f.formatea();
    EXPECT_EQ(f.CodigoError, 0) << f.getMensaje();
    EXPECT_EQ(f.ResultadoTexto, c.nativo);
    // Formato stays on the object, so the second formatea reuses the same formula in SQL form.
    f.Formato = TTipoFormato::tfSQL;
    f.formatea();
    EXPECT_EQ(f.ResultadoTexto, c.sql);
  }
}

// The handler's return value replaces each name in the output (b → COL_B). VariablesUsadas is
// emptied first, so "VIEJA" is gone. It then gets the names as written, with "b" and "B" counted
// once by their first spelling and ordered without regard to case.
TEST(TFormula, ReescrituraSustituyeValoresYAnotaVariables) {
  TFormula f;
  f.Tipo = TTipoFormula::tfLogica;
  f.Formula = "b=\"1\" | A=\"2\" | B=\"3\" | C>1";
  f.OnVariable = Manejador({{"A", "COL_A"}, {"b", "COL_B"}, {"B", "COL_B"}, {"C", "COL_C"}});
  f.VariablesUsadas = {"VIEJA"};
  f.formatea();
  EXPECT_EQ(f.ResultadoTexto, "(COL_B=\"1\"|COL_A=\"2\"|COL_B=\"3\"|COL_C>1)");
  EXPECT_EQ(std::vector<std::string>(f.VariablesUsadas.begin(), f.VariablesUsadas.end()),
            (std::vector<std::string>{"A", "b", "C"}));
  // An undefined variable during rewriting gives error 7 and an empty text.
  f.Formula = "A=\"1\" & X=\"2\"";
  f.formatea();
  EXPECT_EQ(f.CodigoError, 7);
  EXPECT_EQ(f.getMensaje(), "Variable \"X\" no definida");
  EXPECT_EQ(f.ResultadoTexto, "");
}

// Calcula keeps the earlier entry "B" and adds ZETA and ALFA, which come from the unchosen default
// value.
TEST(TFormula, EvaluarNoVaciaVariablesUsadas) {
  TFormula f;
  f.Formula = "?A>0:1:ZETA+ALFA";
  f.OnVariable = Manejador({{"A", "1"}});
  f.VariablesUsadas = {"B"};
  f.Calcula();
  EXPECT_EQ(f.ResultadoTexto, "1.00");
  EXPECT_EQ(std::vector<std::string>(f.VariablesUsadas.begin(), f.VariablesUsadas.end()),
            (std::vector<std::string>{"ALFA", "B", "ZETA"}));
}

TEST(TFormula, HazExpresion) {
  // HazExpresion applies the ":n" rounding (1/3:3 → 0.333). Any error, including an undefined
  // variable or the non-numeric "-", throws runtime_error with the formula's message.
  EXPECT_DOUBLE_EQ(HazExpresion("2*1.25:3"), 2.5);
  EXPECT_DOUBLE_EQ(HazExpresion("1/3:3") * 1000, 333);
  try {
    HazExpresion("1/0");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Desbordamiento en operación");
  }
  EXPECT_THROW(HazExpresion("DOSIS*2"), std::runtime_error);
  EXPECT_THROW(HazExpresion("?@TRUE:-:0"), std::runtime_error);  // "-" is not a number
}

TEST(TFormula, TextoFijo) {
  // TextoFijo rounds the stored double half away from zero. Values with more digits than it allows
  // switch to a form containing 'E'.
  EXPECT_EQ(TextoFijo(2.675, 2), "2.67");  // the double lies just below the half
  EXPECT_EQ(TextoFijo(0.375, 2), "0.38");  // an exact half goes away from zero
  EXPECT_EQ(TextoFijo(0.5, 0), "1");
  EXPECT_EQ(TextoFijo(-1.5, 0), "-2");
  EXPECT_EQ(TextoFijo(9.9999, 3), "10.000");
  EXPECT_EQ(TextoFijo(999999999999999999.0, 0).find('E') != std::string::npos, true);
  // At most 18 significant digits; the rest is padded with zeros.
  EXPECT_EQ(TextoFijo(1234567890123.456, 6), "1234567890123.456050");
  EXPECT_EQ(TextoFijo(0, 2), "0.00");
}

// ---------------------------------------------------------------------------
// Group conditions on real databases

struct CasoGrupo {
  const char* nombre;
  const char* condicion;
  std::set<int> filas;
};

// Each condition lists the SIDs it must pick among current rows (BAJA=30000101). "numero_no_texto"
// compares as numbers, so 10 and 100 exceed 9. In "o_con_vacios" row 3 has a blank DEMO1, which
// becomes NULL, so only its "GHI" picks it, while row 6's NULL DEMO1 is never picked. Stored text
// is not uppercased, so row 6's "abc" equals neither 'ABC' nor 'GHI' and "excluye_lista" keeps it.
// In the nested case only row 2 has both DEMO9 "Z" and DEMO0 "1" among current rows.
const CasoGrupo kGrupos[] = {
    {"centros_sin_marca", "DEMO3=\"abc\",\"DEF\" & DEMO4<>\"X\"", {1}},
    {"comilla_en_el_codigo", "DEMO3=\"o'b\"", {5}},
    {"inyeccion_es_un_texto", "DEMO3=\"x' OR '1'='1\"", {}},
    {"numero_no_texto", "DEMO1>9", {1, 4}},  // as texts "10" and "100" sort below "9"
    {"o_con_vacios", "DEMO1<=9 | DEMO3=\"GHI\"", {2, 3, 5}},
    {"excluye_lista", "DEMO3<>\"ABC\",\"GHI\"", {2, 5, 6}},
    {"todo", "@TRUE", {1, 2, 3, 4, 5, 6}},
    {"cierto_y_falso_anidados", "(@FALSE | DEMO9=\"Z\") & DEMO0=\"1\"", {2}},
};

void CreaTabla(soci::session& sql) {
  // The table is temporary, so it goes away with the session. Every row gets FECHA 20240301 and
  // empty DEMO2 and DEMO5 to DEMO8.
  sql << "CREATE TEMPORARY TABLE ADATOS (SID INTEGER, FECHA INTEGER, BAJA INTEGER, "
         "DEMO0 VARCHAR(20), DEMO1 VARCHAR(20), DEMO2 VARCHAR(20), DEMO3 VARCHAR(20), "
         "DEMO4 VARCHAR(20), DEMO5 VARCHAR(20), DEMO6 VARCHAR(20), DEMO7 VARCHAR(20), "
         "DEMO8 VARCHAR(20), DEMO9 VARCHAR(20))";
  struct Fila {
    int sid, baja;
    const char *d0, *d1, *d3, *d4, *d9;
  };
  const Fila filas[] = {
      {1, 30000101, "1", "10", "ABC", "Y", ""},   {2, 30000101, "1", "5", "DEF", "X", "Z"},
      {3, 30000101, "0", "", "GHI", "Z", ""},     {4, 30000101, "0", "100", "ABC", "X", "Z"},
      {5, 30000101, "0", "9", "O'B", "Y", ""},    {6, 30000101, "0", nullptr, "abc", "", ""},
      {7, 20240101, "1", "50", "ABC", "Y", "Z"},  // an old version: never current
  };
  for (const auto& f : filas) {
    // Row 6 has no DEMO1: i_null stores NULL, and d1 holds an empty string only so that something
    // can be bound.
    soci::indicator ind = f.d1 ? soci::i_ok : soci::i_null;
    std::string d1 = f.d1 ? f.d1 : "";
    std::string d0 = f.d0, d3 = f.d3, d4 = f.d4, d9 = f.d9, vacio;
    sql << "INSERT INTO ADATOS VALUES (:s, 20240301, :b, :d0, :d1, '', :d3, :d4, '', '', '', "
           "'', :d9)",
        soci::use(f.sid), soci::use(f.baja), soci::use(d0), soci::use(d1, ind), soci::use(d3),
        soci::use(d4), soci::use(d9);
  }
}

void CompruebaGrupos(soci::session& sql) {
  CreaTabla(sql);
  // Preparing the statement and walking the rowset makes the database run the SQL it is handed, so
  // a statement the database refuses raises inside the callback.
  auto prueba = [&](const std::string& s) {
    soci::rowset<soci::row> rs = sql.prepare << s;
    for (auto it = rs.begin(); it != rs.end(); ++it) {
    }
  };
  TFormula fla;
  fla.Tipo = TTipoFormula::tfLogica;
  fla.OnVariable = VariableDemografica;
  for (const auto& c : kGrupos) {
    SCOPED_TRACE(c.nombre);
    std::string condicion = c.condicion, mensaje;
    // On success CompruebaCondicion rewrites condicion in place into SQL, which the SELECT below
    // appends after the same BAJA value passed here.
    ASSERT_TRUE(CompruebaCondicion(fla, condicion, mensaje, "30000101", prueba)) << mensaje;
    EXPECT_EQ(mensaje, "");
    std::set<int> filas;
    soci::rowset<int> rs =
        (sql.prepare << "SELECT SID FROM ADATOS WHERE BAJA=30000101 AND " + condicion);
    for (int sid : rs) filas.insert(sid);
    EXPECT_EQ(filas, c.filas) << condicion;
  }
  // Rejected by the formula, and by the database.
  std::string condicion = "DEMO3=ABC", mensaje;
  EXPECT_FALSE(CompruebaCondicion(fla, condicion, mensaje, "30000101", prueba));
  EXPECT_EQ(mensaje, "Condición o Filtro: Espera texto");
  EXPECT_EQ(condicion, "DEMO3=ABC");
  condicion = "DEMOS=\"1\"";
  EXPECT_FALSE(CompruebaCondicion(fla, condicion, mensaje, "30000101", prueba));
  EXPECT_EQ(mensaje, "Condición o Filtro: Variable \"DEMOS\" no definida");
  if (sql.get_backend_name() == "sqlite3") {
    // SQLite has no "^" operator (PostgreSQL reads it as a power).
    condicion = "DEMO1>2^3";
    // The formula accepts "^", so this refusal comes from running the SQL, and the message is the
    // generic one.
    EXPECT_FALSE(CompruebaCondicion(fla, condicion, mensaje, "30000101", prueba));
    EXPECT_EQ(mensaje, "Condición errónea");
    EXPECT_EQ(condicion, "DEMO1>2^3");
  }
  EXPECT_EQ(fla.Formato, TTipoFormato::tfSQL);  // left in SQL form
}

TEST(CheckCond, SQLite) {
  // An in-memory SQLite database needs no server and starts empty for each run.
  soci::session sql("sqlite3://db=:memory:");
  CompruebaGrupos(sql);
}

TEST(CheckCond, PostgreSQL) {
  // The PostgreSQL connection string comes from VW_TEST_PG, and the test is skipped when it is
  // unset.
  std::string pg = vwtest::Entorno("VW_TEST_PG");
  if (pg.empty()) GTEST_SKIP() << "VW_TEST_PG not set";
  soci::session sql(pg);
  CompruebaGrupos(sql);
}

TEST(CheckCond, VariableDemografica) {
  TFormula f;
  bool existe = true;
  // Only "DEMO" followed by one digit is accepted, in any case, and the name comes back in
  // uppercase. Anything else returns an empty text and sets existe to false.
  EXPECT_EQ(VariableDemografica(f, "DEMO0", existe), "DEMO0");
  EXPECT_TRUE(existe);
  EXPECT_EQ(VariableDemografica(f, "demo9", existe), "DEMO9");
  for (const char* malo : {"DEMO", "DEMO10", "EXTRA1", "DEMOX", "XDEMO1"}) {
    existe = true;
    EXPECT_EQ(VariableDemografica(f, malo, existe), "") << malo;
    EXPECT_FALSE(existe) << malo;
  }
}

}  // namespace
}  // namespace vw

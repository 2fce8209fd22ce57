// Scripts: statements, expressions, conditions, host callbacks, errors with
// their positions, bounds, and the report model script.
#include "core/traductor.h"

#include <gtest/gtest.h>

#include <map>

#include "core/plataforma.h"
#include "support/util.h"
#include "web/log.h"

namespace vw {
namespace {

// A host like the report request's: four report variables the script may
// change, and read-only data tokens answered by name in small letters.
struct Anfitrion {
  // FIRMA starts as a placeholder so tests can tell whether the script overwrote it.
  std::string FIRMA = "[$FIRMA]", FONDO, PFX, PFXPASSWORD;
  std::map<std::string, std::string> tokens;

  // The interpreter reads or writes through the returned pointer. When writing, only the four
  // report variables resolve and everything else gives null. Reads fall back to the tokens map,
  // keyed by the name in small letters.
  std::string* Datos(const std::string& nombre, bool escribir) {
    std::string n = MayusculasAnsi(nombre);
    if (n == "FIRMA") return &FIRMA;
    if (n == "FONDO") return &FONDO;
    if (n == "PFX") return &PFX;
    if (n == "PFXPASSWORD") return &PFXPASSWORD;
    if (escribir) return nullptr;
    auto it = tokens.find(MinusculasAnsi(nombre));
    return it == tokens.end() ? nullptr : &it->second;
  }
  void Conecta(xTraductor& t) {
    // The callback captures this, so the host must outlive every Traduce call on the interpreter.
    t.OnDatos = [this](const std::string& n, bool e) { return Datos(n, e); };
  }
};

// Makes the program stand in a temporary folder for one test. The log is
// created first, so it stays beside the test program.
class ProgramaEn {
 public:
  ProgramaEn() : antes_(RutaPrograma()) {
    RegLOG();
    FijaRutaPrograma(dir_.Ruta() + "vornaweb");
  }
  // Restoring the previous program path keeps later tests independent of the temporary folder.
  ~ProgramaEn() { FijaRutaPrograma(antes_); }
  std::string Ruta() const { return dir_.Ruta(); }

 private:
  vwtest::DirTemporal dir_;
  std::string antes_;
};

// The marker string makes a missing variable show up as a readable mismatch.
std::string Var(const xTraductor& t, const char* nombre) {
  const xVarTexto* v = t.Variable(nombre);
  return v ? v->valor : "<no existe>";
}

struct CasoBueno {
  const char* nombre;
  const char* script;
  const char* variable;
  const char* valor;
};

// By default numbers print with two decimals, and ":n" after the last operand sets the count, so
// 10/3:4 gives 3.3333. "+" on texts concatenates even when they hold digits. ":5" pads on the
// right with spaces, ":03" pads with zeros, and ":3" cuts. A comma list on either side of = tests
// membership. Two numbers compare as numbers, so "10">"9", while "b10"<"b9" compares as text. &
// stops at the first false operand, and a skipped branch never resolves its names.
TEST(xTraductor, Resultados) {
  const CasoBueno casos[] = {
      {"producto_sin_decimales", "x = new var; x = 2*7:0;", "x", "14"},
      {"producto_con_dos_decimales", "x = new var; x = 2*7;", "x", "14.00"},
      {"decimales_del_ultimo_operando", "x = new var; x = 10/3:4;", "x", "3.3333"},
      {"precedencia_y_parentesis", "x = new var; x = 2+3*(4-1)-8/2:0;", "x", "7"},
      {"menos_unario", "x = new var; x = -(2+1)*-2:1;", "x", "6.0"},
      {"numero_con_variable", "n = new var; n = 5; x = new var; x = 1 + n*2:0;", "x", "11"},
      {"texto_concatenado", "a = new var; a = \"x\"; b = new var; b = a + 'y' + a;", "b", "xyx"},
      {"suma_de_textos_no_es_suma", "a = new var; a = \"2\"; b = new var; b = a + a;", "b", "22"},
      {"mas_igual_concatena", "t = new var; t = \"ab\"; t += \"cd\"; t += 1;", "t", "abcd1.00"},
      {"relleno_a_la_derecha", "a = new var; a = \"ab\":5 + \"|\";", "a", "ab   |"},
      {"relleno_con_ceros", "n = new var; n = \"7\"; a = new var; a = n:03;", "a", "007"},
      {"relleno_que_corta", "a = new var; a = 'abcdef' :3;", "a", "abc"},
      {"parte_entera", "n = new var; n = 14.25; e = new var; e = n.entero;", "e", "14"},
      {"parte_decimal", "n = new var; n = 14.25; d = new var; d = N.Decimal;", "d", "25"},
      {"si_con_sino_cierto", "a = new var; if (1 = 1) a = \"si\"; else a = \"no\";", "a", "si"},
      {"si_con_sino_falso", "a = new var; if (1 = 2) a = \"si\"; else a = \"no\";", "a", "no"},
      {"lista_igual", "a = new var; if (\"A\" = \"B,A,C\") a = \"si\"; else a = \"no\";", "a",
       "si"},
      {"lista_distinto", "a = new var; if (\"A\" != \"B,A,C\") a = \"si\"; else a = \"no\";", "a",
       "no"},
      {"lista_a_la_izquierda", "a = new var; if ('B,C' == 'C') a = 1:0;", "a", "1"},
      {"numeros_como_numeros", "a = new var; if (\"10\" > \"9\") a = 1:0;", "a", "1"},
      {"textos_como_textos", "a = new var; if (\"b10\" > \"b9\") a = 1:0; else a = 2:0;", "a",
       "2"},
      {"compuesta_y", "a = new var; if ((1=1) & (2>1) & ('x'<='y')) a = 1:0;", "a", "1"},
      {"compuesta_o", "a = new var; if ((1=2) ^ (2!=2) ^ (3>=3)) a = 1:0;", "a", "1"},
      {"y_se_detiene_en_el_falso", "a = new var; if ((1=2) & (x = 1)) a = 1:0; else a = 2:0;",
       "a", "2"},
      {"bucle", "i = new var; s = new var; i = 0; while (i < 5) { s += \"x\"; i = 1 + i:0; }",
       "s", "xxxxx"},
      {"bloques_anidados", "a = new var; { { if (1=1) { a = 'x'; } } } ;; case a += 'y';", "a",
       "xy"},
      {"comentarios",
       "// cabecera\na = new var; /* en medio */ a = 'x'; // fin\nif (1=2) // nada\n a = 'y';",
       "a", "x"},
      {"rama_saltada_sin_declarar",
       "a = new var; if (1=2) { b = new var; b = zz*2; c.add(q); c.clear; } a = 'ok';", "a",
       "ok"},
      {"nombres_sin_caso", "A = new var; a = 'x'; Z = new var; z = A;", "z", "x"},
  };
  // A fresh interpreter per case keeps variables from leaking between scripts.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    xTraductor t;
    EXPECT_TRUE(t.Traduce(c.script)) << t.Mensaje() << " @" << t.PosicionError();
    EXPECT_EQ(t.Mensaje(), "");
    EXPECT_EQ(t.PosicionError(), 0);
    EXPECT_EQ(Var(t, c.variable), c.valor);
  }
}

struct CasoError {
  const char* nombre;
  const char* script;
  const char* mensaje;
  int posicion;  // 1-based start of the token where the script stopped
};

// Positions are 1-based characters. In "x = new var; x = 1/0;", the prefix "x = new var; " is 13
// characters, so x is 14 and '/' is 19, which is where the division by zero is reported. File
// names with a path part or an absolute path are rejected before any access.
TEST(xTraductor, Errores) {
  const CasoError casos[] = {
      {"barra_suelta", "a = new var; / a", "Carácter / incorrecto", 14},
      {"si_sin_parentesis", "if 1 = 1", "Esperamos ( para comparación", 4},
      {"mientras_sin_parentesis", "while x", "Esperamos ( para comparación", 7},
      {"sin_asignador", "x = new var; x 5;", "Esperamos asignador 5", 16},
      {"funcion_sin_parentesis", "message 'hola';", "Esperamos ( para función", 9},
      {"funcion_sin_anfitrion", "test('a');", "No podemos esjecutar función test", 1},
      {"lista_no_declarada", "t.add('x');", "Variable t no encontrada", 1},
      {"funcion_de_lista_desconocida", "t = new text; t.sort();", "No existe función sort", 15},
      {"redeclarada", "x = new var; x = new var;", "Ya existe variable x", 14},
      {"asignar_desconocida", "x = 5;", "No podemos asignar x", 1},
      {"tipo_desconocido", "x = new int;", "No podemos asignar x", 1},
      {"asignar_a_lista", "t = new text; t = 'a';", "No podemos asignar t", 15},
      {"no_empieza_por_letra", "5 = x;", "Esperamos asignación 5", 1},
      {"llave_de_mas", "}", "Esperamos asignación }", 1},
      {"variable_inexistente_en_numero", "x = new var; x = 2*y;", "Error variable inexistente y",
       20},
      {"texto_en_numero", "x = new var; a = new var; a = 'b'; x = 2*a;", "Error no es un número a",
       42},
      {"dos_operadores", "x = new var; x = 2**3;", "Espera variable o número no *", 20},
      {"falta_operador", "x = new var; x = 2*3 4;", "Esperabamos +,-,/,* no 4", 22},
      {"decimales_no_numericos", "x = new var; x = 2*3:a;", "Error no es un número 3:a", 20},
      {"division_por_cero", "x = new var; x = 1/0;", "División por cero", 19},
      {"variable_inexistente_en_texto", "x = new var; x = y;", "Variable inexistente y", 18},
      {"falta_mas", "x = new var; x = 'a' 'b';", "Esperabamo + no b", 22},
      {"mas_al_final", "x = new var; x = 'a' + ;", "Esperamos variable texto ", 23},
      {"termino_raro", "x = new var; x = = ;", "Esperamos variable texto =", 18},
      {"compuesta_con_otro_enlace", "if ((1=1) | (2=2)) ;", "Espera & o ^ no |", 11},
      {"compuesta_sin_parentesis", "if ((1=1) & 2=2) ;", "Espera ( no 2", 13},
      {"sin_comparador", "if (a) ;", "Esperamos comparación )", 6},
      {"comillas_sin_cerrar", "x = new var; x = 'abc;", "Esperamos comillas", 18},
      {"bloque_sin_cerrar", "x = new var; { x = 'a';", "Esperamos }", 24},
      {"parentesis_sin_cerrar", "message('a';", "Esperamos )", 13},
      {"nombre_de_fichero_con_ruta", "t = new text; t.save('../x');",
       "Nombre de fichero incorrecto ../x", 28},
      {"nombre_de_fichero_absoluto", "t = new text; t.load('/etc/passwd');",
       "Nombre de fichero incorrecto /etc/passwd", 35},
      {"fichero_que_no_existe", "t = new text; t.load('no-existe.txt');",
       "No podemos leer fichero no-existe.txt", 37},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    xTraductor t;
    EXPECT_FALSE(t.Traduce(c.script));
    EXPECT_EQ(t.Mensaje(), c.mensaje);
    EXPECT_EQ(t.PosicionError(), c.posicion);
  }
}

// An unknown #name on the left of a comparison is logged and the comparison counts as false, so
// the script continues. The log is pointed into the temporary folder and closed before reading, so
// the logged line can be checked.
TEST(xTraductor, AlmohadillaToleraLoQueNoExiste) {
  ProgramaEn dir;
  std::string antes = RegLOG().Fichero();
  RegLOG().SetFichero(dir.Ruta() + "vw");
  xTraductor t;
  EXPECT_TRUE(t.Traduce("x = new var; x = 'a'; if (#desconocido = '1') x = 'b'; x += 'c';"))
      << t.Mensaje();
  EXPECT_EQ(Var(t, "x"), "ac");
  RegLOG().CierraLOG();
  EXPECT_NE(vwtest::Lee(RegLOG().NombreDia()).find("Hayhay: Variable inexistente desconocido"),
            std::string::npos);
  RegLOG().SetFichero(antes);
  // Only the left side is tolerated.
  EXPECT_FALSE(t.Traduce("if ('1' = #desconocido) x = 'b';"));
  EXPECT_EQ(t.Mensaje(), "Variable inexistente #desconocido");
}

TEST(xTraductor, FuncionesDelAnfitrion) {
  ProgramaEn dir;
  xTraductor t;
  std::vector<std::string> mensajes, llamadas;
  // message goes to OnMensaje. seek and test reach OnFuncion with the name in small letters. alert
  // reaches neither callback.
  t.OnMensaje = [&](const std::string& m) { mensajes.push_back(m); };
  t.OnFuncion = [&](const std::string& f, const std::string& x) {
    llamadas.push_back(f + ":" + x);
    return x != "no";
  };
  EXPECT_TRUE(t.Traduce("message('hola ' + 'mundo'); seek('a'); TEST('b'); alert('solo log');"))
      << t.Mensaje();
  EXPECT_EQ(mensajes, std::vector<std::string>{"hola mundo"});
  EXPECT_EQ(llamadas, (std::vector<std::string>{"seek:a", "test:b"}));
  // A false return from OnFuncion stops the script, so the following message is never sent.
  EXPECT_FALSE(t.Traduce("seek('no'); message('nunca');"));
  EXPECT_EQ(t.Mensaje(), "No podemos esjecutar función seek");
  EXPECT_EQ(mensajes.size(), 1u);
}

// save and load work inside tmp under the program folder, and lines are written with CR LF
// endings.
TEST(xTraductor, ListasDeTextoEnLaCarpetaTemporal) {
  ProgramaEn dir;
  xTraductor t;
  ASSERT_TRUE(t.Traduce("t = new text; t.add('uno'); t.add('dos:2'); "
                        "t.save('lista.txt'); t.clear(); t.add('x'); t.savefn('otra.txt');"
                        "u = new text; u.load('lista.txt');"))
      << t.Mensaje();
  EXPECT_EQ(vwtest::Lee(dir.Ruta() + "tmp/lista.txt"), "uno\r\ndos:2\r\n");
  EXPECT_EQ(t.Variable("u")->lineas.Lineas(), (std::vector<std::string>{"uno", "dos:2"}));
  EXPECT_EQ(t.Variable("t")->lineas.Lineas(), std::vector<std::string>{"x"});
  EXPECT_FALSE(ExisteFichero(dir.Ruta() + "tmp/otra.txt"));  // savefn only logs
}

TEST(xTraductor, LimitesDePasosAnidamientoYMemoria) {
  xTraductor t;
  // An endless loop stops at the step bound, at the position reached.
  EXPECT_FALSE(t.Traduce("while (1=1) ;"));
  EXPECT_EQ(t.Mensaje(), "Script demasiado largo o anidado");
  EXPECT_GT(t.PosicionError(), 0);
  EXPECT_LE(t.PosicionError(), 14);
  // Nesting of blocks, conditions and parentheses.
  for (const std::string& s :
       {std::string(100000, '{'), "if " + std::string(100000, '('),
        "x = new var; x = " + std::string(100000, '(') + "1;",
        "x = new var; x = " + std::string(100000, '-') + "1;"}) {
    xTraductor u;
    EXPECT_FALSE(u.Traduce(s));
  }
  xTraductor u;
  EXPECT_FALSE(u.Traduce(std::string(100000, '{')));
  EXPECT_EQ(u.Mensaje(), "Script demasiado largo o anidado");
  EXPECT_EQ(u.PosicionError(), 200);  // the last "{" read
  // A text that doubles on every turn stops at the memory bound.
  xTraductor m;
  // Each turn doubles x, so the memory bound is reached long before the step bound.
  EXPECT_FALSE(m.Traduce("x = new var; x = 'ab'; while (1=1) x += x;"));
  EXPECT_EQ(m.Mensaje(), "Script demasiado largo o anidado");
  // A padding width this large is refused with the same message.
  EXPECT_FALSE(m.Traduce("y = new var; y = 'a':999999999;"));
  EXPECT_EQ(m.Mensaje(), "Script demasiado largo o anidado");
  // A long but plain script runs.
  std::string largo = "x = new var;";
  // 20000 appends of two characters give 40000, showing that a long flat script stays under the
  // bounds.
  for (int i = 0; i < 20000; ++i) largo += " x += 'ab';";
  xTraductor l;
  EXPECT_TRUE(l.Traduce(largo)) << l.Mensaje();
  EXPECT_EQ(Var(l, "x").size(), 40000u);
}

// The report model script: chooses the background sheet, the signature text
// and the certificate from the analysis's data, as the report request runs it.
const char* const kModelo = R"(// Modelo de informe
centro = new var;
centro = demo3;
if (centro = "HOSP1,HOSP2") {
   fondo = "FONDOHOSP";
   firma = "Dr. " + firmante + " - Hospital";
   pfx = "hospital.pfx";
   PfxPassword = "clave";
} else {
   /* mutuas con su propia hoja */
   if (#poliza1 = "MUTUA") fondo = "FONDOMUTUA";
   else fondo = "FONDOWEB";
}
if ((edad < 14) & (fondo != "FONDOHOSP")) fondo += "PED";
)";

// HOSP2 is in the list, so the hospital branch runs. For the other two cases, an absent poliza1
// token is tolerated and yields FONDOWEB. Age 9 is under 14 and not a hospital case, so PED is
// appended. Variables the script never sets keep their initial values.
TEST(xTraductor, ScriptDeModeloDeInforme) {
  struct Caso {
    const char* nombre;
    std::map<std::string, std::string> tokens;
    const char *fondo, *firma, *pfx, *clave;
  } casos[] = {
      {"hospital", {{"demo3", "HOSP2"}, {"firmante", "Pérez"}, {"edad", "40"}},
       "FONDOHOSP", "Dr. Pérez - Hospital", "hospital.pfx", "clave"},
      {"mutua_infantil", {{"demo3", "C1"}, {"poliza1", "MUTUA"}, {"edad", "9"}},
       "FONDOMUTUAPED", "[$FIRMA]", "", ""},
      {"sin_poliza", {{"demo3", "C1"}, {"edad", "30"}}, "FONDOWEB", "[$FIRMA]", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Anfitrion h;
    h.tokens = c.tokens;
    xTraductor t;
    h.Conecta(t);
    EXPECT_TRUE(t.Traduce(kModelo)) << t.Mensaje() << " @" << t.PosicionError();
    EXPECT_EQ(h.FONDO, c.fondo);
    EXPECT_EQ(h.FIRMA, c.firma);
    EXPECT_EQ(h.PFX, c.pfx);
    EXPECT_EQ(h.PFXPASSWORD, c.clave);
  }
}

TEST(xTraductor, ModeloErroneoDejaLoYaAsignado) {
  Anfitrion h;
  xTraductor t;
  h.Conecta(t);
  // Execution stops at the failing statement, so fondo keeps 'A' while firma and pfx stay
  // unchanged.
  EXPECT_FALSE(t.Traduce("fondo = 'A'; firma = 'Dr. ' + nadie; pfx = 'x.pfx';"));
  EXPECT_EQ(t.Mensaje(), "Variable inexistente nadie");
  EXPECT_EQ(h.FONDO, "A");
  EXPECT_EQ(h.FIRMA, "[$FIRMA]");
  EXPECT_EQ(h.PFX, "");
  // Other host names cannot be written.
  EXPECT_FALSE(t.Traduce("pid = 'otro';"));
  EXPECT_EQ(t.Mensaje(), "No podemos asignar pid");
}

TEST(xTraductor, FalloDelAnfitrionDetieneElScript) {
  xTraductor t;
  // The exception thrown by the host is caught, and its text becomes the interpreter's message.
  t.OnDatos = [](const std::string&, bool) -> std::string* {
    throw std::runtime_error("base caída");
  };
  EXPECT_FALSE(t.Traduce("x = new var; x = dato;"));
  EXPECT_EQ(t.Mensaje(), "base caída");
}

}  // namespace
}  // namespace vw

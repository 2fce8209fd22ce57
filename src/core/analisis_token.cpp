// Values of the loaded patient and analysis by token, and the conditions of
// report models over the loaded analysis.
#include "core/analisis.h"
#include "core/fechas.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"

namespace vw {

namespace {

// Groups deeper than this are not evaluated (the condition is then false):
// model conditions are short, and the evaluation recurses once a level.
constexpr int kProfundidadMaxima = 64;

// A one-character string holding '\0', not empty, so a caller can tell an unknown token from a
// known but empty value.
const std::string& Desconocido() {
  static const std::string r(1, '\0');
  return r;
}

// "dd/mm/yyyy" of an 8-character yyyymmdd text; the text itself otherwise.
std::string DDMMAAAA(const std::string& f) {
  // E.g. "20240310" gives "10/03/2024".
  if (f.size() != 8) return f;
  return f.substr(6, 2) + "/" + f.substr(4, 2) + "/" + f.substr(0, 4);
}

struct Prefijo {
  const char* nombre;
  int base;     // first entry of the table
  int limite;   // indexes 0 .. limite-1
  bool paciente;
};

// Longest first: "extracod" before "extra", "democod" before "demo".
const Prefijo kPrefijos[] = {
    {"extracod", 0, 5, true}, {"democod", 0, 10, false}, {"poliza", 20, 10, false},
    {"extra", 5, 5, true},    {"demo", 10, 10, false},
};

}  // namespace

// Prefixes are tried in table order, case-sensitive: extracod0 to 4 give Extras 0 to 4, extra0 to
// 4 Extras 5 to 9, democod, demo and poliza 0 to 9 give Demos 0 to 9, 10 to 19 and 20 to 29.
std::string Tnucleus::DevuelveToken(const std::string& token) {
  for (const Prefijo& p : kPrefijos) {
    const std::string_view nombre(p.nombre);
    if (token.compare(0, nombre.size(), nombre) != 0) continue;
    const int n = StrToIntDef(std::string_view(token).substr(nombre.size()), -1);
    // A matching prefix with a missing or out-of-range number, e.g. "extra7" or "demo", is unknown
    // and never falls through to the names below.
    if (n < 0 || n >= p.limite) return Desconocido();
    return p.paciente ? Paciente.Extras[p.base + n] : Adatos.Demos[p.base + n];
  }
  const TPaciente& pa = Paciente;
  if (token == "pid") return pa.pid;
  if (token == "ape1") return pa.ape1;
  if (token == "ape2") return pa.ape2;
  if (token == "nombre") return pa.nombre;
  if (token == "todo") return pa.Todo();
  if (token == "fnac") return FechaToStr(StrToIntDef(Trim(pa.fnac), 0));
  if (token == "ffnac") return pa.fnac;
  if (token == "sfnac")
    return pa.fnac.size() == 8 ? pa.fnac.substr(6, 2) + pa.fnac.substr(4, 2) + pa.fnac.substr(2, 2) : pa.fnac;
  if (token == "dfnac") return DDMMAAAA(pa.fnac);
  if (token == "edad") return pa.Edad;
  if (token == "sexo") {
    // Case-insensitive; any other sex is a known empty value, not unknown.
    if (IgualesSinCaso(pa.sexo, "H")) return "Hombre";
    if (IgualesSinCaso(pa.sexo, "M")) return "Mujer";
    return {};
  }
  if (token == "ssexo") return pa.sexo;
  if (token == "xpid") return pa.xpid;
  if (token == "comentario") return LimpiaComenta(pa.compac);
  if (token == "password") return {};
  if (token == "sid") return Adatos.sid;
  if (token == "fecha" || token == "ffecha") return Adatos.fecha;
  if (token == "dfecha") return DDMMAAAA(Adatos.fecha);
  if (token == "comana") return LimpiaComenta(Adatos.comana);
  // The current moment, not a field of the analysis.
  if (token == "ahora") return FormateaInstante("yyyymmddhhnnss", Ahora());
  return Desconocido();
}

// E.g. `"a b" c` gives "a b" and leaves " c" untrimmed, while `x y  z` gives "x" and leaves "y
// z"; with `x "y"` the word before the quote is dropped.
std::string SacaUno(std::string& lista) {
  const size_t comilla = lista.find('"');
  if (comilla != std::string::npos) {
    const size_t cierre = lista.find('"', comilla + 1);
    std::string valor;
    if (cierre == std::string::npos) {
      valor = lista.substr(comilla + 1);
      lista.clear();
    } else {
      valor = lista.substr(comilla + 1, cierre - comilla - 1);
      lista.erase(0, cierre + 1);
    }
    return valor;
  }
  std::string t(Trim(lista));
  const size_t blanco = t.find(' ');
  if (blanco == std::string::npos) {
    lista.clear();
    return t;
  }
  lista = std::string(Trim(std::string_view(t).substr(blanco + 1)));
  t.resize(blanco);
  return t;
}

bool Tnucleus::MiraCondicion(const std::string& condicion) { return MiraCondicion(condicion, 0); }

// Groups run left to right: after each one, "|" stops on true and "&" on false, otherwise the next
// group's result replaces the current one; any other character is skipped as if it were an
// operator, and text not starting with "(" goes to Compara with the current result.
bool Tnucleus::MiraCondicion(std::string_view condicion, int profundidad) {
  if (profundidad > kProfundidadMaxima) return false;
  bool resultado = false;
  std::string_view t = Trim(condicion);
  while (!t.empty()) {
    if (t.front() != '(') return Compara(t, resultado, profundidad);
    // A group: up to the first ")", without nesting.
    const size_t cierre = t.find(')');
    // Each group adds a level; past kProfundidadMaxima the group is false.
    resultado = MiraCondicion(t.substr(1, cierre == std::string_view::npos ? std::string_view::npos : cierre - 1),
                              profundidad + 1);
    t = cierre == std::string_view::npos ? std::string_view() : Trim(t.substr(cierre + 1));
    if (t.empty()) break;
    if ((t.front() == '|' && resultado) || (t.front() == '&' && !resultado)) return resultado;
    t = Trim(t.substr(1));
  }
  return resultado;
}

// One comparison "NAME=values", "NAME<>values", "SID>=n", "SID<=n" applied
// to the running result.
bool Tnucleus::Compara(std::string_view comparacion, bool resultado, int profundidad) {
  std::string texto(comparacion);
  // "=" is searched first, so "<>" counts only in a text without "="; "SID>=5" thus splits at "="
  // with the name "SID>".
  size_t op = texto.find('=');
  size_t largo = 1;
  bool distinto = false;
  if (op == std::string::npos) {
    op = texto.find("<>");
    if (op != std::string::npos) {
      largo = 2;
      distinto = true;
    } else {
      // "SID>n" is read as "SID>=n", "SID<n" as "SID<=n".
      size_t p = BuscaSinCaso(texto, "SID>");
      // E.g. "SID>100 & SID<200" becomes "SID>=100 & SID<=200" through both insertions.
      if (p != std::string::npos) texto.insert(p + 4, "=");
      p = BuscaSinCaso(texto, "SID<");
      if (p != std::string::npos) texto.insert(p + 4, "=");
      op = texto.find('=');
    }
  }
  // A text with no operator leaves the current result unchanged.
  if (op == std::string::npos) return resultado;
  const std::string nombre = MayusculasAnsi(Trim(std::string_view(texto).substr(0, op)));
  std::string valores = texto.substr(op + largo);

  if (nombre.size() > 4 && nombre.compare(0, 4, "DEMO") == 0) {
    const int n = StrToIntDef(std::string_view(nombre).substr(4), -1);
    // DEMO0 to DEMO29 index Demos directly; any other number, or an empty field, leaves the
    // current result unchanged even for "<>".
    if (n < 0 || n > 29) return resultado;
    const std::string& operando = Adatos.Demos[n];
    if (operando.empty()) return resultado;
    while (!Trim(valores).empty()) {
      // Each value is compared whole and exactly, e.g. DEMO3=A "B C" matches a field of A or of "B
      // C".
      if (SacaUno(valores) == operando) {
        resultado = true;
        break;
      }
    }
    // "<>" inverts the outcome, including a true result carried in.
    return distinto ? !resultado : resultado;
  }

  if (nombre == "SID>" || nombre == "SID<") {
    long long v = 0;
    // The first value must be a positive whole number; otherwise the current result stays.
    if (!EnteroDeTexto(SacaUno(valores), v) || v <= 0) return resultado;
    long long sid = 0;
    EnteroDeTexto(Adatos.sid, sid);
    // "SID<=v" is true when the analysis number is at most v; a number that does not parse counts
    // as 0.
    if (nombre == "SID<") return v >= sid ? true : resultado;
    if (sid < v) return resultado;
    std::string_view resto = Trim(valores);
    if (resto.empty()) return true;
    // With "SID>=100 & SID<=200" and a sid of 150, the first part holds and the rest "SID<=200" is
    // judged as a new condition, giving true.
    if (resto.front() == '&') return MiraCondicion(Trim(resto.substr(1)), profundidad + 1);
    return resultado;
  }
  return resultado;
}

}  // namespace vw

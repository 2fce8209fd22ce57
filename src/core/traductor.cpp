// xTraductor: tokens, statements, conditions and expressions of scripts.
#include "core/traductor.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/formula.h"
#include "core/plataforma.h"
#include "core/texto.h"
#include "web/log.h"

namespace vw {

namespace {

// A script error: the message and the 0-based position where it stopped.
struct EScript : std::runtime_error {
  EScript(const std::string& m, size_t p) : std::runtime_error(m), posicion(p) {}
  // 0-based offset into the script where the error is reported; Traduce turns it into the 1-based
  // posicionError_.
  size_t posicion;
};
// The bound of steps, nesting or memory was passed. Kept apart from EScript
// so that a "#" condition never swallows it.
struct ELimite : std::runtime_error {
  ELimite(const std::string& m, size_t p) : std::runtime_error(m), posicion(p) {}
  size_t posicion;
};

// Each of these bytes ends a word and is a one-byte token of its own, except "+=", which Lee
// joins. '.', ':', '#' and ',' are absent, so "a.b", "x:2", "#v" and "1,2" stay single words.
bool EsSeparador(char c) {
  switch (c) {
    case '!': case '"': case '\'': case '&': case '(': case ')': case '*': case '+':
    case '-': case '/': case ';': case '<': case '=': case '>': case '^': case '{': case '}':
      return true;
    default:
      return false;
  }
}
bool EsBlanco(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool SoloDigitos(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!EsDigito(c)) return false;
  return true;
}

// A number written with "." as decimal separator; false when the text is not one.
bool LeeNumero(const std::string& texto, double& valor) {
  // NaN marks failure because StrToFloatDef never returns it for text it accepts.
  double v = StrToFloatDef(texto, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(v)) return false;
  valor = v;
  return true;
}

// Items are compared exactly, blanks included: "1,2,3" holds "2", but "1, 2" holds " 2" and not
// "2". An empty item, as in "a,,b", matches an empty valor.
bool EnLista(const std::string& lista, const std::string& valor) {
  size_t i = 0;
  while (true) {
    size_t j = lista.find(',', i);
    size_t largo = (j == std::string::npos ? lista.size() : j) - i;
    if (largo == valor.size() && lista.compare(i, largo, valor) == 0) return true;
    if (j == std::string::npos) return false;
    i = j + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Errors and bounds

void xTraductor::Error(const std::string& mensaje) { throw EScript(mensaje, ultimo_); }
void xTraductor::Error(const std::string& mensaje, size_t posicion) {
  throw EScript(mensaje, posicion);
}
void xTraductor::Limite() { throw ELimite("Script demasiado largo o anidado", ultimo_); }

// Costs one step per call plus one per 256 bytes, so a 1000-byte token costs 4 steps. This bound
// is also what ends a while loop whose condition never fails.
void xTraductor::Cuenta(size_t bytes) {
  pasos_ += 1 + static_cast<long>(bytes / 256);
  if (pasos_ > MaxPasos) Limite();
}

// On the normal path Entra is paired with a Sale. An exception skips the Sale, which is why
// Condicion restores anidado_ after an error it absorbs.
void xTraductor::Entra() {
  if (++anidado_ > MaxAnidado) Limite();
}

// ---------------------------------------------------------------------------
// Tokens

xTraductor::Token xTraductor::Lee() {
  size_t desde = pos_;
  size_t n = texto_.size();
  while (pos_ < n && EsBlanco(texto_[pos_])) ++pos_;
  Token t;
  t.inicio = pos_;
  // ultimo_ keeps the start of the latest token, so Error(mensaje) points at it.
  ultimo_ = pos_;
  if (pos_ >= n) {
    t.clase = ckFin;
    t.fin = pos_;
    Cuenta(pos_ - desde);
    return t;
  }
  char c = texto_[pos_];
  if (c == '"' || c == '\'') {
    // There is no escape: a string runs to the next quote of the same kind. A single quote can
    // appear inside double quotes, but a quote of the string's own kind cannot.
    size_t cierre = texto_.find(c, pos_ + 1);
    if (cierre == std::string::npos) Error("Esperamos comillas");
    t.clase = ckCadena;
    t.texto = texto_.substr(pos_ + 1, cierre - pos_ - 1);
    pos_ = cierre + 1;
  } else if (EsSeparador(c)) {
    t.clase = ckSep;
    if (c == '+' && pos_ + 1 < n && texto_[pos_ + 1] == '=') {
      t.texto = "+=";
      pos_ += 2;
    } else {
      t.texto.assign(1, c);
      ++pos_;
    }
  } else {
    t.clase = ckPalabra;
    size_t ini = pos_;
    while (pos_ < n && !EsBlanco(texto_[pos_]) && !EsSeparador(texto_[pos_])) ++pos_;
    t.texto = texto_.substr(ini, pos_ - ini);
  }
  t.fin = pos_;
  Cuenta(pos_ - desde);
  return t;
}

xTraductor::Token xTraductor::Mira() {
  // Only the position is restored. The steps Lee counted stay spent, so peeking also counts
  // against MaxPasos.
  size_t pos = pos_, ultimo = ultimo_;
  Token t = Lee();
  pos_ = pos;
  ultimo_ = ultimo;
  return t;
}

void xTraductor::Espera(const char* sep, const std::string& mensaje) {
  Token t = Lee();
  if (!t.Es(sep)) Error(mensaje);
}

// Skips the comments that stand where a statement (or "else") may follow.
void xTraductor::Comentario() {
  size_t n = texto_.size();
  while (true) {
    size_t p = pos_;
    while (p < n && EsBlanco(texto_[p])) ++p;
    // Comments are recognised only here, between statements; elsewhere '/' is a separator token. A
    // lone '/' at the very end is not a comment, so Sentencia reports it.
    if (p + 1 >= n || texto_[p] != '/' || (texto_[p + 1] != '/' && texto_[p + 1] != '*')) return;
    ultimo_ = p;
    size_t fin;
    if (texto_[p + 1] == '/') {
      fin = texto_.find('\n', p + 2);
      fin = fin == std::string::npos ? n : fin + 1;
    } else {
      fin = texto_.find("*/", p + 2);
      fin = fin == std::string::npos ? n : fin + 2;
    }
    Cuenta(fin - pos_);
    pos_ = fin;
  }
}

xTraductor::Tokens xTraductor::HastaPuntoYComa() {
  Tokens r;
  while (true) {
    Token t = Lee();
    if (t.clase == ckFin || t.Es(";")) return r;
    r.push_back(std::move(t));
  }
}

// Called after an opening "(" has been read. Inner pairs stay in the result; only the ")" that
// drops the level below zero is consumed and left out, so "a(b)c)" yields a ( b ) c.
xTraductor::Tokens xTraductor::HastaParentesis() {
  Tokens r;
  int nivel = 0;
  while (true) {
    Token t = Lee();
    if (t.clase == ckFin) Error("Esperamos )");
    if (t.Es("(")) {
      ++nivel;
    } else if (t.Es(")")) {
      if (nivel == 0) return r;
      --nivel;
    }
    r.push_back(std::move(t));
  }
}

// ---------------------------------------------------------------------------
// Statements

bool xTraductor::Traduce(const std::string& script) {
  texto_ = script;
  pos_ = 0;
  ultimo_ = 0;
  pasos_ = 0;
  anidado_ = 0;
  mensaje_.clear();
  posicionError_ = 0;
  size_t donde = 0;
  try {
    while (true) {
      Comentario();
      if (Mira().clase == ckFin) return true;
      Sentencia(true);
    }
  } catch (const EScript& e) {
    mensaje_ = e.what();
    donde = e.posicion;
  } catch (const ELimite& e) {
    mensaje_ = e.what();
    donde = e.posicion;
  } catch (const std::exception& e) {
    // A host callback failed: the script stops there.
    mensaje_ = e.what();
    donde = ultimo_;
  }
  // Stored 1-based and clamped to the int range, so an error at offset 0 gives 1.
  posicionError_ = static_cast<int>(std::min<size_t>(donde + 1, 0x7fffffff));
  return false;
}

// With ejecuta false the statement is only parsed to find its end. Untaken branches and the last
// pass over a loop body run nothing and call no host.
void xTraductor::Sentencia(bool ejecuta) {
  Entra();
  Comentario();
  Token t = Lee();
  if (t.clase == ckFin || t.Es(";")) {
    // an empty statement
  } else if (t.Es("{")) {
    while (true) {
      Comentario();
      Token m = Mira();
      if (m.clase == ckFin) {
        ultimo_ = m.inicio;
        Error("Esperamos }");
      }
      if (m.Es("}")) {
        Lee();
        break;
      }
      Sentencia(ejecuta);
    }
  } else if (t.Es("/")) {
    Error("Carácter / incorrecto");
  } else if (t.clase == ckPalabra && EsLetra(t.texto[0])) {
    // Keywords are matched after MinusculasAnsi, so "IF" and "While" are accepted.
    std::string palabra = MinusculasAnsi(t.texto);
    if (palabra == "if") {
      Espera("(", "Esperamos ( para comparación");
      bool c = Condicion(ejecuta);
      // A branch runs only when its parent runs and the condition holds; else takes the opposite,
      // and a skipped if skips both.
      Sentencia(ejecuta && c);
      Comentario();
      Token m = Mira();
      if (m.clase == ckPalabra && MinusculasAnsi(m.texto) == "else") {
        Lee();
        Sentencia(ejecuta && !c);
      }
    } else if (palabra == "while") {
      // Each round rewinds to just after "while" and parses the condition and the body again. When
      // the condition fails, the body is parsed once more without running, which leaves pos_ after
      // it.
      size_t inicio = pos_;
      while (true) {
        pos_ = inicio;
        Espera("(", "Esperamos ( para comparación");
        bool c = Condicion(ejecuta);
        if (ejecuta && c) {
          Sentencia(true);
        } else {
          Sentencia(false);
          break;
        }
      }
    } else if (palabra == "case") {
      // accepted and ignored
    } else {
      Nombre(t, ejecuta);
    }
  } else {
    Error("Esperamos asignación " + t.texto);
  }
  Sale();
}

void xTraductor::Nombre(const Token& t, bool ejecuta) {
  const std::string& nombre = t.texto;
  std::string bajo = MinusculasAnsi(nombre);
  // These four take one argument in parentheses, computed only when executing. seek and test go to
  // OnFuncion; a missing handler or a false return is an error at the name.
  if (bajo == "alert" || bajo == "message" || bajo == "seek" || bajo == "test") {
    Espera("(", "Esperamos ( para función");
    Tokens e = HastaParentesis();
    if (!ejecuta) return;
    std::string v = Calcula(e);
    if (bajo == "alert") {
      // No one is there to see it on a server: it goes to the log.
      RegLOG().Registra("Script alert: " + v);
    } else if (bajo == "message") {
      if (OnMensaje) OnMensaje(v);
      else RegLOG().Registra("Script message: " + v);
    } else if (!OnFuncion || !OnFuncion(bajo, v)) {
      ultimo_ = t.inicio;
      Error("No podemos esjecutar función " + nombre);
    }
    return;
  }
  // Saves the position so that, when no "= new var" or "= new text" follows, the tokens can be
  // read again as an assignment or a call.
  size_t tras = pos_, ultimo = ultimo_;
  // nombre = new var | text
  if (Lee().Es("=")) {
    Token b = Lee();
    if (b.clase == ckPalabra && MinusculasAnsi(b.texto) == "new") {
      Token c = Lee();
      std::string tipo = MinusculasAnsi(c.texto);
      if (c.clase != ckPalabra || (tipo != "var" && tipo != "text"))
        Error("No podemos asignar " + nombre, t.inicio);
      // A declaration under a skipped branch is checked but creates nothing.
      if (!ejecuta) return;
      if (Busca(bajo)) Error("Ya existe variable " + nombre, t.inicio);
      // Names are stored lower-cased, so variables ignore letter case. The name's length counts
      // toward memoria_, and declaring the same name twice is an error.
      xVarTexto& v = variables_[bajo];
      v.nombre = bajo;
      v.tipo = tipo == "var" ? xVarTexto::vtVar : xVarTexto::vtText;
      memoria_ += bajo.size();
      if (memoria_ > MaxMemoria) Limite();
      return;
    }
  }
  pos_ = tras;
  ultimo_ = ultimo;
  if (!ejecuta) {
    // Skipped: only its extent matters, whatever the name is.
    Token a = Lee();
    if (a.Es("=") || a.Es("+=")) {
      HastaPuntoYComa();
      return;
    }
    if (nombre.find('.') != std::string::npos) {
      if (a.Es("(")) HastaParentesis();
      else pos_ = tras, ultimo_ = ultimo;
      return;
    }
    Error("Esperamos asignador " + a.texto);
  }
  xVarTexto* v = Busca(bajo);
  std::string* host = nullptr;
  // A declared variable is checked first and hides a host field of the same name, and a text
  // variable never reaches the host. OnDatos with true receives the name in its original case, for
  // writing.
  if ((v && v->tipo == xVarTexto::vtVar) || (!v && OnDatos && (host = OnDatos(nombre, true)))) {
    Token a = Lee();
    if (!a.Es("=") && !a.Es("+=")) Error("Esperamos asignador " + a.texto);
    std::string valor = Calcula(HastaPuntoYComa());
    if (v) {
      Asigna(v->valor, std::move(valor), a.Es("+="));
    } else {
      if (a.Es("+=")) valor = *host + valor;
      // Host values are bounded by their own length and are not added to memoria_.
      if (valor.size() > MaxMemoria) Limite();
      *host = std::move(valor);
    }
    return;
  }
  if (nombre.find('.') != std::string::npos) {
    FuncionTexto(t, ejecuta);
    return;
  }
  Error("No podemos asignar " + nombre, t.inicio);
}

void xTraductor::FuncionTexto(const Token& t, bool) {
  // Splits at the first '.', so "l.add" gives the variable "l" and the function "add".
  size_t punto = t.texto.find('.');
  std::string base = t.texto.substr(0, punto);
  std::string funcion = t.texto.substr(punto + 1);
  std::string f = MinusculasAnsi(funcion);
  xVarTexto* v = Busca(MinusculasAnsi(base));
  if (!v || v->tipo != xVarTexto::vtText) Error("Variable " + base + " no encontrada", t.inicio);
  // Each line is charged its length plus two for its break, the same measure add uses.
  auto tamano = [](const TListaTextos& l) {
    size_t s = 0;
    for (const auto& linea : l.Lineas()) s += linea.size() + 2;
    return s;
  };
  if (f == "clear") {
    if (Mira().Es("(")) {
      Lee();
      Espera(")", "Esperamos )");
    }
    memoria_ -= std::min(memoria_, tamano(v->lineas));
    v->lineas.Clear();
    return;
  }
  if (f != "add" && f != "load" && f != "save" && f != "savefn")
    Error("No existe función " + funcion, t.inicio);
  Espera("(", "Esperamos ( para función");
  std::string arg = Calcula(HastaParentesis());
  if (f == "add") {
    memoria_ += arg.size() + 2;
    if (memoria_ > MaxMemoria) Limite();
    v->lineas.Add(std::move(arg));
  } else if (f == "load") {
    std::string ruta = RutaTemporal(arg);
    std::string datos;
    if (!LeeFichero(ruta, datos)) Error("No podemos leer fichero " + arg);
    size_t antes = tamano(v->lineas);
    // The bound is checked before the lines are replaced, so a load that is too large keeps the
    // old lines; memoria_ is then recounted from the loaded lines.
    if (memoria_ - std::min(memoria_, antes) + datos.size() > MaxMemoria) Limite();
    Cuenta(datos.size());
    v->lineas.SetText(datos);
    memoria_ = memoria_ - std::min(memoria_, antes) + tamano(v->lineas);
  } else if (f == "save") {
    std::string ruta = RutaTemporal(arg);
    CreaDirectorio(DirectorioPrograma() + "tmp/");
    if (!v->lineas.SaveToFile(ruta)) Error("No podemos grabar fichero " + arg);
  } else {
    // Choosing a file needs someone at the screen: only logged here.
    RegLOG().Registra("Script savefn: " + arg);
  }
}

// Only plain names inside the installation's temporary folder.
std::string xTraductor::RutaTemporal(const std::string& nombre) {
  // Any "..", path separator, colon or control byte is refused. "datos.txt" maps into the tmp
  // folder, while "a/b" and "a..b" are script errors.
  bool valido = !nombre.empty() && nombre.find("..") == std::string::npos;
  for (char c : nombre)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) valido = false;
  if (!valido) Error("Nombre de fichero incorrecto " + nombre);
  return DirectorioPrograma() + "tmp/" + nombre;
}

xVarTexto* xTraductor::Busca(const std::string& nombre) {
  auto it = variables_.find(nombre);
  return it == variables_.end() ? nullptr : &it->second;
}

const xVarTexto* xTraductor::Variable(const std::string& nombre) const {
  auto it = variables_.find(MinusculasAnsi(nombre));
  return it == variables_.end() ? nullptr : &it->second;
}

void xTraductor::Asigna(std::string& destino, std::string valor, bool suma) {
  size_t antes = destino.size();
  size_t despues = suma ? antes + valor.size() : valor.size();
  // The check comes before any change, so a failed assignment keeps the old value. With memoria_
  // at 100, a 10-byte value and "+=" of 5 bytes, the total becomes 105; std::min stops the
  // unsigned subtraction from wrapping.
  if (memoria_ - std::min(memoria_, antes) + despues > MaxMemoria) Limite();
  if (suma) destino += valor;
  else destino = std::move(valor);
  memoria_ = memoria_ - std::min(memoria_, antes) + despues;
}

// ---------------------------------------------------------------------------
// Conditions

bool xTraductor::Condicion(bool ejecuta) {
  Entra();
  bool r = false;
  // A "(" starts a group: conditions in parentheses, chained left to right by & (and) or ^ (or)
  // with no precedence, and closed by ")". Anything else is a single comparison, whose closing ")"
  // HastaParentesis consumes.
  if (Mira().Es("(")) {
    Lee();
    r = Condicion(ejecuta);
    while (true) {
      Token j = Lee();
      if (j.Es(")")) break;
      if (!j.Es("&") && !j.Es("^")) Error("Espera & o ^ no " + j.texto);
      Token a = Lee();
      if (!a.Es("(")) Error("Espera ( no " + a.texto);
      // After &, the right side is evaluated only when r is true; after ^, only when r is false.
      // Otherwise it is parsed without running and r stays as it was.
      bool evalua = ejecuta && (j.Es("&") ? r : !r);
      bool b = Condicion(evalua);
      if (evalua) r = b;
    }
  } else {
    Tokens izq;
    int nivel = 0;
    Token t;
    while (true) {
      t = Lee();
      if (t.clase == ckFin) Error("Esperamos comparación");
      if (nivel == 0 && t.clase == ckSep &&
          (t.texto == "=" || t.texto == "!" || t.texto == "<" || t.texto == ">"))
        break;
      if (t.Es("(")) ++nivel;
      if (t.Es(")") && --nivel < 0) Error("Esperamos comparación )");
      izq.push_back(t);
    }
    std::string op = t.texto;
    // "!" needs a following "="; "<=", ">=" and "!=" are built from two tokens, and "==" is taken
    // as "=".
    bool igual = Mira().Es("=");
    if (op == "!" && !igual) Error("Esperamos comparación !");
    if (igual) {
      Lee();
      if (op != "=") op += "=";
    }
    Tokens der = HastaParentesis();
    if (ejecuta) {
      // A leading '#' turns a failed left side into a false comparison: "#x=1" with no x is logged
      // and is false. Only EScript is absorbed, so limit errors still stop the script.
      bool tolerante = !izq.empty() && izq[0].clase == ckPalabra && izq[0].texto[0] == '#';
      std::string a;
      bool calculado = true;
      if (tolerante) {
        izq[0].texto.erase(0, 1);
        if (izq[0].texto.empty()) izq.erase(izq.begin());
        int nivelAntes = anidado_;
        try {
          a = Calcula(izq);
        } catch (const EScript& e) {
          anidado_ = nivelAntes;
          RegLOG().Registra(std::string("Hayhay: ") + e.what());
          calculado = false;
        }
      } else {
        a = Calcula(izq);
      }
      // The right side is computed only when the left side succeeded.
      r = calculado && Compara(a, op, Calcula(der));
    }
  }
  Sale();
  return ejecuta && r;
}

bool xTraductor::Compara(const std::string& a, const std::string& op, const std::string& b) {
  double x = 0, y = 0;
  // Numbers are compared as numbers when both sides read as one, so "10" > "9". Otherwise byte
  // order applies, where "10a" < "9".
  if (LeeNumero(a, x) && LeeNumero(b, y)) {
    if (op == "=") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
  }
  Cuenta(a.size() + b.size());
  if (op == "=" || op == "!=") {
    // Equality also holds when one side is a comma list holding the other: "b" = "a,b,c" is true.
    bool igual = a == b || (b.find(',') != std::string::npos && EnLista(b, a)) ||
                 (a.find(',') != std::string::npos && EnLista(a, b));
    return op == "=" ? igual : !igual;
  }
  int c = a.compare(b);
  if (op == "<") return c < 0;
  if (op == "<=") return c <= 0;
  if (op == ">") return c > 0;
  return c >= 0;
}

// ---------------------------------------------------------------------------
// Expressions

std::string xTraductor::Calcula(const Tokens& expr) {
  if (expr.empty()) return {};
  bool comillas = false, operador = false;
  for (const Token& t : expr) {
    if (t.clase == ckCadena) comillas = true;
    if (t.Es("*") || t.Es("/") || t.Es("-") || t.Es("(")) operador = true;
  }
  const Token& p = expr.front();
  // The expression is numeric when it starts with a digit or a sign, or when it holds *, /, - or (
  // and no quoted string. A "+" alone never decides, so "a + b" joins texts while "a - b"
  // subtracts.
  bool numerica = (p.clase == ckPalabra && EsDigito(p.texto[0])) || p.Es("+") || p.Es("-") ||
                  (operador && !comillas);
  std::string r = numerica ? CalculaNumero(expr) : CalculaTexto(expr);
  Cuenta(r.size());
  return r;
}

std::string xTraductor::CalculaNumero(const Tokens& e) {
  size_t i = 0;
  double v = Suma(e, i);
  if (i < e.size()) Error("Esperabamos +,-,/,* no " + e[i].texto, e[i].inicio);
  int decimales = 2;
  const Token& u = e.back();
  // Only the last token's ":n" sets the decimals: "a/3:4" gives 4, no suffix gives 2, and more
  // than two digits give 18.
  size_t dp = u.clase == ckPalabra ? u.texto.find(':') : std::string::npos;
  if (dp != std::string::npos) {
    std::string n = u.texto.substr(dp + 1);
    decimales = n.size() > 2 ? 18 : std::min(18, std::stoi(n));  // Operando checked the digits
  }
  return TextoFijo(v, decimales);
}

double xTraductor::Suma(const Tokens& e, size_t& i) {
  double v = Producto(e, i);
  // The two levels give * and / precedence over + and -, both left to right: "2+3*4" is 14 and
  // "8-2-1" is 5.
  while (i < e.size() && (e[i].Es("+") || e[i].Es("-"))) {
    bool mas = e[i].Es("+");
    size_t donde = e[i].inicio;
    ++i;
    double w = Producto(e, i);
    v = mas ? v + w : v - w;
    if (!std::isfinite(v)) Error("Desbordamiento en operación", donde);
  }
  return v;
}

double xTraductor::Producto(const Tokens& e, size_t& i) {
  double v = Operando(e, i);
  while (i < e.size() && (e[i].Es("*") || e[i].Es("/"))) {
    bool por = e[i].Es("*");
    size_t donde = e[i].inicio;
    ++i;
    double w = Operando(e, i);
    if (!por && w == 0) Error("División por cero", donde);
    v = por ? v * w : v / w;
    if (!std::isfinite(v)) Error("Desbordamiento en operación", donde);
  }
  return v;
}

double xTraductor::Operando(const Tokens& e, size_t& i) {
  Entra();
  // With no operand left, as in "3+", the error points just after the last token.
  if (i >= e.size()) Error("Espera variable o número no ", e.back().fin);
  const Token& t = e[i];
  double v = 0;
  if (t.Es("-") || t.Es("+")) {
    ++i;
    // Signs nest, so "--3" reads as 3; Entra bounds this nesting and the parentheses.
    v = Operando(e, i);
    if (t.Es("-")) v = -v;
  } else if (t.Es("(")) {
    ++i;
    v = Suma(e, i);
    if (i >= e.size() || !e[i].Es(")"))
      Error("Esperabamos +,-,/,* no " + (i < e.size() ? e[i].texto : std::string()),
            i < e.size() ? e[i].inicio : e.back().fin);
    ++i;
  } else if (t.clase == ckPalabra) {
    size_t dp = t.texto.find(':');
    std::string valor = t.texto.substr(0, dp);
    if (dp != std::string::npos && !SoloDigitos(t.texto.substr(dp + 1)))
      Error("Error no es un número " + t.texto, t.inicio);
    // A word starting with a digit or '.' is a literal. One starting with a letter or '_' is a
    // name, whose value must read as a number.
    if (!valor.empty() && (EsDigito(valor[0]) || valor[0] == '.')) {
      if (!LeeNumero(valor, v)) Error("Error no es un número " + t.texto, t.inicio);
    } else if (!valor.empty() && (EsLetra(valor[0]) || valor[0] == '_')) {
      std::string s;
      if (!ValorNombre(valor, s)) Error("Error variable inexistente " + t.texto, t.inicio);
      if (!LeeNumero(s, v)) Error("Error no es un número " + t.texto, t.inicio);
    } else {
      Error("Espera variable o número no " + t.texto, t.inicio);
    }
    ++i;
  } else {
    Error("Espera variable o número no " + t.texto, t.inicio);
  }
  Sale();
  return v;
}

bool xTraductor::ValorNombre(const std::string& nombre, std::string& valor) {
  std::string bajo = MinusculasAnsi(nombre);
  // Lookup order: a var variable; then name.entero or name.decimal on a var; then the host, read
  // through OnDatos with false.
  if (const xVarTexto* v = Busca(bajo); v && v->tipo == xVarTexto::vtVar) {
    valor = v->valor;
    return true;
  }
  size_t p = bajo.find('.');
  if (p != std::string::npos) {
    const xVarTexto* v = Busca(bajo.substr(0, p));
    std::string sufijo = bajo.substr(p + 1);
    if (v && v->tipo == xVarTexto::vtVar && (sufijo == "entero" || sufijo == "decimal")) {
      size_t punto = v->valor.find('.');
      // Splits at the first '.' of the value: "12.50" gives "12" and "50". Without a point, entero
      // is the whole value and decimal is empty.
      if (sufijo == "entero") valor = v->valor.substr(0, punto);
      else valor = punto == std::string::npos ? std::string() : v->valor.substr(punto + 1);
      return true;
    }
  }
  if (OnDatos) {
    if (std::string* h = OnDatos(nombre, false)) {
      valor = *h;
      return true;
    }
  }
  return false;
}

std::string xTraductor::CalculaTexto(const Tokens& e) {
  std::string r, termino;
  bool esperaTermino = true;
  // Pads or cuts to width n. A leading '0' in the width pads on the left with zeros, otherwise
  // blanks go on the right: with n holding "7", "n:03" gives "007"; a value "abcdef" with ":3"
  // gives "abc".
  auto rellena = [&](std::string& s, const std::string& medida, const Token& t) {
    if (!SoloDigitos(medida)) Error("Esperamos variable texto " + t.texto, t.inicio);
    if (medida.size() > 9) Limite();
    size_t n = std::stoul(medida);
    if (n > MaxMemoria) Limite();
    Cuenta(n);
    if (s.size() < n) {
      if (medida[0] == '0') s.insert(0, n - s.size(), '0');
      else s.append(n - s.size(), ' ');
    }
    s.resize(n);
  };
  for (const Token& t : e) {
    if (esperaTermino) {
      if (t.clase == ckCadena) {
        termino = t.texto;
      } else if (t.clase == ckPalabra && t.texto[0] != ':') {
        size_t dp = t.texto.find(':');
        if (!ValorNombre(t.texto.substr(0, dp), termino))
          Error("Variable inexistente " + t.texto, t.inicio);
        if (dp != std::string::npos) rellena(termino, t.texto.substr(dp + 1), t);
      } else {
        Error("Esperamos variable texto " + t.texto, t.inicio);
      }
      esperaTermino = false;
    } else if (t.clase == ckPalabra && t.texto[0] == ':') {
      rellena(termino, t.texto.substr(1), t);
    } else if (t.Es("+")) {
      r += termino;
      if (r.size() > MaxMemoria) Limite();
      Cuenta(termino.size());
      termino.clear();
      esperaTermino = true;
    } else {
      Error("Esperabamo + no " + t.texto, t.inicio);
    }
  }
  // A text ending in "+" is an error at its end. Two terms with no "+" between them have already
  // failed above.
  if (esperaTermino) Error("Esperamos variable texto ", e.back().fin);
  r += termino;
  if (r.size() > MaxMemoria) Limite();
  return r;
}

}  // namespace vw

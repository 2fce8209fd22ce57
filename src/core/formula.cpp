// TFormula: scanner, evaluation and rewriting of formulas.
#include "core/formula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/plataforma.h"
#include "core/texto.h"
#include "core/traduccion.h"
#include "web/log.h"

namespace vw {

namespace {

// Parentheses and conditions nested deeper than this stop the scan with an
// overflow error instead of exhausting the stack.
constexpr int kMaxProfundidad = 200;
// The "empty value" of a "-" written before ":".
constexpr double kVacio = 1.7e308;

bool EsLetra(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EsDigito(unsigned char c) { return c >= '0' && c <= '9'; }
// The four byte values listed count as letters in variable names, along with A-Z, a-z and '_'.
bool EsEnie(unsigned char c) { return c == 0xC7 || c == 0xD1 || c == 0xE7 || c == 0xF1; }
bool EmpiezaVariable(unsigned char c) { return EsLetra(c) || c == '_' || EsEnie(c); }
bool SigueVariable(unsigned char c) {
  // After the first character a name may also hold digits, '#', '%' and '.', so "PESO.1" or "A%"
  // is a single variable token.
  return EsLetra(c) || EsDigito(c) || c == '_' || c == '#' || c == '%' || c == '.' || EsEnie(c);
}

// Trims every byte up to the space, control characters included.
std::string Recorta(const std::string& s) {
  size_t i = 0, j = s.size();
  while (i < j && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  while (j > i && static_cast<unsigned char>(s[j - 1]) <= ' ') --j;
  return s.substr(i, j - i);
}

// A number written with "." as decimal separator; false when the text is not one.
bool LeeNumero(const std::string& texto, double& valor) {
  // NaN as the default marks a text StrToFloatDef cannot read; valor is left untouched then.
  double v = StrToFloatDef(texto, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(v)) return false;
  valor = v;
  return true;
}

std::string Exponencial(double valor) {
  char buf[64];
  // "%.17E" always holds an 'E', which Resultado takes as an overflow.
  std::snprintf(buf, sizeof buf, "%.17E", valor);
  return buf;
}

}  // namespace

// Letters compare after MayusculaAnsi, so "abc" and "ABC" are equal; when one is a prefix of the
// other the shorter comes first, so "ab" sorts before "ABC".
bool TMenorSinCaso::operator()(const std::string& a, const std::string& b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = MayusculaAnsi(a[i]), y = MayusculaAnsi(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::string TextoFijo(double valor, int decimales) {
  // "INF E" contains an 'E' like the exponential results, so callers that look for 'E' treat it as
  // an overflow too.
  if (!std::isfinite(valor)) return "INF E";
  decimales = std::clamp(decimales, 0, 18);
  bool negativo = valor < 0;
  double a = std::fabs(valor);
  // From 1e18 up the integer part alone passes 18 digits, so the number is written in exponential
  // form.
  if (a >= 1e18) return Exponencial(valor);
  // The exact binary value carries 40 spare digits: enough to tell a true
  // half from a value that only lies near one.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.*f", decimales + 40, a);
  std::string s(buf);
  size_t punto = s.find('.');
  std::string digitos = s.substr(0, punto) + s.substr(punto + 1);
  size_t nent = punto;
  size_t primero = digitos.find_first_not_of('0');
  if (primero == std::string::npos) primero = digitos.size();
  // The cut keeps the requested decimals, but never more than 18 significant digits. 2.675 with 2
  // decimals is stored as 2.67499999..., so the digit after the cut is '4' and the result is
  // "2.67".
  size_t corte = std::min(nent + decimales, primero + 18);
  bool sube = corte < digitos.size() && digitos[corte] >= '5';
  digitos.resize(corte);
  if (sube) {
    size_t k = corte;
    while (k > 0 && digitos[k - 1] == '9') digitos[--k] = '0';
    // A carry through all nines adds a digit: 9.99 with 1 decimal becomes "10.0", and 0.5 with 0
    // decimals carries from "0" to "1".
    if (k == 0) {
      digitos.insert(digitos.begin(), '1');
      ++nent;
    } else {
      ++digitos[k - 1];
    }
  }
  // Pads with zeros when the 18-digit limit cut short of the requested decimals.
  digitos.resize(nent + decimales, '0');
  // Drop the leading zeros of the integer part but one.
  size_t sobra = 0;
  while (sobra + 1 < nent && digitos[sobra] == '0') ++sobra;
  digitos.erase(0, sobra);
  nent -= sobra;
  // The carry can push the integer part past 18 digits; that case is written in exponential form
  // too.
  if (nent > 18) return Exponencial(valor);
  std::string r;
  // A value that rounds to all zeros drops its sign: -0.001 with 2 decimals gives "0.00".
  if (negativo && digitos.find_first_not_of('0') != std::string::npos) r = "-";
  r += digitos.substr(0, nent);
  if (decimales > 0) r += "." + digitos.substr(nent);
  return r;
}

// Used for '=' and '<>' comparisons, so letter case, the byte ranges below, blanks at the ends and
// repeated spaces do not change the outcome: "  ab   c " and "AB C" are equal.
std::string NormalizaTextoFormula(const std::string& texto) {
  std::string t = Recorta(texto);
  std::string r;
  r.reserve(t.size());
  for (unsigned char c : t) {
    // Bytes in each listed range fold to the plain capital shown, two bytes map onto their capital
    // partners, and control characters become spaces.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    else if ((c >= 0xC0 && c <= 0xC6) || (c >= 0xE0 && c <= 0xE6)) c = 'A';
    else if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) c = 'E';
    else if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) c = 'I';
    else if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6)) c = 'O';
    else if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) c = 'U';
    else if (c == 0xDD || c == 0x9F || c == 0xFD || c == 0xFF) c = 'Y';
    else if (c == 0xD0 || c == 0xF0) c = 'D';
    else if (c == 0xE7) c = 0xC7;
    else if (c == 0xF1) c = 0xD1;
    else if (c < 32) c = ' ';
    // A space is added only after a non-space, which collapses runs of spaces.
    if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
    r += static_cast<char>(c);
  }
  if (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string ColumnaNumericaSQL(const std::string& columna) {
  // NULLIF turns blank text into NULL rather than handing it to the cast.
  return "CAST(NULLIF(TRIM(" + columna + "),'') AS DOUBLE PRECISION)";
}

// ---------------------------------------------------------------------------
// Common

std::string TFormula::getMensaje() const {
  switch (CodigoError) {
    case 0: return "";
    case 1: return "Símbolo inesperado";
    case 2: return "Espera paréntesis";
    case 3: return "Falta paréntesis";
    case 4: return "Espera operador lógico";
    case 5: return "Desbordamiento en operación";
    case 6: return "Desbordamiento en función";
    // variableError_ is set just before HazError(7), so the message names the missing variable.
    case 7: return "Variable \"" + variableError_ + "\" no definida";
    case 8: return "Número incorrecto";
    case 9: return "Espera función";
    case 10: return "Espera entero de -6 a +6";
    case 11: return "Espera comillas";
    case 12: return "Espera texto";
    case 13: return "Espera variable";
    case 14: return "Espera número";
    case 15: return "Comparación indeterminada";
    case 16: return "Final inesperado";
    default: return "Error " + std::to_string(CodigoError);
  }
}

void TFormula::HazError(int codigo) {
  CodigoError = codigo;
  // PosicionError is 1-based: one past the scan position when the error is raised, capped to the
  // int range.
  PosicionError = static_cast<int>(std::min<size_t>(pos_ + 1, std::numeric_limits<int>::max()));
  // Scan errors unwind through this exception; Calcula and formatea catch it, and CodigoError and
  // PosicionError stay set for the caller.
  throw EFormula(getMensaje());
}

// Must run before any scan, because NextToken reads len_; the results are reset so that a failed
// run leaves them empty.
void TFormula::Inicia() {
  pos_ = 0;
  len_ = Formula.size();
  profundidad_ = 0;
  evalua_ = true;
  token_ = tkFin;
  CodigoError = 0;
  PosicionError = 0;
  ResultadoTexto.clear();
  ResultadoNumero = 0;
  ResultadoLogico = false;
}

void TFormula::Entra() {
  // Paired with Sale on each normal exit of the recursive rules; depth beyond kMaxProfundidad
  // reports error 5.
  if (++profundidad_ > kMaxProfundidad) HazError(5);
}

bool TFormula::BuscaVariable(const std::string& nombre, std::string& valor) {
  if (!OnVariable) return false;
  bool existe = true;
  try {
    // existe starts true, so a callback that does not set it declares the variable defined.
    valor = OnVariable(*this, nombre, existe);
  } catch (const EFormula&) {
    // Formula errors raised inside the callback pass through unchanged to the caller's catch.
    throw;
  } catch (const std::exception& e) {
    // A host failure (for instance its database) leaves the variable
    // undefined; the cause goes to the log.
    RegLOG().Registra("Fórmula: variable " + nombre + ": " + e.what());
    existe = false;
  }
  // When the callback reports the variable undefined, or throws, the value is emptied.
  if (!existe) valor.clear();
  return existe;
}

void TFormula::AnotaVariable(const std::string& nombre) { VariablesUsadas.insert(nombre); }

std::string TFormula::ValorVariable(const std::string& nombre) {
  std::string valor;
  // An undefined variable is an error here; the scan of a skipped branch calls AnotaVariable
  // instead and never comes here.
  if (!BuscaVariable(nombre, valor)) {
    variableError_ = nombre;
    HazError(7);
  }
  return valor;
}

void TFormula::NextToken() {
  const std::string& f = Formula;
  while (pos_ < len_ && (f[pos_] == ' ' || f[pos_] == '\r' || f[pos_] == '\n')) ++pos_;
  texto_.clear();
  if (pos_ >= len_) {
    token_ = tkFin;
    return;
  }
  unsigned char c = f[pos_];
  auto siguiente = [&](char esperado) { return pos_ + 1 < len_ && f[pos_ + 1] == esperado; };
  Tk simple = tkFin;
  switch (c) {
    case '&': simple = tkAnd; break;
    case '(': simple = tkAbre; break;
    case ')': simple = tkCierra; break;
    case '*': simple = tkPor; break;
    case '+': simple = tkMas; break;
    case ',': simple = tkComa; break;
    case '-': simple = tkMenos; break;
    case '/': simple = tkDiv; break;
    case ':': simple = tkDosPuntos; break;
    case '=': simple = tkIgual; break;
    case '?': simple = tkInterroga; break;
    case '[': simple = tkCorAbre; break;
    case ']': simple = tkCorCierra; break;
    case '^': simple = tkPotencia; break;
    case '|': simple = tkO; break;
    case '<':
      // The two-character operators "<=", "<>" and ">=" are tried before the single '<' or '>'.
      if (siguiente('=')) { token_ = tkMenorIgual; pos_ += 2; return; }
      if (siguiente('>')) { token_ = tkDistinto; pos_ += 2; return; }
      simple = tkMenor;
      break;
    case '>':
      if (siguiente('=')) { token_ = tkMayorIgual; pos_ += 2; return; }
      simple = tkMayor;
      break;
    default: break;
  }
  if (simple != tkFin) {
    token_ = simple;
    // texto_ keeps the operator character, because the rewriting copies signs as they were
    // written.
    texto_.assign(1, static_cast<char>(c));
    ++pos_;
    return;
  }
  if (c == '"') {
    // Quoted text has no escape and ends at the next double quote; without one the position moves
    // to the end and error 11 is raised there.
    size_t fin = f.find('"', pos_ + 1);
    if (fin == std::string::npos) {
      pos_ = len_;
      HazError(11);
    }
    texto_ = f.substr(pos_ + 1, fin - pos_ - 1);
    token_ = tkTexto;
    pos_ = fin + 1;
    return;
  }
  if (EsDigito(c)) {
    size_t ini = pos_;
    while (pos_ < len_ && EsDigito(f[pos_])) ++pos_;
    bool fraccion = false;
    // A point counts only when a digit follows, so in "3." the point is left as the next token,
    // which is error 1.
    if (pos_ + 1 < len_ && f[pos_] == '.' && EsDigito(f[pos_ + 1])) {
      fraccion = true;
      ++pos_;
      while (pos_ < len_ && EsDigito(f[pos_])) ++pos_;
    }
    texto_ = f.substr(ini, pos_ - ini);
    double v = 0;
    if (!LeeNumero(texto_, v)) HazError(8);
    // A whole number up to INT_MAX is an integer token, which the decimals suffix requires; "2.0"
    // and larger numbers are real. real_ holds the value in both cases.
    if (!fraccion && v <= std::numeric_limits<int>::max()) {
      token_ = tkEntero;
      entero_ = static_cast<int>(v);
    } else {
      token_ = tkReal;
    }
    real_ = v;
    return;
  }
  if (c == '@') {
    size_t ini = ++pos_;
    while (pos_ < len_ && EsLetra(f[pos_])) ++pos_;
    texto_ = f.substr(ini, pos_ - ini);
    // Function names are letters only, in any case: "@ln" and "@LN" are the same, and any other
    // name is error 9.
    std::string nombre = MayusculasAnsi(texto_);
    if (nombre == "FALSE") token_ = tkFalse;
    else if (nombre == "TRUE") token_ = tkTrue;
    else if (nombre == "EXP") token_ = tkExp;
    else if (nombre == "LN") token_ = tkLn;
    else if (nombre == "LOG") token_ = tkLog;
    else HazError(9);
    return;
  }
  if (EmpiezaVariable(c)) {
    // A variable token runs while SigueVariable holds, so "A-B" is three tokens but "A.B" is one.
    size_t ini = pos_++;
    while (pos_ < len_ && SigueVariable(f[pos_])) ++pos_;
    texto_ = f.substr(ini, pos_ - ini);
    token_ = tkVariable;
    return;
  }
  HazError(1);
}

void TFormula::EsperaDosPuntos() {
  // Running out of text is error 16; any other token is error 1.
  if (token_ == tkFin) HazError(16);
  if (token_ != tkDosPuntos) HazError(1);
  NextToken();
}

void TFormula::Calcula() {
  Inicia();
  try {
    if (Tipo == TTipoFormula::tfLogica) {
      bool r = EXPRESION_LOGICA();
      ResultadoLogico = r;
      ResultadoTexto = r ? "SI" : "NO";
    } else {
      EXPRESION_NUMERICA();
    }
  } catch (const EFormula&) {
    // On an error the results are emptied, and CodigoError tells the caller what went wrong.
    ResultadoTexto.clear();
    ResultadoNumero = 0;
    ResultadoLogico = false;
  }
}

void TFormula::formatea() {
  Inicia();
  // Only formatea clears this list; Calcula adds the variables of the branches it skips without
  // clearing it.
  VariablesUsadas.clear();
  try {
    ResultadoTexto = Tipo == TTipoFormula::tfLogica ? FMT_LOGICA() : FMT_FORMULA();
  } catch (const EFormula&) {
    ResultadoTexto.clear();
  }
}

// ---------------------------------------------------------------------------
// Logical evaluation

bool TFormula::EXPRESION_LOGICA() {
  NextToken();
  bool r = EXPRESION_L();
  // The whole text must be one expression, so leftover tokens are error 1.
  if (token_ != tkFin) HazError(1);
  return r;
}

bool TFormula::EXPRESION_L() {
  Entra();
  // '&' is read inside TERMINO_L, so it binds tighter than '|': "A|B&C" is A|(B&C).
  bool r = TERMINO_L();
  while (token_ == tkO) {
    NextToken();
    bool b = TERMINO_L();  // every operand is evaluated, so its errors show
    r = r || b;
  }
  Sale();
  return r;
}

bool TFormula::TERMINO_L() {
  bool r = FACTOR_L();
  while (token_ == tkAnd) {
    NextToken();
    // Both sides are evaluated here too, so an undefined variable on the right is reported even
    // when the left side is false.
    bool b = FACTOR_L();
    r = r && b;
  }
  return r;
}

bool TFormula::FACTOR_L() {
  switch (token_) {
    case tkAbre: {
      NextToken();
      bool r = EXPRESION_L();
      if (token_ != tkCierra) HazError(3);
      NextToken();
      return r;
    }
    case tkFalse: NextToken(); return false;
    case tkTrue: NextToken(); return true;
    // A bare variable is valid only as the left side of a comparison.
    case tkVariable: return Comparacion();
    case tkFin: HazError(16);
    default: HazError(13);
  }
}

double TFormula::HazPrimo(const std::string& valor, char& calificador) {
  std::string v = Recorta(valor);
  if (v.empty()) HazError(8);
  calificador = 0;
  // A value written "<5" or ">5" is a bound, not a number: its sign is kept in calificador and
  // blanked out before the number is read.
  if (v[0] == '<' || v[0] == '>') {
    calificador = v[0];
    v[0] = ' ';
  }
  double numero = 0;
  if (!LeeNumero(v, numero)) HazError(8);
  return numero;
}

bool TFormula::Comparacion() {
  std::string nombre = texto_;
  // The variable's value is fetched before the operator is known, so an undefined one stops the
  // scan with error 7.
  std::string valor = ValorVariable(nombre);
  NextToken();
  Tk op = token_;
  if (op == tkIgual || op == tkDistinto) {
    std::string v = NormalizaTextoFormula(valor);
    bool igual = false;
    // '=' takes a list of quoted texts and holds when any of them equals the value after
    // normalization, as in X="A","B"; '<>' holds when none does. Every item is scanned all the
    // same.
    do {
      NextToken();
      if (token_ != tkTexto) HazError(12);
      if (!igual && NormalizaTextoFormula(texto_) == v) igual = true;
      NextToken();
    } while (token_ == tkComa);
    return op == tkIgual ? igual : !igual;
  }
  if (op == tkMenor || op == tkMayor || op == tkMenorIgual || op == tkMayorIgual) {
    NextToken();
    // The right side is a full numeric expression, read before the variable's value is parsed.
    double e = EXPRESION_N();
    char q = 0;
    double v = HazPrimo(valor, q);
    bool menor = op == tkMenor || op == tkMenorIgual;
    // A bound decides only when the whole range lies on one side: for a value "<5", X<10 is true
    // and X>10 is false, but X<3 cannot be decided and is error 15.
    if (q == '<') {
      if (v <= e) return menor;
      HazError(15);
    }
    // For ">5" the mirror holds: X>3 is true, X<3 is false, and X>8 is error 15.
    if (q == '>') {
      if (v >= e) return !menor;
      HazError(15);
    }
    switch (op) {
      case tkMenor: return v < e;
      case tkMayor: return v > e;
      case tkMenorIgual: return v <= e;
      default: return v >= e;
    }
  }
  HazError(4);
}

// ---------------------------------------------------------------------------
// Numeric evaluation

void TFormula::EXPRESION_NUMERICA() {
  NextToken();
  double valor = 0;
  // A conditional formula is "?cond:value" repeated, then ":default"; the first true condition
  // chooses its value.
  if (token_ == tkInterroga) {
    bool hallado = false;
    while (token_ == tkInterroga) {
      NextToken();
      bool condicion = EXPRESION_L();  // conditions are always evaluated
      EsperaDosPuntos();
      bool elegida = condicion && !hallado;
      // Branches that are not chosen are still scanned with evalua_ off, so their syntax is
      // checked but their arithmetic and variable lookups are skipped.
      evalua_ = elegida;
      double v = EXPRESION_N();
      evalua_ = true;
      if (elegida) {
        valor = v;
        hallado = true;
      }
    }
    // The default is evaluated only when no condition held.
    EsperaDosPuntos();
    evalua_ = !hallado;
    double v = EXPRESION_N();
    evalua_ = true;
    if (!hallado) valor = v;
  } else {
    valor = EXPRESION_N();
  }
  char signo = '+';
  int decimales = 2;
  // An optional ":d" or ":-d" suffix sets 0 to 6 decimals; with '-' the value is rounded to tens,
  // hundreds and so on instead. Without a suffix 2 decimals apply.
  if (token_ == tkDosPuntos) {
    NextToken();
    if (token_ == tkMas || token_ == tkMenos) {
      signo = token_ == tkMas ? '+' : '-';
      NextToken();
    }
    // Only digits reach entero_, so it is never negative; a real such as 2.5 is error 10.
    if (token_ != tkEntero || entero_ > 6) HazError(10);
    decimales = entero_;
    NextToken();
  }
  if (token_ != tkFin) HazError(1);
  Resultado(valor, signo, decimales);
}

void TFormula::Resultado(double valor, char signo, int decimales) {
  std::string texto;
  if (signo == '-' && decimales > 0) {
    double p = std::pow(10.0, decimales);
    // Rounds to a multiple of 10^decimales: 1234 with ":-2" gives 12.34+0.5, truncated to 12, so
    // 1200.
    valor = std::trunc(valor / p + 0.5) * p;
    texto = TextoFijo(valor, 0);
  } else if (valor > 8.5e307) {
    texto = "-";
  } else {
    texto = TextoFijo(valor, decimales);
  }
  // An exponential text, or "INF E", means the value cannot be written in fixed form, so it is
  // error 5.
  if (texto.find('E') != std::string::npos) HazError(5);
  ResultadoTexto = texto;
  ResultadoNumero = valor;
  // The number is read back from the text, so ResultadoNumero matches the rounded display; for "-"
  // it keeps the raw value.
  if (texto != "-") LeeNumero(texto, ResultadoNumero);
}

double TFormula::EXPRESION_N() {
  Entra();
  char signo = 0;
  if (token_ == tkMas || token_ == tkMenos) {
    signo = token_ == tkMas ? '+' : '-';
    NextToken();
    // A '-' directly before ':' is the empty value: kVacio when evaluated, 0 in a skipped branch.
    // "?X>1:-:5" gives "-" when X is above 1.
    if (signo == '-' && token_ == tkDosPuntos) {
      Sale();
      return evalua_ ? kVacio : 0;
    }
  }
  double r = TERMINO_N();
  // The sign applies to the first term after its products and powers: "-2^2" gives -4 and "-2+3"
  // gives 1.
  if (signo == '-' && evalua_) r = -r;
  while (token_ == tkMas || token_ == tkMenos) {
    char op = token_ == tkMas ? '+' : '-';
    NextToken();
    double b = TERMINO_N();
    r = Opera(op, r, b);
  }
  Sale();
  return r;
}

double TFormula::TERMINO_N() {
  double r = FACTOR_N();
  while (token_ == tkPor || token_ == tkDiv) {
    char op = token_ == tkPor ? '*' : '/';
    NextToken();
    double b = FACTOR_N();
    r = Opera(op, r, b);
  }
  return r;
}

double TFormula::FACTOR_N() {
  double r = ELEMENTO();
  // Powers chain left to right: 2^3^2 is (2^3)^2 = 64.
  while (token_ == tkPotencia) {
    NextToken();
    double b = ELEMENTO();
    r = Opera('^', r, b);
  }
  return r;
}

double TFormula::Opera(char op, double a, double b) {
  // In a skipped branch no arithmetic runs, so no division by zero or overflow is raised there.
  if (!evalua_) return 0;
  double r = 0;
  switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/':
      if (b == 0) HazError(5);
      r = a / b;
      break;
    default:
      // 0 raised to a negative power is an overflow error, as is any non-finite result, such as
      // (-8)^0.5.
      if (a == 0 && b < 0) HazError(5);
      r = std::pow(a, b);
      break;
  }
  if (!std::isfinite(r)) HazError(5);
  return r;
}

double TFormula::ELEMENTO() {
  switch (token_) {
    case tkAbre: {
      NextToken();
      double r = EXPRESION_N();
      if (token_ != tkCierra) HazError(3);
      NextToken();
      return r;
    }
    case tkExp:
    case tkLn:
    case tkLog: {
      Tk f = token_;
      NextToken();
      if (token_ != tkAbre) HazError(2);
      NextToken();
      double x = EXPRESION_N();
      if (token_ != tkCierra) HazError(3);
      NextToken();
      // The argument is scanned even in a skipped branch; only the function itself is not applied.
      if (!evalua_) return 0;
      double r;
      if (f == tkExp) {
        r = std::exp(x);
      } else {
        if (x <= 0) HazError(6);
        r = f == tkLn ? std::log(x) : std::log10(x);
      }
      if (!std::isfinite(r)) HazError(6);
      return r;
    }
    case tkEntero:
    case tkReal: {
      double r = real_;
      NextToken();
      return r;
    }
    case tkVariable: {
      std::string nombre = texto_;
      // In a skipped branch the variable is only noted in VariablesUsadas and never looked up, so
      // an undefined one raises nothing.
      if (!evalua_) {
        AnotaVariable(nombre);
        NextToken();
        return 0;
      }
      std::string valor = ValorVariable(nombre);
      double r = 0;
      // A value that does not read as a number is error 8.
      if (!LeeNumero(valor, r)) HazError(8);
      NextToken();
      return r;
    }
    // A quoted text where a number is expected is error 14.
    case tkTexto: HazError(14);
    case tkFin: HazError(16);
    default: HazError(1);
  }
}

// ---------------------------------------------------------------------------
// Rewriting

std::string TFormula::Comillas(const std::string& texto) const {
  std::string t = MayusculasAnsi(texto);
  // Texts are upper-cased in both formats.
  if (Formato == TTipoFormato::tfNativo) return "\"" + t + "\"";
  return PoneComas(t);  // quotes inside the text are doubled
}

std::string TFormula::NumeroSQL(const std::string& valor) const {
  // In SQL a value becomes a numeric cast of the column, so it compares as a number.
  return Formato == TTipoFormato::tfSQL ? ColumnaNumericaSQL(valor) : valor;
}

std::string TFormula::FMT_LOGICA() {
  NextToken();
  std::string r = FMT_OR();
  if (token_ != tkFin) HazError(1);
  return r;
}

std::string TFormula::FMT_OR() {
  Entra();
  std::string r = FMT_AND();
  // Parentheses are added only around an actual '|' chain, so a single term is written bare.
  if (token_ == tkO) {
    const char* sep = Formato == TTipoFormato::tfSQL ? " OR " : "|";
    while (token_ == tkO) {
      NextToken();
      r += sep + FMT_AND();
    }
    r = "(" + r + ")";
  }
  Sale();
  return r;
}

std::string TFormula::FMT_AND() {
  std::string r = FMT_EXP();
  if (token_ == tkAnd) {
    const char* sep = Formato == TTipoFormato::tfSQL ? " AND " : "&";
    while (token_ == tkAnd) {
      NextToken();
      r += sep + FMT_EXP();
    }
    r = "(" + r + ")";
  }
  return r;
}

std::string TFormula::FMT_EXP() {
  bool sql = Formato == TTipoFormato::tfSQL;
  switch (token_) {
    case tkAbre: {
      NextToken();
      std::string r = FMT_OR();
      if (token_ != tkCierra) HazError(3);
      NextToken();
      return "(" + r + ")";
    }
    case tkFalse: NextToken(); return sql ? "1=2" : "@false";
    case tkTrue: NextToken(); return sql ? "1=1" : "@true";
    case tkVariable: break;
    case tkFin: HazError(16);
    default: HazError(13);
  }
  std::string nombre = texto_;
  AnotaVariable(nombre);
  // What gets written is the variable's value from OnVariable, so in SQL the callback supplies the
  // column expression.
  std::string v = ValorVariable(nombre);
  NextToken();
  Tk op = token_;
  if (op == tkIgual || op == tkDistinto) {
    std::vector<std::string> items;
    do {
      NextToken();
      if (token_ != tkTexto) HazError(12);
      items.push_back(Comillas(texto_));
      NextToken();
    } while (token_ == tkComa);
    std::string lista;
    for (size_t i = 0; i < items.size(); ++i) lista += (i ? "," : "") + items[i];
    const char* signo = op == tkIgual ? "=" : "<>";
    // In SQL several items become an IN list, NOT IN for '<>'; a single item, or the native
    // format, keeps the sign with the comma-separated items after it.
    if (items.size() == 1 || !sql) return v + signo + lista;
    return (op == tkIgual ? "" : "NOT ") + v + " IN  (" + lista + ")";
  }
  const char* signo = nullptr;
  switch (op) {
    case tkMenor: signo = "<"; break;
    case tkMayor: signo = ">"; break;
    case tkMenorIgual: signo = "<="; break;
    case tkMayorIgual: signo = ">="; break;
    default: HazError(4);
  }
  NextToken();
  // The right side is rewritten as a numeric expression, with its variables cast in SQL.
  return NumeroSQL(v) + signo + FMT_EXPRESION();
}

std::string TFormula::FMT_FORMULA() {
  NextToken();
  std::string r;
  // The conditional structure is rewritten branch by branch; unlike Calcula, every branch looks up
  // its variables, so an undefined variable anywhere fails.
  if (token_ == tkInterroga) {
    while (token_ == tkInterroga) {
      NextToken();
      r += "?" + FMT_OR();
      EsperaDosPuntos();
      r += ":" + FMT_EXPRESION();
    }
    EsperaDosPuntos();
    r += ":" + FMT_EXPRESION();
  } else {
    r = FMT_EXPRESION();
  }
  if (token_ == tkDosPuntos) {
    r += ":";
    NextToken();
    if (token_ == tkMas || token_ == tkMenos) {
      // texto_ holds the sign just read, which is copied as written.
      r += texto_;
      NextToken();
    }
    if (token_ != tkEntero || entero_ > 6) HazError(10);
    r += std::to_string(entero_);
    NextToken();
  }
  if (token_ != tkFin) HazError(1);
  return r;
}

std::string TFormula::FMT_EXPRESION() {
  Entra();
  std::string r;
  if (token_ == tkMas || token_ == tkMenos) {
    r = texto_;
    bool menos = token_ == tkMenos;
    NextToken();
    // The empty value "-" before ':' is copied as it is.
    if (menos && token_ == tkDosPuntos) {
      Sale();
      return r;
    }
  }
  r += FMT_TERMINO();
  while (token_ == tkMas || token_ == tkMenos) {
    r += texto_;
    NextToken();
    r += FMT_TERMINO();
  }
  Sale();
  return r;
}

std::string TFormula::FMT_TERMINO() {
  std::string r = FMT_FACTOR();
  while (token_ == tkPor || token_ == tkDiv) {
    r += texto_;
    NextToken();
    r += FMT_FACTOR();
  }
  return r;
}

std::string TFormula::FMT_FACTOR() {
  std::string r = FMT_ELEMENTO();
  while (token_ == tkPotencia) {
    NextToken();
    r += "^" + FMT_ELEMENTO();
  }
  return r;
}

std::string TFormula::FMT_ELEMENTO() {
  switch (token_) {
    case tkAbre: {
      NextToken();
      std::string r = FMT_EXPRESION();
      if (token_ != tkCierra) HazError(3);
      NextToken();
      return "(" + r + ")";
    }
    case tkExp:
    case tkLn:
    case tkLog: {
      const char* nombre = token_ == tkExp ? "@Exp(" : token_ == tkLn ? "@Ln(" : "@Log(";
      NextToken();
      if (token_ != tkAbre) HazError(2);
      NextToken();
      std::string r = FMT_EXPRESION();
      if (token_ != tkCierra) HazError(3);
      NextToken();
      return nombre + r + ")";
    }
    case tkEntero:
    case tkReal: {
      // Numbers are copied exactly as they were typed, not reformatted.
      std::string r = texto_;
      NextToken();
      return r;
    }
    case tkVariable: {
      std::string nombre = texto_;
      AnotaVariable(nombre);
      std::string v = ValorVariable(nombre);
      NextToken();
      return NumeroSQL(v);
    }
    case tkTexto: HazError(14);
    case tkFin: HazError(16);
    default: HazError(1);
  }
}

// ---------------------------------------------------------------------------
// Free routines

double HazExpresion(const std::string& texto) {
  TFormula f;
  f.Tipo = TTipoFormula::tfNumerica;
  f.Formula = texto;
  f.Calcula();
  if (f.CodigoError != 0) throw std::runtime_error(f.getMensaje());
  double v = 0;
  // The value is read from ResultadoTexto, so it carries the formula's rounding: "1/3" gives 0.33
  // with the default 2 decimals.
  if (!LeeNumero(f.ResultadoTexto, v)) throw std::runtime_error("Número incorrecto");
  return v;
}

std::string VariableDemografica(TFormula&, const std::string& nombre, bool& existe) {
  int n = DemoCampo(nombre);
  // Only names that DemoCampo maps to 0-9 are defined; the value is the upper-cased name, which
  // the rewriting writes in place of the variable.
  existe = n >= 0 && n < 10;
  return existe ? MayusculasAnsi(nombre) : std::string();
}

bool CompruebaCondicion(TFormula& fla, std::string& condicion, std::string& mensaje,
                        const std::string& t3000,
                        const std::function<void(const std::string& sql)>& prueba) {
  mensaje.clear();
  fla.Formula = condicion;
  // fla's OnVariable, set by the caller, supplies each variable's SQL text; the SQL format stays
  // set on fla after the call.
  fla.Formato = TTipoFormato::tfSQL;
  fla.formatea();
  if (fla.CodigoError > 0) {
    mensaje = "Condición o Filtro: " + fla.getMensaje();
    return false;
  }
  // The rewritten condition is appended to a fixed query on ADATOS so that prueba can run it; any
  // exception from prueba is logged and reported as an erroneous condition.
  std::string sql = "SELECT SID,FECHA FROM ADATOS WHERE SID=0 AND FECHA=0 AND BAJA=" + t3000 +
                    "\r\nAND " + fla.ResultadoTexto;
  try {
    prueba(sql);
  } catch (const std::exception& e) {
    RegLOG().Registra(std::string("Condición errónea: ") + e.what());
    mensaje = "Condición errónea";
    return false;
  }
  // Only a condition that both rewrites and runs replaces the caller's text, which then holds the
  // SQL form.
  condicion = fla.ResultadoTexto;
  return true;
}

}  // namespace vw

// TFormula: numeric and logical formulas over named variables written by the
// laboratory staff; their evaluation, and their rewriting into a canonical
// text or into an SQL condition (web group access conditions and filters).
// Also the group-condition check used by the web data module.
#pragma once
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vw {

enum class TTipoFormula { tfNumerica, tfLogica };
enum class TTipoFormato { tfNativo, tfSQL };

class TFormula;

// Order of texts ignoring Windows-1252 letter case.
struct TMenorSinCaso {
  bool operator()(const std::string& a, const std::string& b) const;
};

// Variable event: returns the variable's value as text; `existe` comes in
// true and the handler sets it false for a name it does not know.
using TFormulaVarEvent =
    std::function<std::string(TFormula& sender, const std::string& variable, bool& existe)>;

// The error that HazError raises; it never leaves Calcula or formatea.
class EFormula : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFormula {
 public:
  TFormula() = default;

  std::string Formula;
  TTipoFormula Tipo = TTipoFormula::tfNumerica;
  TTipoFormato Formato = TTipoFormato::tfNativo;
  TFormulaVarEvent OnVariable;
  int Tag = 0;           // free for the owner (the report counts pending values here)
  std::string Contexto;  // free for the owner; never read by the component

  std::string ResultadoTexto;  // "SI"/"NO", the fixed-point number, or the rewriting
  double ResultadoNumero = 0;
  bool ResultadoLogico = false;
  int CodigoError = 0;    // 0, or 1..16 (see getMensaje)
  int PosicionError = 0;  // 1-based scan position of the error; 0 after success
  // Variables met by formatea (and by branches only scanned): sorted, no
  // duplicates (case ignored). Cleared by formatea only.
  std::set<std::string, TMenorSinCaso> VariablesUsadas;

  // Evaluates Formula according to Tipo. Never throws: errors leave
  // CodigoError/PosicionError set and the results cleared.
  void Calcula();
  // Rewrites Formula into ResultadoTexto according to Tipo and Formato.
  void formatea();
  // The message of CodigoError.
  std::string getMensaje() const;
  // Asks OnVariable for a name: false when there is no handler or it refuses.
  bool BuscaVariable(const std::string& nombre, std::string& valor);

 private:
  enum Tk {
    tkFin, tkAnd, tkAbre, tkCierra, tkPor, tkMas, tkComa, tkMenos, tkDiv, tkDosPuntos,
    tkIgual, tkInterroga, tkCorAbre, tkCorCierra, tkPotencia, tkO, tkMenor, tkMayor,
    tkMenorIgual, tkDistinto, tkMayorIgual, tkTexto, tkEntero, tkReal, tkFalse, tkTrue,
    tkExp, tkLn, tkLog, tkVariable
  };

  [[noreturn]] void HazError(int codigo);
  void Inicia();
  void NextToken();
  void Entra();
  void Sale() { --profundidad_; }
  void AnotaVariable(const std::string& nombre);
  std::string ValorVariable(const std::string& nombre);
  void EsperaDosPuntos();

  // Evaluation.
  bool EXPRESION_LOGICA();
  bool EXPRESION_L();
  bool TERMINO_L();
  bool FACTOR_L();
  bool Comparacion();
  double HazPrimo(const std::string& valor, char& calificador);
  void EXPRESION_NUMERICA();
  double EXPRESION_N();
  double TERMINO_N();
  double FACTOR_N();
  double ELEMENTO();
  double Opera(char op, double a, double b);
  void Resultado(double valor, char signo, int decimales);

  // Rewriting.
  std::string FMT_LOGICA();
  std::string FMT_OR();
  std::string FMT_AND();
  std::string FMT_EXP();
  std::string FMT_FORMULA();
  std::string FMT_EXPRESION();
  std::string FMT_TERMINO();
  std::string FMT_FACTOR();
  std::string FMT_ELEMENTO();
  std::string Comillas(const std::string& texto) const;
  std::string NumeroSQL(const std::string& valor) const;

  // Scanner state.
  Tk token_ = tkFin;
  int entero_ = 0;
  double real_ = 0;
  std::string texto_;
  size_t pos_ = 0;  // 0-based index of the next character
  size_t len_ = 0;
  int profundidad_ = 0;
  bool evalua_ = true;  // false while a branch is only scanned
  std::string variableError_;
};

// Evaluates a constant numeric expression; throws std::runtime_error with the
// formula's message when it fails.
double HazExpresion(const std::string& texto);

// Normalisation used by the "=" and "<>" comparisons: trimmed, capitals,
// accents dropped, blanks reduced.
std::string NormalizaTextoFormula(const std::string& texto);

// Fixed-point text of a value with `decimales` decimals, at most 18
// significant digits, halves rounded away from zero; a value that needs more
// than 18 integer digits is written with an exponent ("E").
std::string TextoFijo(double valor, int decimales);

// How the SQL rewriting reads a text column as a number. PostgreSQL refuses
// to compare a text column with a number, and SQLite would compare them as
// texts; this form compares numbers on every engine, and an empty value is
// NULL (no row) instead of a failure.
std::string ColumnaNumericaSQL(const std::string& columna);

// Variable handler of group conditions: accepts DEMO0..DEMO9 (any case) and
// answers the column name itself, so the SQL form names ADATOS columns.
std::string VariableDemografica(TFormula& sender, const std::string& nombre, bool& existe);

// Group-condition check. `fla` is the module's logical formula (its handler
// VariableDemografica); `t3000` the live-row literal; `prueba` runs an SQL
// statement and throws when the database rejects it. On success `condicion`
// becomes its SQL text and the result is true; otherwise `mensaje` says why.
bool CompruebaCondicion(TFormula& fla, std::string& condicion, std::string& mensaje,
                        const std::string& t3000,
                        const std::function<void(const std::string& sql)>& prueba);

}  // namespace vw

// Reference-range lines of a test and the checks of one result value against
// one line: sex and age, numeric limits, normal texts and group tags. A line
// is a record of fields separated by "\":
//   1 sex code, 2 lowest age, 3 age limit (excluded), 4 lower limit,
//   5 upper limit, 6 normal texts (comma-separated), 7 kind letter
//   (N normal, P pathological, R alert, I interpretation, Y comment),
//   8 note or format text.
// None of these raises except QuebradoToFloat.
#pragma once
#include <string>
#include <string_view>

namespace vw {

// Open limits: a missing or unreadable limit stands for these, and a limit at
// or beyond half of them counts as open.
inline constexpr double kInferiorAbierto = -1e30;
inline constexpr double kSuperiorAbierto = 1e30;

// The fields of one range line, viewing the line's text (fields past the
// eighth are ignored; a missing field is empty).
struct TLineaRango {
  std::string_view campo[8];

  explicit TLineaRango(std::string_view linea);
  std::string_view Sexo() const { return campo[0]; }
  std::string_view EdadMinima() const { return campo[1]; }
  std::string_view EdadLimite() const { return campo[2]; }
  std::string_view Inferior() const { return campo[3]; }
  std::string_view Superior() const { return campo[4]; }
  std::string_view Normales() const { return campo[5]; }
  // First character of field 7; '\0' when empty.
  char Tipo() const { return campo[6].empty() ? '\0' : campo[6][0]; }
  std::string_view Texto() const { return campo[7]; }
  // Limits as numbers, open when empty or not a number.
  double LimiteInferior() const;
  double LimiteSuperior() const;
};

// A result value read once: its sign ('<', '>' or '='), and its number when
// it is numeric (a number with "." as the decimal separator, or a fraction of
// two whole numbers; a zero denominator makes it textual).
struct TValorResultado {
  char signo = '=';
  bool numerico = false;
  double numero = 0;

  explicit TValorResultado(std::string_view valor);
};

// Sex code as the ranges compare it: '0'-'9', 'H', 'M' and characters 161-220
// stand for themselves, anything else (and an empty text) is 'X'. The code is
// the text's first character.
char NormalizaSexo(std::string_view sexo);

// Number of a numeric value ("12.5", "1/2"). Raises std::runtime_error for
// anything else, including a fraction over 0.
double QuebradoToFloat(std::string_view texto);

// Whether the range line applies to a patient of that sex and age text (an
// empty age matches every band; a malformed age text on either side makes a
// line with ages not apply).
bool ComprobaSexoEdad(std::string_view sexo, std::string_view edad, std::string_view linea);

// Value against the limits of the line: "L" below, "H" above, "N" inside,
// "X" when both limits are open or a textual value meets a line without
// normal texts (a textual value with normal texts is "N").
std::string ComprobaRango(std::string_view valor, std::string_view linea);
char ComprobaRango(const TValorResultado& valor, const TLineaRango& linea);

// "S" when the value lies inside the line (limits included, not both open),
// or when a textual value is one of its normal texts (case ignored); "N"
// otherwise, and always for a value beginning with "<" or ">".
std::string ComprobaRangoI(std::string_view valor, std::string_view linea);
bool ComprobaRangoI(std::string_view valor, const TValorResultado& leido, const TLineaRango& linea);

// Tag of a group ("#3#") when the group is above 0 and its tag occurs in the
// reference text; "" otherwise.
std::string EtiquetaGrupo(int grupo, std::string_view referencia);
// The line to use under a group tag: with a tag, only lines beginning with it
// (the tag removed); without one, every line that does not begin with "#".
// Empty when the line does not apply.
std::string RevisaGrupo(std::string_view linea, std::string_view etiqueta);
// As RevisaGrupo, telling apart a line that does not apply (false).
bool RevisaGrupo(std::string_view linea, std::string_view etiqueta, std::string_view& resto);

// Calls `f(linea)` for each line of a reference text (lines end at CR LF, LF
// or CR).
template <class F>
void RecorreLineas(std::string_view texto, F&& f) {
  const size_t n = texto.size();
  size_t i = 0;
  while (i < n) {
    size_t fin = i;
    while (fin < n && texto[fin] != '\r' && texto[fin] != '\n') ++fin;
    f(texto.substr(i, fin - i));
    if (fin + 1 < n && texto[fin] == '\r' && texto[fin + 1] == '\n') ++fin;
    i = fin + 1;
  }
}

// The sex and age check with the patient's data read once, for the routines
// that go through every line of a reference text.
class TPacienteRango {
 public:
  TPacienteRango(std::string_view sexo, std::string_view edad);
  bool Aplica(const TLineaRango& linea) const;

 private:
  char sexo_;
  std::string_view edad_;
  mutable int dias_ = -1;  // patient's age in days once read; -2 unreadable
};

}  // namespace vw

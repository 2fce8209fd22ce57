// Range lines and the checks of one value against one line.
#include "core/evalua_rango.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/fechas.h"
#include "core/plataforma.h"
#include "core/texto.h"

namespace vw {

namespace {

constexpr double kNoNumero = std::numeric_limits<double>::quiet_NaN();

// Limits at or beyond these are open.
constexpr double kMitadInferior = -5e29;
constexpr double kMitadSuperior = 5e29;

bool Numerado(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') || (u >= 161 && u <= 220);
}

// A whole number with an optional sign, blanks at the ends allowed.
bool LeeEntero(std::string_view s, int& v) {
  s = Trim(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// A number or a fraction of two whole numbers; false for anything else, and
// for a fraction over 0, which has no value.
bool LeeNumero(std::string_view s, double& v) {
  v = StrToFloatDef(s, kNoNumero);
  if (!std::isnan(v)) return true;
  size_t barra = s.find('/');
  if (barra == std::string_view::npos) return false;
  int a, b;
  if (!LeeEntero(s.substr(0, barra), a) || !LeeEntero(s.substr(barra + 1), b) || b == 0) return false;
  v = static_cast<double>(a) / b;
  return true;
}

bool AmbosAbiertos(double inferior, double superior) {
  return inferior <= kMitadInferior && superior >= kMitadSuperior;
}

// Days of an age text, or -2 when it cannot be read.
int DiasOError(std::string_view edad) {
  try {
    return Dias(edad);
  } catch (const std::runtime_error&) {
    return -2;
  }
}

}  // namespace

TLineaRango::TLineaRango(std::string_view linea) {
  // Lines are short: a plain scan beats a library search per field.
  const size_t n = linea.size();
  size_t inicio = 0;
  for (int i = 0; i < 8; ++i) {
    size_t fin = inicio;
    while (fin < n && linea[fin] != '\\') ++fin;
    campo[i] = linea.substr(inicio, fin - inicio);
    if (fin >= n) break;
    inicio = fin + 1;
  }
}

double TLineaRango::LimiteInferior() const { return StrToFloatDef(Inferior(), kInferiorAbierto); }
double TLineaRango::LimiteSuperior() const { return StrToFloatDef(Superior(), kSuperiorAbierto); }

TValorResultado::TValorResultado(std::string_view valor) {
  if (!valor.empty() && (valor[0] == '<' || valor[0] == '>')) {
    signo = valor[0];
    valor.remove_prefix(1);  // stands for the blank that replaces the sign
  }
  numerico = LeeNumero(valor, numero);
  if (!numerico) numero = 0;
}

char NormalizaSexo(std::string_view sexo) {
  if (sexo.empty()) return 'X';
  char c = sexo[0];
  return Numerado(c) || c == 'H' || c == 'M' ? c : 'X';
}

double QuebradoToFloat(std::string_view texto) {
  double v;
  if (!LeeNumero(texto, v)) throw std::runtime_error("'" + std::string(texto) + "' no es un número válido");
  return v;
}

TPacienteRango::TPacienteRango(std::string_view sexo, std::string_view edad)
    : sexo_(NormalizaSexo(sexo)), edad_(edad) {}

bool TPacienteRango::Aplica(const TLineaRango& linea) const {
  char r = NormalizaSexo(linea.Sexo());
  char p = sexo_;
  // Numbered codes match only themselves; a patient of unknown sex matches
  // ranges for men and for women.
  if (p == 'X' && Numerado(r)) return false;
  if (r == 'X' && Numerado(p)) return false;
  if (r != 'X' && p != 'X' && r != p) return false;

  std::string_view minima = linea.EdadMinima(), limite = linea.EdadLimite();
  if ((minima.empty() && limite.empty()) || edad_.empty()) return true;
  if (dias_ == -1) dias_ = DiasOError(edad_);
  if (dias_ < 0) return false;
  int desde = DiasOError(minima.empty() ? std::string_view("0d") : minima);
  int hasta = DiasOError(limite.empty() ? std::string_view("200a") : limite);
  if (desde < 0 || hasta < 0) return false;
  return desde <= dias_ && dias_ < hasta;
}

bool ComprobaSexoEdad(std::string_view sexo, std::string_view edad, std::string_view linea) {
  return TPacienteRango(sexo, edad).Aplica(TLineaRango(linea));
}

char ComprobaRango(const TValorResultado& valor, const TLineaRango& linea) {
  double inferior = linea.LimiteInferior(), superior = linea.LimiteSuperior();
  if (AmbosAbiertos(inferior, superior)) return 'X';
  if (!valor.numerico) return linea.Normales().empty() ? 'X' : 'N';
  double v = valor.numero;
  char signo = valor.signo;
  if (v < inferior && signo != '>') return 'L';
  if (v > superior && signo != '<') return 'H';
  if (v == inferior && signo == '<') return 'L';
  if (v == superior && signo == '>') return 'H';
  return 'N';
}

std::string ComprobaRango(std::string_view valor, std::string_view linea) {
  return std::string(1, ComprobaRango(TValorResultado(valor), TLineaRango(linea)));
}

bool ComprobaRangoI(std::string_view valor, const TValorResultado& leido, const TLineaRango& linea) {
  if (!valor.empty() && (valor[0] == '<' || valor[0] == '>')) return false;
  if (leido.numerico) {
    double inferior = linea.LimiteInferior(), superior = linea.LimiteSuperior();
    return !AmbosAbiertos(inferior, superior) && inferior <= leido.numero && leido.numero <= superior;
  }
  // Blanks next to the commas belong to the items: " NEGATIVO" is not "NEGATIVO".
  std::string lista = ",";
  lista += MayusculasAnsi(Trim(linea.Normales()));
  lista += ',';
  std::string buscado = ",";
  buscado += MayusculasAnsi(valor);
  buscado += ',';
  return lista.find(buscado) != std::string::npos;
}

std::string ComprobaRangoI(std::string_view valor, std::string_view linea) {
  return ComprobaRangoI(valor, TValorResultado(valor), TLineaRango(linea)) ? "S" : "N";
}

std::string EtiquetaGrupo(int grupo, std::string_view referencia) {
  if (grupo <= 0) return {};
  std::string etiqueta = "#" + std::to_string(grupo) + "#";
  return referencia.find(etiqueta) != std::string_view::npos ? etiqueta : std::string();
}

bool RevisaGrupo(std::string_view linea, std::string_view etiqueta, std::string_view& resto) {
  if (!etiqueta.empty()) {
    if (!linea.starts_with(etiqueta)) return false;
    resto = linea.substr(etiqueta.size());
    return true;
  }
  if (linea.starts_with('#')) return false;
  resto = linea;
  return true;
}

std::string RevisaGrupo(std::string_view linea, std::string_view etiqueta) {
  std::string_view resto;
  return RevisaGrupo(linea, etiqueta, resto) ? std::string(resto) : std::string();
}

}  // namespace vw

// Bound values and rows read by a query.
#include "core/consulta.h"

#include "core/plataforma.h"
#include "core/reloj.h"

namespace vw {

TParametro TParametro::Texto(std::string nombre, std::string valor) {
  // This factory leaves clase at its default, Clase::Texto. Each factory sets only the member that
  // its kind uses.
  TParametro p;
  p.nombre = std::move(nombre);
  p.texto = std::move(valor);
  return p;
}
TParametro TParametro::Entero(std::string nombre, long long valor) {
  TParametro p;
  p.nombre = std::move(nombre);
  p.clase = Clase::Entero;
  p.entero = valor;
  return p;
}
TParametro TParametro::Real(std::string nombre, double valor) {
  TParametro p;
  p.nombre = std::move(nombre);
  p.clase = Clase::Real;
  p.real = valor;
  return p;
}
TParametro TParametro::Binario(std::string nombre, std::string bytes) {
  TParametro p;
  p.nombre = std::move(nombre);
  p.clase = Clase::Binario;
  p.texto = std::move(bytes);
  return p;
}
TParametro TParametro::Nulo(std::string nombre) {
  TParametro p;
  p.nombre = std::move(nombre);
  p.clase = Clase::Nulo;
  return p;
}

int TConsulta::Columna(std::string_view nombre) const {
  // Linear search in which the first match wins when two column names differ only in case.
  for (size_t i = 0; i < nombres_.size(); ++i)
    if (IgualesSinCaso(nombres_[i], nombre)) return static_cast<int>(i);
  return -1;
}

std::string TConsulta::Texto(size_t fila, size_t columna) const {
  if (fila >= valores_.size() || columna >= nombres_.size()) return {};
  return valores_[fila][columna];
}

std::string TConsulta::Texto(size_t fila, std::string_view nombre) const {
  int c = Columna(nombre);
  return c < 0 ? std::string() : Texto(fila, static_cast<size_t>(c));
}

bool TConsulta::Nulo(size_t fila, size_t columna) const {
  // Out-of-range cells count as NULL, matching the empty text that Texto gives for them.
  if (fila >= valores_.size() || columna >= nombres_.size()) return true;
  return nulos_[fila][columna];
}

double TConsulta::Instante(size_t fila, std::string_view nombre) const {
  return InstanteDeTexto(Texto(fila, nombre));
}

void TConsulta::AnadeFila(std::vector<std::string> valores, std::vector<bool> nulos) {
  // Rows are cut or padded to the current column count, and padded cells are empty and marked
  // NULL. So PonColumnas has to come before the first AnadeFila.
  valores.resize(nombres_.size());
  nulos.resize(nombres_.size(), true);
  valores_.push_back(std::move(valores));
  nulos_.push_back(std::move(nulos));
}

namespace {
// Reads `n` digits at s[i]; -1 when they are not all digits.
int Digitos(std::string_view s, size_t i, size_t n) {
  // For example, Digitos("12a4", 0, 2) is 12, while Digitos("12a4", 1, 2) is -1.
  if (i + n > s.size()) return -1;
  int v = 0;
  for (size_t k = 0; k < n; ++k) {
    char c = s[i + k];
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}
}  // namespace

double InstanteDeTexto(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  int anio, mes, dia, hora = 0, minuto = 0, segundo = 0, ms = 0;
  // Eight characters are read as yyyymmdd. Otherwise, dashes at positions 4 and 7 select
  // yyyy-mm-dd, and a time, when present, needs " " or "T" at position 10 and ":" at position 13.
  if (t.size() == 8) {
    anio = Digitos(t, 0, 4), mes = Digitos(t, 4, 2), dia = Digitos(t, 6, 2);
  } else if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
    anio = Digitos(t, 0, 4), mes = Digitos(t, 5, 2), dia = Digitos(t, 8, 2);
    if (t.size() > 10) {
      if ((t[10] != ' ' && t[10] != 'T') || t.size() < 16 || t[13] != ':') return 0;
      hora = Digitos(t, 11, 2), minuto = Digitos(t, 14, 2);
      // Seconds and milliseconds are optional and are read only when their separator is in place.
      // A non-digit part gives -1, which the range check below turns into 0.
      if (t.size() >= 19 && t[16] == ':') segundo = Digitos(t, 17, 2);
      if (t.size() >= 23 && t[19] == '.') ms = Digitos(t, 20, 3);
    }
  } else {
    return 0;
  }
  // The day is checked only against 31, not against the length of its month.
  if (anio < 1 || mes < 1 || mes > 12 || dia < 1 || dia > 31 || hora < 0 || hora > 23 ||
      minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 || ms < 0)
    return 0;
  return ComponeInstante(anio, mes, dia, hora, minuto, segundo, ms);
}

}  // namespace vw

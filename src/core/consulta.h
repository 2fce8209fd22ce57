// Values bound to a statement (TParametro) and the rows a query read
// (TConsulta): column names, each field as text, NULL marks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vw {

// One value bound by name: the SQL writes ":NOMBRE" where it goes.
struct TParametro {
  enum class Clase { Texto, Entero, Real, Binario, Nulo };
  std::string nombre;
  Clase clase = Clase::Texto;
  std::string texto;      // Texto and Binario
  long long entero = 0;   // Entero
  double real = 0;        // Real

  static TParametro Texto(std::string nombre, std::string valor);
  static TParametro Entero(std::string nombre, long long valor);
  static TParametro Real(std::string nombre, double valor);
  // Bytes for a binary column (sent as such on every engine).
  static TParametro Binario(std::string nombre, std::string bytes);
  static TParametro Nulo(std::string nombre);
};
using TParametros = std::vector<TParametro>;

// The rows a query read, all fields as text. Date-times read as text
// "yyyy-mm-dd hh:nn:ss"; numbers in their shortest decimal form with ".".
class TConsulta {
 public:
  size_t Filas() const { return valores_.size(); }
  size_t Columnas() const { return nombres_.size(); }
  bool Vacia() const { return valores_.empty(); }
  const std::string& Nombre(size_t c) const { return nombres_.at(c); }
  // Index of a column by name (case ignored); -1 when absent.
  int Columna(std::string_view nombre) const;
  bool Existe(std::string_view nombre) const { return Columna(nombre) >= 0; }

  // Field text; empty for NULL, a missing column or a row out of range.
  std::string Texto(size_t fila, size_t columna) const;
  std::string Texto(size_t fila, std::string_view nombre) const;
  bool Nulo(size_t fila, size_t columna) const;
  // Field as an instant (days since 30/12/1899); 0 when empty or not a date-time.
  double Instante(size_t fila, std::string_view nombre) const;

  // Filled by the session.
  void PonColumnas(std::vector<std::string> nombres) { nombres_ = std::move(nombres); }
  void AnadeFila(std::vector<std::string> valores, std::vector<bool> nulos);

 private:
  std::vector<std::string> nombres_;
  std::vector<std::vector<std::string>> valores_;
  std::vector<std::vector<bool>> nulos_;
};

// Instant of a date-time text written "yyyy-mm-dd[ hh:nn[:ss[.zzz]]]" (also
// with "T"), or "yyyymmdd"; 0 when the text is none of these.
double InstanteDeTexto(std::string_view texto);

}  // namespace vw

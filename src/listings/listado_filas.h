// The rows of the analysis tables shared by the listing and the monitor:
// header, row classes, patient cells, the cells of one analysis (state,
// number, date, columns, tests, buttons) with their CSV twin, and total rows.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "listings/listado.h"

namespace vw {

// One analysis as a table row shows it.
struct FilaAnalisis {
  int sid = 0;
  int fecha = 0;
  std::string pruebas;  // raw PRUEBAS
  std::vector<std::pair<std::string, std::string>> valores;  // per column: value, description
};

class FilasListado {
 public:
  FilasListado(TDMVORNAWEB& dm, std::vector<ColumnaListado> columnas);

  // The header row; `csv` gets the CSV header line. With `pruebasOcultables`
  // the tests label becomes "&nbsp;" when the tests are hidden.
  std::string Cabecera(std::string& csv, bool pruebasOcultables = true) const;
  // Starts a table row: "impar" for the 1st, 3rd... row, "par" for the others.
  std::string AbreFila();
  // History number and name cells; `csv` gets them as a new CSV line.
  std::string Paciente(const std::string& pid, const std::string& nombre, std::string& csv) const;
  // The cells of one analysis up to "</TR>"; `csv` gets its cells and the end
  // of the line. `comillas` quotes the alignment of number and date.
  std::string Celdas(const FilaAnalisis& a, const std::string& nombre, bool comillas, std::string& csv);
  // "Total Análisis: n" over `columnas` columns.
  std::string Total(const char* clase, int columnas, long cuenta) const;
  // The report and evolution buttons of an analysis.
  std::string BotonInforme(int sid, int fecha, const std::string& nombre) const;
  std::string BotonEvolucion(int sid, int fecha, const std::string& nombre) const;

 private:
  TDMVORNAWEB& dm_;
  std::vector<ColumnaListado> columnas_;
  bool sinPruebas_;
  long contador_ = 0;
  std::map<std::string, std::string> descripciones_;  // test entries read in this request
};

// HazPruebas with the descriptions already read kept in `cache`.
std::string HazPruebas(TDMVORNAWEB& dm, std::string_view pruebas, std::map<std::string, std::string>* cache);

}  // namespace vw

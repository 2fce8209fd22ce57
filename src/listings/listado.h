// The analysis listing of the web data module: the search (PreparaListado,
// a member of TDMVORNAWEB) fills LineasListado; the renderers here turn those
// lines into the page's tables and the CSV twin, and write the tests cell of
// an analysis.
//
// A line of LineasListado is a set of fields joined by "|": history number,
// patient name, then for analysis rows the analysis number, its date, the raw
// PRUEBAS text and one "value^description" per listing column; for the
// patient list of a name search the sex and the birth date.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/consulta.h"

namespace vw {

class TDMVORNAWEB;

// One extra column of the listing: "DEMO0".."DEMO9" (index 0..9, analysis
// columns) or "EXTRA0".."EXTRA4" (index 10..14, patient columns).
struct ColumnaListado {
  std::string nombre;  // in capitals
  int indice = -1;
};

// The listing's extra columns: the first line of DEMOSL.txt beside the program
// when that file can be read, else the session's DEMOSL. Names that are no
// column are skipped.
std::vector<ColumnaListado> ColumnasListado(const TDMVORNAWEB& dm);
// The columns named by a comma-separated text.
std::vector<ColumnaListado> ColumnasDeTexto(std::string_view demosl);
// The label of a column: the web label of a DEMO column, the nucleus.ini one
// of an EXTRA column.
std::string EtiquetaColumna(const TDMVORNAWEB& dm, const ColumnaListado& c);

// The search mode of the criteria held by the data module: P history number,
// A name, N analysis number, F date, D demographic value, M recent analyses.
char ModoListado(const TDMVORNAWEB& dm);
// True when the lines carry analysis fields.
bool LineasConDatos(const TDMVORNAWEB& dm);
// Lines a page shows: 20 in mode D, 0 (everything on one page) otherwise.
int TamPagina(const TDMVORNAWEB& dm);
// The lines of the page that starts at `desde`: [primero, ultimo], empty when
// ultimo < primero.
struct Ventana {
  long primero = 0;
  long ultimo = -1;
};
Ventana VentanaListado(long cuenta, long desde, int tamPagina);

// The access condition of the listing: the user's condition, the printed-only
// restriction and the request's filter (only one of the session's own), each
// with a leading " AND ". Logs it.
std::string CondicionListado(TDMVORNAWEB& dm);
// "DEMOn='value'" split into its column and value; false for any other form.
bool LeeCondDemos(std::string_view cond, std::string& columna, std::string& valor);
// The history numbers to search for: the number as given and, when it is a
// positive integer, each non-empty line of `formatos` filled with it (bad
// formats skipped), without repeats.
std::vector<std::string> ListaPID(const std::string& pid, std::string_view formatos);

// Fields of a line, split at "|".
std::vector<std::string> CamposLinea(std::string_view linea);
// A value made fit for a line field: "|" (and, with `valor`, "^") become "¦".
std::string CampoLinea(std::string_view texto, bool valor = false);

// Tag "LISTA" in every mode but A: the analysis listing, its CSV twin and the
// paging links.
void HazListado(TDMVORNAWEB& dm, std::string& html);
// Tag "LISTA" in mode A: the patients found by name.
void HazListado2(TDMVORNAWEB& dm, std::string& html);
// Tag "INFORMES": the analyses of the last half year of the request's "PID".
void ListaUltimos(TDMVORNAWEB& dm, std::string& html);

// The entries of a PRUEBAS text that are requested tests, without their "+"
// ("GLU", "ORI@SED"), in order; the scan stops at the first empty entry.
std::vector<std::string> EntradasPruebas(std::string_view pruebas);
// The tests cell of an analysis (HTML), "&nbsp;" when the tests are hidden.
std::string HazPruebas(TDMVORNAWEB& dm, std::string_view pruebas);
// The description of a test entry ("ORI@SED": that of ORI, " en ", that of
// SED); the entry and " no encontrado" when the test is unknown. Plain text.
std::string LeeDescPRU(TDMVORNAWEB& dm, std::string_view entrada);
// The test codes of a PRUEBAS text joined by " , " (plain text).
std::string HazPruebas2(std::string_view pruebas);
// PRUEBAS as plain text for the CSV: "\+" becomes ",", other "\" and "+" go.
std::string QuitaHtml(std::string_view pruebas);

// A text inside a JavaScript string literal within an HTML attribute: every
// character but letters, digits, blank, "_", "-", "." and "@" as "\xHH".
std::string TextoJS(std::string_view texto);

// One CSV cell: in double quotes, quotes doubled; a cell that begins with
// "=", "+", "-" or "@" gets a leading "'" so that no spreadsheet reads it as
// a formula.
std::string CeldaCSV(std::string_view texto);
// The CSV twin's file name for a session: the id's first 8 characters, "_",
// 32 random hexadecimal digits and ".csv". Raises when no random bytes can be had.
std::string NombreCSV(const std::string& sesion);

}  // namespace vw

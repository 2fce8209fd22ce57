// Tnucleus: the process's one session with the laboratory database. It reads
// nucleus.ini (connection string and SQL dialect settings), opens the
// connection with the credentials of the protected file, reads the
// laboratory's general switches, and offers the query helpers, the numbered
// temporary files and the expected delivery date. It also holds the analysis
// loaded for a report (patient, header, results).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/consulta.h"
#include "core/listatextos.h"
#include "core/tipos.h"

namespace soci {
class session;
}

namespace vw {

// Switches of the LOCAL row SISTEMA/GENERAL, read when the session opens.
extern std::string DobleVal;  // non-blank: analyses may carry a second validation
extern int FechaVal;          // analyses from this date on are checked for it
extern bool ExternoFijo;      // outside laboratories are named by test

class Tnucleus {
 public:
  // Reads the settings and opens the connection. Never raises: every failure
  // is logged and the session is still made (queries then raise).
  Tnucleus();
  ~Tnucleus();
  Tnucleus(const Tnucleus&) = delete;
  Tnucleus& operator=(const Tnucleus&) = delete;

  // ---- Settings of nucleus.ini ----
  bool IniCargado = false;   // false: the file was missing and the defaults apply
  TListaTextos Ini;          // every line of the file
  std::string base;          // connection string ("sqlite3://db=...", "postgresql://...", "odbc://...")
  std::string inicial;       // statement run once after connecting
  std::string T3000;         // SQL literal of the open deletion date, quotes included
  std::string formato;       // pattern of date-times written into SQL
  std::string SQLTOP;        // row limit written after "SELECT " (format with one integer)
  std::string SQLLIMIT;      // row limit written as the last line (format with one integer)
  std::string SQLNULO;       // value stored for an empty code in key columns
  std::string SQLTIPO;       // read, no effect
  std::string global = "GLOBAL";  // column of the analysis state letter
  std::string condicion;     // extra condition of the listings (own leading AND)
  std::string Tipo;          // database kind, upper case (INFORMIX, ORACLE, ...)
  std::string TipoWeb;       // "NoPruebas": listings without the tests column
  std::string version;       // "2": status updates also set MOD='1'
  std::string ClausulaMod;   // ",MOD='1'" with version 2, else empty
  std::string FIRMAPDF;
  std::string QUITARPREFIJOS;
  std::string Labo_Nombre;
  int C_firmante = -1;
  std::string DEMO[10];
  std::string EXTRA[5];

  // ---- The loaded analysis ----
  TPaciente Paciente;
  Tadatos Adatos;
  std::vector<std::unique_ptr<tResultado>> Resultados;
  tResultado* Actual = nullptr;
  int NumeroActual = 0;
  bool Bloqueado = false;
  std::string IDIOMA;

  // ---- Connection ----
  bool Conectado() const;
  // Backend of the connection string: "sqlite3", "postgresql", "odbc", ...
  const std::string& Motor() const { return motor_; }
  // The SOCI session; raises "No hay conexión con la base de datos" without one.
  soci::session& Sesion();
  // Closes and opens the connection again (steps 6 and 7 of the creation);
  // false, with the error logged, when it cannot be opened.
  bool Reconecta();

  // ---- Query helpers ----
  // Every value from outside goes in `params`, named ":NOMBRE" in the SQL.
  // Runs a statement without result rows. Errors propagate.
  void EjecutaQuery(const std::string& sql, const TParametros& params = {});
  // Rows of a query (at most `maxFilas` when not 0). Errors propagate.
  TConsulta Consulta(const std::string& sql, const TParametros& params = {}, size_t maxFilas = 0);
  // Lines of a query. With `vigentes` the current-row condition is added
  // (before " order ", or as a last line) and each row gives its fields each
  // followed by "|"; otherwise each field gives a line "NAME=text". Errors are
  // logged and the lines read so far returned.
  TListaTextos LeeBase(const std::string& sql, bool vigentes, const TParametros& params = {});
  // Fields of the first row joined with "|"; "" without rows.
  std::string Leetexto(const std::string& sql, const TParametros& params = {});
  // First field of the first row; "" without rows.
  std::string LeeDato(const std::string& sql, const TParametros& params = {});
  // One line per row, each field followed by `separador`; empty lines skipped.
  TListaTextos LeeTabla(const std::string& sql, char separador, const TParametros& params = {});
  // First field of every row, each followed by ",".
  std::string LeeVarios(const std::string& sql, const TParametros& params = {});
  // First field of the first row as bytes; "" without rows.
  std::string LeeBinario(const std::string& sql, const TParametros& params = {});
  // As LeeBinario after removing one leading "#" from the SQL: the query hook
  // of the layout engine for images stored in the database.
  std::string CargaGrafico(const std::string& sql, const TParametros& params = {});

  // ---- Dialect ----
  // The one helper for row limits: writes SQLTOP (formatted with n) right
  // after the leading "SELECT " and SQLLIMIT (formatted with n) as a last line.
  std::string Limita(const std::string& sql, int n) const;
  // An instant written with `formato` (without quotes), for date-times in SQL.
  std::string FechaSQL(double instante) const;

  // ---- Services ----
  // Writes one access record (LOPD2) for the loaded analysis; failures are ignored.
  void InsertLopd2(const std::string& quien, const std::string& modulo);
  // A new file in the temporary folder named from the database counter
  // ("00000042.tmp"), created empty and exclusively. Raises when it cannot.
  std::string FicheroTemporal();
  // Expected delivery date of the loaded analysis ("12/Ene/2026"), or "".
  std::string FechaEntrega();

  // ---- Loading an analysis (analisis*.cpp) ----
  // Numbers and dates are whole numbers; a text that is not one finds nothing.
  // Header, patient (current row) and results of the analysis; true when both
  // the header and the patient were found. Results are read in every case.
  bool CargaAnalisis(const std::string& sid, const std::string& fecha);
  bool CargaAnalisis(long long sid, long long fecha);
  // Current header row into Adatos, IDIOMA and Bloqueado; empties Resultados.
  bool LeeAdatos(const std::string& sid, const std::string& fecha);
  // The patient's current row (`vigente`) or its newest version into Paciente.
  bool LeePaciente(const std::string& pid, bool vigente);
  // The current results of the loaded analysis, sorted by ORDEN.
  void LeeResultados();
  // Selects result `numero` (1-based) as Actual; false (and no Actual) outside.
  bool SeleccionaValor(int numero);
  // Number of the last result whose code ("TEST@SAMPLE", or "TEST" for no
  // sample) is `codigo`, or -1; BuscaPruebaNoMuestra compares the test only.
  // Both leave the last result selected.
  int BuscaPrueba(const std::string& codigo);
  int BuscaPruebaNoMuestra(const std::string& codigo);
  // Text of a template token of the loaded patient and analysis; one
  // character of code 0 for a token the session does not know.
  std::string DevuelveToken(const std::string& token);
  // Whether the loaded analysis meets a report model's condition.
  bool MiraCondicion(const std::string& condicion);

 private:
  bool MiraCondicion(std::string_view condicion, int profundidad);
  bool Compara(std::string_view comparacion, bool resultado, int profundidad);

  void LeeIni();
  void Conecta();
  void LeeLocal();
  void Ejecuta(const std::string& sql, const TParametros& params, TConsulta* salida, size_t maxFilas);
  long long SiguienteTemporal();
  std::string SinClave(std::string texto) const;

  std::unique_ptr<soci::session> sesion_;
  std::string motor_;
  bool sinReturning_ = false;
};

// The session of the process (the last one made and not yet destroyed), or null.
Tnucleus* Nucleo();

// `fecha` moved by `dias` working days (backward when negative): a day whose
// full weekday name or "d/mmm" text is in the holiday lines does not count.
// A date that is not a full valid date comes back unchanged.
int PasaDias(int fecha, int dias, const std::string& festivos);

// The connection string with the value of every password item replaced by "****".
std::string OcultaClave(const std::string& cadena);
// The SOCI connection string for `base` (an ADO string becomes an ODBC one)
// with the user and password added as the engine expects them.
std::string CadenaSOCI(const std::string& base, const std::string& usuario, const std::string& clave);

}  // namespace vw

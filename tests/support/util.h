// Helpers shared by the tests: temporary folders, files, and running the CGI
// program of a test site as a web server would.
#pragma once
#include <map>
#include <string>

namespace vwtest {

// A fresh folder removed at the end of the test.
class DirTemporal {
 public:
  DirTemporal();
  ~DirTemporal();
  const std::string& Ruta() const { return ruta_; }  // ends in "/"

 private:
  std::string ruta_;
};

std::string Lee(const std::string& ruta);
void Escribe(const std::string& ruta, const std::string& datos);

// Environment variables of the test run, with defaults.
std::string Entorno(const char* nombre, const std::string& defecto = {});
// The site that the CGI-level tests run (VW_TEST_SITE, else the fixture's).
std::string SitioPruebas();

// Points the process's event log at a private folder for the life of the
// object, so that tests running in parallel processes never share (and lock)
// one day file. Texto() gives everything logged meanwhile.
class LogDePrueba {
 public:
  LogDePrueba();
  ~LogDePrueba();
  std::string Texto();

 private:
  DirTemporal dir_;
  std::string anterior_;
};

struct SalidaCGI {
  int codigo = -1;                             // exit status of the program
  std::string cabeceras;                       // raw header block
  std::map<std::string, std::string> campos;   // header name -> value
  std::string cuerpo;
  bool agotado = false;                        // killed after the time limit
};

// Runs a CGI executable with the given variables (REQUEST_METHOD, QUERY_STRING,
// REMOTE_ADDR, ...) and request body, and splits its answer.
SalidaCGI EjecutaCGI(const std::string& programa, const std::map<std::string, std::string>& entorno,
                     const std::string& entrada = {}, int segundos = 20);

}  // namespace vwtest

// Helpers of the CGI-level tests of the portal: a site (the shared test site
// or a private copy for tests that change accounts), requests sent to its
// program, and the parts of the minimal pages the tests read.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "support/util.h"

namespace portal {

using Campos = std::vector<std::pair<std::string, std::string>>;

struct Pagina {
  std::string cuerpo;
  std::string clase;     // class of <body>: acceso (index.htm), menu, error, kesto...
  std::string error;     // text of the error paragraph
  std::string sesion;    // SESIONID carried by the page
  std::string accionid;  // ACCIONID carried by the page
  std::string usuario;   // user shown by the menu
  bool Indice() const { return clase == "acceso"; }
  bool Menu() const { return clase == "menu"; }
};

class Sitio {
 public:
  // The shared site of the CGI tests.
  Sitio();
  // A private copy of the shared site in `dir` (its own SQLite database).
  explicit Sitio(const vwtest::DirTemporal& dir);
  // A site made in `dir` by make-site with the given arguments.
  Sitio(const vwtest::DirTemporal& dir, const std::vector<std::string>& argumentos);

  const std::string& Dir() const { return dir_; }
  // SOCI connection string of the site's database.
  const std::string& Base() const { return base_; }

  // Sends the fields by POST from `ip`; `ahora` (yyyymmddhhnnss) freezes the clock.
  Pagina Pide(const Campos& campos, const std::string& ip = "127.0.0.2", const std::string& ahora = "") const;
  // Log-in with ACCION=ACCESO.
  Pagina Entra(const std::string& usr, const std::string& pwd, const std::string& ip = "127.0.0.2",
               const std::string& ahora = "") const;

  // First field of the first row of a query on the site's database ("" without rows).
  std::string Dato(const std::string& sql) const;
  void Ejecuta(const std::string& sql) const;

 private:
  void LeeBase();
  std::string dir_;
  std::string base_;
};

Pagina Analiza(const std::string& cuerpo);
// Text between `antes` and the next `despues`.
std::string Entre(const std::string& texto, const std::string& antes, const std::string& despues);

}  // namespace portal

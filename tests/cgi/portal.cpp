/*
 * Drives the portal's CGI program from tests. A Sitio names a site directory: the shared test
 * site, a private copy of it, or one built by the make-site script. Each constructor ends by
 * reading the database connection string from the site's nucleus.ini into base_. Pide form-encodes
 * the fields, runs cgi-bin/vornaweb with a POST environment and the body on its input, and hands
 * the output to Analiza, which pulls five markers out of the page with Entre. Dato and Ejecuta
 * open a fresh SOCI session on base_ for each call, so they see whatever the program has written.
 */
#include "portal.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/basesoci.h"
#include "core/listatextos.h"
#include "core/plataforma.h"
#include "core/texto.h"

namespace portal {

namespace {

// Percent-encodes every byte except ASCII letters and digits (as std::isalnum sees them in the C
// locale), '-', '_' and '.'. For example, a space (0x20) becomes %20, and the two UTF-8 bytes of
// 'é' become %C3%A9. Spaces are never turned into '+'.
std::string Codifica(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      // The high nibble comes first, then the low one: '=' (0x3D) gives '3' then 'D'.
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

}  // namespace

// Finds the first `antes`, then the first `despues` after it. Returns "" when either is missing,
// so a missing marker and an empty value look the same. For example, Entre("a user=x b", "user=",
// " ") gives "x".
std::string Entre(const std::string& texto, const std::string& antes, const std::string& despues) {
  size_t p = texto.find(antes);
  if (p == std::string::npos) return {};
  p += antes.size();
  size_t f = texto.find(despues, p);
  return f == std::string::npos ? std::string() : texto.substr(p, f - p);
}

// Each field comes from the first occurrence of its marker only. An absent marker leaves the field
// empty, so Indice and Menu both return false on a page without a body class.
Pagina Analiza(const std::string& cuerpo) {
  Pagina p;
  p.cuerpo = cuerpo;
  p.clase = Entre(cuerpo, "<body class=\"", "\"");
  p.error = Entre(cuerpo, "id=\"error\">", "</p>");
  p.sesion = Entre(cuerpo, "name=\"SESIONID\" value=\"", "\"");
  p.accionid = Entre(cuerpo, "name=\"ACCIONID\" value=\"", "\"");
  p.usuario = Entre(cuerpo, "id=\"usuario\">", "</span>");
  return p;
}

Sitio::Sitio() : dir_(vwtest::SitioPruebas()) { LeeBase(); }

// Builds the private copy folder by folder. The folders left out are still created empty, so the
// program finds them.
Sitio::Sitio(const vwtest::DirTemporal& dir) : dir_(dir.Ruta()) {
  namespace fs = std::filesystem;
  const std::string origen = vwtest::SitioPruebas();
  // Other tests use the shared site meanwhile: its logs, PDF, temporary and
  // session folders are not copied, and the database is copied by SQLite
  // itself, so that a write in progress never leaves a half copy.
  for (const char* sub : {"sesion", "data", "cgi-bin/LOG", "cgi-bin/pdf", "cgi-bin/tmp"})
    fs::create_directories(dir_ + sub);
  fs::copy(origen + "public", dir_ + "public", fs::copy_options::recursive);
  for (const auto& e : fs::directory_iterator(origen + "cgi-bin")) {
    std::string nombre = e.path().filename().string();
    // Entries skipped at the top level of cgi-bin are not copied, even if other entries are copied
    // recursively.
    if (nombre == "LOG" || nombre == "pdf" || nombre == "tmp") continue;
    fs::copy(e.path(), dir_ + "cgi-bin/" + nombre, fs::copy_options::recursive);
  }
  for (const auto& e : fs::directory_iterator(origen + "data")) {
    std::string nombre = e.path().filename().string();
    // Only regular files are copied, and any file whose name contains ".db" is skipped. The
    // database itself then arrives through VACUUM INTO below.
    if (e.is_regular_file() && nombre.find(".db") == std::string::npos)
      fs::copy(e.path(), dir_ + "data/" + nombre);
  }
  {
    vw::TListaTextos ini;
    ini.LoadFromFile(origen + "cgi-bin/nucleus.ini");
    // Opens the origin database with the origin's own connection string. VACUUM INTO writes a
    // consistent file at the copy's data path.
    soci::session s(ini.Values("base"));
    s << "VACUUM INTO '" + dir_ + "data/vornaweb.db'";
  }
  // The copy's nucleus.ini names its own database.
  std::string ini = vwtest::Lee(dir_ + "cgi-bin/nucleus.ini");
  ini = vw::CambiaCadena(dir_ + "data/", ini, origen + "data/");
  vwtest::Escribe(dir_ + "cgi-bin/nucleus.ini", ini);
  // Runs after the rewritten ini is saved, so base_ names the copy's database rather than the
  // shared one.
  LeeBase();
}

// Runs scripts/make-site through the shell, with each argument wrapped in single quotes. A nonzero
// exit throws, and the message carries the whole command line.
Sitio::Sitio(const vwtest::DirTemporal& dir, const std::vector<std::string>& argumentos) : dir_(dir.Ruta()) {
  std::string orden = std::string(VW_SOURCE_DIR) + "/scripts/make-site '" + dir_ + "' --exe '" + VW_BINARY_DIR +
                      "/vornaweb-t' --build '" + VW_BINARY_DIR + "' --quiet";
  for (const auto& a : argumentos) orden += " '" + a + "'";
  if (std::system(orden.c_str()) != 0) throw std::runtime_error("make-site falló: " + orden);
  LeeBase();
}

void Sitio::LeeBase() {
  vw::TListaTextos ini;
  ini.LoadFromFile(dir_ + "cgi-bin/nucleus.ini");
  base_ = ini.Values("base");
  // rfind with position 0 acts as a prefix test.
  if (base_.rfind("postgresql://", 0) == 0) {
    // The user lies in the credentials file; the tests take it from the server's string.
    std::string pg = vwtest::Entorno("VW_TEST_PG");
    // The appended space closes a user= that ends the string. For example, VW_TEST_PG "host=h
    // user=vw" yields "vw", and base_ gains " user=vw".
    std::string usuario = Entre(pg + " ", "user=", " ");
    if (!usuario.empty()) base_ += " user=" + usuario;
  }
}

Pagina Sitio::Pide(const Campos& campos, const std::string& ip, const std::string& ahora) const {
  std::string cuerpo;
  // Fields are sent in the given order, joined by '&'. Repeated names are all sent.
  for (const auto& [n, v] : campos) cuerpo += (cuerpo.empty() ? "" : "&") + Codifica(n) + "=" + Codifica(v);
  std::map<std::string, std::string> env = {{"REQUEST_METHOD", "POST"},
                                            {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
                                            {"CONTENT_LENGTH", std::to_string(cuerpo.size())},
                                            {"REMOTE_ADDR", ip}};
  // An empty `ahora` leaves the variable unset, so the program keeps its own clock.
  if (!ahora.empty()) env["VORNAWEB_TEST_NOW"] = ahora;
  auto r = vwtest::EjecutaCGI(dir_ + "cgi-bin/vornaweb", env, cuerpo);
  // A nonzero exit code or a timeout throws, so a partial page is never parsed.
  if (r.codigo != 0 || r.agotado) throw std::runtime_error("el programa no respondió bien");
  return Analiza(r.cuerpo);
}

Pagina Sitio::Entra(const std::string& usr, const std::string& pwd, const std::string& ip,
                    const std::string& ahora) const {
  return Pide({{"ACCION", "ACCESO"}, {"USR", usr}, {"PWD", pwd}}, ip, ahora);
}

// Only the first row and first column are read. No rows, no columns or NULL all give "".
std::string Sitio::Dato(const std::string& sql) const {
  soci::session s(base_);
  soci::rowset<soci::row> filas = (s.prepare << sql);
  for (const soci::row& f : filas) {
    if (f.size() == 0 || f.get_indicator(0) == soci::i_null) return {};
    switch (f.get_properties(0).get_data_type()) {
      case soci::dt_string: return f.get<std::string>(0);
      case soci::dt_integer: return std::to_string(f.get<int>(0));
      case soci::dt_long_long: return std::to_string(f.get<long long>(0));
      case soci::dt_unsigned_long_long: return std::to_string(f.get<unsigned long long>(0));
      // Doubles are truncated toward zero, so 2.9 gives "2". Any type not listed gives "?".
      case soci::dt_double: return std::to_string(static_cast<long long>(f.get<double>(0)));
      default: return "?";
    }
  }
  return {};
}

void Sitio::Ejecuta(const std::string& sql) const {
  soci::session s(base_);
  s << sql;
}

}  // namespace portal

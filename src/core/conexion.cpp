// Connection strings: the SOCI string for the configured one, with the
// database credentials added as each engine takes them, and the masked form
// that may be written to the log.
#include <string>
#include <vector>

#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/texto.h"

namespace vw {
namespace {

bool EsNombreClave(std::string_view nombre) {
  nombre = Trim(nombre);
  return IgualesSinCaso(nombre, "password") || IgualesSinCaso(nombre, "pwd");
}

// Value of a libpq connection item: quoted, with "\" and "'" escaped.
std::string ValorLibpq(const std::string& v) {
  std::string r = "'";
  for (char c : v) {
    if (c == '\\' || c == '\'') r += '\\';
    r += c;
  }
  return r + "'";
}

// Value of an ODBC connection item: braced when it holds separators.
std::string ValorODBC(const std::string& v) {
  if (v.find_first_of(";{}= ") == std::string::npos) return v;
  std::string r = "{";
  for (char c : v) {
    r += c;
    if (c == '}') r += '}';
  }
  return r + "}";
}

// "name=value;name=value" items of an ADO or ODBC string.
std::vector<std::pair<std::string, std::string>> Elementos(const std::string& s) {
  std::vector<std::pair<std::string, std::string>> r;
  size_t i = 0;
  while (i < s.size()) {
    size_t fin = s.find(';', i);
    if (fin == std::string::npos) fin = s.size();
    std::string item = s.substr(i, fin - i);
    size_t igual = item.find('=');
    if (igual != std::string::npos)
      r.emplace_back(std::string(Trim(item.substr(0, igual))), std::string(Trim(item.substr(igual + 1))));
    i = fin + 1;
  }
  return r;
}

// An ADO string becomes an ODBC connection to the data source it names.
std::string DesdeADO(const std::string& ado) {
  std::string odbc;
  auto anade = [&odbc](const std::string& n, const std::string& v) {
    if (v.empty()) return;
    if (!odbc.empty()) odbc += ';';
    odbc += n + "=" + v;
  };
  for (auto& [n, v] : Elementos(ado)) {
    std::string valor = v;
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
      valor = valor.substr(1, valor.size() - 2);
    if (IgualesSinCaso(n, "Data Source") || IgualesSinCaso(n, "DSN")) anade("DSN", valor);
    else if (IgualesSinCaso(n, "User ID") || IgualesSinCaso(n, "UID")) anade("UID", valor);
    else if (IgualesSinCaso(n, "Password") || IgualesSinCaso(n, "PWD")) anade("PWD", valor);
    else if (IgualesSinCaso(n, "Initial Catalog")) anade("DATABASE", valor);
    else if (IgualesSinCaso(n, "Extended Properties")) {
      if (!odbc.empty()) odbc += ';';
      odbc += valor;
    }
  }
  return "odbc://" + odbc;
}

}  // namespace

std::string CadenaSOCI(const std::string& base, const std::string& usuario, const std::string& clave) {
  std::string b(Trim(base));
  size_t sep = b.find("://");
  if (sep == std::string::npos) b = DesdeADO(b), sep = b.find("://");
  std::string motor = b.substr(0, sep);
  std::string resto = b.substr(sep + 3);
  if (motor == "sqlite3") {
    // Parallel request processes share the file: wait for a lock instead of failing.
    if (resto.find("timeout=") == std::string::npos) resto += " timeout=10";
  } else if (motor == "postgresql") {
    // Texts are Windows-1252 bytes whatever the server's default for clients.
    if (resto.find("client_encoding") == std::string::npos) resto += " client_encoding=WIN1252";
    if (!usuario.empty()) resto += " user=" + ValorLibpq(usuario);
    if (!clave.empty()) resto += " password=" + ValorLibpq(clave);
  } else if (motor == "odbc") {
    // The credentials file's user and password take the place of those named here.
    std::string sin;
    for (auto& [n, v] : Elementos(resto)) {
      if ((IgualesSinCaso(n, "UID") && !usuario.empty()) || (IgualesSinCaso(n, "PWD") && !clave.empty())) continue;
      sin += n + "=" + v + ";";
    }
    resto = sin;
    if (!usuario.empty()) resto += "UID=" + ValorODBC(usuario) + ";";
    if (!clave.empty()) resto += "PWD=" + ValorODBC(clave) + ";";
  }
  return motor + "://" + resto;
}

std::string OcultaClave(const std::string& cadena) {
  // ADO and ODBC items end at ";" only (a value may hold blanks); libpq items
  // end at a blank. Both admit blanks around "=".
  const bool blancoSepara = cadena.find("://") != std::string::npos && cadena.rfind("odbc://", 0) != 0;
  auto esBlanco = [](char c) { return c == ' ' || c == '\t'; };
  std::string r;
  size_t i = 0;
  while (i < cadena.size()) {
    size_t igual = cadena.find('=', i);
    if (igual == std::string::npos) break;
    // The item's name: back from "=" (and the blanks before it) to a separator.
    size_t finNombre = igual;
    while (finNombre > i && esBlanco(cadena[finNombre - 1])) --finNombre;
    size_t ini = finNombre;
    while (ini > i && std::string_view("; \t/").find(cadena[ini - 1]) == std::string_view::npos) --ini;
    size_t v = igual + 1;
    while (v < cadena.size() && esBlanco(cadena[v])) ++v;
    r += cadena.substr(i, v - i);
    size_t fin;
    if (v < cadena.size() && (cadena[v] == '\'' || cadena[v] == '"' || cadena[v] == '{')) {
      char cierre = cadena[v] == '{' ? '}' : cadena[v];
      fin = v + 1;
      while (fin < cadena.size()) {
        if (cadena[fin] == cierre) {
          // "}}" inside braces is a "}" of the value.
          if (cierre == '}' && fin + 1 < cadena.size() && cadena[fin + 1] == '}') {
            fin += 2;
            continue;
          }
          break;
        }
        if (cadena[fin] == '\\' && cierre == '\'') ++fin;
        ++fin;
      }
      if (fin < cadena.size()) ++fin;
    } else {
      fin = v;
      while (fin < cadena.size() && (blancoSepara ? !esBlanco(cadena[fin]) : cadena[fin] != ';')) ++fin;
    }
    fin = std::min(fin, cadena.size());
    r += EsNombreClave(cadena.substr(ini, finNombre - ini)) ? std::string("****") : cadena.substr(v, fin - v);
    i = fin;
  }
  return r + cadena.substr(std::min(i, cadena.size()));
}

}  // namespace vw

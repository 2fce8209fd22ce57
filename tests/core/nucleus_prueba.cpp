/*
 * Builds a throwaway database for each fixture. For SQLite this is a lab.db file in a temporary
 * folder. For PostgreSQL it is a database named from the process id and a per-process counter,
 * created with WIN1252 encoding and C collation and dropped by the destructor. The engine's schema
 * file is sent statement by statement. The constructor then writes the credentials file, clears
 * the session's global user and password and writes nucleus.ini, so a Tnucleus built afterwards
 * reads everything from the folder. Ejecuta uses a separate connection for fixture rows, and Log
 * closes the shared log before reading its files.
 */
#include "core/nucleus_prueba.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "access/esconde.h"
#include "core/basesoci.h"
#include "core/plataforma.h"
#include "web/log.h"

namespace vwtest {
namespace {

std::string ServidorPG() {
  std::string s = Entorno("VW_TEST_PG");
  if (s.rfind("postgresql://", 0) == 0) s = s.substr(13);
  return s;
}

// Keeps every token except dbname=..., each with a trailing space: "host=h dbname=x user=u" gives
// "host=h user=u ".
std::string SinDbname(const std::string& conninfo) {
  std::stringstream ss(conninfo);
  std::string item, r;
  while (ss >> item)
    if (item.rfind("dbname=", 0) != 0) r += item + " ";
  return r;
}

// A statement ends on the first line that contains ';'. Text after '--' is removed first, and text
// after the last ';' on that line is not sent.
void CargaEsquema(soci::session& s, const std::string& fichero) {
  std::string texto = Lee(fichero), actual, linea;
  std::stringstream ss(texto);
  while (std::getline(ss, linea)) {
    size_t c = linea.find("--");
    if (c != std::string::npos) linea.erase(c);
    actual += linea + "\n";
    if (linea.find(';') != std::string::npos) {
      s << actual.substr(0, actual.rfind(';'));
      actual.clear();
    }
  }
}

int g_contador = 0;

}  // namespace

bool BaseLaboratorio::Disponible(const std::string& motor) {
  return motor == "sqlite3" || !ServidorPG().empty();
}

BaseLaboratorio::BaseLaboratorio(const std::string& motor) : motor_(motor) {
  vw::FijaRutaPrograma(dir_.Ruta() + "vornaweb");
  std::filesystem::create_directories(dir_.Ruta() + "LOG");
  vw::RegLOG().SetFichero(dir_.Ruta() + "LOG/VORNAWEB");
  if (motor == "sqlite3") {
    base_ = "sqlite3://db=" + dir_.Ruta() + "lab.db";
    conexion_ = base_;
    soci::session s(conexion_);
    CargaEsquema(s, VW_SOURCE_DIR "/db/schema-sqlite.sql");
  } else {
    nombrePG_ = "vwtest_" + std::to_string(getpid()) + "_" + std::to_string(++g_contador);
    {
      soci::session s("postgresql://" + ServidorPG());
      s << "DROP DATABASE IF EXISTS " + nombrePG_;
      // template0 is needed because PostgreSQL only allows a different encoding and collation when
      // that template is copied.
      s << "CREATE DATABASE " + nombrePG_ + " ENCODING 'WIN1252' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0";
    }
    base_ = "postgresql://" + SinDbname(ServidorPG()) + "dbname=" + nombrePG_;
    // Only the fixture's own connection adds client_encoding here; base_ goes into nucleus.ini
    // without it.
    conexion_ = base_ + " client_encoding=WIN1252";
    soci::session s(conexion_);
    CargaEsquema(s, VW_SOURCE_DIR "/db/schema-postgres.sql");
  }
  // The credentials file: the password must never reach the log.
  std::string usuario = "vornaweb";
  {
    // The user comes from a user= token in VW_TEST_PG, with the last one winning; otherwise it is
    // vornaweb.
    std::stringstream ss(ServidorPG());
    std::string item;
    while (ss >> item)
      if (item.rfind("user=", 0) == 0) usuario = item.substr(5);
  }
  vw::GrabaFichero(dir_.Ruta() + "Vorna.cft", vw::ClaveCredenciales(),
                   "USR=" + usuario + "\r\nPWD=ClaveSecreta#77\r\n");
  vw::UsuarioBase.clear();
  vw::ClaveBase.clear();
  EscribeIni();
}

BaseLaboratorio::~BaseLaboratorio() {
  vw::RegLOG().CierraLOG();
  if (!nombrePG_.empty()) {
    // Any failure is swallowed, since a destructor must not throw.
    try {
      soci::session s("postgresql://" + ServidorPG());
      s << "DROP DATABASE IF EXISTS " + nombrePG_;
    } catch (...) {
    }
  }
}

void BaseLaboratorio::Ejecuta(const std::string& sql) {
  soci::session s(conexion_);
  s << sql;
}

void BaseLaboratorio::EscribeIni(const std::string& extra) {
  Escribe(dir_.Ruta() + "nucleus.ini",
          "base=" + base_ + "\r\nT3000='3000-01-01 00:00:00'\r\nformato=yyyy-mm-dd hh:nn:ss\r\n"
          "SQLTOP=\r\nSQLLIMIT=LIMIT %d\r\nSQLNULO=\r\n" + extra);
}

std::string BaseLaboratorio::Log() const {
  vw::RegLOG().CierraLOG();
  std::string todo;
  for (const auto& f : std::filesystem::directory_iterator(dir_.Ruta() + "LOG")) todo += Lee(f.path().string());
  return todo;
}

}  // namespace vwtest

// A laboratory database for the session's tests: a fresh SQLite file, or a
// fresh database on the PostgreSQL server named by VW_TEST_PG, with the
// project's schema loaded, and a program folder with nucleus.ini and the
// credentials file pointing at it.
#pragma once
#include <string>

#include "support/util.h"

namespace vwtest {

class BaseLaboratorio {
 public:
  // motor: "sqlite3" or "postgresql". Skips nothing itself: check Disponible().
  explicit BaseLaboratorio(const std::string& motor);
  ~BaseLaboratorio();
  static bool Disponible(const std::string& motor);

  const std::string& Dir() const { return dir_.Ruta(); }
  const std::string& Base() const { return base_; }  // base= of nucleus.ini
  // Runs statements on a connection of its own (fixture data).
  void Ejecuta(const std::string& sql);
  // Writes nucleus.ini with base and the ISO dialect plus `extra` lines.
  void EscribeIni(const std::string& extra = {});
  // Text of every log file written so far.
  std::string Log() const;

 private:
  DirTemporal dir_;
  std::string motor_;
  std::string base_;
  std::string conexion_;   // full SOCI string for the fixture's own connection
  std::string nombrePG_;
};

}  // namespace vwtest

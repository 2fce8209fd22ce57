// The event log: day files, names, the monthly restart, midnight, side files.
#include "web/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/plataforma.h"
#include "core/reloj.h"
#include "support/util.h"

using namespace vw;

namespace {

// Each test runs with its own temporary folder as working folder, the log named into its log/
// subfolder, and the test clock frozen on day 15 at 10:20:30.045, so the day file is Dia(15).
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viejoDir_ = std::filesystem::current_path();
    // SacLog.txt and errorlog.txt are written to the working folder, which TearDown must restore
    // before dir_ removes this one.
    std::filesystem::current_path(dir_.Ruta());  // error files go to the working folder
    CreaDirectorio(dir_.Ruta() + "log");
    // The blanks around the name check that SetFichero trims them.
    log_.SetFichero("  " + dir_.Ruta() + "log/vornaweb  ");
    FijaReloj(ComponeInstante(2026, 12, 15, 10, 20, 30, 45));
  }
  void TearDown() override {
    LiberaReloj();
    std::filesystem::current_path(viejoDir_);
  }
  // Day file for day number d: the base name upper-cased plus "_d.LOG", with the folders kept as
  // written; for example, Dia(15) gives <folder>log/VORNAWEB_15.LOG.
  std::string Dia(int d) { return dir_.Ruta() + "log/VORNAWEB_" + std::to_string(d) + ".LOG"; }

  vwtest::DirTemporal dir_;
  std::filesystem::path viejoDir_;
  TLog log_;
};

TEST_F(LogTest, EmptyMessageOnlyReturnsTheTime) {
  EXPECT_DOUBLE_EQ(log_.Registra(""), Ahora());
  // An empty message writes nothing, so not even the day file is created.
  EXPECT_FALSE(ExisteFichero(Dia(15)));
}

TEST_F(LogTest, LineFormatAndNameWithFoldersKeptAsTheyAre) {
  EXPECT_EQ(log_.Fichero(), dir_.Ruta() + "log/vornaweb");  // trimmed
  double t = log_.Registra("Hola ñandú");
  EXPECT_DOUBLE_EQ(t, Ahora());
  log_.RegistraFMT("n=%d %s", 7, "x");
  // Each line is the time to the millisecond, " -> ", the message and CRLF.
  EXPECT_EQ(vwtest::Lee(Dia(15)), "10:20:30.045 -> Hola ñandú\r\n10:20:30.045 -> n=7 x\r\n");
  struct stat st;
  ASSERT_EQ(stat(Dia(15).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
}

TEST_F(LogTest, FileFromAnEarlierMonthStartsAnewButTodaysIsAppended) {
  vwtest::Escribe(Dia(15), "viejo\r\n");
  // Last written a month ago (real time: the file system knows no test clock).
  FijaReloj(InstanteDesdeTime(time(nullptr)));
  PartesInstante hoy = DescomponeInstante(Ahora());
  std::string nombre = Dia(hoy.dia);
  vwtest::Escribe(nombre, "viejo\r\n");
  // Going back 31 days always lands in an earlier month, since no month is longer than that.
  utimbuf antes{time(nullptr) - 31 * 86400, time(nullptr) - 31 * 86400};
  ASSERT_EQ(utime(nombre.c_str(), &antes), 0);
  log_.Registra("nuevo");
  std::string contenido = vwtest::Lee(nombre);
  EXPECT_EQ(contenido.find("viejo"), std::string::npos);
  EXPECT_NE(contenido.find("nuevo"), std::string::npos);

  // Reopened after closing, today's file is appended to, not restarted.
  log_.CierraLOG();
  log_.Registra("otra");
  contenido = vwtest::Lee(nombre);
  EXPECT_NE(contenido.find("nuevo"), std::string::npos);
  EXPECT_NE(contenido.find("otra"), std::string::npos);
}

TEST_F(LogTest, MidnightMovesToTheNextDaysFile) {
  FijaReloj(ComponeInstante(2026, 12, 15, 23, 59, 59, 900));
  log_.Registra("antes");
  // AvanzaReloj counts in days: 0.2/86400 is 0.2 s, so 23:59:59.900 becomes 00:00:00.100 on day
  // 16.
  AvanzaReloj(0.2 / 86400);
  log_.Registra("despues");
  EXPECT_EQ(vwtest::Lee(Dia(15)), "23:59:59.900 -> antes\r\n");
  EXPECT_EQ(vwtest::Lee(Dia(16)), "00:00:00.100 -> despues\r\n");
}

TEST_F(LogTest, FileHeldByAnotherWriterMovesToSideFiles) {
  // Another process's lock: a separate open file description conflicts with ours.
  vwtest::Escribe(Dia(15), "");
  // A second open gives a separate open file description, so flock conflicts even within this one
  // process.
  int otro = open(Dia(15).c_str(), O_WRONLY);
  ASSERT_GE(otro, 0);
  ASSERT_EQ(flock(otro, LOCK_EX), 0);

  log_.Registra("perdido");
  // The first line is lost, and the base name is noted in SacLog.txt.
  EXPECT_EQ(vwtest::Lee(dir_.Ruta() + "SacLog.txt"), "No abre log " + dir_.Ruta() + "log/vornaweb");
  log_.Registra("primero");
  // Later lines go to a side file with a counter before the day number.
  EXPECT_EQ(vwtest::Lee(dir_.Ruta() + "log/VORNAWEB_1_15.LOG"), "10:20:30.045 -> primero\r\n");
  EXPECT_EQ(vwtest::Lee(Dia(15)), "");
  close(otro);
}

TEST_F(LogTest, FileIsReleasedAfterTheIntervalAndReopened) {
  log_.Registra("uno");
  EXPECT_TRUE(log_.Abierto());
  // One second passes, so the file is released and reopened before the second line.
  AvanzaReloj(1.0 / 86400);  // more than the 600 ms
  // Another process may now take the file between our two lines.
  log_.Registra("dos");
  EXPECT_EQ(vwtest::Lee(Dia(15)), "10:20:30.045 -> uno\r\n10:20:31.045 -> dos\r\n");
}

TEST_F(LogTest, UncreatableFileLeavesOnlyErrorFiles) {
  // A missing folder makes the day file impossible to create; errorlog.txt names the full day
  // file.
  log_.SetFichero(dir_.Ruta() + "no-existe/vornaweb");
  log_.Registra("x");
  EXPECT_EQ(vwtest::Lee(dir_.Ruta() + "errorlog.txt"),
            "Error al abrir el fichero " + dir_.Ruta() + "no-existe/VORNAWEB_15.LOG");
  EXPECT_TRUE(ExisteFichero(dir_.Ruta() + "SacLog.txt"));
}

}  // namespace

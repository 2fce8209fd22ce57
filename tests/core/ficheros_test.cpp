// Folders and files: masks, the tidy-up by age on the program's clock, the
// temporary folder and file permissions.
#include "core/ficheros.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "core/listatextos.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "support/util.h"

namespace vw {
namespace {

// HazDirectorio trims blanks and adds one trailing slash only when it is missing. An empty path
// stays empty, so it never becomes "/".
TEST(Ficheros, HazDirectorio) {
  EXPECT_EQ(HazDirectorio(" /a/b "), "/a/b/");
  EXPECT_EQ(HazDirectorio("/a/b/"), "/a/b/");
  EXPECT_EQ(HazDirectorio(""), "") << "nunca la raíz";
}

// Matching ignores case. "*.*" also matches a name without a dot, and "abc.*" matches a bare
// "abc". "?" needs exactly one character, so it fails on an empty name and on "a.txt" against
// "a?.txt".
TEST(Ficheros, Mascaras) {
  struct {
    const char* nombre;
    const char* mascara;
    bool coincide;
  } casos[] = {
      {"a.pdf", "*.*", true},       {"sinpunto", "*.*", true},   {"A.PDF", "*.pdf", true},
      {"a.pdfx", "*.pdf", false},   {"a.csv", "*.pdf", false},   {"x00000042.tmp", "*.tmp", true},
      {"ab.txt", "a?.txt", true},   {"a.txt", "a?.txt", false},  {"abc", "abc.*", true},
      {"abc.d", "abc.*", true},     {"abd", "abc.*", false},     {"2026_x.AUTH", "*.auth", true},
      {"a", "*", true},             {"", "?", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CoincideMascara(c.nombre, c.mascara), c.coincide) << c.nombre << " ~ " << c.mascara;
}

// The fixture gives files chosen modification times and releases the program clock after each
// test, so a fixed time does not carry into other tests.
class FicherosPorEdad : public ::testing::Test {
 protected:
  void TearDown() override { LiberaReloj(); }
  void Crea(const std::string& nombre, double instante) {
    std::string ruta = dir.Ruta() + nombre;
    vwtest::Escribe(ruta, "x");
    // Both access and modification times come from a program instant, so file ages are measured on
    // the same clock that FijaReloj fixes.
    utimbuf t{TimeDesdeInstante(instante), TimeDesdeInstante(instante)};
    utime(ruta.c_str(), &t);
  }
  vwtest::DirTemporal dir;
};

TEST_F(FicherosPorEdad, ListaYBorraSoloLosViejosQueCoinciden) {
  double ahora = ComponeInstante(2026, 3, 1, 12, 0, 0);
  FijaReloj(ahora);
  Crea("viejo.pdf", ahora - 10.0 / 1440);
  Crea("nuevo.pdf", ahora - 1.0 / 1440);
  Crea("viejo.csv", ahora - 10.0 / 1440);
  Crea("VIEJO2.PDF", ahora - 60.0 / 1440);
  CreaDirectorio(dir.Ruta() + "carpeta.pdf");

  TListaTextos l;
  DirectorioT(dir.Ruta() + "*.pdf", l, 3);
  EXPECT_EQ(l.Count(), 2u);
  EXPECT_GE(l.IndexOf("viejo.pdf"), 0);
  EXPECT_GE(l.IndexOf("VIEJO2.PDF"), 0);

  // The expected result is 0 both here and for a folder that does not exist.
  EXPECT_EQ(BorraFicherosT(dir.Ruta() + "*.pdf", 3), 0);
  EXPECT_FALSE(ExisteFichero(dir.Ruta() + "viejo.pdf"));
  EXPECT_TRUE(ExisteFichero(dir.Ruta() + "nuevo.pdf"));
  EXPECT_TRUE(ExisteFichero(dir.Ruta() + "viejo.csv"));
  EXPECT_TRUE(ExisteDirectorio(dir.Ruta() + "carpeta.pdf"));

  AvanzaReloj(5.0 / 1440);  // now the new one is 6 minutes old
  EXPECT_EQ(BorraFicherosT(dir.Ruta() + "*.*", 3), 0);
  EXPECT_FALSE(ExisteFichero(dir.Ruta() + "nuevo.pdf"));
  EXPECT_FALSE(ExisteFichero(dir.Ruta() + "viejo.csv"));
  EXPECT_EQ(BorraFicherosT(dir.Ruta() + "no-existe/*.*", 3), 0);
}

// DirectorioTemporal creates "tmp/" beside the program path on the first call and returns the same
// path once it exists. LimpiaACL turns mode 0666 into 0660, removing access for others, and
// returns false for a missing file. When the program's folder is missing, DirectorioTemporal gives
// an empty text. The program path is cleared at the end so later tests do not inherit it.
TEST_F(FicherosPorEdad, DirectorioTemporalYPermisos) {
  FijaRutaPrograma(dir.Ruta() + "vornaweb");
  std::string tmp = DirectorioTemporal();
  EXPECT_EQ(tmp, dir.Ruta() + "tmp/");
  EXPECT_TRUE(ExisteDirectorio(tmp));
  EXPECT_EQ(DirectorioTemporal(), tmp) << "ya existe";

  std::string f = tmp + "f.tmp";
  vwtest::Escribe(f, "x");
  chmod(f.c_str(), 0666);
  EXPECT_TRUE(LimpiaACL(f));
  struct stat st;
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  EXPECT_FALSE(LimpiaACL(tmp + "no-existe"));

  FijaRutaPrograma(dir.Ruta() + "no-existe/vornaweb");
  EXPECT_EQ(DirectorioTemporal(), "");
  FijaRutaPrograma("");
}

TEST(Ficheros, CalculaVersion) {
  std::string v = CalculaVersion();
  // The version has four dot-separated parts, and its first part is VW_VERSION.
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3) << v;
  EXPECT_EQ(v.rfind(VW_VERSION, 0), 0u) << v;
}

}  // namespace
}  // namespace vw

// Group parameters: rights, filters and the rules on empty keys.
#include "access/parametros.h"

#include <gtest/gtest.h>

using namespace vw;

TEST(ParametrosGrupo, RightsFromTheirKeys) {
  struct Caso {
    const char* nombre;
    const char* texto;
    bool pedir, informes, consulta;
  } casos[] = {
      {"missing keys: reports only", "", false, true, false},
      {"PETICIONES S: requests and reports", "PETICIONES=S\r\nCONSULTA=S", true, true, true},
      {"PETICIONES I: neither", "PETICIONES=I", false, false, false},
      {"PETICIONES N: reports only", "PETICIONES=N\r\nCONSULTA=N", false, true, false},
      {"a switch needs a capital S", "PETICIONES=si\r\nCONSULTA=s", false, true, false},
      {"key names in any case", "peticiones=Sí\r\nconsulta=Si", true, true, true},
  };
  for (const auto& c : casos) {
    // Missing keys allow reports only. Only a value beginning with a capital S turns a switch on,
    // as "Sí" does while "si" does not, and key names match in any case.
    TParametrosGrupo p(c.texto);
    EXPECT_EQ(p.PuedePedir(), c.pedir) << c.nombre;
    EXPECT_EQ(p.PuedeVerInformes(), c.informes) << c.nombre;
    EXPECT_EQ(p.Activo("CONSULTA"), c.consulta) << c.nombre;
  }
}

TEST(ParametrosGrupo, FiltersReadWrittenAndJoinedForTheUser) {
  TParametrosGrupo p(
      "FILTRO0=Urgentes=DEMO3=\"U\"\\DEMO3='U'\r\nFILTRO2=Todos=*\\*\r\nFILTRO1=\r\nFILTRO12=fuera=x\\x\r\n");
  auto f = p.Filtros();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].nombre, "Urgentes");
  EXPECT_EQ(f[0].condicion, "DEMO3=\"U\"");
  EXPECT_EQ(f[0].sql, "DEMO3='U'");
  EXPECT_EQ(f[1].numero, 2);
  // The user's form joins NAME=sql entries with a backslash; PrimerFiltro takes what follows the
  // first "=" of the first entry, and an entry without "=" gives "".
  EXPECT_EQ(p.FiltrosUsuario(), "Urgentes=DEMO3='U'\\Todos=*");
  EXPECT_EQ(PrimerFiltro(p.FiltrosUsuario()), "DEMO3='U'");
  EXPECT_EQ(PrimerFiltro("sin igual\\b=c"), "");
  EXPECT_EQ(PrimerFiltro(""), "");

  // Rewriting renumbers from 0 and drops the old ones, other keys survive.
  p.Pon("CONLOGO", "S");
  // The filters are written again from number 0, replacing the old ones, while CONLOGO stays.
  p.PonFiltros({{0, "Uno", "A=1", "A=1"}});
  EXPECT_EQ(p.Texto(), "CONLOGO=S\r\nFILTRO0=Uno=A=1\\A=1\r\n");
}

TEST(ParametrosGrupo, AnEmptyValueRemovesTheKey) {
  // Setting an empty value deletes the key, which is matched in any case; the blank line is gone
  // from Texto as well.
  TParametrosGrupo p("CONSULTA=S\r\n\r\nESTADO=S\r\n");
  p.Pon("consulta", "");
  EXPECT_EQ(p.Valor("CONSULTA"), "");
  EXPECT_EQ(p.Texto(), "ESTADO=S\r\n");
}

TEST(ParametrosGrupo, ListingDemographics) {
  // Only a comma list of DEMO0 to DEMO9 is valid; an empty list passes, while DEMO10, another name
  // or a trailing comma fail.
  EXPECT_TRUE(DemosLValido(""));
  EXPECT_TRUE(DemosLValido("DEMO0,DEMO9"));
  EXPECT_FALSE(DemosLValido("DEMO1,EXTRA0"));
  EXPECT_FALSE(DemosLValido("DEMO10"));
  EXPECT_FALSE(DemosLValido("DEMO1,"));
}

// The page producer: tags found, parameters split, unknown tags dropped.
#include "web/productor.h"

#include <gtest/gtest.h>

#include "core/plataforma.h"
#include "support/util.h"

using namespace vw;

namespace {

// Renders with a handler that knows "USR" (any case) and echoes the
// parameters of "ECO" as name|line|line.
std::string Renderiza(std::string_view plantilla) {
  // A new producer is made for each call, so nothing carries over between cases.
  TPageProducer p;
  // Unknown names leave r as it is, which the cases show renders as nothing.
  p.OnHTMLTag = [](TPageProducer&, const std::string& nombre, const TListaTextos& param, std::string& r) {
    if (IgualesSinCaso(nombre, "USR")) r = "DR1";
    if (IgualesSinCaso(nombre, "ECO")) {
      r = nombre;
      // One line per parameter, with the quotes already removed.
      for (const auto& l : param.Lineas()) r += "|" + l;
      // Values finds a parameter by name in any case, so ANCHO=3 is read back as "ancho".
      if (!param.Values("ANCHO").empty()) r += "|ANCHO:" + param.Values("ancho");
    }
  };
  return p.ContentFromString(plantilla);
}

TEST(Productor, ReplacesTagsAndDropsUnknownOnes) {
  struct Caso {
    const char* nombre;
    const char* plantilla;
    const char* esperado;
  } casos[] = {
      {"plain text stays", "<p>hola</p>", "<p>hola</p>"},
      {"name in any case", "<#usr>-<#USR>-<#Usr>", "DR1-DR1-DR1"},
      {"unknown tag gives nothing", "a<#NOTATAG>b<#NOTATAG x=1>c", "abc"},
      {"parameters split at blanks", "<#ECO uno  dos\ttres>", "ECO|uno|dos|tres"},
      {"quoted value kept whole", "<#ECO TITULO=\"a b > c\" 'x y'>", "ECO|TITULO=a b > c|x y"},
      {"parameter read by name", "<#ECO ANCHO=3 alto=4>", "ECO|ANCHO=3|alto=4|ANCHO:3"},
      {"tag over lines", "<#ECO\r\nuno\r\n>", "ECO|uno"},
      {"open tag stays as text", "x<#USR", "x<#USR"},
      {"lone markers", "<# >< #USR>#>", "< #USR>#>"},
      {"ordinary markup untouched", "<b>1</b> <#USR><i>", "<b>1</b> DR1<i>"},
      {"unclosed quote ends the text", "<#ECO \"abc>", "<#ECO \"abc>"},
  };
  // "<# >" is a nameless tag and is dropped, "< #USR>" is no tag at all, and an unclosed tag or
  // quote leaves the rest as plain text.
  for (const auto& c : casos) EXPECT_EQ(Renderiza(c.plantilla), c.esperado) << c.nombre;
}

TEST(Productor, ReadsTemplateFilesAndNamesAMissingOne) {
  vwtest::DirTemporal dir;
  vwtest::Escribe(dir.Ruta() + "MENU.HTM", "<#usr>");
  TPageProducer p;
  // Answers X to every tag, so only the reading of the file is under test.
  p.OnHTMLTag = [](TPageProducer&, const std::string&, const TListaTextos&, std::string& r) { r = "X"; };
  p.HTMLFile = dir.Ruta() + "MENU.HTM";
  EXPECT_EQ(p.Content(), "X");
  p.HTMLFile = dir.Ruta() + "NADA.HTM";
  try {
    p.Content();
    FAIL();
  } catch (const std::runtime_error& e) {
    // The error names the template by its file name only, without its folder.
    EXPECT_STREQ(e.what(), "No se puede abrir la plantilla NADA.HTM");
  }
}

}  // namespace

// The PDF writer judged by real readers: text given back exactly, metrics of
// the original platform, A4 pages, standard fonts named, links across pages,
// pictures stored once.
#include "render/pdfbox.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "core/reloj.h"
#include "render/pdflectores.h"
#include "support/util.h"

using namespace vw;
using vwtest::DirTemporal;
using vwtest::Ejecuta;
using vwtest::TextoPDF;
using vwtest::Utf8;

namespace {

// Every byte that a text may carry, 1 to 255, in lines of 32.
std::vector<std::string> TodosLosBytes() {
  // Eight lines of 32 codes span 0 to 255; code 0 is skipped, so the first line holds 31 bytes and
  // each of the others holds 32.
  std::vector<std::string> lineas;
  for (int l = 0; l < 8; ++l) {
    std::string s;
    for (int c = l * 32; c < l * 32 + 32; ++c)
      if (c > 0) s += static_cast<char>(c);
    lineas.push_back(s);
  }
  return lineas;
}

// What a reader gives back of a line: the printable characters; control
// bytes and the undefined code points draw nothing, the soft hyphen is "-".
std::string Imprimible(const std::string& s) {
  std::string r;
  // Bytes are read as unsigned so that codes from 0x80 up compare as 128 to 255 rather than as
  // negative values.
  for (unsigned char c : s) {
    // Besides the control codes and DEL, the listed codes are exactly those that the Utf8 table
    // maps to U+FFFD, so the expected text never carries a replacement character.
    if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
      continue;
    // Readers give the no-break space back as a space.
    r += c == 0xAD ? '-' : c == 0xA0 ? ' ' : static_cast<char>(c);
  }
  return r;
}

// Builds a real JPEG in memory with libgd: a solid image with its top-left quarter in a second
// colour, quality 85, so the writer receives valid DCT data.
std::string JpegDePrueba(int ancho, int alto) {
  gdImagePtr im = gdImageCreateTrueColor(ancho, alto);
  gdImageFilledRectangle(im, 0, 0, ancho - 1, alto - 1, gdTrueColor(200, 30, 30));
  gdImageFilledRectangle(im, 0, 0, ancho / 2, alto / 2, gdTrueColor(30, 30, 200));
  int tam = 0;
  // gdImageJpegPtr allocates the buffer and stores its size in tam; the bytes are copied into the
  // string before gdFree releases the buffer.
  void* p = gdImageJpegPtr(im, &tam, 85);
  std::string r(static_cast<char*>(p), tam);
  gdFree(p);
  gdImageDestroy(im);
  return r;
}

}  // namespace

// Draws all 255 byte values in three families and styles, each line wrapped in angle brackets so
// leading and trailing spaces stay visible, then expects pdftotext to give back exactly the
// printable characters, converted to UTF-8.
TEST(PdfBox, DevuelveExactamenteElTextoDibujado) {
  DirTemporal dir;
  TPdfBox box;
  box.FileName = dir.Ruta() + "texto.pdf";
  box.BeginDoc();
  auto& c = box.Canvas();
  const char* familias[] = {"Arial", "Times New Roman", "Courier New"};
  std::string esperado;
  int y = 100;
  for (int f = 0; f < 3; ++f) {
    c.Font.Name = familias[f];
    c.Font.Bold = f == 1;
    c.Font.Italic = f == 2;
    for (const auto& linea : TodosLosBytes()) {
      c.TextOut(100, y, "<" + linea + ">");
      esperado += Utf8("<" + Imprimible(linea) + ">") + "\n";
      // Each line moves down by the height of "H" in the current font plus 10, so every line is
      // drawn below the previous one.
      y += c.TextHeight("H") + 10;
    }
  }
  c.Font.Name = "Arial";
  c.Font.Bold = c.Font.Italic = false;
  c.TextOut(100, y, "Análisis clínico: 12,50 € (señal)");
  esperado += Utf8("Análisis clínico: 12,50 € (señal)") + "\n";
  box.EndDoc();
  // All 25 lines, three families of eight plus the accented one, are expected on a single page.
  EXPECT_EQ(box.PageCount(), 1);
  // Lines compared one by one, empty ones aside.
  auto lineas = [](const std::string& t) {
    std::vector<std::string> r;
    std::stringstream ss(t);
    for (std::string l; std::getline(ss, l);)
      if (!l.empty() && l != "\f") r.push_back(l);
    return r;
  };
  // Lines are split on newlines, and empty lines and the form feed that pdftotext writes at a page
  // end are dropped, so vertical spacing does not affect the comparison.
  EXPECT_EQ(lineas(TextoPDF(box.FileName)), lineas(esperado));
}

// Checks the creation date from the fixed clock, the A4 size in points, and that each font choice
// maps to a standard Type 1 font with WinAnsi encoding that is not embedded.
TEST(PdfBox, PaginasA4YFuentesEstandarSinIncrustar) {
  DirTemporal dir;
  TPdfBox box;
  box.FileName = dir.Ruta() + "fuentes.pdf";
  // A fixed clock makes the creation date that pdfinfo prints predictable; LiberaReloj restores
  // the clock once EndDoc has written the file.
  FijaReloj(ComponeInstante(2024, 3, 7, 10, 30, 0));
  // Page size is held in tenths of a millimetre. 2100 × 2970 is A4, which pdfinfo reports as
  // 595.276 × 841.89 pt (210 mm × 72 / 25.4 = 595.276).
  EXPECT_EQ(box.PageWidth, 2100);
  EXPECT_EQ(box.PageHeight, 2970);
  box.BeginDoc();
  auto& c = box.Canvas();
  struct Caso {
    const char* nombre;
    bool negrita, cursiva;
    const char* pdf;
  } casos[] = {
      {"Arial", false, false, "Helvetica"},
      {"Arial", true, true, "Helvetica-BoldOblique"},
      {"Times New Roman", false, false, "Times-Roman"},
      {"Times New Roman", true, false, "Times-Bold"},
      {"Courier New", false, true, "Courier-Oblique"},
      {"Verdana", true, false, "Helvetica-Bold"},  // unknown names become Arial
  };
  int y = 100;
  for (const auto& k : casos) {
    c.Font.Name = k.nombre;
    c.Font.Bold = k.negrita;
    c.Font.Italic = k.cursiva;
    c.TextOut(100, y, k.nombre);
    y += 100;
    // A NewPage after each of the six cases leaves one page more than there are cases, which gives
    // the seven pages expected below; the last page is empty.
    box.NewPage();
  }
  box.EndDoc();
  LiberaReloj();
  auto info = Ejecuta("pdfinfo " + vwtest::Comillas(box.FileName));
  EXPECT_NE(info.texto.find("Mar  7 10:30:00 2024"), std::string::npos) << info.texto;
  // pdfinfo pads its labels to a fixed column, so the exact spaces and the trailing newline make
  // this a match on 7 alone, not on 70 or 17.
  EXPECT_NE(info.texto.find("Pages:           7\n"), std::string::npos) << info.texto;
  EXPECT_NE(info.texto.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.texto;
  auto fuentes = Ejecuta("pdffonts " + vwtest::Comillas(box.FileName)).texto;
  for (const auto& k : casos) {
    std::smatch m;
    // Each font must start a pdffonts row, with type "Type 1" and encoding "WinAnsi"; the captured
    // word is the embedded column, which must read "no".
    ASSERT_TRUE(std::regex_search(fuentes, m, std::regex(std::string("\n") + k.pdf +
                                                         " +Type 1 +WinAnsi +(\\w+)")))
        << k.pdf << "\n" << fuentes;
    EXPECT_EQ(m[1], "no") << k.pdf << " incrustada";
  }
}

// Widths and heights come back as integers in tenths of a millimetre; points convert as pt × 254 /
// 72, so 25 is about 7.1 pt.
TEST(PdfBox, MetricasDeLaPlataformaOriginal) {
  // Widths of the standard fonts; heights of the full cell, in tenths of mm.
  struct Caso {
    const char* que;
    const char* fuente;
    double size;
    bool negrita;
    std::string texto;
    int ancho, alto;
  } casos[] = {
      {"H de Arial, 10 pt", "Arial", 10, false, "H", 25, 39},
      {"negrita con la misma anchura de H", "Arial", 10, true, "H", 25, 39},
      {"Times New Roman, 12 pt", "Times New Roman", 12, false, "Hola", 82, 47},
      {"Courier New, 9 pt", "Courier New", 9, false, "abc", 57, 36},
      {"nombre desconocido como Arial", "Wingdings", 10, false, "H", 25, 39},
      {"euro", "Arial", 10, false, "€", 20, 39},
      {"guion blando medido como guion", "Arial", 10, false, "\xAD", 12, 39},
      {"bytes de control sin anchura", "Arial", 10, false, "\x01\x09\x81\x9D", 0, 39},
      {"tamaño cero", "Arial", 0, false, "H", 0, 0},
  };
  TPdfCanvas c;  // measuring needs no document
  for (const auto& k : casos) {
    c.Font.Name = k.fuente;
    c.Font.Size = k.size;
    c.Font.Bold = k.negrita;
    // The soft-hyphen case measures like a hyphen, while control bytes measure zero width even
    // though the height stays the 39 of the font cell.
    EXPECT_EQ(c.TextWidth(k.texto), k.ancho) << k.que;
    EXPECT_EQ(c.TextHeight(k.texto), k.alto) << k.que;
  }
}

// Compares TextWidth with the box that pdftotext -bbox reports for the same word, converting
// points back with 254 / 72; the left edge must also land at x = 300 within half a unit.
TEST(PdfBox, ElAnchoMedidoEsElQueOcupaElTexto) {
  DirTemporal dir;
  TPdfBox box;
  box.FileName = dir.Ruta() + "ancho.pdf";
  box.BeginDoc();
  auto& c = box.Canvas();
  const char* familias[] = {"Arial", "Times New Roman", "Courier New"};
  std::vector<int> anchos;
  for (int f = 0; f < 3; ++f) {
    c.Font.Name = familias[f];
    c.Font.Size = 11;
    c.TextOut(300, 200 + f * 200, "Hemoglobina");
    anchos.push_back(c.TextWidth("Hemoglobina"));
  }
  box.EndDoc();
  // pdftotext -bbox: each word's box in points from the top-left corner.
  std::string t = TextoPDF(box.FileName, "-bbox");
  // Matches each word's box attributes in document order; groups 1 and 3 give the left and right
  // edges in points.
  std::regex palabra("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"");
  int i = 0;
  for (std::sregex_iterator it(t.begin(), t.end(), palabra), fin; it != fin; ++it, ++i) {
    // Each of the three lines holds one word, so a fourth match would mean the text was split or
    // repeated.
    ASSERT_LT(i, 3);
    double xmin = std::stod((*it)[1]), xmax = std::stod((*it)[3]);
    // For example, 300 tenths of a millimetre is 300 × 72 / 254 ≈ 85.04 pt, so an xMin near 85.04
    // passes.
    EXPECT_NEAR(xmin * 254 / 72, 300, 0.5) << familias[i];
    EXPECT_NEAR((xmax - xmin) * 254 / 72, anchos[i], 0.5) << familias[i];
  }
  EXPECT_EQ(i, 3);
}

// Links must resolve whether the target name is defined before or after the link, and whether it
// lies on an earlier or a later page.
TEST(PdfBox, EnlacesAPaginasAnterioresYPosteriores) {
  DirTemporal dir;
  TPdfBox box;
  box.FileName = dir.Ruta() + "enlaces.pdf";
  box.BeginDoc();
  auto& c = box.Canvas();
  c.TextOut(200, 200, "Ir a la página 3");
  c.SetLink({200, 200, 800, 240}, "R3");
  c.DefineName("R1", 200, 500);
  c.TextOut(200, 500, "Destino de la página 1");
  box.NewPage();
  c.SetLink({200, 200, 800, 240}, "NoDefinido");
  box.NewPage();
  c.DefineName("R3", 200, 1000);
  c.DefineName("R3", 200, 2000);  // the first definition holds
  c.TextOut(200, 1000, "Destino de la página 3");
  c.SetLink({200, 1500, 800, 1540}, "R1");
  box.EndDoc();

  // Exit code 0 from qpdf --check means neither errors nor warnings were found.
  EXPECT_EQ(Ejecuta("qpdf --check " + vwtest::Comillas(box.FileName)).codigo, 0);
  QPDF pdf;
  pdf.processFile(box.FileName.c_str());
  auto paginas = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(paginas.size(), 3u);
  // Expects exactly one annotation on the page and returns its /Dest array, whose element 0 is the
  // target page and element 3 the top coordinate.
  auto destino = [&](int pagina) {
    auto annots = paginas[pagina].getObjectHandle().getKey("/Annots");
    EXPECT_TRUE(annots.isArray());
    EXPECT_EQ(annots.getArrayNItems(), 1) << "enlace de la página " << pagina + 1;
    return annots.getArrayItem(0).getKey("/Dest");
  };
  auto d1 = destino(0);
  EXPECT_EQ(d1.getArrayItem(0).getObjGen(), paginas[2].getObjectHandle().getObjGen());
  // The top is measured up from the page bottom in points: (2970 − 1000) × 72 / 254 ≈ 558.43,
  // which shows the definition at 1000 was kept rather than the one at 2000.
  EXPECT_NEAR(d1.getArrayItem(3).getNumericValue(), (2970 - 1000) * 72.0 / 254, 0.01);
  auto d3 = destino(2);
  EXPECT_EQ(d3.getArrayItem(0).getObjGen(), paginas[0].getObjectHandle().getObjGen());
  // (2970 − 500) × 72 / 254 ≈ 700.16, the position where R1 was defined on page 1.
  EXPECT_NEAR(d3.getArrayItem(3).getNumericValue(), (2970 - 500) * 72.0 / 254, 0.01);
  // A link to a name never defined is left out.
  EXPECT_FALSE(paginas[1].getObjectHandle().getKey("/Annots").isArray());
}

// Three pictures are drawn across two pages under distinct keys; the file must hold two image
// objects, both DCT-encoded with interpolation on, and the JPEG stored with its input bytes.
TEST(PdfBox, ImagenesGuardadasUnaVezPorNombre) {
  DirTemporal dir;
  TPdfBox box;
  box.FileName = dir.Ruta() + "imagenes.pdf";
  box.BeginDoc();
  auto& c = box.Canvas();
  TImagenPDF logo;
  logo.Clave = "logo.jpg";
  logo.Jpeg = JpegDePrueba(40, 20);
  TImagenPDF mapa;
  mapa.Clave = "grafico.bmp";
  mapa.Ancho = 3;
  mapa.Alto = 2;
  // 3 × 2 pixels with three bytes each, all mid-grey; the filter check below requires this bitmap
  // to come out DCT-encoded as well.
  mapa.Rgb.assign(3 * 2 * 3, 0x80);
  TImagenPDF roto;
  roto.Clave = "roto.jpg";
  roto.Jpeg = "esto no es un JPEG";
  c.StretchDraw({100, 100, 500, 300}, logo);
  c.StretchDraw({100, 400, 400, 600}, mapa);
  c.StretchDraw({100, 700, 400, 900}, roto);  // logged and left out
  box.NewPage();
  c.StretchDraw({100, 100, 900, 500}, logo);
  c.StretchDraw({100, 600, 400, 800}, mapa);
  box.EndDoc();

  QPDF pdf;
  pdf.processFile(box.FileName.c_str());
  // The pictures that the pages use, each object once.
  std::map<QPDFObjGen, QPDFObjectHandle> usadas;
  for (auto& p : QPDFPageDocumentHelper(pdf).getAllPages())
    for (auto& [nombre, o] : p.getImages()) usadas.emplace(o.getObjGen(), o);
  int n = 0, jpeg = 0;
  for (auto& [og, o] : usadas) {
    ++n;
    auto d = o.getDict();
    auto filtro = d.getKey("/Filter");
    // /Filter may be a single name or an array; only the first filter is checked.
    if (filtro.isArray()) filtro = filtro.getArrayItem(0);
    EXPECT_TRUE(filtro.isNameAndEquals("/DCTDecode"));
    EXPECT_TRUE(d.getKey("/Interpolate").isBool() && d.getKey("/Interpolate").getBoolValue());
    // Only the logo is 40 pixels wide, which picks out the JPEG whose stream length must equal the
    // input's.
    if (d.getKey("/Width").getIntValue() == 40) {
      ++jpeg;
      EXPECT_EQ(o.getRawStreamData()->getSize(), logo.Jpeg.size()) << "JPEG tal cual";
    }
  }
  // The logo and the bitmap, each drawn on both pages, must give two objects; the undecodable
  // picture adds none.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(jpeg, 1);
}

// Drawing before BeginDoc throws, an unwritable path fails only at EndDoc, and the same box must
// afterwards produce a valid file.
TEST(PdfBox, ErroresDeUso) {
  DirTemporal dir;
  TPdfBox box;
  EXPECT_THROW(box.Canvas().TextOut(0, 0, "x"), std::runtime_error) << "sin documento";
  box.FileName = dir.Ruta() + "no/existe/informe.pdf";
  box.BeginDoc();
  box.Canvas().TextOut(0, 0, "x");
  // BeginDoc and TextOut accept the path in a missing folder; the error surfaces when EndDoc
  // writes the file.
  EXPECT_THROW(box.EndDoc(), std::runtime_error);
  // The box can start again after a failure.
  box.FileName = dir.Ruta() + "bien.pdf";
  box.BeginDoc();
  box.Canvas().Font.Size = 5000;  // beyond what a PDF font may be: drawn at the largest
  box.Canvas().TextOut(0, 0, "x");
  box.EndDoc();
  EXPECT_EQ(Ejecuta("qpdf --check " + vwtest::Comillas(box.FileName)).codigo, 0);
}

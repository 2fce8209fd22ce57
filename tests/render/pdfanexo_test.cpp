// Appending stored PDF documents to a report, judged by qpdf --check,
// pdfinfo and pdftotext; bad stored documents never harm the report.
#include <gtest/gtest.h>

#include <filesystem>

#include "render/pdfbox.h"
#include "render/pdflectores.h"
#include "render/quickpdf.h"
#include "support/util.h"
#include "web/log.h"

using namespace vw;
using vwtest::Comillas;
using vwtest::DirTemporal;
using vwtest::Ejecuta;

namespace {

// A PDF of `n` pages, each saying "<titulo> k".
std::string HazPDF(const std::string& ruta, const std::string& titulo, int n) {
  // The document is written to disk and its bytes are read back, so the caller gets both the file
  // and its exact content for later comparison.
  TPdfBox box;
  box.FileName = ruta;
  box.BeginDoc();
  for (int k = 1; k <= n; ++k) {
    if (k > 1) box.NewPage();
    box.Canvas().TextOut(200, 200, titulo + " " + std::to_string(k));
  }
  box.EndDoc();
  return vwtest::Lee(ruta);
}

int Paginas(const std::string& ruta) {
  // The 6 skips "Pages:"; stoi then skips the blanks before the count. Output without that label
  // gives -1.
  auto info = Ejecuta("pdfinfo " + Comillas(ruta)).texto;
  auto p = info.find("Pages:");
  return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// The log of this test process, in a folder of its own.
std::string Log() {
  // Static, so there is one log per process and it grows across cases; callers record its size
  // first and search only the new part.
  static vwtest::LogDePrueba log;
  return log.Texto();
}

size_t Ficheros(const std::string& dir) {
  size_t n = 0;
  // Only regular files are counted, each adding its bool as 0 or 1.
  for (auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

}  // namespace

TEST(PdfAnexo, AnadeLasPaginasDetrasDelInforme) {
  DirTemporal dir;
  std::string informe = dir.Ruta() + "informe.pdf";
  HazPDF(informe, "Informe", 3);
  std::string doc = HazPDF(dir.Ruta() + "doc.pdf", "Documento", 2);
  // A stored document written by another tool, with object streams.
  ASSERT_EQ(Ejecuta("qpdf --object-streams=generate " + Comillas(dir.Ruta() + "doc.pdf") + " " +
                    Comillas(dir.Ruta() + "doc2.pdf"))
                .codigo,
            0);
  std::string doc2 = vwtest::Lee(dir.Ruta() + "doc2.pdf");

  TQuickPDF q;
  EXPECT_TRUE(q.AnadeDocumento(informe, doc));
  EXPECT_TRUE(q.AnadeDocumento(informe, doc2));
  // The 3 report pages plus 2 pages for each of the two documents make 7.
  EXPECT_EQ(Paginas(informe), 7);
  EXPECT_EQ(Ejecuta("qpdf --check " + Comillas(informe)).codigo, 0);
  std::string t = vwtest::TextoPDF(informe);
  size_t pos = 0;
  for (const char* s : {"Informe 1", "Informe 2", "Informe 3", "Documento 1", "Documento 2",
                        "Documento 1", "Documento 2"}) {
    // Searching from the last match makes each text appear after the one before, which checks the
    // page order.
    pos = t.find(s, pos);
    ASSERT_NE(pos, std::string::npos) << s << " en su orden";
  }
  // informe.pdf, doc.pdf and doc2.pdf are the only expected files.
  EXPECT_EQ(Ficheros(dir.Ruta()), 3u) << "ningún temporal queda atrás";
}

TEST(PdfAnexo, UnDocumentoMaloNoTocaElInforme) {
  DirTemporal dir;
  std::string informe = dir.Ruta() + "informe.pdf";
  std::string original = HazPDF(informe, "Informe", 3);
  std::string bueno = HazPDF(dir.Ruta() + "doc.pdf", "Documento", 2);
  ASSERT_EQ(Ejecuta("qpdf --encrypt usuario propietario 256 -- " + Comillas(dir.Ruta() + "doc.pdf") +
                    " " + Comillas(dir.Ruta() + "cifrado.pdf"))
                .codigo,
            0);
  std::string cifrado = vwtest::Lee(dir.Ruta() + "cifrado.pdf");
  struct Caso {
    const char* que;
    std::string datos;
  } casos[] = {
      {"vacío", ""},
      {"texto, no un PDF", "Resultado pendiente de validar\r\n"},
      {"una imagen", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)},
      {"cabecera sin nada detrás", "%PDF-1.4\n"},
      {"cifrado con contraseña de apertura", cifrado},
      {"sin páginas", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                      "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n"},
  };
  TQuickPDF q;
  for (const auto& k : casos) {
    size_t antes = Log().size();
    // Each refusal must return false, leave the report byte for byte as it was, and add a log line
    // after the recorded size.
    EXPECT_FALSE(q.AnadeDocumento(informe, k.datos)) << k.que;
    EXPECT_EQ(vwtest::Lee(informe), original) << k.que;
    EXPECT_NE(Log().find("PDF: no se añade el documento", antes), std::string::npos) << k.que;
  }
  // Truncated documents: qpdf may rebuild what is left. Either way the
  // report keeps its pages and stays a sound PDF.
  for (size_t corte : {bueno.size() / 3, bueno.size() / 2, bueno.size() - 40}) {
    std::string roto = bueno.substr(0, corte);
    std::string antes = vwtest::Lee(informe);
    bool anadido = q.AnadeDocumento(informe, roto);
    if (!anadido) {
      EXPECT_EQ(vwtest::Lee(informe), antes) << corte;
    }
    EXPECT_GE(Paginas(informe), 3) << corte;
    EXPECT_EQ(Ejecuta("qpdf --check " + Comillas(informe)).codigo, 0) << corte;
    EXPECT_EQ(vwtest::TextoPDF(informe).find("Informe 1"), 0u) << corte;
  }
  EXPECT_EQ(Ficheros(dir.Ruta()), 3u) << "ningún temporal queda atrás";
}

TEST(PdfAnexo, InformeQueNoSePuedeLeer) {
  DirTemporal dir;
  std::string doc = HazPDF(dir.Ruta() + "doc.pdf", "Documento", 1);
  TQuickPDF q;
  // A missing report is refused and no file is created in its place.
  EXPECT_FALSE(q.AnadeDocumento(dir.Ruta() + "no-existe.pdf", doc));
  EXPECT_FALSE(std::filesystem::exists(dir.Ruta() + "no-existe.pdf"));
}

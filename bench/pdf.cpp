// Speed of the PDF work of a report: writing a typical three-page report with
// text, table rules and a picture; appending a ten-page stored document;
// signing the result.
#include <benchmark/benchmark.h>
#include <gd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "render/pdfbox.h"
#include "render/quickpdf.h"

using namespace vw;

namespace {

// A folder of its own, removed when the program ends.
struct Carpeta {
  // Ends in a slash so callers append bare file names.
  std::string ruta;
  Carpeta() {
    // mkdtemp rewrites the XXXXXX in place. This works because data() gives a writable buffer. A
    // failure throws.
    std::string p = std::filesystem::temp_directory_path().string() + "/vwbench.XXXXXX";
    if (!mkdtemp(p.data())) throw std::runtime_error("mkdtemp");
    ruta = p + "/";
  }
  ~Carpeta() {
    // The error_code overload keeps the destructor from throwing at program exit.
    std::error_code ec;
    std::filesystem::remove_all(ruta, ec);
  }
};

// Static, so one folder serves every benchmark and is removed when the program ends.
const std::string& DirTrabajo() {
  static Carpeta dir;
  return dir.ruta;
}

std::string Lee(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Escribe(const std::string& ruta, const std::string& datos) {
  // The temporary stream truncates the file, then closes at the end of the statement.
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
}

std::string Logotipo() {
  // Draws a 300×120 true-colour image and encodes it as JPEG at quality 85. The gd buffer is
  // copied into the string, then freed with gdFree.
  gdImagePtr im = gdImageCreateTrueColor(300, 120);
  gdImageFilledRectangle(im, 0, 0, 299, 119, gdTrueColor(255, 255, 255));
  gdImageFilledEllipse(im, 60, 60, 100, 100, gdTrueColor(20, 80, 160));
  gdImageFilledRectangle(im, 130, 40, 290, 80, gdTrueColor(160, 20, 40));
  int tam = 0;
  void* p = gdImageJpegPtr(im, &tam, 85);
  std::string r(static_cast<char*>(p), tam);
  gdFree(p);
  gdImageDestroy(im);
  return r;
}

// A report page as the layout engine draws it: head with logo, a results
// table of 30 rows (cell borders, shaded header), foot.
void DibujaPagina(TPdfCanvas& c, const TImagenPDF& logo, int pagina) {
  c.StretchDraw({105, 148, 505, 308}, logo);
  // The font is reset at the top of each page so the previous page's size, bold and italic
  // settings don't carry over.
  c.Font = TPdfFont{};
  c.Font.Size = 14;
  c.Font.Bold = true;
  c.TextOut(600, 160, "Laboratorio de Análisis Clínicos");
  c.Font.Size = 9;
  c.Font.Bold = false;
  c.TextOut(600, 230, "Paciente: GARCÍA PÉREZ, MARÍA JOSÉ   Historia: 123456   Fecha: 07/03/2024");
  c.Brush.Color = 0xE0E0E0;
  c.FillRect({105, 340, 1995, 390});
  c.Font.Bold = true;
  c.TextOut(110, 345, "Prueba");
  c.TextOut(900, 345, "Resultado");
  c.TextOut(1300, 345, "Unidades");
  c.TextOut(1600, 345, "Valores de referencia");
  c.Font.Bold = false;
  c.Pen.Width = 2;
  // Clear brush so Rectangle draws only the cell borders over the text.
  c.Brush.Style = TEstiloBrush::Clear;
  // Rows start 70 apart from y=400. The last one, i=29, spans 2430–2500, above the foot at 2800.
  for (int i = 0; i < 30; ++i) {
    int y = 400 + i * 70;
    c.Rectangle(105, y, 1995, y + 70);
    c.TextOut(110, y + 10, "Hemoglobina corpuscular media " + std::to_string(i));
    // Bold on rows 0, 7, 14, 21 and 28.
    c.Font.Bold = i % 7 == 0;
    c.TextOut(900, y + 10, std::to_string(10 + i) + ",5");
    c.Font.Bold = false;
    c.TextOut(1300, y + 10, "g/dL");
    c.TextOut(1600, y + 10, "12,0 - 16,0");
  }
  // Restores the solid brush, which the next page's FillRect needs; the brush is not reset with
  // the font.
  c.Brush.Style = TEstiloBrush::Solid;
  c.Font.Italic = true;
  c.Font.Size = 7;
  c.TextOut(105, 2800, "Página " + std::to_string(pagina) + " de 3 - Informe validado electrónicamente");
  c.Font.Italic = false;
}

void Informe(const std::string& ruta, int paginas) {
  // Built once, so the JPEG encoding stays out of every timed loop.
  static const TImagenPDF logo = [] {
    TImagenPDF l;
    l.Clave = "logo.jpg";
    l.Jpeg = Logotipo();
    return l;
  }();
  TPdfBox box;
  box.FileName = ruta;
  box.BeginDoc();
  for (int p = 1; p <= paginas; ++p) {
    // BeginDoc opens the first page, so NewPage is called only from the second page on.
    if (p > 1) box.NewPage();
    DibujaPagina(box.Canvas(), logo, p);
  }
  box.EndDoc();
}

void BM_InformeDeTresPaginas(benchmark::State& state) {
  std::string ruta = DirTrabajo() + "informe.pdf";
  for (auto _ : state) Informe(ruta, 3);
  state.SetItemsProcessed(state.iterations() * 3);
  // Size of the file written by the last iteration.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ruta));
}
BENCHMARK(BM_InformeDeTresPaginas)->Unit(benchmark::kMillisecond);

void BM_AnadeDocumentoDeDiezPaginas(benchmark::State& state) {
  std::string ruta = DirTrabajo() + "anexo.pdf";
  // Both source documents are made and read outside the timed loop.
  Informe(DirTrabajo() + "diez.pdf", 10);
  std::string diez = Lee(DirTrabajo() + "diez.pdf");
  Informe(ruta, 3);
  std::string informe = Lee(ruta);
  TQuickPDF q;
  for (auto _ : state) {
    // Restores the three-page report each time, so every append starts from the same file instead
    // of a growing one.
    Escribe(ruta, informe);
    if (!q.AnadeDocumento(ruta, diez)) state.SkipWithError("no se añadió");
  }
}
BENCHMARK(BM_AnadeDocumentoDeDiezPaginas)->Unit(benchmark::kMillisecond);

void BM_Firma(benchmark::State& state) {
  // Page count of the report to sign: 3 or 13.
  const int paginas = static_cast<int>(state.range(0));
  std::string dir = DirTrabajo();
  std::string orden = std::string(VW_SOURCE_DIR "/scripts/make-test-cert ") + dir +
                      " secreto bench >/dev/null 2>&1";
  // The certificate is made once in the shared folder and reused by the second argument's run.
  if (!std::filesystem::exists(dir + "bench.p12") && std::system(orden.c_str()) != 0) {
    state.SkipWithError("openssl no hizo el certificado");
    return;
  }
  std::string entrada = dir + "firmar.pdf";
  Informe(entrada, paginas);
  TQuickPDF q;
  for (auto _ : state) {
    // Writes to a separate file so the input stays the same in every iteration.
    int r = q.SignFile(entrada, kClaveAperturaPDFDefecto, kCampoFirmaPDF, dir + "firmado.pdf",
                       dir + "bench.p12", "secreto", "Informe validado", "Laboratorio", "");
    if (r != kFirmaCorrecta) state.SkipWithError("firma fallida");
  }
}
BENCHMARK(BM_Firma)->Arg(3)->Arg(13)->Unit(benchmark::kMillisecond);

}  // namespace

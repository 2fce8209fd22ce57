// Fuzz target: any bytes as a stored document appended to a report. The call
// never crashes, and when it refuses the document the report is untouched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/pdfbox.h"
#include "render/quickpdf.h"

namespace {

std::string Lee(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Informe {
  std::string dir, ruta, bytes;
  Informe() {
    std::string p = std::filesystem::temp_directory_path().string() + "/vwfuzz.XXXXXX";
    if (!mkdtemp(p.data())) std::abort();
    dir = p;
    ruta = p + "/informe.pdf";
    vw::TPdfBox box;
    box.FileName = ruta;
    box.BeginDoc();
    box.Canvas().TextOut(200, 200, "Informe de pruebas");
    box.EndDoc();
    bytes = Lee(ruta);
  }
  ~Informe() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Informe informe;
  {
    std::ofstream(informe.ruta, std::ios::binary | std::ios::trunc) << informe.bytes;
  }
  std::string documento(reinterpret_cast<const char*>(data), size);
  vw::TQuickPDF q;
  if (!q.AnadeDocumento(informe.ruta, documento) && Lee(informe.ruta) != informe.bytes) {
    std::fprintf(stderr, "informe alterado por un documento rechazado\n");
    std::abort();
  }
  return 0;
}

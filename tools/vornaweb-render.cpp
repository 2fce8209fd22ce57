// vornaweb-render MARKUP OUT.pdf: lays a report markup file (Windows-1252)
// out into a PDF with the report's page settings, without a database.
#include <cstdio>
#include <exception>
#include <string>

#include "core/plataforma.h"
#include "render/pdfbox.h"
#include "render/talixhtml.h"
#include "render/talixpdf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: vornaweb-render MARKUP SALIDA.pdf\n");
    return 2;
  }
  std::string markup;
  if (!vw::LeeFichero(argv[1], markup)) {
    std::fprintf(stderr, "No se puede leer %s\n", argv[1]);
    return 1;
  }
  try {
    vw::TPdfBox box;
    box.FileName = argv[2];
    box.BeginDoc();
    vw::TTalixHTML motor;
    int paginas = vw::DibujaInforme(motor, box, markup);
    box.EndDoc();
    std::printf("%d\n", paginas);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

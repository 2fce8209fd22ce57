// Random report markup through the layout engine: read, laid out and every
// page drawn on a PDF page (the document is never written).
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/pdfbox.h"
#include "render/talixhtml.h"
#include "render/talixpdf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 200000) return 0;
  std::string markup(reinterpret_cast<const char*>(data), size);
  vw::TPdfBox box;
  box.BeginDoc();
  vw::TTalixHTML motor;
  motor.ProveedorImagen = [](long long asa, std::string& datos) {
    datos.assign(static_cast<size_t>(asa & 0xFF), 'x');  // bytes that are no picture
    return (asa & 1) != 0;
  };
  motor.ConsultaGrafico = [](const std::string& sql) { return sql; };
  motor.Escala = 21;
  motor.Divisor = 8;
  motor.Canvas = &box.Canvas();
  motor.Salida = vw::RectanguloInforme(2100, 2970);
  motor.LargoTotal = 2970;
  motor.Documento = markup;
  motor.Procesa();
  int paginas = motor.Paginas < 60 ? motor.Paginas : 60;
  for (int p = 1; p <= paginas; ++p) {
    if (p > 1) box.NewPage();
    motor.Visualiza(p, p > 1 ? 10.5 : 0);
  }
  return 0;
}

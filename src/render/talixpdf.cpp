// A report markup laid out onto the PDF writer's pages.
#include "render/talixpdf.h"

namespace vw {

// Each side moves in by the average of its pair, then both shift by half their difference. With
// left 80, right 20 and width 1000, dx is 50 and mx is 30, so Left becomes 80 and Right becomes
// 980.
TRect RectanguloInforme(int ancho, int alto, int izdo, int dcho, int sup, int inf) {
  TRect r{0, 0, ancho, alto};
  int dx = (izdo + dcho) * ancho / 2000, dy = (sup + inf) * alto / 2000;
  r.Left += dx;
  r.Right -= dx;
  r.Top += dy;
  r.Bottom -= dy;
  int mx = (izdo - dcho) * ancho / 2000, my = (sup - inf) * alto / 2000;
  r.Left += mx;
  r.Right += mx;
  r.Top += my;
  r.Bottom += my;
  return r;
}

int DibujaInforme(TTalixHTML& motor, TPdfBox& box, const std::string& markup) {
  // Markup lengths are scaled by 21/8.
  motor.Escala = 21;
  motor.Divisor = 8;
  motor.Canvas = &box.Canvas();
  motor.Salida = RectanguloInforme(box.PageWidth, box.PageHeight);
  motor.LargoTotal = box.PageHeight;
  motor.Documento = markup;
  motor.Procesa();
  for (int p = 1; p <= motor.Paginas; ++p) {
    // The first page is already begun by the caller.
    if (p > 1) box.NewPage();
    motor.Visualiza(p, 0);
  }
  return motor.Paginas;
}

}  // namespace vw

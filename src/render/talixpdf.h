// Laying a report markup out into a whole PDF with the report's page
// settings: A4, the default margins, markup lengths scaled by 21/8.
#pragma once
#include <string>

#include "render/pdfbox.h"
#include "render/talixhtml.h"

namespace vw {

// Output rectangle of an A4 page for margins given in thousandths of the
// page's width (left, right) and height (top, bottom).
TRect RectanguloInforme(int ancho, int alto, int izdo = 50, int dcho = 50, int sup = 50,
                        int inf = 50);

// Sets the engine for a report page on `box` (already begun), lays `markup`
// out and draws every page, starting a new PDF page between them. Returns
// the number of pages drawn.
int DibujaInforme(TTalixHTML& motor, TPdfBox& box, const std::string& markup);

}  // namespace vw

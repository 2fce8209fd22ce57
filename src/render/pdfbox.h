// TPdfBox and TPdfCanvas: the PDF page writer and its drawing surface.
// Units are tenths of a millimetre from the top-left corner of an A4 portrait
// page (2100 x 2970). Text metrics are those of the original platform's fonts,
// so that reports break lines and pages where they always did: what TextWidth
// and TextHeight say is exactly what TextOut draws.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vw {

// Colours as the original platform writes them: 0x00BBGGRR.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TPdfFont {
  std::string Name = "Arial";  // Arial, Times New Roman, Courier New; others map to Arial
  double Size = 10;            // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clBlack;
};

enum class TEstiloPen { Solid, Clear };
enum class TEstiloBrush { Solid, Clear };

struct TPdfPen {
  TColor Color = clBlack;
  int Width = 1;  // tenths of a millimetre
  TEstiloPen Style = TEstiloPen::Solid;
};

struct TPdfBrush {
  TColor Color = clWhite;
  TEstiloBrush Style = TEstiloBrush::Solid;
};

// A picture to place on a page. `Clave` names it within the document: the
// writer stores each picture once per document and name.
struct TImagenPDF {
  std::string Clave;
  int Ancho = 0, Alto = 0;     // pixels
  std::string Jpeg;            // JPEG bytes, passed through as they are; or
  std::vector<uint8_t> Rgb;    // Ancho*Alto*3 bytes, stored as JPEG of quality 90
};

class TPdfBoxImpl;

class TPdfCanvas {
 public:
  TPdfFont Font;
  TPdfPen Pen;
  TPdfBrush Brush;

  // Text with its top-left corner at (x, y), in the current font.
  void TextOut(int x, int y, const std::string& texto);
  int TextWidth(const std::string& texto);
  int TextHeight(const std::string& texto);
  // Outline with Pen (unless clear) and fill with Brush (unless clear).
  void Rectangle(int x1, int y1, int x2, int y2);
  // Fill with Brush, no outline.
  void FillRect(const TRect& r);
  void StretchDraw(const TRect& r, const TImagenPDF& imagen);
  // A named destination at height y of the current page.
  void DefineName(const std::string& nombre, int x, int y);
  // A link rectangle on the current page to a named destination, defined on
  // this page, an earlier one or a later one.
  void SetLink(const TRect& r, const std::string& nombre);

 private:
  friend class TPdfBox;
  TPdfBoxImpl* box_ = nullptr;
};

class TPdfBox {
 public:
  TPdfBox();
  ~TPdfBox();
  TPdfBox(const TPdfBox&) = delete;
  TPdfBox& operator=(const TPdfBox&) = delete;

  std::string FileName;
  int PageWidth = 2100;
  int PageHeight = 2970;

  // Starts a document with an empty first page.
  void BeginDoc();
  void NewPage();
  // Writes the complete PDF to FileName (under a temporary name, then renamed).
  // Throws with a Spanish message when it cannot.
  void EndDoc();
  int PageCount() const;
  TPdfCanvas& Canvas() { return canvas_; }

 private:
  std::unique_ptr<TPdfBoxImpl> impl_;
  TPdfCanvas canvas_;
};

}  // namespace vw

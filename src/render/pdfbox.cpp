// TPdfBox and TPdfCanvas on libharu: A4 pages in tenths of a millimetre from
// the top-left corner, the standard fonts named (never embedded) in
// WinAnsiEncoding, and the original platform's text metrics.
#include "render/pdfbox.h"

#include <hpdf.h>
#include <hpdf_objects.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "core/plataforma.h"
#include "core/reloj.h"
#include "web/log.h"

namespace vw {

namespace {

// Points per tenth of a millimetre.
constexpr double kPuntos = 72.0 / 254.0;

// The value indexes kCeldas and the first dimension of kFuentes, in the order Helvetica, Times,
// Courier.
enum Familia { kHelvetica = 0, kTimes = 1, kCourier = 2 };

// Cell height and ascent (em) of the metric-compatible TrueType fonts: what
// the original platform measured and where it put the baseline.
struct Celda {
  double alto, ascenso;
};
// Per family, alto times the font size gives the cell height and ascenso times the size drops from
// the cell top to the baseline.
constexpr Celda kCeldas[3] = {{1.1172, 0.9053}, {1.1074, 0.8911}, {1.1328, 0.8325}};

// Underline of the standard fonts: position and thickness per 1000 em.
constexpr double kPosicionSubrayado = -100, kGrosorSubrayado = 50;

// Column = bold + 2 × italic, matching IndiceFuente.
const char* const kFuentes[3][4] = {
    {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
    {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
    {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}};

// Names compare case-insensitively; any name not recognised falls back to Helvetica.
Familia FamiliaDe(const std::string& nombre) {
  if (IgualesSinCaso(nombre, "Times New Roman") || IgualesSinCaso(nombre, "Times") ||
      IgualesSinCaso(nombre, "Times-Roman"))
    return kTimes;
  if (IgualesSinCaso(nombre, "Courier New") || IgualesSinCaso(nombre, "Courier")) return kCourier;
  return kHelvetica;
}

// Result is 0 to 11. Times bold italic gives 1*4+1+2 = 7, which is "Times-BoldItalic".
int IndiceFuente(const TPdfFont& f) {
  return FamiliaDe(f.Name) * 4 + (f.Bold ? 1 : 0) + (f.Italic ? 2 : 0);
}

// libharu refuses sizes outside (0, 600]; measuring and drawing use the same value.
double TamanoEfectivo(double size) {
  // The negated test also turns NaN into 0. A size of 0 makes TextOut draw nothing and widths come
  // out as 0.
  if (!(size > 0)) return 0;
  return std::min(size, double(HPDF_MAX_FONTSIZE));
}

// Bytes that a Windows-1252 text draws: control bytes and the five undefined
// code points draw nothing; the soft hyphen draws (and measures) as "-",
// since viewers draw it wider than the font's metrics say.
std::string TextoDibujable(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    // Control bytes, DEL and the five undefined Windows-1252 codes are dropped.
    if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
      continue;
    r.push_back(c == 0xAD ? '-' : static_cast<char>(c));
  }
  return r;
}

// Widths (per 1000 em) of the 256 codes in each of the twelve standard
// fonts, read once from libharu's font metrics (those of the originals).
using TablaAnchos = std::array<std::array<uint16_t, 256>, 12>;

// While the metrics are read, errors are swallowed; a font that fails to load leaves its row of
// widths at zero.
void ErrorIgnorado(HPDF_STATUS, HPDF_STATUS, void*) {}

const TablaAnchos& Anchos() {
  // A function-local static, built once on first use; initialisation is thread-safe in C++11.
  static const TablaAnchos tabla = [] {
    TablaAnchos t{};
    HPDF_Doc doc = HPDF_New(ErrorIgnorado, nullptr);
    if (!doc) throw std::runtime_error("PDF: no hay memoria para las métricas");
    for (int i = 0; i < 12; ++i) {
      HPDF_Font f = HPDF_GetFont(doc, kFuentes[i / 4][i % 4], "WinAnsiEncoding");
      // Code 0 keeps width 0; TextoDibujable removes it anyway.
      for (int c = 1; c < 256; ++c) {
        HPDF_BYTE b = static_cast<HPDF_BYTE>(c);
        t[i][c] = f ? static_cast<uint16_t>(HPDF_Font_TextWidth(f, &b, 1).width) : 0;
      }
    }
    HPDF_Free(doc);
    return t;
  }();
  return tabla;
}

// Width in 1/1000 em of a text already made drawable.
long AnchoMilesimas(const std::string& dibujable, int fuente) {
  const auto& t = Anchos()[fuente];
  long w = 0;
  // Widths are summed per byte with no kerning.
  for (unsigned char c : dibujable) w += t[c];
  return w;
}

int Redondea(double v) { return static_cast<int>(std::lround(v)); }

// TColor keeps red in the low byte, then green, then blue.
void Rgb(TColor c, HPDF_REAL& r, HPDF_REAL& g, HPDF_REAL& b) {
  r = (c & 0xFF) / 255.0f;
  g = ((c >> 8) & 0xFF) / 255.0f;
  b = ((c >> 16) & 0xFF) / 255.0f;
}

TRect Normaliza(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// JPEG of quality 90 from RGB pixels. Empty on failure.
struct ErrorJpeg {
  // Must stay the first member: SalidaErrorJpeg casts cinfo->err back to ErrorJpeg.
  jpeg_error_mgr mgr;
  std::jmp_buf salto;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back to the caller's
// setjmp.
void SalidaErrorJpeg(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorJpeg*>(cinfo->err)->salto, 1);
}

// True when libjpeg reads the header of these bytes: libharu leaves a stray
// object in the file for every picture it fails to read, so bad data is
// turned away before it gets there.
bool EsJpeg(const std::string& datos) {
  // The JPEG start marker FF D8 is checked before libjpeg sees the bytes.
  if (datos.size() < 4 || static_cast<unsigned char>(datos[0]) != 0xFF ||
      static_cast<unsigned char>(datos[1]) != 0xD8)
    return false;
  jpeg_decompress_struct cinfo;
  ErrorJpeg err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = SalidaErrorJpeg;
  err.mgr.output_message = [](j_common_ptr) {};
  // Reached a second time with a nonzero value after a libjpeg error.
  if (setjmp(err.salto)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(datos.data()),
               static_cast<unsigned long>(datos.size()));
  bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.image_width > 0 &&
            cinfo.image_height > 0;
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

// Expects ancho × alto × 3 bytes, row by row; Imagen checks that size before calling.
std::string CodificaJpeg(const std::vector<uint8_t>& rgb, int ancho, int alto) {
  jpeg_compress_struct cinfo;
  ErrorJpeg err;
  unsigned char* buf = nullptr;
  unsigned long tam = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = SalidaErrorJpeg;
  if (setjmp(err.salto)) {
    jpeg_destroy_compress(&cinfo);
    // buf comes from jpeg_mem_dest and may already hold partial output.
    std::free(buf);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buf, &tam);
  cinfo.image_width = static_cast<JDIMENSION>(ancho);
  cinfo.image_height = static_cast<JDIMENSION>(alto);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t fila = static_cast<size_t>(ancho) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = const_cast<JSAMPROW>(rgb.data() + cinfo.next_scanline * fila);
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied out before libjpeg's buffer is freed.
  std::string r(reinterpret_cast<char*>(buf), tam);
  std::free(buf);
  return r;
}

}  // namespace

// Holds one open document: its pages, lazily loaded fonts, cached images, named destinations and
// pending links. Libera resets it all between documents.
class TPdfBoxImpl {
 public:
  ~TPdfBoxImpl() { Libera(); }

  struct Destino {
    HPDF_Destination dst;
  };
  // A link waiting for EndDoc: the page index, the rectangle already in PDF points, and the
  // destination name.
  struct Enlace {
    size_t pagina;
    HPDF_Rect rect;
    std::string nombre;
  };

  HPDF_Doc doc = nullptr;
  // The last page is the one being drawn.
  std::vector<HPDF_Page> paginas;
  std::array<HPDF_Font, 12> fuentes{};
  // Keyed by TImagenPDF::Clave; a null entry remembers a picture that failed.
  std::map<std::string, HPDF_Image> imagenes;
  // A name keeps its first definition.
  std::map<std::string, HPDF_Destination> destinos;
  std::vector<Enlace> enlaces;
  // Only the first libharu error since the last HuboError is kept.
  HPDF_STATUS error = 0, detalle = 0;
  // Page size in tenths of a millimetre, A4 by default.
  int ancho = 2100, alto = 2970;
  int paginasEscritas = 0;  // pages of the last document written

  // BeginDoc registers this as the libharu error handler, with the impl as its user data.
  static void AlError(HPDF_STATUS error_no, HPDF_STATUS detail_no, void* datos) {
    // Never throw through libharu: remember the first error for the caller.
    auto* self = static_cast<TPdfBoxImpl*>(datos);
    if (self->error == 0) {
      self->error = error_no;
      self->detalle = detail_no;
    }
  }

  // paginasEscritas is left alone, so PageCount still answers after EndDoc.
  void Libera() {
    if (doc) HPDF_Free(doc);
    doc = nullptr;
    paginas.clear();
    fuentes.fill(nullptr);
    imagenes.clear();
    destinos.clear();
    enlaces.clear();
    error = detalle = 0;
  }

  // Clears a recorded error and tells whether there was one.
  bool HuboError(std::string* texto = nullptr) {
    // Besides clearing the recorded error, this also resets libharu's own error state so later
    // calls on the document go on.
    if (error == 0) return false;
    if (texto) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "error 0x%04X (%u)", unsigned(error), unsigned(detalle));
      *texto = buf;
    }
    error = detalle = 0;
    if (doc) HPDF_ResetError(doc);
    return true;
  }

  // Errors while drawing are logged: one bad element never loses a report.
  void RevisaDibujo(const char* que) {
    std::string texto;
    if (HuboError(&texto)) RegLOG().RegistraFMT("PDF: %s al dibujar %s", texto.c_str(), que);
  }

  // Always throws; the error text is empty when libharu recorded nothing.
  void Falla(const std::string& que) {
    std::string texto;
    HuboError(&texto);
    throw std::runtime_error("PDF: " + texto + " " + que);
  }

  HPDF_Page Pagina() {
    if (!doc || paginas.empty()) throw std::runtime_error("PDF: no hay documento abierto");
    return paginas.back();
  }

  double X(int x) const { return x * kPuntos; }
  // PDF counts from the bottom. On A4, y=0 maps to 2970 × 72/254 ≈ 841.9 pt and y=2970 maps to 0.
  double Y(int y) const { return (alto - y) * kPuntos; }

  // A font is loaded the first time its index is used in the current document.
  HPDF_Font Fuente(int i) {
    if (!fuentes[i]) fuentes[i] = HPDF_GetFont(doc, kFuentes[i / 4][i % 4], "WinAnsiEncoding");
    return fuentes[i];
  }

  void NuevaPagina() {
    HPDF_Page p = HPDF_AddPage(doc);
    if (!p) Falla("al añadir una página");
    HPDF_Page_SetWidth(p, static_cast<HPDF_REAL>(ancho * kPuntos));
    HPDF_Page_SetHeight(p, static_cast<HPDF_REAL>(alto * kPuntos));
    if (HuboError()) Falla("al dimensionar la página");
    paginas.push_back(p);
  }

  // Jpeg bytes come first. Only when they are empty are the RGB pixels encoded, and only if their
  // size matches Ancho × Alto × 3. Images with an empty Clave are never cached.
  HPDF_Image Imagen(const TImagenPDF& img) {
    if (!img.Clave.empty()) {
      auto it = imagenes.find(img.Clave);
      if (it != imagenes.end()) return it->second;
    }
    HPDF_Image r = nullptr;
    std::string jpeg;
    const std::string* datos = &img.Jpeg;
    if (img.Jpeg.empty() && img.Ancho > 0 && img.Alto > 0 &&
        img.Rgb.size() == static_cast<size_t>(img.Ancho) * static_cast<size_t>(img.Alto) * 3) {
      jpeg = CodificaJpeg(img.Rgb, img.Ancho, img.Alto);
      datos = &jpeg;
    }
    if (EsJpeg(*datos)) {
      r = HPDF_LoadJpegImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(datos->data()),
                                    static_cast<HPDF_UINT>(datos->size()));
      // Stretched pictures are drawn smoothly.
      if (r) HPDF_Dict_AddBoolean(r, "Interpolate", HPDF_TRUE);
    }
    if (!r) {
      // The failure is cleared so it does not fail the document; the cached null means it is
      // logged once per key.
      HuboError();
      RegLOG().RegistraFMT("PDF: imagen no válida <%s>", img.Clave.c_str());
    }
    if (!img.Clave.empty()) imagenes[img.Clave] = r;
    return r;
  }

  void ResuelveEnlaces() {
    for (const Enlace& e : enlaces) {
      auto it = destinos.find(e.nombre);
      if (it == destinos.end()) continue;  // a name never defined: the text stays plain
      HPDF_Annotation a = HPDF_Page_CreateLinkAnnot(paginas[e.pagina], e.rect, it->second);
      // The link is drawn with no border.
      if (a) HPDF_LinkAnnot_SetBorderStyle(a, 0, 0, 0);
      RevisaDibujo("un enlace");
    }
    enlaces.clear();
  }
};

// ---------------------------------------------------------------------------
// TPdfCanvas

int TPdfCanvas::TextWidth(const std::string& texto) {
  // Result in tenths of a mm. A text 500/1000 em wide at 10 pt is 5 pt, and 5 / 0.2835 ≈ 17.6
  // rounds to 18.
  double size = TamanoEfectivo(Font.Size);
  long w = AnchoMilesimas(TextoDibujable(texto), IndiceFuente(Font));
  return Redondea(w * size / 1000.0 / kPuntos);
}

// The text is ignored; only the family's cell height counts. Helvetica at 10 pt gives 11.172 /
// 0.2835 ≈ 39.4, which rounds to 39.
int TPdfCanvas::TextHeight(const std::string&) {
  double size = TamanoEfectivo(Font.Size);
  return Redondea(size * kCeldas[FamiliaDe(Font.Name)].alto / kPuntos);
}

// y is the top of the text cell; the baseline sits ascenso × size below it.
void TPdfCanvas::TextOut(int x, int y, const std::string& texto) {
  if (!box_) throw std::runtime_error("PDF: no hay documento abierto");
  HPDF_Page p = box_->Pagina();
  std::string s = TextoDibujable(texto);
  double size = TamanoEfectivo(Font.Size);
  // Pagina() runs first, so an empty text still throws when no document is open.
  if (s.empty() || size == 0) return;
  int fuente = IndiceFuente(Font);
  double bx = box_->X(x);
  double base = box_->Y(y) - kCeldas[fuente / 4].ascenso * size;
  HPDF_REAL r, g, b;
  Rgb(Font.Color, r, g, b);
  HPDF_Page_SetRGBFill(p, r, g, b);
  HPDF_Page_BeginText(p);
  HPDF_Page_SetFontAndSize(p, box_->Fuente(fuente), static_cast<HPDF_REAL>(size));
  HPDF_Page_TextOut(p, static_cast<HPDF_REAL>(bx), static_cast<HPDF_REAL>(base), s.c_str());
  HPDF_Page_EndText(p);
  if (Font.Underline) {
    // The standard fonts carry no underline: a bar under the baseline.
    double ancho = AnchoMilesimas(s, fuente) * size / 1000.0;
    double centro = base + kPosicionSubrayado * size / 1000.0;
    double grosor = kGrosorSubrayado * size / 1000.0;
    HPDF_Page_Rectangle(p, static_cast<HPDF_REAL>(bx), static_cast<HPDF_REAL>(centro - grosor / 2),
                        static_cast<HPDF_REAL>(ancho), static_cast<HPDF_REAL>(grosor));
    HPDF_Page_Fill(p);
  }
  box_->RevisaDibujo("texto");
}

void TPdfCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!box_) throw std::runtime_error("PDF: no hay documento abierto");
  HPDF_Page p = box_->Pagina();
  bool traza = Pen.Style != TEstiloPen::Clear;
  bool rellena = Brush.Style != TEstiloBrush::Clear;
  if (!traza && !rellena) return;
  TRect r = Normaliza(x1, y1, x2, y2);
  HPDF_REAL cr, cg, cb;
  if (traza) {
    Rgb(Pen.Color, cr, cg, cb);
    HPDF_Page_SetRGBStroke(p, cr, cg, cb);
    // Pen width is clamped to 1..2000 tenths, then capped at libharu's maximum line width.
    double ancho = std::clamp(Pen.Width, 1, 2000) * kPuntos;
    HPDF_Page_SetLineWidth(p, static_cast<HPDF_REAL>(std::min(ancho, double(HPDF_MAX_LINEWIDTH))));
  }
  if (rellena) {
    Rgb(Brush.Color, cr, cg, cb);
    HPDF_Page_SetRGBFill(p, cr, cg, cb);
  }
  // A PDF rectangle starts at its lower-left corner, which is Y of the bottom edge.
  HPDF_Page_Rectangle(p, static_cast<HPDF_REAL>(box_->X(r.Left)),
                      static_cast<HPDF_REAL>(box_->Y(r.Bottom)),
                      static_cast<HPDF_REAL>((r.Right - r.Left) * kPuntos),
                      static_cast<HPDF_REAL>((r.Bottom - r.Top) * kPuntos));
  if (traza && rellena)
    HPDF_Page_FillStroke(p);
  else if (traza)
    HPDF_Page_Stroke(p);
  else
    HPDF_Page_Fill(p);
  box_->RevisaDibujo("un rectángulo");
}

void TPdfCanvas::FillRect(const TRect& rect) {
  if (!box_) throw std::runtime_error("PDF: no hay documento abierto");
  HPDF_Page p = box_->Pagina();
  // Only the brush counts; the pen is ignored.
  if (Brush.Style == TEstiloBrush::Clear) return;
  TRect r = Normaliza(rect.Left, rect.Top, rect.Right, rect.Bottom);
  HPDF_REAL cr, cg, cb;
  Rgb(Brush.Color, cr, cg, cb);
  HPDF_Page_SetRGBFill(p, cr, cg, cb);
  HPDF_Page_Rectangle(p, static_cast<HPDF_REAL>(box_->X(r.Left)),
                      static_cast<HPDF_REAL>(box_->Y(r.Bottom)),
                      static_cast<HPDF_REAL>((r.Right - r.Left) * kPuntos),
                      static_cast<HPDF_REAL>((r.Bottom - r.Top) * kPuntos));
  HPDF_Page_Fill(p);
  box_->RevisaDibujo("un relleno");
}

void TPdfCanvas::StretchDraw(const TRect& rect, const TImagenPDF& imagen) {
  if (!box_) throw std::runtime_error("PDF: no hay documento abierto");
  HPDF_Page p = box_->Pagina();
  TRect r = Normaliza(rect.Left, rect.Top, rect.Right, rect.Bottom);
  // A zero-area rectangle returns before the image is loaded, so it is neither cached nor logged.
  if (r.Right == r.Left || r.Bottom == r.Top) return;
  HPDF_Image img = box_->Imagen(imagen);
  // Invalid pictures are skipped here; Imagen has already logged them.
  if (!img) return;
  HPDF_Page_DrawImage(p, img, static_cast<HPDF_REAL>(box_->X(r.Left)),
                      static_cast<HPDF_REAL>(box_->Y(r.Bottom)),
                      static_cast<HPDF_REAL>((r.Right - r.Left) * kPuntos),
                      static_cast<HPDF_REAL>((r.Bottom - r.Top) * kPuntos));
  box_->RevisaDibujo("una imagen");
}

void TPdfCanvas::DefineName(const std::string& nombre, int x, int y) {
  if (!box_) throw std::runtime_error("PDF: no hay documento abierto");
  HPDF_Page p = box_->Pagina();
  if (box_->destinos.count(nombre)) return;  // the first definition holds
  HPDF_Destination d = HPDF_Page_CreateDestination(p);
  if (d) {
    double left = std::max(0.0, box_->X(x));
    // The point is kept inside the page: left at no less than 0, top between 0 and the page
    // height.
    double top = std::clamp(box_->Y(y), 0.0, box_->alto * kPuntos);
    // The jump keeps the reader's zoom: PDF writes that as a zoom of 0,
    // which libharu refuses to set, so 1 is set and then turned into 0.
    HPDF_Destination_SetXYZ(d, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(top), 1);
    // A /XYZ destination array is [page /XYZ left top zoom]; item 4 is the zoom.
    if (auto zoom = static_cast<HPDF_Real>(HPDF_Array_GetItem(d, 4, HPDF_OCLASS_REAL)))
      HPDF_Real_SetValue(zoom, 0);
    box_->destinos[nombre] = d;
  }
  box_->RevisaDibujo("un destino");
}

void TPdfCanvas::SetLink(const TRect& rect, const std::string& nombre) {
  if (!box_) throw std::runtime_error("PDF: no hay documento abierto");
  // Called only so that drawing with no open page throws.
  box_->Pagina();
  TRect r = Normaliza(rect.Left, rect.Top, rect.Right, rect.Bottom);
  HPDF_Rect h;
  h.left = static_cast<HPDF_REAL>(box_->X(r.Left));
  h.bottom = static_cast<HPDF_REAL>(box_->Y(r.Bottom));
  h.right = static_cast<HPDF_REAL>(box_->X(r.Right));
  h.top = static_cast<HPDF_REAL>(box_->Y(r.Top));
  // Resolved at EndDoc, when names of later pages are known too.
  box_->enlaces.push_back({box_->paginas.size() - 1, h, nombre});
}

// ---------------------------------------------------------------------------
// TPdfBox

TPdfBox::TPdfBox() : impl_(std::make_unique<TPdfBoxImpl>()) { canvas_.box_ = impl_.get(); }

// Defaulted here, where TPdfBoxImpl is complete, as unique_ptr needs to destroy it.
TPdfBox::~TPdfBox() = default;

// Any earlier document is dropped. A PageWidth or PageHeight of 0 or less gives A4. The first page
// is added, so drawing can start at once.
void TPdfBox::BeginDoc() {
  impl_->Libera();
  impl_->ancho = PageWidth > 0 ? PageWidth : 2100;
  impl_->alto = PageHeight > 0 ? PageHeight : 2970;
  impl_->doc = HPDF_New(&TPdfBoxImpl::AlError, impl_.get());
  if (!impl_->doc) throw std::runtime_error("PDF: no se pudo crear el documento");
  HPDF_SetCompressionMode(impl_->doc, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(impl_->doc, HPDF_INFO_PRODUCER, "vornaweb");
  // Local time from the program's clock, with no zone stated.
  PartesInstante t = DescomponeInstante(Ahora());
  // The ' ' marks no time-zone offset.
  HPDF_Date fecha{t.anio, t.mes, t.dia, t.hora, t.minuto, t.segundo, ' ', 0, 0};
  HPDF_SetInfoDateAttr(impl_->doc, HPDF_INFO_CREATION_DATE, fecha);
  if (impl_->HuboError()) impl_->Falla("al crear el documento");
  impl_->NuevaPagina();
}

void TPdfBox::NewPage() {
  if (!impl_->doc) throw std::runtime_error("PDF: no hay documento abierto");
  impl_->NuevaPagina();
}

// While a document is open, its pages so far; otherwise the page count of the last one written,
// which is 0 before any.
int TPdfBox::PageCount() const {
  return impl_->doc ? static_cast<int>(impl_->paginas.size()) : impl_->paginasEscritas;
}

void TPdfBox::EndDoc() {
  if (!impl_->doc) throw std::runtime_error("PDF: no hay documento abierto");
  if (FileName.empty()) throw std::runtime_error("PDF: falta el nombre del fichero");
  // Links are made here, once every page's names are known.
  impl_->ResuelveEnlaces();
  impl_->paginasEscritas = static_cast<int>(impl_->paginas.size());
  HPDF_Doc doc = impl_->doc;
  if (HPDF_SaveToStream(doc) != HPDF_OK || impl_->HuboError()) {
    impl_->Libera();
    throw std::runtime_error("PDF: no se pudo componer el documento " + FileName);
  }
  // Buffer sized to the whole memory stream.
  std::string datos(HPDF_GetStreamSize(doc), '\0');
  HPDF_UINT32 leido = static_cast<HPDF_UINT32>(datos.size());
  HPDF_STATUS st = HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(datos.data()), &leido);
  // HPDF_STREAM_EOF also counts as success, as long as every byte was read.
  if ((st != HPDF_OK && st != HPDF_STREAM_EOF) || leido != datos.size()) {
    impl_->Libera();
    throw std::runtime_error("PDF: no se pudo componer el documento " + FileName);
  }
  // Freed before writing, so even a failed write leaves no open document; a new BeginDoc is
  // needed.
  impl_->Libera();
  if (!EscribeFicheroAtomico(FileName, datos))
    throw std::runtime_error("PDF: no se pudo escribir el fichero " + FileName);
}

}  // namespace vw

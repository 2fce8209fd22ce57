// Picture reading for the layout engine.
#include "render/taliximagenes.h"

#include <gd.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <functional>

#include "core/plataforma.h"

namespace vw {
namespace {

// Both the JPEG header path and the gd path refuse larger pictures, which also caps the RGB buffer
// at three bytes per pixel.
constexpr long long kMaxPixeles = 40'000'000;

// The libjpeg error manager is the first member, so the pointer libjpeg hands back in c->err can
// be cast to the whole struct to reach the jump buffer.
struct ErrorJpeg {
  jpeg_error_mgr mgr;
  std::jmp_buf salto;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to the setjmp in
// CabeceraJpeg.
void SalidaJpeg(j_common_ptr c) {
  ErrorJpeg* e = reinterpret_cast<ErrorJpeg*>(c->err);
  std::longjmp(e->salto, 1);
}

// Drops libjpeg's warnings and trace messages.
void SinMensajes(j_common_ptr, int) {}

// Reads only the header: the PDF takes the JPEG bytes as they are.
bool CabeceraJpeg(const std::string& datos, int& ancho, int& alto) {
  jpeg_decompress_struct info;
  ErrorJpeg err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = SalidaJpeg;
  err.mgr.emit_message = SinMensajes;
  // setjmp returns nonzero only when SalidaJpeg jumps back after a libjpeg error; the header then
  // counts as unreadable.
  if (setjmp(err.salto)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(datos.data()),
               static_cast<unsigned long>(datos.size()));
  bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
  ancho = static_cast<int>(info.image_width);
  alto = static_cast<int>(info.image_height);
  // Grey and colour pictures only; others are decoded to RGB by gd below.
  if (ok && info.num_components != 1 && info.num_components != 3) ok = false;
  jpeg_destroy_decompress(&info);
  // A header that reads but gives a zero width or height is refused too.
  return ok && ancho > 0 && alto > 0;
}

// False when the data is shorter than the prefix, so memcmp never reads past the end.
bool Empieza(const std::string& d, const char* prefijo, size_t n) {
  return d.size() >= n && std::memcmp(d.data(), prefijo, n) == 0;
}

}  // namespace

bool DecodificaImagen(const std::string& datos, TImagenPDF& imagen) {
  // The size is later cast to int for gd, so data above the int range is refused, and data under 8
  // bytes is too short for any of the kinds.
  if (datos.size() < 8 || datos.size() > 0x7FFFFFFF) return false;
  int w = 0, h = 0;
  // JPEG data whose header passes is kept undecoded. When the header check fails, the same data
  // still reaches gd's JPEG reader below.
  if (Empieza(datos, "\xFF\xD8", 2) && CabeceraJpeg(datos, w, h)) {
    if (static_cast<long long>(w) * h > kMaxPixeles) return false;
    imagen.Ancho = w;
    imagen.Alto = h;
    imagen.Jpeg = datos;
    return true;
  }
  // gd's reader functions take a non-const pointer and an int length.
  void* p = const_cast<char*>(datos.data());
  int n = static_cast<int>(datos.size());
  gdImagePtr im = nullptr;
  if (Empieza(datos, "GIF8", 4)) im = gdImageCreateFromGifPtr(n, p);
  else if (Empieza(datos, "BM", 2)) im = gdImageCreateFromBmpPtr(n, p);
  else if (Empieza(datos, "\x89PNG", 4)) im = gdImageCreateFromPngPtr(n, p);
  else if (Empieza(datos, "\xFF\xD8", 2)) im = gdImageCreateFromJpegPtr(n, p);
  if (!im) return false;
  w = gdImageSX(im);
  h = gdImageSY(im);
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixeles) {
    gdImageDestroy(im);
    return false;
  }
  imagen.Ancho = w;
  imagen.Alto = h;
  // Three bytes per pixel, row after row from the top.
  imagen.Rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // A palette image can mark one index as transparent; truecolor images carry alpha per pixel, and
  // -1 matches no palette index.
  int transparente = gdImageTrueColor(im) ? -1 : gdImageGetTransparent(im);
  uint8_t* o = imagen.Rgb.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r, g, b, a;
      if (gdImageTrueColor(im)) {
        int c = gdImageTrueColorPixel(im, x, y);
        r = gdTrueColorGetRed(c);
        g = gdTrueColorGetGreen(c);
        b = gdTrueColorGetBlue(c);
        a = gdTrueColorGetAlpha(c);
      } else {
        int c = gdImagePalettePixel(im, x, y);
        r = gdImageRed(im, c);
        g = gdImageGreen(im, c);
        b = gdImageBlue(im, c);
        a = c == transparente ? gdAlphaTransparent : gdImageAlpha(im, c);
      }
      // Transparent parts over white paper.
      int opaco = gdAlphaMax - a;
      *o++ = static_cast<uint8_t>((r * opaco + 255 * a) / gdAlphaMax);
      *o++ = static_cast<uint8_t>((g * opaco + 255 * a) / gdAlphaMax);
      *o++ = static_cast<uint8_t>((b * opaco + 255 * a) / gdAlphaMax);
    }
  gdImageDestroy(im);
  return true;
}

// For example "img\logo.gif" becomes the program folder followed by "img/logo.gif"; an empty
// source stays empty.
std::string RutaImagen(const std::string& fuente) {
  std::string r = fuente;
  for (char& c : r)
    if (c == '\\') c = '/';
  if (!r.empty() && r[0] != '/') r = DirectorioPrograma() + r;
  return r;
}

bool LeeAsaImagen(const std::string& fuente, long long& asa) {
  std::string s = fuente;
  // ".gif" is matched without regard to case, so "12.GIF" and "12.gif" both give handle 12.
  if (s.size() > 4 && IgualesSinCaso(std::string_view(s).substr(s.size() - 4), ".GIF"))
    s.resize(s.size() - 4);
  if (s.empty() || s.size() > 17) return false;
  size_t i = 0;
  int base = 10;
  if (s[0] == '$') {
    base = 16;
    i = 1;
  } else if (s[0] == '-' || s[0] == '+') {
    i = 1;
  }
  // A lone sign or a lone "$" has no digits and is refused.
  if (i >= s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(s[k]))
                   : !std::isdigit(static_cast<unsigned char>(s[k])))
      return false;
  // "$1A" gives 26 and "-12" gives -12; a decimal sign stays in the text passed to stoll.
  asa = std::stoll(s.substr(base == 16 ? 1 : 0), nullptr, base);
  return true;
}

const TImagenTalix& TCacheImagenes::Carga(const std::string& fuente,
                                          const std::function<bool(long long, std::string&)>& proveedor) {
  auto it = cache_.find(fuente);
  if (it != cache_.end()) return it->second;
  // The entry is created before loading, so a source that fails is tried only once and then
  // returns the invalid entry from the cache until Limpia.
  TImagenTalix& r = cache_[fuente];
  r.pdf.Clave = "F:" + fuente;  // the same source is the same picture for every engine
  std::string datos;
  long long asa;
  if (LeeAsaImagen(fuente, asa)) {
    if (!proveedor || !proveedor(asa, datos)) return r;
  } else {
    // The kind comes from the name; other names draw nothing.
    std::string may = MayusculasAnsi(fuente);
    bool conocida = false;
    // The extension may appear anywhere in the name, since find searches the whole uppercased
    // source.
    for (const char* ext : {".GIF", ".BMP", ".JPG", ".JPEG", ".PNG"})
      if (may.find(ext) != std::string::npos) conocida = true;
    if (!conocida || !LeeFichero(RutaImagen(fuente), datos)) return r;
  }
  if (DecodificaImagen(datos, r.pdf)) {
    r.valida = true;
    r.anchoPx = r.pdf.Ancho;
    r.altoPx = r.pdf.Alto;
  }
  return r;
}

// On a cache hit the bytes are ignored; the key alone identifies the picture, and it is used
// unchanged as the PDF key.
const TImagenTalix& TCacheImagenes::CargaBytes(const std::string& clave, const std::string& datos) {
  auto it = cache_.find(clave);
  if (it != cache_.end()) return it->second;
  TImagenTalix& r = cache_[clave];
  r.pdf.Clave = clave;
  if (DecodificaImagen(datos, r.pdf)) {
    r.valida = true;
    r.anchoPx = r.pdf.Ancho;
    r.altoPx = r.pdf.Alto;
  }
  return r;
}

}  // namespace vw

// Pictures of report markup: read from files or from the report builder's
// memory, decoded once per document and name, ready for the PDF surface.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "render/pdfbox.h"

namespace vw {

struct TImagenTalix {
  bool valida = false;
  int anchoPx = 0, altoPx = 0;
  TImagenPDF pdf;
};

// Decodes JPEG (kept as it is), GIF, BMP or PNG (turned to RGB over white).
// False when the bytes are not a picture of those kinds.
bool DecodificaImagen(const std::string& datos, TImagenPDF& imagen);

// File path of an image source of the markup: "\" read as "/", relative names
// under the program's folder.
std::string RutaImagen(const std::string& fuente);

// Handle of an in-memory picture: a decimal number or "$" and hexadecimal
// digits, once a ".GIF" ending is taken off. False when the source is not one.
bool LeeAsaImagen(const std::string& fuente, long long& asa);

class TCacheImagenes {
 public:
  // The picture of a source; `proveedor` serves in-memory handles.
  const TImagenTalix& Carga(const std::string& fuente,
                            const std::function<bool(long long, std::string&)>& proveedor);
  // The picture of raw bytes already at hand (XML page blocks).
  const TImagenTalix& CargaBytes(const std::string& clave, const std::string& datos);
  void Limpia() { cache_.clear(); }

 private:
  std::map<std::string, TImagenTalix> cache_;
};

}  // namespace vw

// TPageProducer: renders a page template, replacing every tag "<#NAME>" or
// "<#NAME parameters>" by the text that its tag event returns. Parameters are
// split at blanks, a quoted value kept whole (quotes removed), one per line,
// so that a NAME=VALUE parameter can also be read by name.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/listatextos.h"

namespace vw {

class TPageProducer;

// The tag event: name as written in the template, its parameters, and the
// replacement to fill (empty on entry: an unknown tag gives nothing).
using TEventoEtiqueta = std::function<void(TPageProducer& emisor, const std::string& nombre,
                                           const TListaTextos& parametros, std::string& reemplazo)>;

class TPageProducer {
 public:
  TEventoEtiqueta OnHTMLTag;
  // Template file read by Content(); when empty, HTMLDoc is rendered.
  std::string HTMLFile;
  std::string HTMLDoc;

  // Renders HTMLFile (raising "No se puede abrir la plantilla NAME" when it
  // cannot be read) or else HTMLDoc.
  std::string Content();
  // Renders the given template text.
  std::string ContentFromString(std::string_view plantilla);
};

// Parameters of a tag as the producer hands them to the event: split at
// blanks (space, tab, CR, LF), a value in double or single quotes kept whole
// without its quotes, also after "NAME=".
TListaTextos ParametrosEtiqueta(std::string_view texto);

}  // namespace vw

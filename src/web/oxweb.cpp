// The request handler of the CGI program.
#include "web/oxweb.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "core/plataforma.h"
#include "core/texto.h"
#include "web/log.h"

namespace vw {
namespace {

// Reads a file while holding a shared lock, so that no writer changes it meanwhile.
std::string LeePDF(const std::string& ruta) {
  // The descriptor is opened close-on-exec, so it is not inherited by any program started later; a
  // failure to open throws, and the handler's catch turns that into the error page.
  int fd = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("No se puede abrir el fichero " + ExtraeNombre(ruta));
  // The shared lock lasts until the descriptor is closed, which happens below on both the
  // read-error path and the normal end.
  flock(fd, LOCK_SH);
  std::string datos;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A read cut short by a signal is retried rather than being treated as a failed read.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      throw std::runtime_error("No se puede leer el fichero " + ExtraeNombre(ruta));
    }
    // A zero-byte read is end of file; until then the data is appended in pieces of up to 64 KiB.
    if (n == 0) break;
    datos.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return datos;
}

// Only the type and body are set; the status stays whatever the answer already had.
void PoneHTML(RespuestaCGI& r, std::string html) {
  r.tipo = "text/html";
  r.cuerpo = std::move(html);
}

void PoneError(RespuestaCGI& r, const std::string& mensaje) {
  // The error goes out as an ordinary 200 page; the message is escaped by TrataHTML before it goes
  // into the markup, while the log gets it unescaped.
  r.estado = 200;
  PoneHTML(r, "<html><body>" + TrataHTML(mensaje) + "</body></html>");
  RegLOG().Registra("Devuelve error " + mensaje);
}

// Link to a file of the PDF folder as seen from the site: from its first
// "/pdf/" on, without the leading "/".
std::string EnlacePDF(const std::string& fichero) {
  // Backslashes become slashes first, so a path such as "C:\web\pdf\a.pdf" becomes
  // "C:/web/pdf/a.pdf", finds "/pdf/" at index 6 and yields "pdf/a.pdf"; without "/pdf/" the
  // converted path comes back whole.
  std::string f = fichero;
  for (char& c : f)
    if (c == '\\') c = '/';
  size_t p = f.find("/pdf/");
  return p == std::string::npos ? f : f.substr(p + 1);
}

// Each match found by BuscaSinCaso from position i is replaced by `por`, and the search resumes
// after the match, so the replacement is never scanned again; for example, "a[fichero]b" with
// "[FICHERO]" gives "a" + por + "b".
std::string ReemplazaSinCaso(const std::string& texto, std::string_view buscado, const std::string& por) {
  std::string r;
  size_t i = 0;
  for (;;) {
    size_t p = BuscaSinCaso(texto, buscado, i);
    if (p == std::string::npos) break;
    r.append(texto, i, p - i);
    r += por;
    i = p + buscado.size();
  }
  r.append(texto, i, std::string::npos);
  return r;
}

}  // namespace

TWMVornaWeb::TWMVornaWeb(Fabrica fabrica) : fabrica_(std::move(fabrica)) {
  // Without a factory, each request gets a plain TDMVORNAWEB.
  if (!fabrica_) fabrica_ = [] { return std::make_unique<TDMVORNAWEB>(); };
  WebModuleCreate();
}

void TWMVornaWeb::WebModuleCreate() {
  // Numbers are written with "." for decimals and "," for thousands, dates as
  // dd/mm/yyyy: the routines of the program use these fixed settings.
  RegLOG().Registra("Entramos en OX-WEB");
}

void TWMVornaWeb::WebModule1WebActionItem1Action(const PeticionCGI* peticion, RespuestaCGI& respuesta,
                                                 bool& handled) {
  // The request is marked handled before anything can fail, so even an error answer counts as
  // handled.
  handled = true;
  std::unique_ptr<TDMVORNAWEB> dm;
  try {
    dm = fabrica_();
    // The global DMVORNAWEB points at this request's module while it is processed, and it is set
    // back to nullptr at the end.
    DMVORNAWEB = dm.get();
    dm->Inicializa(true);
  } catch (const std::exception& e) {
    // An empty answer would look like success: say what failed.
    PoneError(respuesta, e.what());
    return;
  } catch (...) {
    PoneError(respuesta, "Error al iniciar el programa");
    return;
  }

  try {
    RegLOG().Registra("Respuesta ");
    // With no request, CamposWeb keeps whatever Inicializa left in it.
    if (peticion) {
      // Fields are kept only for GET and POST; any other method starts from an empty list.
      if (peticion->metodo == "GET" || peticion->metodo == "POST")
        dm->CamposWeb = peticion->campos;
      else
        dm->CamposWeb.Clear();
      // A reading problem is only logged; processing goes on with whatever fields were read, which
      // are empty in those cases.
      if (!peticion->problema.empty()) RegLOG().Registra(peticion->problema);
      RegLOG().Registra("Antes listcampos");
      // The real remote address replaces any "IP" that the client sent.
      int i;
      while ((i = dm->CamposWeb.IndexOfName("IP")) >= 0) dm->CamposWeb.Delete(static_cast<size_t>(i));
      dm->CamposWeb.Add("IP=" + peticion->ip);
    }
    std::string accion = dm->CamposWeb.Values("ACCION");
    RegLOG().Registra("Antes Procesar " + accion);
    std::string fichero;
    // FILE is taken before Procesa runs, so what the client asked for stays fixed whatever Procesa
    // later does to CamposWeb.
    if (accion == "ft") fichero = dm->CamposWeb.Values("FILE");
    dm->Procesa();
    RegLOG().Registra("Despues Procesar");
    respuesta.estado = 200;

    bool enviado = false;
    // The file is sent only after Procesa has run and only with a valid session; otherwise the
    // HTML answer below is used.
    if (!fichero.empty() && dm->SesionValida()) {
      // A relative name is joined to DirPrograma, and an absolute one is used as given.
      std::string ruta = fichero.front() == '/' ? fichero : dm->DirPrograma + fichero;
      // A path for which DentroDe does not hold with DirPDF is not sent, and the answer falls
      // through to HTML.
      if (DentroDe(ruta, dm->DirPDF)) {
        RegLOG().Registra(fichero + ":" + accion);
        respuesta.tipo = "application/pdf";
        respuesta.cuerpo = LeePDF(RutaReal(ruta));
        enviado = true;
      }
    }
    // The HTML page is used only when no PDF was sent above.
    if (!enviado && !dm->HTMLRespuesta.empty()) {
      PoneHTML(respuesta, dm->HTMLRespuesta);
      RegLOG().Registra("Devuelve HTML");
    }

    // A FicheroRespuesta replaces whatever answer was set above: the wrapper page when
    // leeficheropdf.html can be read, otherwise the PDF's own bytes.
    if (!dm->FicheroRespuesta.empty()) {
      std::string envoltorio;
      if (LeeFichero(dm->DirPrograma + "leeficheropdf.html", envoltorio)) {
        std::string enlace = EnlacePDF(dm->FicheroRespuesta);
        // Every "[FICHERO]" in the wrapper, in any letter case, becomes the site-relative link.
        dm->HTMLRespuesta = ReemplazaSinCaso(envoltorio, "[FICHERO]", enlace);
        PoneHTML(respuesta, dm->HTMLRespuesta);
        RegLOG().Registra("Devuelve HTML de " + enlace);
      } else {
        std::string datos = LeePDF(dm->FicheroRespuesta);
        respuesta.tipo = "application/pdf";
        respuesta.cuerpo = std::move(datos);
        RegLOG().Registra("Devuelve PDF");
      }
    }
  } catch (const std::exception& e) {
    // Any failure during processing replaces the answer built so far with the error page.
    PoneError(respuesta, e.what());
  } catch (...) {
    PoneError(respuesta, "Error desconocido");
  }
  // The module is released in its own try, so an exception there only adds a log line and leaves
  // the answer as it is.
  try {
    dm.reset();
  } catch (...) {
    RegLOG().Registra("Devuelve error al liberar el módulo");
  }
  DMVORNAWEB = nullptr;
}

std::string SerializaRespuesta(const RespuestaCGI& r) {
  // " OK" is added only for 200, so another code such as 404 gives "Status: 404" followed by CRLF.
  std::string s = "Status: " + std::to_string(r.estado) + (r.estado == 200 ? " OK" : "") + "\r\n";
  // An empty type is sent as text/html.
  s += "Content-Type: " + (r.tipo.empty() ? std::string("text/html") : r.tipo) + "\r\n";
  // The length counts the body's bytes, and the blank line ends the headers.
  s += "Content-Length: " + std::to_string(r.cuerpo.size()) + "\r\n\r\n";
  s += r.cuerpo;
  return s;
}

}  // namespace vw

// CGI request parsing on cgicc.
#include "web/peticion.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include <cgicc/CgiEnvironment.h>
#include <cgicc/CgiInput.h>
#include <cgicc/Cgicc.h>

namespace vw {
namespace {

// Gives cgicc the body we already read, and the environment we were given.
class EntradaLimitada : public cgicc::CgiInput {
 public:
  // It holds the environment reader by reference, so it must not outlive the reader; LeePeticion
  // only uses it inside its own scope.
  EntradaLimitada(const LectorEntorno& entorno, std::string cuerpo, bool soloCuerpo)
      : entorno_(entorno), cuerpo_(std::move(cuerpo)), soloCuerpo_(soloCuerpo) {}
  size_t read(char* data, size_t length) override {
    // Copies are clipped to what remains, so after the whole body has been read each call returns
    // 0; pos_ never passes the size, so the subtraction cannot wrap.
    size_t n = std::min(length, cuerpo_.size() - pos_);
    std::copy_n(cuerpo_.data() + pos_, n, data);
    pos_ += n;
    return n;
  }
  std::string getenv(const char* nombre) override {
    std::string_view n(nombre);
    // The length cgicc sees is that of the stored body: the real size for POST and "0" for GET,
    // whose body is empty.
    if (n == "CONTENT_LENGTH") return std::to_string(cuerpo_.size());
    // A form sent by POST carries its fields in the body only.
    if (soloCuerpo_ && n == "QUERY_STRING") return {};
    return entorno_(nombre);
  }

 private:
  const LectorEntorno& entorno_;
  std::string cuerpo_;
  bool soloCuerpo_;
  size_t pos_ = 0;
};

void CopiaCampos(cgicc::Cgicc& cgi, TListaTextos& campos) {
  // Each element becomes one NAME=VALUE line, and repeated names stay as separate lines.
  for (const auto& e : cgi.getElements()) campos.Add(e.getName() + "=" + e.getValue());
}

}  // namespace

PeticionCGI LeePeticion(const LectorEntorno& entorno, const LectorEntrada& entrada) {
  PeticionCGI p;
  // The method and address are read first, so they are filled in even when reading stops early
  // with a problem.
  p.metodo = entorno("REQUEST_METHOD");
  p.ip = entorno("REMOTE_ADDR");
  try {
    if (p.metodo == "GET") {
      EntradaLimitada in(entorno, {}, false);
      cgicc::Cgicc cgi(&in);
      CopiaCampos(cgi, p.campos);
    } else if (p.metodo == "POST") {
      std::string largo = entorno("CONTENT_LENGTH");
      size_t n = 0;
      // The length must be all digits: empty text, a sign, a blank or trailing text such as "12a"
      // make it invalid.
      auto [fin, ec] = std::from_chars(largo.data(), largo.data() + largo.size(), n);
      if (largo.empty() || ec != std::errc() || fin != largo.data() + largo.size()) {
        p.problema = "Longitud de la petición no válida";
        return p;
      }
      // The limit is checked before the buffer is allocated, so an oversized length claims no
      // memory.
      if (n > kMaxCuerpo) {
        p.problema = "Petición demasiado grande";
        return p;
      }
      std::string cuerpo(n, '\0');
      size_t leido = 0;
      // The reader may return fewer bytes than asked, so it is called again until n bytes arrive;
      // 0 means no more input.
      while (leido < n) {
        size_t r = entrada(cuerpo.data() + leido, n - leido);
        if (r == 0) break;
        leido += r;
      }
      // A short body leaves the request without fields instead of handing cgicc a partial form.
      if (leido < n) {
        p.problema = "Petición incompleta";
        return p;
      }
      EntradaLimitada in(entorno, std::move(cuerpo), true);
      cgicc::Cgicc cgi(&in);
      CopiaCampos(cgi, p.campos);
    }
  } catch (const std::exception& e) {
    // Fields copied before cgicc failed are dropped, so a bad request has either all of its fields
    // or none.
    p.campos.Clear();
    p.problema = std::string("Petición no válida: ") + e.what();
  }
  return p;
}

PeticionCGI LeePeticion() {
  return LeePeticion(
      [](const char* nombre) {
        // A variable that is not set reads as an empty string.
        const char* v = std::getenv(nombre);
        return v ? std::string(v) : std::string();
      },
      [](char* buf, size_t n) -> size_t {
        for (;;) {
          ssize_t r = ::read(0, buf, n);
          if (r < 0 && errno == EINTR) continue;
          // A read interrupted by a signal is retried; any other error counts as end of input (0).
          return r > 0 ? static_cast<size_t>(r) : 0;
        }
      });
}

}  // namespace vw

// A small HTTP client for end-to-end tests, and a lighttpd serving a site.
#pragma once
#include <string>

namespace vwtest {

struct RespuestaHTTP {
  long estado = 0;
  std::string cuerpo;
  std::string ubicacion;  // Location header of a redirection
  std::string tipo;       // Content-Type
};

RespuestaHTTP PideHTTP(const std::string& url, const std::string& post = {}, bool postear = false);

// A free TCP port on the loopback interface.
int PuertoLibre();

// lighttpd serving `sitio` on 127.0.0.1 with the project's address map,
// stopped when the object goes.
class ServidorWeb {
 public:
  explicit ServidorWeb(const std::string& sitio);
  ~ServidorWeb();
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(puerto_); }
  bool Listo() const { return pid_ > 0; }

 private:
  int puerto_ = 0;
  int pid_ = -1;
};

}  // namespace vwtest

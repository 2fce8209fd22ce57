/*
 * Holds the HTTP side of end-to-end tests. PideHTTP wraps libcurl and collects the body, the
 * status, the redirect target and the content type. ServidorWeb picks a loopback port, has a
 * project script write a lighttpd config for the site, and runs lighttpd in the foreground as a
 * child. It then polls until the port accepts connections, and on destruction it stops the child
 * and reaps it.
 */
#include "support/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <curl/curl.h>

#include "support/util.h"

namespace vwtest {
namespace {
// libcurl write callback: appends t*n bytes to the std::string given as WRITEDATA and returns the
// full count, so curl treats the chunk as consumed.
size_t Acumula(char* p, size_t t, size_t n, void* d) {
  static_cast<std::string*>(d)->append(p, t * n);
  return t * n;
}
}  // namespace

RespuestaHTTP PideHTTP(const std::string& url, const std::string& post, bool postear) {
  RespuestaHTTP r;
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Acumula);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.cuerpo);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
  // Keeps the loopback requests away from any proxy set in the environment.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  // Sends a POST when postear is set or a body is given, so postear with an empty body still makes
  // a bodiless POST; the explicit size lets bodies that contain zero bytes pass whole.
  if (postear || !post.empty()) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(post.size()));
  }
  // If the transfer fails, estado stays 0 and the text fields stay empty; redirects are not
  // followed, so REDIRECT_URL reports the target.
  if (curl_easy_perform(c) == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.estado);
    char* loc = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &loc) == CURLE_OK && loc) r.ubicacion = loc;
    char* tipo = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo) r.tipo = tipo;
  }
  curl_easy_cleanup(c);
  return r;
}

int PuertoLibre() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is zero from the value-initialisation, so the kernel picks an ephemeral port, and
  // getsockname reads it back; the port is only free, not reserved, once the socket closes.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t l = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
  close(s);
  return ntohs(a.sin_port);
}

ServidorWeb::ServidorWeb(const std::string& sitio) {
  puerto_ = PuertoLibre();
  std::string conf = sitio + ".lighttpd/prueba.conf";
  std::string orden = std::string(VW_SOURCE_DIR) + "/scripts/lighttpd-conf '" + sitio + "' " +
                      std::to_string(puerto_) + " > '" + conf + "'";
  // If the config script fails, pid_ stays -1, so Listo() reports false.
  if (std::system(orden.c_str()) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    // Tries the usual system path, then a PATH search; exit 127 means neither could start.
    execl("/usr/sbin/lighttpd", "lighttpd", "-D", "-f", conf.c_str(), static_cast<char*>(nullptr));
    execlp("lighttpd", "lighttpd", "-D", "-f", conf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  // Wait until it accepts connections (it starts in well under a second).
  for (int i = 0; i < 200; ++i) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(puerto_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (ok) return;
    int st;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

ServidorWeb::~ServidorWeb() {
  // SIGTERM, then a blocking waitpid so no zombie is left.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int st;
    waitpid(pid_, &st, 0);
  }
}

}  // namespace vwtest

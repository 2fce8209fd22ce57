/*
 * Gathers scaffolding shared by the tests: a temporary directory removed with its contents on
 * destruction, a log redirection that restores the previous log file, whole-file reading and
 * writing, environment lookups with defaults, and EjecutaCGI. EjecutaCGI starts a CGI program in a
 * child with pipes on stdin and stdout, writes the request body, reads the output until EOF or a
 * deadline, then splits the headers from the body and parses the header fields.
 */
#include "support/util.h"

#include "web/log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vwtest {

DirTemporal::DirTemporal() {
  std::string plantilla = std::filesystem::temp_directory_path().string() + "/vwtest.XXXXXX";
  // mkdtemp replaces the XXXXXX in place inside the string's buffer; ruta_ ends with a slash so
  // callers can append file names directly.
  if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
  ruta_ = plantilla + "/";
}

DirTemporal::~DirTemporal() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(ruta_, ec);
}

// anterior_ saves the current log file before the body points the log into dir_; the destructor
// puts it back.
LogDePrueba::LogDePrueba() : anterior_(vw::RegLOG().Fichero()) {
  vw::RegLOG().SetFichero(dir_.Ruta() + "prueba");
}

LogDePrueba::~LogDePrueba() { vw::RegLOG().SetFichero(anterior_); }

std::string LogDePrueba::Texto() {
  // Closing the log first puts any buffered output on disk; the files are then concatenated in
  // directory order, which is unspecified.
  vw::RegLOG().CierraLOG();
  std::string todo;
  for (const auto& f : std::filesystem::directory_iterator(dir_.Ruta()))
    if (f.is_regular_file()) todo += Lee(f.path().string());
  return todo;
}

// A missing or unreadable file yields an empty string.
std::string Lee(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Escribe(const std::string& ruta, const std::string& datos) {
  std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
  out << datos;
}

std::string Entorno(const char* nombre, const std::string& defecto) {
  const char* v = std::getenv(nombre);
  // An unset variable and an empty one both give defecto.
  return v && *v ? std::string(v) : defecto;
}

std::string SitioPruebas() {
  // Lookup order is VW_TEST_SITE, then VW_DEFAULT_SITE, then the build tree's testsite; the result
  // always ends with a slash.
  std::string s = Entorno("VW_TEST_SITE", Entorno("VW_DEFAULT_SITE", VW_BINARY_DIR "/testsite"));
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

SalidaCGI EjecutaCGI(const std::string& programa, const std::map<std::string, std::string>& entorno,
                     const std::string& entrada, int segundos) {
  // in carries the request body to the child's stdin, and out carries its stdout back.
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    int nulo = open("/dev/null", O_WRONLY);
    if (nulo >= 0) dup2(nulo, 2);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> vars;
    // The child's environment is built from scratch: a few inherited variables, the CGI gateway
    // marker, then the caller's entries.
    for (const char* keep : {"PATH", "TZ", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* v = std::getenv(keep)) vars.push_back(std::string(keep) + "=" + v);
    vars.push_back("GATEWAY_INTERFACE=CGI/1.1");
    for (const auto& [k, v] : entorno) vars.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    // The program runs from its own directory; a path without a slash makes chdir fail and the
    // child exits with 126.
    std::string dir = programa.substr(0, programa.rfind('/'));
    if (chdir(dir.c_str()) != 0) _exit(126);
    char* argv[] = {const_cast<char*>(programa.c_str()), nullptr};
    execve(programa.c_str(), argv, envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // With SIGPIPE ignored, a child that exits without reading its input makes write fail instead of
  // killing the test; closing in[1] then gives the child EOF.
  signal(SIGPIPE, SIG_IGN);
  size_t escrito = 0;
  while (escrito < entrada.size()) {
    ssize_t n = write(in[1], entrada.data() + escrito, entrada.size() - escrito);
    if (n <= 0) break;
    escrito += static_cast<size_t>(n);
  }
  close(in[1]);
  SalidaCGI r;
  std::string todo;
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
  char buf[65536];
  for (;;) {
    auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
    // When the deadline passes, the child is killed and agotado is set; a read of 0 (EOF) ends the
    // loop normally.
    if (resta <= 0) {
      kill(pid, SIGKILL);
      r.agotado = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(resta)) <= 0) continue;
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    todo.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  // codigo is -1 when the child was killed by a signal, including by the timeout.
  r.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  size_t fin = todo.find("\r\n\r\n");
  // Without a blank CRLF line, the whole output is the body and no header fields are parsed.
  if (fin == std::string::npos) {
    r.cuerpo = todo;
    return r;
  }
  r.cabeceras = todo.substr(0, fin);
  r.cuerpo = todo.substr(fin + 4);
  std::istringstream ss(r.cabeceras);
  std::string linea;
  while (std::getline(ss, linea)) {
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    size_t p = linea.find(':');
    if (p == std::string::npos) continue;
    std::string v = linea.substr(p + 1);
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    // Leading spaces are trimmed from the value; a repeated header name keeps its last value.
    r.campos[linea.substr(0, p)] = v;
  }
  return r;
}

}  // namespace vwtest

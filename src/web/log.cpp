// The event log: daily files beside the program, shared by parallel request
// processes. A process holds an exclusive lock on the file it writes; one that
// cannot get it moves to numbered side files rather than wait.
#include "web/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "core/plataforma.h"
#include "core/reloj.h"

namespace vw {
namespace {

// Bytes at or below a space are trimmed from both ends, so " vw\t" gives "vw". An all-blank value
// gives an empty string, and AbreLOG then opens nothing.
std::string Recorta(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// Overwrites one of the small error files of the working directory.
void EscribeError(const char* nombre, const std::string& texto) {
  // O_TRUNC makes each call replace the file's earlier text, so when AbreLOG writes two messages
  // in a row only the second one stays. Failures are dropped. fchmod sets 0660 even when the file
  // already existed.
  int fd = open(nombre, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
  if (fd < 0) return;
  fchmod(fd, 0660);
  ssize_t n = write(fd, texto.data(), texto.size());
  (void)n;
  close(fd);
}

bool CreaVacio(const std::string& nombre) {
  // O_EXCL makes this fail when the file exists, for example when another process has just made
  // it. AbreLOG then accepts the file that is already there.
  int fd = open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
  if (fd < 0) return false;
  fchmod(fd, 0660);
  close(fd);
  return true;
}

std::string HoraLog(double t) {
  PartesInstante p = DescomponeInstante(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", p.hora, p.minuto, p.segundo, p.milisegundo);
  return buf;
}

}  // namespace

TLog::TLog() = default;

TLog::~TLog() { CierraLOG(); }

void TLog::SetFichero(const std::string& valor) {
  CierraLOG();
  fichero_ = Recorta(valor);
}

void TLog::SetIntervalo(int ms) {
  CierraLOG();
  intervalo_ = ms;
}

double TLog::GetHora() const { return Ahora() + desfase_; }

// The suffix is the day of the month, so the same names come back each month. For example, the
// base "/srv/LOG/vw" on day 7 gives "/srv/LOG/VW_7.LOG".
std::string TLog::NombreDia() const {
  // Only the file name is put in capitals: the folders above it keep theirs.
  std::string nombre = ExtraeNombre(fichero_) + "_" +
                       std::to_string(DescomponeInstante(diaActual_).dia) + ".log";
  return ExtraeDirectorio(fichero_) + MayusculasAnsi(nombre);
}

void TLog::CierraLOG() {
  if (handle_ >= 0) close(handle_);  // closing also releases the lock
  handle_ = -1;
  abierto_ = false;
}

void TLog::AbreLOG() {
  if (fichero_.empty()) return;
  std::string nombre = NombreDia();
  bool existe = ExisteFichero(nombre);
  bool creado = false;
  // A file last written before today's midnight belongs to an earlier month with the same day
  // number. It is deleted so the new day starts empty.
  if (existe && FechaFichero(nombre) < std::floor(diaActual_)) {
    // Left over from an earlier month: start it anew.
    if (BorraFichero(nombre)) existe = false;
    else {
      EscribeError("errorlog.txt", "Error al abrir el fichero " + nombre);
      abierto_ = false;
      return;
    }
  }
  if (!existe) {
    creado = CreaVacio(nombre) || ExisteFichero(nombre);
    if (!creado) {
      EscribeError("errorlog.txt", "Error al crear " + nombre);
      EscribeError("errorlog.txt", "Error al abrir el fichero " + nombre);
      abierto_ = false;
      return;
    }
  }
  chmod(nombre.c_str(), 0660);
  int fd = open(nombre.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    handle_ = -1;
    return;
  }
  // The lock attempt does not block. When another process holds the file, handle_ stays -1 and
  // abierto_ stays false, so Registra takes its side-file branch.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Another process writes this file: deny, as the sharing mode would.
    close(fd);
    handle_ = -1;
    return;
  }
  handle_ = fd;
  abierto_ = true;
  abiertoEn_ = GetHora();
}

double TLog::Registra(const std::string& mensaje) {
  double t = GetHora();
  if (mensaje.empty()) return t;
  // The closing timer, checked at the next call.
  if (abierto_ && (t - abiertoEn_) * 86400000.0 >= intervalo_) CierraLOG();
  // A new day closes the file and sets diaActual_ to midnight, so NombreDia gives the new day's
  // name.
  if (std::floor(t) != std::floor(diaActual_)) {
    if (abierto_) CierraLOG();
    diaActual_ = std::floor(t);
  }
  if (!abierto_) AbreLOG();
  if (abierto_) {
    std::string linea = HoraLog(t) + " -> " + mensaje + "\r\n";
    if (handle_ == -1) {
      EscribeError("errorlog1.txt", "Error flog -1 " + linea);
      abierto_ = false;
    } else {
      const char* p = linea.data();
      size_t resta = linea.size();
      // Partial writes are continued and EINTR is retried. Any other failure closes the file, so
      // the next call opens it again.
      while (resta > 0) {
        ssize_t n = write(handle_, p, resta);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          close(handle_);
          handle_ = -1;
          abierto_ = false;
          break;
        }
        p += n;
        resta -= static_cast<size_t>(n);
      }
    }
  } else {
    // The base name is cut at its first "_" and the counter is added, so "vw" becomes "vw_1", then
    // "vw_2", and so on. The current message is not written again; the next call tries the new
    // name.
    EscribeError("SacLog.txt", "No abre log " + fichero_);
    std::string dir = ExtraeDirectorio(fichero_);
    std::string nombre = ExtraeNombre(fichero_);
    size_t p = nombre.find('_');
    if (p != std::string::npos) nombre.resize(p);
    fichero_ = dir + nombre + "_" + std::to_string(contador_);
    ++contador_;
    if (handle_ != -1) {
      close(handle_);
      handle_ = -1;
    }
  }
  return t;
}

// A first pass into 1024 bytes gives the full length n. A longer text is formatted a second time
// with a fresh va_start, because the first pass used up the list. A formatting error logs the raw
// format.
double TLog::RegistraFMT(const char* formato, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, formato);
  int n = std::vsnprintf(buf, sizeof buf, formato, ap);
  va_end(ap);
  if (n < 0) return Registra(formato);
  if (static_cast<size_t>(n) < sizeof buf) return Registra(std::string(buf, static_cast<size_t>(n)));
  std::string largo(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, formato);
  std::vsnprintf(largo.data(), largo.size(), formato, ap);
  va_end(ap);
  largo.resize(static_cast<size_t>(n));
  return Registra(largo);
}

TLog& RegLOG() {
  // The static is built once, on first use. The program path "/srv/web/vornaweb.cgi" gives the
  // folder "/srv/web/LOG/" and the base "vornaweb".
  static std::unique_ptr<TLog> log = [] {
    auto l = std::make_unique<TLog>();
    std::string ruta = RutaPrograma();
    std::string dir = ExtraeDirectorio(ruta);
    std::string nombre = ExtraeNombre(ruta);
    size_t punto = nombre.rfind('.');
    if (punto != std::string::npos) nombre.resize(punto);
    if (dir.empty()) {
      l->SetFichero(nombre);
    } else {
      CreaDirectorio(dir + "LOG");
      l->SetFichero(dir + "LOG/" + nombre);
    }
    return l;
  }();
  return *log;
}

}  // namespace vw

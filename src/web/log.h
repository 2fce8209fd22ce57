// TLog: the event log. Each process appends lines "hh:nn:ss.zzz -> message"
// to one file per day of the month in the folder LOG beside the program.
// No failure of the log ever reaches the caller.
#pragma once
#include <string>

namespace vw {

class TLog {
 public:
  TLog();
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // Base path of the log files, without the day suffix and extension.
  const std::string& Fichero() const { return fichero_; }
  void SetFichero(const std::string& valor);
  // Milliseconds a file stays open after it was opened.
  int Intervalo() const { return intervalo_; }
  void SetIntervalo(int ms);

  // Appends one line; returns the time stamp used (an instant). An empty
  // message writes nothing and only returns the time.
  double Registra(const std::string& mensaje);
  double RegistraFMT(const char* formato, ...) __attribute__((format(printf, 2, 3)));

  void AbreLOG();
  void CierraLOG();
  void TimeOut() { CierraLOG(); }
  double GetHora() const;

  // Full name of the day file for the current day (for tests and tools).
  std::string NombreDia() const;
  bool Abierto() const { return abierto_; }

 private:
  std::string fichero_;
  int intervalo_ = 600;
  int handle_ = -1;
  bool abierto_ = false;  // stands for the original's enabled timer
  double abiertoEn_ = 0;
  double desfase_ = 0;
  double diaActual_ = 0;
  int contador_ = 1;
};

// The shared log of the process, created on first use beside the program.
TLog& RegLOG();

}  // namespace vw

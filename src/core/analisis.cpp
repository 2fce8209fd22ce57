// Loading an analysis into the session: its header (ADATOS, with the first
// registration and the second validation) and the whole load with the
// patient's age at the analysis.
#include <cerrno>
#include <cstdlib>

#include "core/analisis.h"
#include "core/listatextos.h"
#include "core/nucleus.h"
#include "core/texto.h"

namespace vw {

// The digit scan before strtoll ensures the whole text is parsed: "+" alone, "12a" or "" are
// false, and " -42 " gives -42; valor is left untouched whenever the result is false.
bool EnteroDeTexto(std::string_view texto, long long& valor) {
  std::string t(Trim(texto));
  if (t.empty()) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  // strtoll sets errno only on failure, so it is cleared first for the ERANGE test to mean this
  // call.
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  valor = v;
  return true;
}

bool Tnucleus::CargaAnalisis(long long sid, long long fecha) {
  // Goes through the text overload, so both forms are parsed by the same rules.
  return CargaAnalisis(std::to_string(sid), std::to_string(fecha));
}

// Reads the header, then the current patient only if the header came, then the ages, then the
// results; true only when both header and patient were found.
bool Tnucleus::CargaAnalisis(const std::string& sid, const std::string& fecha) {
  Bloqueado = false;
  bool encontrado = LeeAdatos(sid, fecha);
  if (encontrado) {
    // vigente true reads only the current row of the patient (baja equal to T3000).
    encontrado = LeePaciente(Adatos.pid, true);
  } else {
    // No header: nothing of an earlier analysis's patient may stay behind.
    Paciente = TPaciente{};
  }
  if (encontrado) {
    // Both dates are yyyymmdd integers; a blank or non-numeric field becomes 0, which gives an
    // empty age and 0 years.
    const Fecha fnac = StrToIntDef(Trim(Paciente.fnac), 0);
    const Fecha dia = StrToIntDef(Trim(Adatos.fecha), 0);
    Paciente.Edad = EdadAnalisis(fnac, dia);
    Paciente.EdadAnios = EdadAniosAnalisis(fnac, dia);
  }
  // Runs even when nothing was found; it clears the results first, so none from an earlier
  // analysis remain.
  LeeResultados();
  return encontrado;
}

// All state is cleared and sid and fecha are kept as given, even when not numbers, so
// LeeResultados can reject them by itself.
bool Tnucleus::LeeAdatos(const std::string& sid, const std::string& fecha) {
  Actual = nullptr;
  NumeroActual = 0;
  Resultados.clear();
  Bloqueado = false;
  Adatos = Tadatos{};
  IDIOMA.clear();
  Adatos.sid = sid;
  Adatos.fecha = fecha;

  long long numero, dia;
  // Text that is not a whole number returns false with the header empty, before any query runs.
  if (!EnteroDeTexto(sid, numero) || !EnteroDeTexto(fecha, dia)) return false;
  const TParametros clave = {TParametro::Entero("SID", numero), TParametro::Entero("FECHA", dia)};

  TConsulta c = Consulta("select * from adatos where sid=:SID\nand fecha=:FECHA and baja=" + T3000, clave, 1);
  const bool encontrado = !c.Vacia();
  Adatos.pid = c.Texto(0, "PID");
  Adatos.comana = c.Texto(0, "COMANA");
  Adatos.pruebas = c.Texto(0, "PRUEBAS");
  Adatos.global = c.Texto(0, global);
  Adatos.nfac = c.Texto(0, "NFAC");
  Adatos.ffactura = c.Texto(0, "FFACTURA");
  Adatos.items = c.Texto(0, "ITEMS");
  Adatos.quien = c.Texto(0, "QUIEN");
  // Demos 0 to 9 come from the DEMO columns, 10 to 19 from the DEMOS keys "0" to "9" and 20 to 29
  // from "F0" to "F9"; DevuelveToken and Compara index this layout.
  for (int i = 0; i < 10; ++i) Adatos.Demos[i] = c.Texto(0, "DEMO" + std::to_string(i));

  TListaTextos demos;
  demos.SetText(c.Texto(0, "DEMOS"));
  Adatos.AUXFECHA = demos.Values("AUXFECHA");
  Adatos.NF = demos.Values("NF");
  IDIOMA = demos.Values("IDIOMA");
  for (int i = 0; i < 10; ++i) {
    Adatos.Demos[10 + i] = demos.Values(std::to_string(i));
    Adatos.Demos[20 + i] = demos.Values("F" + std::to_string(i));
  }

  // The column is optional: laboratories without it never block.
  if (c.Existe("BLOQUEADO") && Trim(c.Texto(0, "BLOQUEADO")) == "1") Bloqueado = true;

  // The oldest version tells when the analysis was first registered.
  TConsulta alta = Consulta("select alta from adatos where sid=:SID\nand fecha=:FECHA order by baja", clave, 1);
  Adatos.AltaInicial = alta.Instante(0, "ALTA");

  // Only analyses dated on or after FechaVal with a non-blank DobleVal read the validation row,
  // and both validators then get its QUIEN.
  if (dia >= FechaVal && !Trim(DobleVal).empty()) {
    TConsulta v = Consulta("select * from adatosval where sid=:SID and fecha=:FECHA and baja=" + T3000, clave, 1);
    if (!v.Vacia()) {
      Adatos.Validador[0] = v.Texto(0, "QUIEN");
      Adatos.Validador[1] = Adatos.Validador[0];
      Adatos.FechaValidacion = v.Instante(0, "ALTA");
      Adatos.ComentarioValidacion = v.Texto(0, "COMENTARIO");
    }
  }
  return encontrado;
}

}  // namespace vw

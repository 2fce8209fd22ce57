// Analysis states from their results, and the monitor table.
#include "listings/monitor.h"

#include <cstring>

#include "core/nucleus.h"
#include "core/texto.h"
#include "listings/listado.h"
#include "listings/listado_filas.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// strchr also matches the string's own terminator, so '\0' has to be excluded or an empty status
// would count.
bool Pendiente(char c) { return c != '\0' && std::strchr("PdDFRr", c) != nullptr; }
bool Informado(char c) { return c != '\0' && std::strchr("HIYiy", c) != nullptr; }

char EstadoDe(TDMVORNAWEB& dm, long long sid, long long fecha) {
  Tnucleus& n = dm.Nucleo();
  TConsulta c = n.Consulta("SELECT SID,FECHA,STATUS FROM AVALOR WHERE SID=:SID  AND FECHA=:FECHA AND BAJA=" + n.T3000,
                           {TParametro::Entero("SID", sid), TParametro::Entero("FECHA", fecha)});
  // `p` counts pending results and `r` counts reported ones. A status may be neither, so p + r can
  // be less than `total`.
  int total = static_cast<int>(c.Filas()), p = 0, r = 0;
  for (size_t f = 0; f < c.Filas(); ++f) {
    char s = PrimoChar(c.Texto(f, "STATUS"));
    if (Pendiente(s)) ++p;
    if (Informado(s)) ++r;
  }
  return LetraEstado(total, p, r);
}

}  // namespace

// The order of the tests decides the state. No results (n = 0) or all pending give N, all reported
// gives I, none pending gives C, and anything else gives P. For example, 3 results with 1 reported
// and none pending give C; 3 results with 1 pending give P.
char LetraEstado(int n, int p, int r) {
  if (p == n) return 'N';
  if (r == n) return 'I';
  if (p == 0) return 'C';
  return 'P';
}

const char* IconoEstado(char letra) {
  switch (letra) {
    case 'N': return "<img src=\"../public/images/rojo.gif\"    border=\"0\">";
    case 'I': return "<img src=\"../public/images/azul.gif\"    border=\"0\">";
    case 'C': return "<img src=\"../public/images/verde.gif\"   border=\"0\">";
    default: return "<img src=\"../public/images/naranja.gif\" border=\"0\">";
  }
}

char CalculaEstado(TDMVORNAWEB& dm, int sid, int fecha, std::string& icono) {
  char l = EstadoDe(dm, sid, fecha);
  icono = IconoEstado(l);
  return l;
}

char CalculaEstado2(TDMVORNAWEB& dm, std::string_view sid, std::string_view fecha) {
  // Texts that are no whole numbers name no analysis: no results, state N.
  long long s = StrToIntDef(Trim(sid), -1), f = StrToIntDef(Trim(fecha), -1);
  // LetraEstado(0, 0, 0) gives 'N'.
  if (s < 0 || f < 0) return LetraEstado(0, 0, 0);
  return EstadoDe(dm, s, f);
}

// The result is true when at least one active result of the analysis has one of the same pending
// statuses that Pendiente tests. Limita keeps it to one row.
bool EsPendiente(TDMVORNAWEB& dm, int sid, int fecha) {
  Tnucleus& n = dm.Nucleo();
  return !n.Consulta(n.Limita("SELECT SID,FECHA FROM AVALOR WHERE SID=:SID  AND FECHA=:FECHA AND BAJA=" + n.T3000 +
                                  "\nAND STATUS IN ('P','d','D','F','R','r')",
                              1),
                     {TParametro::Entero("SID", sid), TParametro::Entero("FECHA", fecha)}, 1)
              .Vacia();
}

void HazMonitor(TDMVORNAWEB& dm, std::string& html) {
  const std::vector<ColumnaListado> columnas = ColumnasListado(dm);
  std::string nombres;
  for (const ColumnaListado& c : columnas) nombres += (nombres.empty() ? "" : ",") + c.nombre;
  RegLOG().Registra("DEMOSL: " + nombres);
  FilasListado filas(dm, columnas);
  std::string csv;  // the monitor writes no CSV twin
  // False keeps the tests label even when the tests are hidden.
  html = filas.Cabecera(csv, false);
  const bool datos = LineasConDatos(dm);
  for (const std::string& linea : dm.LineasListado.Lineas()) {
    std::vector<std::string> campos = CamposLinea(linea);
    // Resizing to 2 makes the history and name fields readable on any line.
    campos.resize(std::max<size_t>(campos.size(), 2));
    FilaAnalisis a;
    // Lines without analysis fields, or shorter than five fields, leave `sid` and `fecha` at 0,
    // and the state is still queried for them.
    if (datos && campos.size() > 4) {
      a.sid = StrToIntDef(campos[2], 0);
      a.fecha = StrToIntDef(campos[3], 0);
      a.pruebas = campos[4];
    }
    for (size_t k = 0; k < columnas.size(); ++k) {
      std::string par = datos && 5 + k < campos.size() ? campos[5 + k] : std::string();
      size_t s = par.find('^');
      a.valores.push_back({par.substr(0, s), s == std::string::npos ? std::string() : par.substr(s + 1)});
    }
    html += filas.AbreFila();
    html += filas.Paciente(campos[0], campos[1], csv);
    html += filas.Celdas(a, campos[1], true, csv);
    html += "\r\n";
  }
  // The monitor has no paging, so the total counts every line.
  html += filas.Total("cablistado", static_cast<int>(columnas.size()) + 9,
                      static_cast<long>(dm.LineasListado.Count()));
}

}  // namespace vw

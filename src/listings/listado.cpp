// The analysis search: TDMVORNAWEB::PreparaListado turns the criteria of the
// request into one query over PACIENTE and ADATOS (every request value bound,
// the user's access condition appended) and keeps the rows found as the lines
// of LineasListado. Also the helpers the renderers share: columns, mode,
// paging window, line fields.
#include "listings/listado.h"

#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

#include "core/fechas.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "listings/soundex.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Most rows a search returns.
constexpr int kTopListado = 300;
// Days back that a demographic search looks.
constexpr int kDiasDemos = 180;
// Most days back the recent-analyses mode looks (a hundred years).
constexpr int kMaxDias = 36500;

// Index of a column name: DEMO0..9 -> 0..9, EXTRA0..4 -> 10..14, else -1.
int IndiceColumna(std::string_view nombre) {
  // Trims and uppercases the name, so " extra4" becomes "EXTRA4": six characters, the last from
  // '0' to '4', giving 10 + 4 = 14. "DEMO10" is six characters long, so it matches neither form
  // and gives -1.
  std::string m = MayusculasAnsi(Trim(nombre));
  if (m.size() == 5 && m.rfind("DEMO", 0) == 0 && m[4] >= '0' && m[4] <= '9') return m[4] - '0';
  if (m.size() == 6 && m.rfind("EXTRA", 0) == 0 && m[5] >= '0' && m[5] <= '4') return 10 + (m[5] - '0');
  return -1;
}

// The description line `indice` ("3=Urgente") of a DEMOS text.
std::string DescripcionDemos(const std::string& demos, int indice) {
  // The DEMOS text is split into lines, and the line whose name is the index's decimal text gives
  // the description. For index 3 that is the value of "3=...".
  TListaTextos l;
  l.SetText(demos);
  return l.Values(std::to_string(indice));
}

// The columns of the query that feed the listing's line fields.
std::string ColumnasAnalisis(const std::string& prefijo) {
  // With "B." this gives B.SID, B.FECHA, B.PID, B.PRUEBAS, B.DEMOS and B.DEMO0..B.DEMO9 for the
  // joined queries. Mode D passes "" and gets the bare names for its query on ADATOS alone.
  std::string r = prefijo + "SID," + prefijo + "FECHA," + prefijo + "PID," + prefijo + "PRUEBAS," + prefijo + "DEMOS";
  for (int i = 0; i < 10; ++i) r += "," + prefijo + "DEMO" + std::to_string(i);
  return r;
}
std::string ColumnasPaciente() {
  // PACIENTE's PID is aliased XPID so that it stays apart from B.PID in the joins; the line
  // builder reads XPID in every mode but D.
  std::string r = "A.PID AS XPID,A.APE1,A.APE2,A.NOMBRE";
  for (int i = 0; i < 5; ++i) r += ",A.EXTRA" + std::to_string(i);
  return r;
}

std::string Nombre(const std::string& ape1, const std::string& ape2, const std::string& nombre, bool blanco) {
  // With blanco the result is "APE1 APE2, NOMBRE", otherwise "APE1 APE2,NOMBRE". The search lines
  // use the second form; mode D's page names (filled in later) use the first.
  return ape1 + " " + ape2 + (blanco ? ", " : ",") + nombre;
}

}  // namespace

// ---- Helpers shared by the renderers ----

std::vector<ColumnaListado> ColumnasDeTexto(std::string_view demosl) {
  std::vector<ColumnaListado> r;
  size_t p = 0;
  // The test is <= so that the segment after the last comma, or the whole text when there is no
  // comma, is also read. For "DEMO1, extra0,foo" the result is {DEMO1,1} and {EXTRA0,10}; "foo"
  // and an empty text add nothing.
  while (p <= demosl.size()) {
    size_t c = demosl.find(',', p);
    if (c == std::string_view::npos) c = demosl.size();
    std::string_view nombre = Trim(demosl.substr(p, c - p));
    int i = IndiceColumna(nombre);
    if (i >= 0) r.push_back({MayusculasAnsi(nombre), i});
    p = c + 1;
  }
  return r;
}

std::vector<ColumnaListado> ColumnasListado(const TDMVORNAWEB& dm) {
  std::string texto;
  // When DEMOSL.txt exists in the program directory, its first line overrides the user's DemosL.
  if (LeeFichero(dm.DirPrograma + "DEMOSL.txt", texto)) {
    size_t fin = texto.find_first_of("\r\n");
    return ColumnasDeTexto(Trim(std::string_view(texto).substr(0, fin)));
  }
  return ColumnasDeTexto(dm.USRWEB.DemosL);
}

std::string EtiquetaColumna(const TDMVORNAWEB& dm, const ColumnaListado& c) {
  // Indices 0 to 9 take their label from the laboratory settings; 10 to 14 take it from the
  // nucleus's EXTRA names, and only when a nucleus is set. Any other index gives an empty label.
  if (c.indice >= 0 && c.indice < 10) return dm.Ajustes.Demos[static_cast<size_t>(c.indice)];
  if (c.indice >= 10 && c.indice < 15 && dm.Nucleus) return dm.Nucleus->EXTRA[c.indice - 10];
  return {};
}

char ModoListado(const TDMVORNAWEB& dm) {
  // The first criterion present decides the mode, in this order: history number P, name A,
  // analysis number N, date F, demographic condition D, and otherwise the recent analyses M.
  if (!dm.CriterioPID.empty()) return 'P';
  if (!dm.CriterioNombre.empty()) return 'A';
  if (dm.CriterioSid > 0) return 'N';
  if (dm.CriterioFecha > 0) return 'F';
  if (!dm.CondDemos.empty()) return 'D';
  return 'M';
}

bool LineasConDatos(const TDMVORNAWEB& dm) {
  // Tells whether lines carry analysis fields. Mode A never does, and P does only with an analysis
  // number or date. N, F, D and M always do, because N and F imply one of those criteria.
  char m = ModoListado(dm);
  if (m == 'A') return false;
  return dm.CriterioSid > 0 || dm.CriterioFecha > 0 || m == 'D' || m == 'M';
}

int TamPagina(const TDMVORNAWEB& dm) { return ModoListado(dm) == 'D' ? 20 : 0; }

// With no page size the window covers every line. Otherwise a negative start counts as 0, and a
// start at or past the last line restarts at 0. With 45 lines, a start of 40 gives 40..44; a start
// of 44 gives 0..19.
Ventana VentanaListado(long cuenta, long desde, int tamPagina) {
  Ventana v;
  if (cuenta <= 0) return v;
  if (tamPagina <= 0) {
    v.ultimo = cuenta - 1;
    return v;
  }
  if (desde < 0) desde = 0;
  v.primero = desde < cuenta - 1 ? desde : 0;
  v.ultimo = std::min(v.primero + tamPagina - 1, cuenta - 1);
  return v;
}

std::string CondicionListado(TDMVORNAWEB& dm) {
  const TUSRWEB& u = dm.USRWEB;
  std::string cond;
  // Each piece starts with " AND " so that the whole text can be appended to any WHERE. A user
  // without Valida never sees rows whose status column is 'A'.
  if (!u.Condicion.empty()) cond += " AND " + u.Condicion;
  if (!u.Valida) cond += " AND " + dm.Nucleo().global + "<>'A'";
  // The request's FILTRO is never put into the SQL itself. It must equal, ignoring case, the SQL
  // part of one of the user's "name=sql" entries, which are separated by backslashes. The first
  // entry that matches is appended; "*" or an empty value adds nothing.
  std::string filtro = dm.CamposWeb.Values("FILTRO");
  if (filtro == "*") filtro.clear();
  if (!filtro.empty()) {
    // Only a condition of the session's own filters is taken.
    std::string_view lista = u.Filtros;
    size_t p = 0;
    while (p < lista.size()) {
      size_t f = lista.find('\\', p);
      if (f == std::string_view::npos) f = lista.size();
      std::string_view entrada = lista.substr(p, f - p);
      size_t igual = entrada.find('=');
      if (igual != std::string_view::npos) {
        std::string_view sql = entrada.substr(igual + 1);
        if (!Trim(sql).empty() && IgualesSinCaso(sql, filtro)) {
          cond += " AND " + std::string(sql);
          break;
        }
      }
      p = f + 1;
    }
  }
  RegLOG().Registra("cond: " + cond);
  return cond;
}

bool LeeCondDemos(std::string_view cond, std::string& columna, std::string& valor) {
  // Accepts only DEMOn='value', with one digit n and the head in any case. "demo3='URG'" gives
  // column DEMO3 and value URG, and the value is later bound as a parameter. The shortest form,
  // "DEMO1=''", is 8 characters and gives an empty value.
  if (cond.size() < 8) return false;
  std::string cabeza = MayusculasAnsi(cond.substr(0, 4));
  if (cabeza != "DEMO" || cond[4] < '0' || cond[4] > '9' || cond[5] != '=' || cond[6] != '\'' || cond.back() != '\'')
    return false;
  columna = "DEMO" + std::string(1, cond[4]);
  valor = std::string(cond.substr(7, cond.size() - 8));
  return true;
}

std::vector<std::string> ListaPID(const std::string& pid, std::string_view formatos) {
  // The number as typed always comes first. When it is a positive integer, each non-empty line of
  // the formats is applied to it; invalid formats are logged and skipped, and results already in
  // the list are dropped.
  std::vector<std::string> r = {pid};
  int numero = StrToIntDef(pid, 0);
  if (numero <= 0) return r;
  TListaTextos lineas;
  lineas.SetText(formatos);
  for (const std::string& l : lineas.Lineas()) {
    if (l.empty()) continue;
    std::string hecho;
    if (!FormateaSeguro(hecho, l, {numero})) {
      RegLOG().Registra("PIDFMT no válido: " + l);
      continue;
    }
    if (std::find(r.begin(), r.end(), hecho) == r.end()) r.push_back(hecho);
  }
  return r;
}

// Every '|' ends a field and empty fields are kept, so "a||b" gives "a", "" and "b", and a text
// without '|' gives one field.
std::vector<std::string> CamposLinea(std::string_view linea) {
  std::vector<std::string> r;
  size_t p = 0;
  while (true) {
    size_t f = linea.find('|', p);
    if (f == std::string_view::npos) {
      r.emplace_back(linea.substr(p));
      return r;
    }
    r.emplace_back(linea.substr(p, f - p));
    p = f + 1;
  }
}

// '|' separates the fields of a line and '^' separates a value from its description. Both are
// replaced by byte 0xA6 ('^' only when valor is set) so that data cannot shift the fields that
// CamposLinea later splits.
std::string CampoLinea(std::string_view texto, bool valor) {
  std::string r(texto);
  for (char& c : r)
    if (c == '|' || (valor && c == '^')) c = '\xA6';
  return r;
}

// Up to 8 characters of the session, "_", 32 hex digits from 16 random bytes, then ".csv". The
// method throws when the random source fails.
std::string NombreCSV(const std::string& sesion) {
  unsigned char azar[16];
  if (RAND_bytes(azar, sizeof azar) != 1) throw std::runtime_error("No se puede generar el nombre del fichero CSV");
  static const char k[] = "0123456789abcdef";
  std::string r = sesion.substr(0, 8) + "_";
  for (unsigned char c : azar) r += k[c >> 4], r += k[c & 15];
  return r + ".csv";
}

// ---- The search ----

void TDMVORNAWEB::PreparaListado() {
  Tnucleus& n = Nucleo();
  TUSRWEB& u = USRWEB;
  // The CSV twin's name is fixed before the page renders, for its link.
  FicheroCSV = NombreCSV(u.SesionID);
  LineasListado.Clear();

  const std::string cond = CondicionListado(*this);
  const char modo = ModoListado(*this);
  const bool datos = LineasConDatos(*this);
  const std::vector<ColumnaListado> columnas = ColumnasListado(*this);
  const std::string& T = n.T3000;
  // A patient's own session sees that patient's analyses only.
  const bool paciente = u.EsPaciente();
  // Both lambdas push their parameters into par while they build the SQL text, so each call's text
  // belongs only in the query that uses that same par.
  TParametros par;
  if (paciente) par.push_back(TParametro::Texto("PACIENTE", u.Paciente));

  // The analysis number and date restrictions, on ADATOS aliased B.
  auto restriccionesAnalisis = [&]() {
    std::string r;
    // Each fragment starts with " AND ". Modes N and F drop those 5 characters to place the first
    // one right after WHERE: a number of 123 gives "B.SID=:SID".
    if (CriterioSid > 0) {
      r += " AND B.SID=:SID";
      par.push_back(TParametro::Entero("SID", CriterioSid));
    }
    if (CriterioFecha > 0) {
      // A nonzero CriterioHasta makes a closed date range; otherwise the search matches the exact
      // date.
      if (CriterioHasta != 0) {
        r += " AND B.FECHA>=:FECHA AND B.FECHA<=:HASTA";
        par.push_back(TParametro::Entero("HASTA", CriterioHasta));
      } else {
        r += " AND B.FECHA=:FECHA";
      }
      par.push_back(TParametro::Entero("FECHA", CriterioFecha));
    }
    return r;
  };
  // The history numbers of mode P as bound parameters.
  auto listaPID = [&]() {
    // Each history number variant is bound in turn as PID0, PID1 and so on; three variants give
    // ":PID0,:PID1,:PID2" for the IN list.
    std::vector<std::string> pids = ListaPID(
        CriterioPID,
        n.LeeDato("SELECT LIBRE FROM CONSTS WHERE BLOQUE='SISTEMA' AND ITEMS='PIDFMT'"));
    std::string r;
    for (size_t i = 0; i < pids.size(); ++i) {
      std::string nombre = "PID" + std::to_string(i);
      r += (i ? ",:" : ":") + nombre;
      par.push_back(TParametro::Texto(nombre, pids[i]));
    }
    return r;
  };
  const std::string pacienteB = paciente ? " AND B.PID=:PACIENTE" : "";
  // The EXISTS subquery is left open: the queries of modes A and P add their restrictions, cond
  // and pacienteB inside it and then close it with ")". Those conditions therefore filter the
  // analyses of ADATOS B, not the patients.
  const std::string existe = "AND EXISTS (SELECT * FROM ADATOS B WHERE A.PID=B.PID AND B.BAJA=" + T;

  std::string sql;
  bool vacio = false;  // a demographic condition of another form finds nothing
  std::string columnaDemos, valorDemos;
  switch (modo) {
    case 'A': {
      // Selector keys hold capitals, digits and blanks only: a range of the
      // index stands for LIKE 'key%'.
      std::string clave = selector(CriterioNombre);
      par.push_back(TParametro::Texto("SELECTOR", clave));
      par.push_back(TParametro::Texto("SELECTOR2", clave + '\xFF'));
      sql = n.Limita("SELECT A.PID AS XPID,A.APE1,A.APE2,A.NOMBRE,A.SEXO,A.FNAC FROM PACIENTE A\n"
                     "WHERE A.SELECTOR>=:SELECTOR AND A.SELECTOR<:SELECTOR2\n"
                     "AND A.BAJA=" + T + "\n" + existe + restriccionesAnalisis() + cond + pacienteB + ")\n"
                     "ORDER BY A.APE1,A.APE2,A.NOMBRE",
                     kTopListado);
      break;
    }
    case 'P':
      // A history number alone lists each matching patient once, and only patients having at least
      // one analysis that passes cond.
      if (datos) {
        // A history number with an analysis number or date: that patient's
        // analyses that match them.
        std::string lista = listaPID();
        sql = n.Limita("SELECT " + ColumnasPaciente() + "," + ColumnasAnalisis("B.") +
                           " FROM PACIENTE A,ADATOS B\nWHERE A.PID IN (" + lista + ")" + restriccionesAnalisis() +
                           "\nAND A.BAJA=" + T + " AND B.BAJA=" + T + " AND A.PID=B.PID\n" + cond + pacienteB +
                           "\nORDER BY B.FECHA DESC,B.SID",
                       kTopListado);
      } else {
        sql = "SELECT A.PID AS XPID,A.APE1,A.APE2,A.NOMBRE FROM PACIENTE A\nWHERE A.PID IN (" + listaPID() +
              ")\nAND A.BAJA=" + T + "\n" + existe + cond + pacienteB + ")\nORDER BY A.PID";
      }
      break;
    case 'N':
    case 'F': {
      std::string r = restriccionesAnalisis();
      std::string select = "SELECT " + ColumnasPaciente() + "," + ColumnasAnalisis("B.") +
                           " FROM PACIENTE A,ADATOS B\nWHERE " + r.substr(5) + "\nAND A.BAJA=" + T +
                           " AND B.BAJA=" + T + " AND A.PID=B.PID\n" + cond + pacienteB + "\nORDER BY B.FECHA DESC,B.SID";
      // An analysis-number search is not capped; a date search returns at most 300 rows.
      sql = modo == 'N' ? select : n.Limita(select, kTopListado);
      break;
    }
    case 'D': {
      // A condition of any other form runs no query, which leaves the list empty.
      if (!LeeCondDemos(CondDemos, columnaDemos, valorDemos)) {
        vacio = true;
        RegLOG().Registra("Condición demográfica no válida");
        break;
      }
      par.push_back(TParametro::Texto("DEMOS", valorDemos));
      // Only analyses from the last 180 days. Patient names are not joined here; they are fetched
      // later, and only for the page shown.
      par.push_back(TParametro::Entero("DESDEF", InstanteToFecha(Ahora() - kDiasDemos)));
      sql = n.Limita("SELECT " + ColumnasAnalisis("") + " FROM ADATOS\nWHERE " + columnaDemos +
                         "=:DEMOS and fecha>=:DESDEF\nAND BAJA=" + T + "\n" + cond +
                         (paciente ? " AND PID=:PACIENTE" : "") + "\nORDER BY FECHA DESC,SID",
                     kTopListado);
      break;
    }
    default: {  // 'M'
      std::string textoDias(Trim(CamposWeb.Values("DIAS")));
      // A missing or non-numeric DIAS counts as 1. The value is then clamped to 0..36500, so -5
      // looks back 0 days.
      int dias = textoDias.empty() ? 1 : StrToIntDef(textoDias, 1);
      dias = std::clamp(dias, 0, kMaxDias);
      par.push_back(TParametro::Texto("ALTA", n.FechaSQL(Ahora() - dias)));
      // The upper bound changes nothing, but a range closed on both sides lets
      // an engine without value statistics prefer the ALTA index over an
      // equality of the user's condition that matches most of the table.

      std::string estado = CamposWeb.Values("ESTADO") != "T" ? "\nAND B." + n.global + "='A'" : "";
      sql = n.Limita("SELECT " + ColumnasPaciente() + "," + ColumnasAnalisis("B.") +
                         " FROM PACIENTE A,ADATOS B\nWHERE B.ALTA>:ALTA AND B.ALTA<" + T + estado + "\nAND A.BAJA=" + T +
                         " AND B.BAJA=" + T + " AND A.PID=B.PID\n" + cond + pacienteB +
                         "\nORDER BY B.FECHA DESC,B.SID",
                     kTopListado);
      break;
    }
  }

  RegLOG().Registra(sql);
  if (!vacio) {
    TConsulta c = n.Consulta(sql, par);
    // Column positions are looked up once, outside the row loop.
    const int cSid = c.Columna("SID"), cFecha = c.Columna("FECHA"), cPruebas = c.Columna("PRUEBAS");
    const int cDemos = c.Columna("DEMOS");
    for (size_t f = 0; f < c.Filas(); ++f) {
      std::string pid = modo == 'D' ? c.Texto(f, "PID") : c.Texto(f, "XPID");
      // Rows whose PID is "-" are left out of the list.
      if (pid == "-") continue;
      // The line holds pid|name and, with data, |SID|FECHA|PRUEBAS followed by one
      // "value^description" field per column. Mode D writes " , " as a placeholder name, which is
      // filled in after the query.
      std::string linea = CampoLinea(pid) + "|";
      if (modo == 'D')
        linea += " , ";
      else
        linea += CampoLinea(Nombre(c.Texto(f, "APE1"), c.Texto(f, "APE2"), c.Texto(f, "NOMBRE"), false));
      if (datos) {
        std::string demos = c.Texto(f, static_cast<size_t>(cDemos));
        linea += "|" + CampoLinea(c.Texto(f, static_cast<size_t>(cSid))) + "|" +
                 CampoLinea(c.Texto(f, static_cast<size_t>(cFecha))) + "|" +
                 CampoLinea(c.Texto(f, static_cast<size_t>(cPruebas)));
        for (const ColumnaListado& col : columnas) {
          // DEMO columns take their description from the row's DEMOS text. Patient columns have no
          // description, and in mode D their value stays empty until the page pass.
          if (col.indice < 10)
            linea += "|" + CampoLinea(c.Texto(f, col.nombre), true) + "^" +
                     CampoLinea(DescripcionDemos(demos, col.indice));
          else  // a patient's column: its value, found with the patient
            linea += "|" + CampoLinea(modo == 'D' ? std::string() : c.Texto(f, col.nombre), true) + "^";
        }
      } else if (modo == 'A') {
        linea += "|" + CampoLinea(c.Texto(f, "SEXO")) + "|" + CampoLinea(c.Texto(f, "FNAC"));
      }
      LineasListado.Add(std::move(linea));
    }
  }

  // Fields 0 to 4 are pid, name, SID, FECHA and PRUEBAS, so column k sits in field 5 + k. A
  // patient who is not found leaves the line as it was. Fields were escaped when built, so joining
  // them with '|' keeps the line intact.
  if (modo == 'D') {
    // Names (and patient columns) only for the lines of the page shown.
    Ventana v = VentanaListado(static_cast<long>(LineasListado.Count()), CriterioDesde, 20);
    for (long i = v.primero; i <= v.ultimo; ++i) {
      std::vector<std::string> campos = CamposLinea(LineasListado[static_cast<size_t>(i)]);
      TConsulta p = n.Consulta("select * from paciente where pid=:PID and baja=" + T,
                               {TParametro::Texto("PID", campos[0])}, 1);
      if (p.Vacia()) continue;
      campos[1] = CampoLinea(Nombre(p.Texto(0, "APE1"), p.Texto(0, "APE2"), p.Texto(0, "NOMBRE"), true));
      for (size_t k = 0; k < columnas.size() && 5 + k < campos.size(); ++k)
        if (columnas[k].indice >= 10) campos[5 + k] = CampoLinea(p.Texto(0, columnas[k].nombre), true) + "^";
      std::string linea;
      for (size_t k = 0; k < campos.size(); ++k) linea += (k ? "|" : "") + campos[k];
      LineasListado[static_cast<size_t>(i)] = std::move(linea);
    }
  }
  // The query is logged a second time, after the listing is built.
  RegLOG().Registra(sql);
}

}  // namespace vw

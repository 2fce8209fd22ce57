// The renderers of the analysis listing: the analysis table with its CSV twin
// and paging links (HazListado), the patient list of a name search
// (HazListado2) and a patient's analyses of the last half year (ListaUltimos).
// Every value from the request or the database is escaped on its way out.
#include <algorithm>
#include <stdexcept>

#include "core/fechas.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "core/traduccion.h"
#include "listings/listado.h"
#include "listings/listado_filas.h"
#include "listings/monitor.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Most analyses listed under one patient unless the request says otherwise.
constexpr int kMaxAnalisis = 45;

// Unreserved URL characters are kept as they are. Every other byte, including each byte of a
// multi-byte character, becomes "%HH". For example, "a b" gives "a%20b".
std::string CodificaURL(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      // The high nibble comes first, then the low nibble: byte 0x2F gives "%2F".
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

// A paging link repeats the current search with the request's Demos, a new start and the session.
// The whole URL is escaped again as an attribute because "&" separates its parameters.
std::string EnlacePagina(const TDMVORNAWEB& dm, long desde, bool siguiente) {
  std::string url = "?accion=lista&Demos=" + CodificaURL(dm.DemosPedido) + "&desde=" + std::to_string(desde) +
                    "&SESIONID=" + CodificaURL(dm.USRWEB.SesionID);
  return siguiente ? "<a href=\"" + TrataHTMLAtributo(url) +
                         "\" border=0 title=\"Siguientes\"><img src=\"../public/images/Siguiente.png\" width=16 ></a>"
                   : "<a href=\"" + TrataHTMLAtributo(url) +
                         "\" border=0 title=\"Anteriores\"><img src=\"../public/images/Anterior.png\" width=16 ></a>";
}

// The per-patient query of the patient-group form. The user's condition is
// always applied: a centre never sees another centre's rows.
std::string ConsultaPorPaciente(TDMVORNAWEB& dm, const std::vector<ColumnaListado>& columnas) {
  Tnucleus& n = dm.Nucleo();
  const TUSRWEB& u = dm.USRWEB;
  // A blank field gives 45. Any other text goes through StrToIntDef with 45 as the default, and
  // the result is held to 1..1000: "0" gives 1 and "5000" gives 1000.
  std::string t(Trim(dm.CamposWeb.Values("MAXANALISIS")));
  int max = t.empty() ? kMaxAnalisis : StrToIntDef(t, kMaxAnalisis);
  max = std::clamp(max, 1, 1000);
  std::string sql = "SELECT SID,FECHA,PRUEBAS,DEMOS";
  for (const ColumnaListado& c : columnas)
    if (c.indice < 10) sql += "," + c.nombre;
  sql += "\nFROM ADATOS WHERE PID=:PID AND BAJA=" + n.T3000;
  // The nucleus condition is used only when the user has none. It is appended on its own line with
  // no " AND " added here, so it must bring its own connective.
  if (!u.Condicion.empty())
    sql += " AND " + u.Condicion;
  else if (Trim(n.condicion).size() > 0)
    sql += "\n" + n.condicion;
  // Users who are not Valida never get rows whose `global` column holds 'A'.
  if (!u.Valida) sql += " AND " + n.global + "<>'A'";
  // For a patient session the extra :PACIENTE parameter ties the rows to that patient's own
  // history. HazListado binds it only in this case.
  if (u.EsPaciente()) sql += " AND PID=:PACIENTE";
  sql += "\nORDER BY FECHA DESC,SID";
  // Limita caps the result at `max` rows, the most analyses shown under one patient.
  return n.Limita(sql, max);
}

}  // namespace

void HazListado(TDMVORNAWEB& dm, std::string& html) {
  Tnucleus& n = dm.Nucleo();
  const TUSRWEB& u = dm.USRWEB;
  const std::vector<ColumnaListado> columnas = ColumnasListado(dm);
  std::string nombres;
  for (const ColumnaListado& c : columnas) nombres += (nombres.empty() ? "" : ",") + c.nombre;
  RegLOG().Registra("DEMOSL: " + nombres);
  const int ncol = static_cast<int>(columnas.size());
  // The query text is built once and run again for each patient with new parameters.
  const std::string sqlPaciente = ConsultaPorPaciente(dm, columnas);

  FilasListado filas(dm, columnas);
  std::string csv;
  html = filas.Cabecera(csv);

  // Analysis rows whenever the lines carry analyses (also the recent-analyses
  // mode, whose lines would otherwise repeat a patient once per analysis).
  const bool formaAnalisis = LineasConDatos(dm);
  const long cuenta = static_cast<long>(dm.LineasListado.Count());
  const int tam = TamPagina(dm);
  const Ventana v = VentanaListado(cuenta, dm.CriterioDesde, tam);
  // A page size of 0 puts everything on one page, so no links are made.
  if (tam > 0 && cuenta > 0) {
    // The max with 0 keeps a previous link from a start below a full page from going negative:
    // starting at 10 with pages of 20, it links to 0.
    if (v.primero > 0) dm.EnlaceAnterior = EnlacePagina(dm, std::max<long>(v.primero - tam, 0), false);
    if (v.ultimo < cuenta - 1) dm.EnlaceSiguiente = EnlacePagina(dm, v.primero + tam, true);
  }

  // The PACIENTE row is read only when some EXTRA column is listed.
  const bool conExtras =
      std::any_of(columnas.begin(), columnas.end(), [](const ColumnaListado& c) { return c.indice >= 10; });
  long filasEscritas = 0;
  for (long i = v.primero; i <= v.ultimo; ++i) {
    const std::vector<std::string> campos = CamposLinea(dm.LineasListado[static_cast<size_t>(i)]);
    const std::string& pid = campos[0];
    const std::string nombre = campos.size() > 1 ? campos[1] : std::string();
    if (formaAnalisis) {
      FilaAnalisis a;
      a.sid = campos.size() > 2 ? StrToIntDef(campos[2], 0) : 0;
      a.fecha = campos.size() > 3 ? StrToIntDef(campos[3], 0) : 0;
      a.pruebas = campos.size() > 4 ? campos[4] : std::string();
      for (size_t k = 0; k < columnas.size(); ++k) {
        // The pair splits at its first '^'. Without one, the whole field is the value and the
        // description is empty.
        std::string par = 5 + k < campos.size() ? campos[5 + k] : std::string();
        size_t s = par.find('^');
        a.valores.push_back({par.substr(0, s), s == std::string::npos ? std::string() : par.substr(s + 1)});
      }
      // One call a statement: the CSV text is written in call order.
      html += filas.AbreFila();
      html += filas.Paciente(pid, nombre, csv);
      html += filas.Celdas(a, nombre, true, csv);
      html += "\r\n";
      ++filasEscritas;
      continue;
    }
    // Patient-group form: the patient's analyses under one name.
    TConsulta c = n.Consulta(sqlPaciente, u.EsPaciente() ? TParametros{TParametro::Texto("PID", pid),
                                                                        TParametro::Texto("PACIENTE", u.Paciente)}
                                                         : TParametros{TParametro::Texto("PID", pid)});
    TConsulta extra;
    if (conExtras)
      extra = n.Consulta("SELECT * FROM PACIENTE WHERE PID=:PID AND BAJA=" + n.T3000, {TParametro::Texto("PID", pid)},
                         1);
    html += filas.AbreFila();
    html += filas.Paciente(pid, nombre, csv);
    size_t j = 0;
    for (; j < c.Filas(); ++j) {
      if (j > 0) {
        // Each analysis after a patient's first gets blank history and name cells, and two empty
        // CSV cells, so the columns stay aligned.
        html += filas.AbreFila() + "<TD>&nbsp;</TD><TD>&nbsp;</TD>";
        csv += "\"\",\"\"";
      }
      FilaAnalisis a;
      a.sid = StrToIntDef(c.Texto(j, "SID"), 0);
      a.fecha = StrToIntDef(c.Texto(j, "FECHA"), 0);
      a.pruebas = c.Texto(j, "PRUEBAS");
      TListaTextos demos;
      demos.SetText(c.Texto(j, "DEMOS"));
      for (const ColumnaListado& col : columnas) {
        if (col.indice < 10)
          a.valores.push_back({c.Texto(j, col.nombre), demos.Values(std::to_string(col.indice))});
        else
          a.valores.push_back({extra.Texto(0, col.nombre), std::string()});
      }
      html += filas.Celdas(a, nombre, false, csv);
    }
    // A patient without visible analyses keeps only the two patient cells. The row and the CSV
    // line are closed here.
    if (j == 0) {
      html += "</TR>";
      csv += "\r\n";
    }
    // The patient-group form shows a total after each patient.
    html += filas.Total("info", ncol + 9, static_cast<long>(j));
  }
  // The analysis form writes one total for the rows of this page. An empty search also writes it,
  // so the page shows "Total Análisis: 0".
  if (formaAnalisis || cuenta == 0) html += filas.Total("info", ncol + 9, filasEscritas);

  // The CSV twin in the PDF folder, under the name fixed by the search.
  if (dm.FicheroCSV.empty()) dm.FicheroCSV = NombreCSV(u.SesionID);
  const std::string ruta = dm.DirPDF + dm.FicheroCSV;
  RegLOG().Registra("antes de grabar csv " + ruta);
  // A failed write raises, and the message names only the file, not the folder.
  if (!EscribeFicheroAtomico(ruta, csv)) throw std::runtime_error("No se puede grabar el fichero " + dm.FicheroCSV);
  RegLOG().Registra("despues de grabar csv " + ruta);
}

void HazListado2(TDMVORNAWEB& dm, std::string& html) {
  html = Formatea(dm.cambiaidioma("<TR class=\"%s\" align=\"center\"><TD></TD><TD>Nº Historia</TD><TD>Nombre</TD>"
                                  "<TD>Sexo</TD><TD>Fecha Nac.</TD></TR>\r\n"),
                  {"cablistado"});
  const std::string fila = dm.cambiaidioma(
      "<TD><input type=\"image\" src=\"../public/images/consulta.gif\" alt=\"Análisis de %s\" "
      "onclick=\"HazParametros('%s')\"></TD><TD>%s</TD><TD>%s</TD><TD>%s</TD><TD align=\"right\">%s</TD></TR>\r\n");
  const std::string filaOriginal =
      "<TD><input type=\"image\" src=\"../public/images/consulta.gif\" alt=\"Análisis de %s\" "
      "onclick=\"HazParametros('%s')\"></TD><TD>%s</TD><TD>%s</TD><TD>%s</TD><TD align=\"right\">%s</TD></TR>\r\n";
  long contador = 0;
  for (const std::string& linea : dm.LineasListado.Lineas()) {
    // The fields are history, name, sex and birth date. Resizing to 4 makes short lines read as
    // empty fields instead of running past the end.
    std::vector<std::string> c = CamposLinea(linea);
    c.resize(std::max<size_t>(c.size(), 4));
    ++contador;
    html += Formatea("<TR class=%s valign=\"top\">", {contador % 2 ? "impar" : "par"});
    html += FormateaODefecto(fila, filaOriginal,
                             {TrataHTMLAtributo(c[1]), TextoJS(c[0]), TrataHTML(c[0]), TrataHTML(c[1]),
                              TrataHTML(dm.cambiaidioma(SexoToStr(c[2]))), TrataHTML(FechaToStr(StrToIntDef(c[3], 0)))});
  }
}

void ListaUltimos(TDMVORNAWEB& dm, std::string& html) {
  html.clear();
  const TUSRWEB& u = dm.USRWEB;
  // A patient's own session lists that patient only.
  const std::string pid = u.EsPaciente() ? u.Paciente : dm.CamposWeb.Values("PID");
  // "-" counts as no history number, the same as an empty field.
  if (pid.empty() || pid == "-") return;
  Tnucleus& n = dm.Nucleo();
  std::string sql = "SELECT SID,FECHA,PRUEBAS FROM ADATOS\nWHERE PID=:PID\nAND BAJA=" + n.T3000;
  if (!u.Condicion.empty()) sql += "\nAND " + u.Condicion;
  if (!u.Valida) sql += " AND " + n.global + "<>'A'";
  TParametros par = {TParametro::Texto("PID", pid)};
  // A one-row probe with the same access conditions, before the date filter, checks whether the
  // patient has any visible analysis. If there is none, `html` stays empty with no header. A
  // patient whose analyses are all older still gets a header with no rows.
  if (n.Consulta(n.Limita(sql, 1), par, 1).Vacia()) return;
  sql += "\nAND FECHA>:DESDE\nORDER BY FECHA DESC,SID";
  // 182.5 days back from now is the half-year limit. Only dates strictly after it are listed,
  // newest first.
  par.push_back(TParametro::Entero("DESDE", InstanteToFecha(Ahora() - 182.5)));
  TConsulta c = n.Consulta(sql, par);

  // This row object has no columns and serves only for the report button.
  FilasListado filas(dm, {});
  html = FormateaODefecto(dm.FmtCabUltimos, "<tr class=\"%s\" align=\"center\"><td>E</td><td>Analisis</td>"
                                            "<td>Fecha</td><td>Pruebas</td><td>&nbsp;</td></tr>",
                          {"cablistado"});
  for (size_t f = 0; f < c.Filas(); ++f) {
    int sid = StrToIntDef(c.Texto(f, "SID"), 0);
    int fecha = StrToIntDef(c.Texto(f, "FECHA"), 0);
    std::string icono;
    CalculaEstado(dm, sid, fecha, icono);
    // `f` starts at 0, so f + 1 makes the first row "impar", as AbreFila does.
    std::string clase = (f + 1) % 2 ? "impar" : "par";
    html += FormateaODefecto(dm.FmtFilaUltimos,
                             "<tr class=\"%s\" valign=\"top\"><td align=\"center\">%s</td><td align=\"right\">%d</td>"
                             "<td align=\"right\">%s</td><td>%s</td>%s</tr>\r\n",
                             {clase, icono, sid, TrataHTML(FechaToStr(fecha)), HazPruebas(dm, c.Texto(f, "PRUEBAS")),
                              filas.BotonInforme(sid, fecha, "")});
  }
}

}  // namespace vw

// The dispatch table ENVIOSWEB: one row per analysis and centre saying
// whether it was complete when the row was written and whether the centre
// collected it. ListaEstado shows a centre's rows date by date; IniEnvios
// (action GRUPOINI) builds them for a group, or lists a group's analyses of
// one date. A group other than the user's own is refused unless the user is
// the administrator.
#include <stdexcept>

#include "access/parametros.h"
#include "core/basesoci.h"
#include "core/fechas.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "listings/monitor.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Days back that a rebuilt dispatch table looks.
constexpr int kDiasEnvios = 100;
// Days after which a date wholly collected leaves the table.
constexpr int kDiasRecogidos = 7;

// Date cell: the date text goes into the alt text, the date number goes to HazParametros with 'L',
// and the date text is shown again in a right-aligned cell. The translated copy is made by
// cambiaidioma, and this untranslated pattern is passed beside it to FormateaODefecto.
const char* const kBotonLista =
    "<TD><input type=\"image\" src=\"../public/images/consulta.gif\" alt=\"Consulta Análisis %s\" border=\"0\" "
    "onclick=\"return HazParametros(%d,'L','')\"></TD><td align=\"right\">%s</td>";
// A count cell, then a PDF button. The fields are the count, a label ("Completos" or "Recibidos"),
// the date text, the date number and the letter 'C' or 'R' for HazParametros.
const char* const kBotonLote =
    "<TD>%d</TD><TD><input type=\"image\" src=\"../public/images/pdf.gif\" alt=\"Informes %s %s\" border=\"0\" "
    "onclick=\"return HazParametros(%d,'C','%s')\"></TD>";

// SQL list of the pending statuses, the same letters the header counts as pending for LetraEstado;
// used in an IN clause.
const char* const kEstados = "('P','d','D','F','R','r')";

}  // namespace

// The collection is confirmed before the counts are read, so E below already counts those rows as
// collected. Rows whose ENVIADO is 0 are left as they are.
void ListaEstado(TDMVORNAWEB& dm, std::string& html) {
  html.clear();
  Tnucleus& n = dm.Nucleo();
  const std::string centro = dm.USRWEB.Grupo;
  const TParametro pc = TParametro::Texto("CENTRO", centro);
  // The collection of the last batch is confirmed.
  n.EjecutaQuery("UPDATE ENVIOSWEB SET ENVIADO=1 WHERE CENTRO=:CENTRO AND ENVIADO=-1", {pc});
  // One row per date, newest first: T is the number of analyses, C how many were complete when
  // written, E how many were collected.
  TConsulta c = n.Consulta(
      "SELECT FECHA,COUNT(*) AS T,SUM(COMPLETO) AS C,SUM(ENVIADO) AS E FROM ENVIOSWEB\nWHERE CENTRO=:CENTRO\n"
      "GROUP BY FECHA\nORDER BY FECHA DESC",
      {pc});
  // The cutoff date kDiasRecogidos days back; Ahora() is shifted here in whole days.
  const int limite = InstanteToFecha(Ahora() - kDiasRecogidos);
  const std::string boton = dm.cambiaidioma(kBotonLista);
  const std::string lote = dm.cambiaidioma(kBotonLote);
  // filas counts only the rows shown, not the deleted ones; it drives the striping and whether the
  // totals row appears.
  long filas = 0, sumIncompletos = 0, sumCompletos = 0, sumRecogidos = 0, sumTotal = 0;
  for (size_t f = 0; f < c.Filas(); ++f) {
    // A non-numeric value reads as 0.
    const int fecha = StrToIntDef(c.Texto(f, "FECHA"), 0);
    const long t = StrToIntDef(c.Texto(f, "T"), 0);
    const long completos = StrToIntDef(c.Texto(f, "C"), 0);
    const long e = StrToIntDef(c.Texto(f, "E"), 0);
    // A date leaves the table only when every row was collected and the date is before the cutoff.
    // With t=5, e=5 eight days ago the date is deleted and not shown; with t=5, e=4 it stays
    // however old.
    if (t == e && fecha < limite) {
      n.EjecutaQuery("DELETE FROM ENVIOSWEB WHERE FECHA=:FECHA AND CENTRO=:CENTRO",
                     {TParametro::Entero("FECHA", fecha), pc});
      continue;
    }
    // Escaped for attribute use; the same text serves the alt text and the visible cell.
    const std::string texto = TrataHTMLAtributo(FechaToStr(fecha));
    // The first row shown gets "impar", then the classes alternate.
    html += filas % 2 == 0 ? "<tr class=\"impar\" align=\"center\">" : "<tr class=\"par\"   align=\"center\">";
    html += FormateaODefecto(boton, kBotonLista, {texto, fecha, texto});
    html += Formatea("<td>%d</td>", {t - completos});
    // Complete but not yet collected. IniEnvios marks a row collected only when it is complete, so
    // with t=10, C=7, E=3 the cells read 3 incomplete, 4 complete with a 'C' button, 3 received
    // with an 'R' button, 10 total.
    if (completos - e > 0)
      html += FormateaODefecto(lote, kBotonLote, {completos - e, "Completos", texto, fecha, "C"});
    else
      html += "<TD>0</TD><TD></TD>";
    if (e > 0)
      html += FormateaODefecto(lote, kBotonLote, {e, "Recibidos", texto, fecha, "R"});
    else
      html += "<TD>0</TD><TD></TD>";
    html += Formatea("<td>%d</td>", {t}) + "</TR>\r\n";
    ++filas;
    sumIncompletos += t - completos;
    sumCompletos += completos - e;
    sumRecogidos += e;
    sumTotal += t;
  }
  // Totals appear only when more than one date is shown; the row's class carries on the
  // alternation. Its 'C' button passes an empty date text and date 0.
  if (filas > 1) {
    html += filas % 2 == 0 ? "<tr class=\"impar\" align=\"center\">" : "<tr class=\"par\"   align=\"center\">";
    html += Formatea("<td colspan=2></td><td>%d</td>", {sumIncompletos});
    if (sumCompletos > 0)
      html += FormateaODefecto(lote, kBotonLote, {sumCompletos, "Completos", "", 0, "C"});
    else
      html += "<TD>0</TD><TD></TD>";
    // The received total has no button, only its count and an empty cell.
    html += Formatea("<td>%d</td><td></td><td>%d</td>", {sumRecogidos, sumTotal}) + "</tr>\r\n";
  }
}

// Reads TIPO, CODIGO and FECHA and checks the permission. BTNACC lists one date's analyses; BTNINI
// rebuilds the group's dispatch table. Any other TIPO answers an empty page.
void TDMVORNAWEB::IniEnvios() {
  Tnucleus& n = Nucleo();
  const TUSRWEB& u = USRWEB;
  const std::string tipo(Trim(CamposWeb.Values("TIPO")));
  const std::string codigo(Trim(CamposWeb.Values("CODIGO")));
  const int fecha = StrToFecha(CamposWeb.Values("FECHA"));
  // Only the user's own group, unless the user is the administrator. Codes
  // compare exactly, as the group is read: "cs01" may be another group than "CS01".
  if (u.Tipo != TU_ADMIN && !(codigo == u.Grupo && !u.Grupo.empty())) {
    // The refusal is logged before throwing.
    RegLOG().Registra("Acción GRUPOINI rechazada para " + u.Codigo + " (grupo " + codigo + ")");
    throw std::runtime_error("No tiene permiso para esta operación (GRUPOINI)");
  }
  const TParametro pc = TParametro::Texto("CODIGO", codigo);
  TConsulta g = n.Consulta("SELECT * FROM WEBGRUPOS WHERE CODIGO=:CODIGO", {pc}, 1);
  // The group's SQLWHERE parameter is spliced as raw SQL text into every query below, not bound as
  // a parameter.
  const std::string cond = std::string(Trim(TParametrosGrupo(g.Texto(0, "PARAMETROS")).Valor("SQLWHERE")));

  std::string html =
      "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"../public/css/estilo.css\"></head><body>";
  if (tipo == "BTNACC" || tipo == "BTNINI") {
    // Without a condition the group would see every centre's analyses.
    if (cond.empty()) throw std::runtime_error("El grupo " + codigo + " no tiene condición de acceso");
  }
  if (tipo == "BTNACC") {
    TConsulta c = n.Consulta(n.Limita("SELECT * FROM ADATOS WHERE BAJA=" + n.T3000 + "\nAND FECHA=:FECHA\nAND " +
                                          cond + "\nORDER BY FECHA DESC,SID",
                                      300),
                             {TParametro::Entero("FECHA", fecha)});
    html += "<table class=\"listado\" cellspacing=\"0\" cellpadding=\"4\">";
    html += "<tr class=\"cablistado\"><td>Análisis</td><td>Fecha</td>";
    // Ten DEMO columns; the loop on each row below reads the same ten fields by name.
    for (int i = 0; i < 10; ++i) html += "<td>DEMO" + std::to_string(i) + "</td>";
    html += "</tr>";
    for (size_t f = 0; f < c.Filas(); ++f) {
      html += f % 2 == 0 ? "<tr class=\"impar\">" : "<tr class=\"par\">";
      // A non-numeric SID shows as 0.
      html += Formatea("<td align=\"right\">%d</td>", {StrToIntDef(c.Texto(f, "SID"), 0)});
      html += "<td align=\"right\">" + TrataHTML(FechaToStr(StrToIntDef(c.Texto(f, "FECHA"), 0))) + "</td>";
      for (int i = 0; i < 10; ++i) html += "<td>" + TrataHTML(c.Texto(f, "DEMO" + std::to_string(i))) + "</td>";
      html += "</tr>";
    }
    html += "</table>";
  } else if (tipo == "BTNINI") {
    // T goes into every BAJA comparison and is also written as CUANDO.
    const std::string& T = n.T3000;
    // One transaction: a failure leaves the group's earlier table as it was.
    soci::transaction tr(n.Sesion());
    // The old rows go inside the transaction, so they return if anything later throws.
    n.EjecutaQuery("DELETE FROM ENVIOSWEB WHERE CENTRO=:CODIGO", {pc});
    // Dates strictly after kDiasEnvios days back, where the global column is 'A' and the row
    // passes the group condition.
    TConsulta fechas = n.Consulta("SELECT DISTINCT FECHA FROM ADATOS\nWHERE " + n.global + "='A' AND BAJA=" + T +
                                      "\nAND FECHA>:DESDE\nAND " + cond,
                                  {TParametro::Entero("DESDE", InstanteToFecha(Ahora() - kDiasEnvios))});
    // The page first lists every date, then each analysis as "SID - date".
    for (size_t d = 0; d < fechas.Filas(); ++d) html += TrataHTML(FechaToStr(StrToIntDef(fechas.Texto(d, "FECHA"), 0))) + "<br>";
    for (size_t d = 0; d < fechas.Filas(); ++d) {
      const int dia = StrToIntDef(fechas.Texto(d, "FECHA"), 0);
      TConsulta an = n.Consulta("SELECT SID,FECHA," + n.global + " FROM ADATOS\nWHERE FECHA=:FECHA AND " + n.global +
                                    "='A' AND BAJA=" + T + "\nAND " + cond,
                                {TParametro::Entero("FECHA", dia)});
      for (size_t a = 0; a < an.Filas(); ++a) {
        const int sid = StrToIntDef(an.Texto(a, "SID"), 0);
        html += Formatea("%d - %s<br>", {sid, TrataHTML(FechaToStr(dia))});
        const TParametros clave = {TParametro::Entero("SID", sid), TParametro::Entero("FECHA", dia)};
        const int p = StrToIntDef(n.LeeDato("SELECT COUNT(*) FROM AVALOR WHERE BAJA=" + T + " AND STATUS IN " +
                                                kEstados + " AND SID=:SID AND FECHA=:FECHA",
                                            clave),
                                  0);
        // An analysis with no live results counts zero pending, so it is complete; its second
        // count is zero too, so it is also marked collected.
        const bool completo = p == 0;
        bool recogido = false;
        if (completo) {
          // Counts results outside the reported set I, i, H, y, Y. Zero means every live result is
          // reported, and the row is written as already collected.
          const int q = StrToIntDef(n.LeeDato("SELECT COUNT(*) FROM AVALOR WHERE BAJA=" + T +
                                                  " AND NOT STATUS IN ('I','i','H','y','Y') AND SID=:SID AND "
                                                  "FECHA=:FECHA",
                                              clave),
                                    0);
          recogido = q == 0;
        }
        // ENVIADO is written as 0 or 1 only; the -1 that ListaEstado confirms never comes from
        // this insert. QUIEN is empty.
        n.EjecutaQuery("INSERT INTO ENVIOSWEB (CENTRO,FECHA,SID,COMPLETO,ENVIADO,QUIEN,CUANDO) VALUES (:CODIGO,:FECHA,"
                       ":SID,:COMPLETO,:ENVIADO,''," + T + ")",
                       {pc, TParametro::Entero("FECHA", dia), TParametro::Entero("SID", sid),
                        TParametro::Entero("COMPLETO", completo ? 1 : 0),
                        TParametro::Entero("ENVIADO", recogido ? 1 : 0)});
      }
    }
    // Without this commit, the soci transaction rolls back in its destructor when an exception
    // leaves the block.
    tr.commit();
  }
  // Set only when nothing threw.
  HTMLRespuesta = html + "</body></html>";
}

}  // namespace vw

// The analysis listings through the real program on a private site: each
// search criterion against the database, the access condition, paging, the
// CSV twin, state letters in the listing and the monitor, the dispatch table
// (GRUPOINI and ESTADO), patient sessions and bad input. The same checks run
// on PostgreSQL when VW_TEST_PG names a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "access/sesion.h"
#include "access/usrweb.h"
#include "core/basesoci.h"
#include "core/fechas.h"
#include "core/listatextos.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "portal.h"

using portal::Campos;
using portal::Pagina;
using portal::Sitio;

namespace {

// Drives the analysis-listing pages of the real program against a seeded database and checks each
// page against SQL run directly on that database. Banco wraps a Sitio: it writes minimal
// templates, reads the demo's day, and sends each request with a session, a fixed IP and a clock
// that steps one second per request. Lee parses the returned HTML into Listado rows, and Columna
// produces the expected SIDs, so most checks compare the two as space-joined strings. Four
// scenario functions hold the checks; each TEST runs one of them on a fresh temporary site, and
// the PostgreSQL test runs all four in turn on one site. kT is the BAJA value that every query
// here uses to pick rows that are not withdrawn.
const std::string kT = "'3000-01-01 00:00:00'";

// One parsed table row: letra is the state letter derived from the row's icon, and fecha is the
// date as the page prints it.
struct Fila {
  std::string pid, nombre, letra, sid, fecha;
};

// A page plus what Lee extracts from it. ant and sig hold the text placed in the template's [ANT]
// and [SIG] slots; the paging test reads an empty text as "no such link". total stays empty when
// no totals row is found.
struct Listado {
  Pagina p;
  std::vector<Fila> filas;
  std::string ant, sig;
  std::string total;
  std::vector<std::string> Sids() const {
    std::vector<std::string> r;
    for (const Fila& f : filas) r.push_back(f.sid);
    return r;
  }
};

// Maps a state icon to the letter the checks expect. The casos table in EstadosYEnvios shows the
// correspondence: all pending gives N, all reported gives I, none pending gives C, and some
// pending gives P. An unknown icon yields "?", which can match no expected letter.
std::string Letra(const std::string& icono) {
  if (icono == "rojo") return "N";
  if (icono == "azul") return "I";
  if (icono == "verde") return "C";
  if (icono == "naranja") return "P";
  return "?";
}

// The rows of an analysis table of the page.
Listado Lee(const Pagina& p) {
  Listado l;
  l.p = p;
  l.ant = portal::Entre(p.cuerpo, "<div id=\"ant\">", "</div>");
  l.sig = portal::Entre(p.cuerpo, "<div id=\"sig\">", "</div>");
  // Captures pid, name, icon, sid and date as groups 2 to 6; group 1, the row parity, is ignored.
  // The SID must be digits. The align value may be quoted or bare, so one pattern reads both the
  // listing rows and the monitor rows.
  static const std::regex fila(
      "<TR class=(impar|par) valign=\"top\"><TD>([^<]*)</TD><TD>([^<]*)</TD><TD align=center><img "
      "src=\"../public/images/([a-z]+).gif\"[^>]*></TD><TD align=\"?right\"?>(\\d+)</TD><TD align=\"?right\"?>([^<]*)"
      "</TD>");
  for (auto it = std::sregex_iterator(p.cuerpo.begin(), p.cuerpo.end(), fila); it != std::sregex_iterator(); ++it)
    l.filas.push_back({(*it)[2], (*it)[3], Letra((*it)[4]), (*it)[5], (*it)[6]});
  // Anchored at the end of the text before the table closes, so only a totals row that ends the
  // table, with CRLF, counts.
  static const std::regex total("Total Análisis: (\\d+)</TD></TR>\r\n$");
  std::smatch m;
  // If there is no "</table>", find gives npos and substr keeps the whole body.
  std::string cola = p.cuerpo.substr(0, p.cuerpo.find("</table>"));
  if (std::regex_search(cola, m, total)) l.total = m[1];
  return l;
}

// Every value of the first column of a query.
std::vector<std::string> Columna(const Sitio& s, const std::string& sql) {
  // Opens a separate session on the site's database for every call.
  soci::session ses(s.Base());
  std::vector<std::string> r;
  soci::rowset<soci::row> filas = (ses.prepare << sql);
  for (const soci::row& f : filas) {
    // A null becomes an empty string, so positions stay aligned with the page rows.
    if (f.get_indicator(0) == soci::i_null) {
      r.emplace_back();
      continue;
    }
    switch (f.get_properties(0).get_data_type()) {
      case soci::dt_string: r.push_back(f.get<std::string>(0)); break;
      case soci::dt_integer: r.push_back(std::to_string(f.get<int>(0))); break;
      case soci::dt_long_long: r.push_back(std::to_string(f.get<long long>(0))); break;
      // Truncates to integer text, for example 123.0 becomes "123", so engines that report numbers
      // as double still compare with the page's digits.
      case soci::dt_double: r.push_back(std::to_string(static_cast<long long>(f.get<double>(0)))); break;
      // Any other type gives "?", so an unexpected column type shows up as a mismatch rather than
      // being hidden.
      default: r.push_back("?");
    }
  }
  return r;
}

// The site with the small templates these tests read, and the demo's day.
struct Banco {
  const Sitio& s;
  int hoy = 0;
  std::string ip = "127.0.9.1";

  // The bodies carry a class (lista, lista2, monitor, estado) so a test can tell which template
  // answered. The day comes from the "hoy" value of the DEMO/GENERADO constant; stoi throws if
  // that value is missing or not a number.
  explicit Banco(const Sitio& sitio) : s(sitio) {
    const std::string cgi = s.Dir() + "cgi-bin/";
    const std::string cuerpo = "<table><#LISTA></table><div id=\"ant\">[ANT]</div><div id=\"sig\">[SIG]</div>";
    vwtest::Escribe(cgi + "LISTA.HTM", "<body class=\"lista\">" + cuerpo + "<#INFORMES></body>");
    vwtest::Escribe(cgi + "LISTA2.HTM", "<body class=\"lista2\">" + cuerpo + "</body>");
    vwtest::Escribe(cgi + "MONITOR.HTM", "<body class=\"monitor\"><table><#MONITOR></table></body>");
    vwtest::Escribe(cgi + "ESTADO.HTM", "<body class=\"estado\"><table><#LISTAESTADO></table></body>");
    vw::TListaTextos marca;
    marca.SetText(s.Dato("SELECT LIBRE FROM CONSTS WHERE BLOQUE='DEMO' AND ITEMS='GENERADO'"));
    hoy = std::stoi(marca.Values("hoy"));
  }
  // The clock of each request: a second later than the one before, from
  // 10:00:01 (results are registered on whole minutes, so the searches by
  // registration time see what a search at 10:00:00 would).
  mutable int segundos = 0;
  // Mutable because the request helpers are const. Example: the first call gives "100001" after
  // the day, and the 61st gives "100101". The minutes wrap after 3600 requests.
  std::string Reloj() const {
    ++segundos;
    char t[16];
    std::snprintf(t, sizeof t, "10%02d%02d", segundos / 60 % 60, segundos % 60);
    return std::to_string(hoy) + t;
  }
  std::string Entra(const std::string& usr, const std::string& pwd) const {
    // A failed login only records a test failure; whatever session text came back is still
    // returned, so later steps fail visibly.
    Pagina p = s.Entra(usr, pwd, ip, Reloj());
    EXPECT_TRUE(p.Menu()) << usr << ": " << p.error;
    return p.sesion;
  }
  Pagina Pide(const std::string& sesion, Campos campos) const {
    // The session field is appended after the caller's fields.
    campos.push_back({"SESIONID", sesion});
    return s.Pide(campos, ip, Reloj());
  }
  Listado Lista(const std::string& sesion, const Campos& campos) const {
    // ACCION=LISTA comes first, then the caller's criteria in their given order.
    Campos c = {{"ACCION", "LISTA"}};
    c.insert(c.end(), campos.begin(), campos.end());
    return Lee(Pide(sesion, c));
  }
  // Subtracts n from the instant of hoy; instants count in days, as the 10.0/24 offsets below
  // show. For example, Dias(10) is the date ten days before the demo's day.
  int Dias(int n) const { return vw::InstanteToFecha(vw::FechaToInstante(hoy) - n); }
  // The newest CSV twin of the PDF folder.
  std::string UltimoCSV() const {
    // Keeps the .csv with the latest write time; because of >=, a tie goes to the entry iterated
    // later. Returns empty text when there is no CSV, and the directory iterator throws if the pdf
    // folder is missing.
    std::string mejor;
    std::filesystem::file_time_type t{};
    for (const auto& e : std::filesystem::directory_iterator(s.Dir() + "cgi-bin/pdf"))
      if (e.path().extension() == ".csv" && (mejor.empty() || e.last_write_time() >= t)) {
        mejor = e.path().string();
        t = e.last_write_time();
      }
    return mejor.empty() ? std::string() : vwtest::Lee(mejor);
  }
};

// The centre condition that every expectation for DRAGARCIA's listings adds.
const std::string kCS01 = "DEMO0='CS01'";

// Joins with a trailing space so two vectors compare as one string and a failure prints both
// lists; {"1","2"} becomes "1 2 ".
std::string Lista(const std::vector<std::string>& v) {
  std::string r;
  for (const auto& x : v) r += x + " ";
  return r;
}

// Parses a CSV text (quoted cells, doubled quotes) into rows of cells.
std::vector<std::vector<std::string>> LeeCSV(const std::string& t) {
  // Starts with one empty row, which the first cells fill.
  std::vector<std::vector<std::string>> r(1);
  std::string celda;
  bool dentro = false, abierta = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (dentro) {
      // A doubled quote inside a quoted cell yields one quote and skips the second character.
      if (c == '"' && i + 1 < t.size() && t[i + 1] == '"') celda += '"', ++i;
      else if (c == '"') dentro = false;
      else celda += c;
    } else if (c == '"') {
      // abierta records that a quoted cell began, so an empty quoted last cell ("") is still kept.
      dentro = abierta = true;
    } else if (c == ',') {
      r.back().push_back(celda), celda.clear(), abierta = false;
    } else if (c == '\n') {
      r.back().push_back(celda), celda.clear(), abierta = false;
      r.emplace_back();
    } else if (c != '\r') {
      // Every value of the twin must be quoted, so any bare character other than a separator or CR
      // is a failure.
      ADD_FAILURE() << "carácter fuera de comillas en el CSV: " << c;
    }
  }
  // Example: the text "a","" followed by a newline gives the row {a, ""}, and the empty row opened
  // by the final newline is popped.
  if (abierta || !celda.empty()) r.back().push_back(celda);
  if (r.back().empty()) r.pop_back();
  return r;
}

void CadaCriterio(const Sitio& s) {
  Banco b(s);
  const std::string ses = b.Entra("DRAGARCIA", "garcia");
  // Live patient joined to a live CS01 analysis. orden mirrors the page's order, newest date first
  // and then SID, capped at 300 rows.
  const std::string base = "SELECT B.SID FROM PACIENTE A,ADATOS B WHERE A.PID=B.PID AND A.BAJA=" + kT +
                           " AND B.BAJA=" + kT + " AND B." + kCS01;
  const std::string orden = " ORDER BY B.FECHA DESC,B.SID LIMIT 300";

  // History number: the followed patient, 45 of his analyses under his name.
  const std::string pid = s.Dato("SELECT PID FROM ADATOS WHERE BAJA=" + kT + " GROUP BY PID HAVING COUNT(*)>45");
  ASSERT_FALSE(pid.empty());
  Listado l = b.Lista(ses, {{"PID", pid}});
  ASSERT_EQ(l.p.clase, "lista") << l.p.error;
  EXPECT_EQ(Lista(l.Sids()), Lista(Columna(s, "SELECT SID FROM ADATOS WHERE PID='" + pid + "' AND BAJA=" + kT +
                                                  " AND " + kCS01 + " ORDER BY FECHA DESC,SID LIMIT 45")));
  EXPECT_EQ(l.total, "45");
  EXPECT_NE(l.p.cuerpo.find("<TD COLSPAN=\"10\">Total Análisis: 45</TD>"), std::string::npos);
  EXPECT_EQ(l.filas.size(), 45u);
  // The first row is "impar", the next "par".
  EXPECT_NE(l.p.cuerpo.find("<TR class=impar valign=\"top\"><TD>" + pid), std::string::npos);

  // Analysis number: one of the centre's, none of another centre's.
  const std::string propio = s.Dato(base + orden);
  l = b.Lista(ses, {{"SID", propio}});
  ASSERT_EQ(l.Sids(), std::vector<std::string>{propio}) << l.p.cuerpo;
  // The lowest-numbered live analysis outside CS01; searching for it by number must list nothing
  // and show a total of 0.
  const std::string ajeno = s.Dato("SELECT SID FROM ADATOS WHERE BAJA=" + kT + " AND DEMO0<>'CS01' ORDER BY SID");
  l = b.Lista(ses, {{"SID", ajeno}});
  EXPECT_TRUE(l.filas.empty());
  EXPECT_EQ(l.total, "0");

  // A date, and a range of dates.
  const std::string dia = s.Dato("SELECT B.FECHA FROM ADATOS B WHERE B.BAJA=" + kT + " AND B." + kCS01 +
                                 " GROUP BY B.FECHA HAVING COUNT(*)>1 ORDER BY B.FECHA DESC");
  l = b.Lista(ses, {{"FECHA", dia}});
  EXPECT_EQ(Lista(l.Sids()), Lista(Columna(s, base + " AND B.FECHA=" + dia + orden)));
  EXPECT_GT(l.filas.size(), 1u);
  // Forty and ten days before hoy; both bounds are inclusive in the expectation.
  const std::string desde = std::to_string(b.Dias(40)), hasta = std::to_string(b.Dias(10));
  l = b.Lista(ses, {{"FECHA", desde}, {"HASTA", hasta}});
  EXPECT_EQ(Lista(l.Sids()),
            Lista(Columna(s, base + " AND B.FECHA>=" + desde + " AND B.FECHA<=" + hasta + orden)));
  EXPECT_GT(l.filas.size(), 5u);

  // A demographic value, the first page.
  l = b.Lista(ses, {{"DEMOS", "'DEMO2=M01'"}});
  std::vector<std::string> demo =
      Columna(s, "SELECT SID FROM ADATOS WHERE DEMO2='M01' AND FECHA>=" + std::to_string(b.Dias(180)) +
                     " AND BAJA=" + kT + " AND " + kCS01 + " ORDER BY FECHA DESC,SID LIMIT 300");
  ASSERT_GT(demo.size(), 20u);
  EXPECT_EQ(Lista(l.Sids()), Lista(std::vector<std::string>(demo.begin(), demo.begin() + 20)));
  // Names are looked up for the page.
  EXPECT_NE(l.filas[0].nombre.find(", "), std::string::npos);

  // Recent analyses: all of the last 3 days, or those not yet printed.
  const std::string alta = vw::FormateaInstante("yyyy-mm-dd hh:nn:ss", vw::FechaToInstante(b.hoy) + 10.0 / 24 - 3);
  l = b.Lista(ses, {{"DIAS", "3"}, {"ESTADO", "T"}});
  EXPECT_EQ(Lista(l.Sids()), Lista(Columna(s, base + " AND B.ALTA>'" + alta + "'" + orden)));
  EXPECT_FALSE(l.filas.empty());
  l = b.Lista(ses, {{"DIAS", "3"}});
  EXPECT_EQ(Lista(l.Sids()), Lista(Columna(s, base + " AND B.ALTA>'" + alta + "' AND B.GLOBAL='A'" + orden)));

  // A name typed surnames first, without accents, with a particle.
  const std::string adm = b.Entra("ADMIN", "admin");
  Pagina n = b.Pide(adm, {{"ACCION", "LISTA"}, {"NOMBRE", "garcia lopez maria de la o"}});
  ASSERT_EQ(n.clase, "lista2") << n.error;
  const std::string garcia =
      s.Dato("SELECT PID FROM PACIENTE WHERE APE1='García' AND APE2='López' AND NOMBRE='María de la O'");
  ASSERT_FALSE(garcia.empty());
  // The name is shown as stored, with accents, the surnames joined to the first name by a comma
  // without a space.
  EXPECT_NE(n.cuerpo.find("<TD>" + garcia + "</TD><TD>García López,María de la O</TD>"), std::string::npos)
      << n.cuerpo;
}

void PaginasYCSV(const Sitio& s) {
  Banco b(s);
  const std::string ses = b.Entra("DRAGARCIA", "garcia");
  // Paging walks the whole result of a demographic search, 20 lines a page.
  std::vector<std::string> esperado =
      Columna(s, "SELECT SID FROM ADATOS WHERE DEMO2='M01' AND FECHA>=" + std::to_string(b.Dias(180)) +
                     " AND BAJA=" + kT + " AND " + kCS01 + " ORDER BY FECHA DESC,SID LIMIT 300");
  ASSERT_GT(esperado.size(), 40u);
  std::vector<std::string> visto;
  // Paging starts at 0; each following start is read from the desde parameter of the next-page
  // link.
  std::string desde = "0";
  // Twenty pages bound the walk in case the next link never disappears.
  for (int pagina = 0; pagina < 20; ++pagina) {
    Listado l = b.Lista(ses, {{"DEMOS", "'DEMO2=M01'"}, {"DESDE", desde}});
    ASSERT_EQ(l.p.clase, "lista") << l.p.error;
    // Only the first page may lack a previous-page link.
    EXPECT_EQ(l.ant.empty(), pagina == 0);
    auto v = l.Sids();
    visto.insert(visto.end(), v.begin(), v.end());
    if (l.sig.empty()) break;
    std::smatch m;
    // The link must carry the start and the session, and the search value URL-encoded (%27 for the
    // quote, %3D for the equals sign).
    ASSERT_TRUE(std::regex_search(l.sig, m, std::regex("&amp;desde=(\\d+)&amp;SESIONID=")));
    EXPECT_NE(l.sig.find("Demos=%27DEMO2%3DM01%27"), std::string::npos) << l.sig;
    desde = m[1];
  }
  EXPECT_EQ(Lista(visto), Lista(esperado));
  // A start beyond the lines begins again at the first page.
  EXPECT_EQ(b.Lista(ses, {{"DEMOS", "'DEMO2=M01'"}, {"DESDE", "100000"}}).Sids(),
            std::vector<std::string>(esperado.begin(), esperado.begin() + 20));

  // The CSV twin holds the rows of the page, its values neutralised and quoted.
  s.Ejecuta("UPDATE PACIENTE SET APE1='=HYPERLINK(\"x\")|<b onmouseover=alert(1)>' WHERE PID IN (SELECT PID FROM "
            "ADATOS WHERE SID=" + esperado[0] + ")");
  Listado l = b.Lista(ses, {{"DEMOS", "'DEMO2=M01'"}});
  std::vector<std::vector<std::string>> csv = LeeCSV(b.UltimoCSV());
  // One header row plus one row per listed row; name and column 5 onward are not compared per row.
  ASSERT_EQ(csv.size(), l.filas.size() + 1) << b.UltimoCSV() << l.p.cuerpo;
  EXPECT_EQ(csv[0], (std::vector<std::string>{"Nº Historia", "Nombre", "E", "Análisis", "Fecha", "Médico", "Pruebas"}));
  for (size_t i = 0; i < l.filas.size(); ++i) {
    ASSERT_EQ(csv[i + 1].size(), 7u);
    EXPECT_EQ(csv[i + 1][0], l.filas[i].pid);
    EXPECT_EQ(csv[i + 1][2], l.filas[i].letra);
    EXPECT_EQ(csv[i + 1][3], l.filas[i].sid);
    EXPECT_EQ(csv[i + 1][4], l.filas[i].fecha);
  }
  // In the CSV the cell begins with an apostrophe before the '=', and the byte \xA6 stands where
  // the pipe was.
  EXPECT_EQ(csv[1][1].rfind("'=HYPERLINK(\"x\")\xA6<b onmouseover", 0), 0u) << csv[1][1];
  // On the page, the same name is HTML-escaped and its pipe replaced in the same way, so no raw
  // tag reaches the body.
  EXPECT_EQ(l.filas[0].nombre.rfind("=HYPERLINK(&quot;x&quot;)\xA6&lt;b onmouseover=alert(1)&gt;", 0), 0u);
  EXPECT_EQ(l.p.cuerpo.find("<b onmouseover"), std::string::npos);

  // DEMOSL.txt names the columns, also a patient's (EXTRA4, the identity number).
  vwtest::Escribe(s.Dir() + "cgi-bin/DEMOSL.txt", " DEMO1,EXTRA4,NADA\r\nDEMO2\r\n");
  // Run for both a demographic search and a single-analysis search, so both paths apply the file.
  for (const Campos& c : {Campos{{"DEMOS", "'DEMO2=M01'"}}, Campos{{"SID", esperado[1]}}}) {
    Listado d = b.Lista(ses, c);
    ASSERT_FALSE(d.filas.empty());
    EXPECT_NE(d.p.cuerpo.find("<TD>Fecha</TD><TD>Servicio</TD><TD>DNI</TD><TD>Pruebas</TD>"), std::string::npos);
    // Columns render as spans with a title; the last named column holds the row's history number
    // under an empty title.
    EXPECT_NE(d.p.cuerpo.find("<TD><span title=\"Atención Primaria\">AP</span></TD><TD><span title=\"\">" +
                              d.filas[0].pid + "</span></TD>"),
              std::string::npos)
        << d.p.cuerpo.substr(0, 2000);
  }
}

// Results of an analysis set to the given letters, one per live result.
void PonEstados(const Sitio& s, const std::string& sid, const std::string& letras) {
  std::vector<std::string> pruebas =
      Columna(s, "SELECT PRUEBA FROM AVALOR WHERE SID=" + sid + " AND BAJA=" + kT + " ORDER BY PRUEBA");
  // An empty pattern deletes every result row of the analysis, withdrawn ones included.
  if (letras.empty()) {
    s.Ejecuta("DELETE FROM AVALOR WHERE SID=" + sid);
    return;
  }
  // Result i gets letter i, and the last letter repeats when there are more results than letters;
  // "PI" on three results gives P, I, I.
  for (size_t i = 0; i < pruebas.size(); ++i)
    s.Ejecuta("UPDATE AVALOR SET STATUS='" + std::string(1, letras[std::min(i, letras.size() - 1)]) +
              "' WHERE SID=" + sid + " AND PRUEBA='" + pruebas[i] + "' AND BAJA=" + kT);
}

void EstadosYEnvios(const Sitio& s) {
  Banco b(s);
  const std::string ses = b.Entra("DRAGARCIA", "garcia");
  const std::string alta = vw::FormateaInstante("yyyy-mm-dd hh:nn:ss", vw::FechaToInstante(b.hoy) + 10.0 / 24 - 3);
  // Unprinted CS01 analyses registered in the last three days with at least two live results, so a
  // two-letter pattern can mix states.
  std::vector<std::string> sids = Columna(
      s, "SELECT B.SID FROM ADATOS B WHERE B.BAJA=" + kT + " AND B." + kCS01 + " AND B.GLOBAL='A' AND B.ALTA>'" + alta +
             "' AND (SELECT COUNT(*) FROM AVALOR V WHERE V.SID=B.SID AND V.BAJA=" + kT + ")>1 ORDER BY B.SID");
  ASSERT_GE(sids.size(), 5u);
  // Each state: all pending, all reported, none pending, some pending, no results.
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"PP", "N"}, {"IH", "I"}, {"VI", "C"}, {"PI", "P"}, {"", "N"}};
  for (size_t i = 0; i < casos.size(); ++i) PonEstados(s, sids[i], casos[i].first);

  // FILTRO "*" lets the monitor show all of the centre's recent analyses, so every case appears.
  Listado m = Lee(b.Pide(ses, {{"ACCION", "MONITOR"}, {"DIAS", "3"}, {"ESTADO", "T"}, {"FILTRO", "*"}}));
  ASSERT_EQ(m.p.clase, "monitor") << m.p.error;
  for (size_t i = 0; i < casos.size(); ++i) {
    auto f = std::find_if(m.filas.begin(), m.filas.end(), [&](const Fila& x) { return x.sid == sids[i]; });
    ASSERT_NE(f, m.filas.end()) << sids[i];
    EXPECT_EQ(f->letra, casos[i].second) << "estados " << casos[i].first;
    Listado l = b.Lista(ses, {{"SID", sids[i]}});
    ASSERT_EQ(l.filas.size(), 1u);
    EXPECT_EQ(l.filas[0].letra, casos[i].second) << "estados " << casos[i].first;
  }
  // The monitor's total is its row count.
  EXPECT_EQ(m.total, std::to_string(m.filas.size()));
  // Without a filter of its own the monitor takes the group's first (urgent only).
  Listado urg = Lee(b.Pide(ses, {{"ACCION", "MONITOR"}, {"DIAS", "3"}, {"ESTADO", "T"}}));
  EXPECT_EQ(Lista(urg.Sids()),
            Lista(Columna(s, "SELECT B.SID FROM PACIENTE A,ADATOS B WHERE A.PID=B.PID AND A.BAJA=" + kT +
                                 " AND B.BAJA=" + kT + " AND B." + kCS01 + " AND B.DEMO3='U' AND B.ALTA>'" + alta +
                                 "' ORDER BY B.FECHA DESC,B.SID")));

  // The centre builds its dispatch table; another group's is refused.
  auto cuenta = [&](const std::string& centro) {
    return s.Dato("SELECT COUNT(*) FROM ENVIOSWEB WHERE CENTRO='" + centro + "'");
  };
  const std::string fecha100 = std::to_string(b.Dias(100));
  // The build is expected to insert one row per unprinted live CS01 analysis dated after 100 days
  // ago.
  const std::string esperado = s.Dato("SELECT COUNT(*) FROM ADATOS WHERE GLOBAL='A' AND BAJA=" + kT +
                                      " AND FECHA>" + fecha100 + " AND " + kCS01);
  ASSERT_NE(esperado, "0");
  Pagina g = b.Pide(ses, {{"ACCION", "GRUPOINI"}, {"TIPO", "BTNINI"}, {"CODIGO", "CS01"}});
  // The build answers with a full page that starts with a stylesheet link, not with a template
  // body.
  EXPECT_EQ(g.cuerpo.rfind("<html><head><link rel=\"stylesheet\"", 0), 0u) << g.cuerpo;
  EXPECT_EQ(cuenta("CS01"), esperado);
  // A second build must replace the rows, not add to them.
  b.Pide(ses, {{"ACCION", "GRUPOINI"}, {"TIPO", "BTNINI"}, {"CODIGO", "CS01"}});
  EXPECT_EQ(cuenta("CS01"), esperado) << "reconstruida dos veces";
  // Reads the row as "COMPLETO/ENVIADO".
  auto fila = [&](const std::string& sid) {
    return s.Dato("SELECT COMPLETO FROM ENVIOSWEB WHERE CENTRO='CS01' AND SID=" + sid) + "/" +
           s.Dato("SELECT ENVIADO FROM ENVIOSWEB WHERE CENTRO='CS01' AND SID=" + sid);
  };
  // From the patterns: all pending gives 0/0, all reported gives 1/1, none pending but not all
  // reported gives 1/0, and some pending gives 0/0.
  EXPECT_EQ(fila(sids[0]), "0/0");
  EXPECT_EQ(fila(sids[1]), "1/1");
  EXPECT_EQ(fila(sids[2]), "1/0");
  EXPECT_EQ(fila(sids[3]), "0/0");
  // Another group's code is refused and writes nothing; the lowercase form is refused too.
  Pagina ajena = b.Pide(ses, {{"ACCION", "GRUPOINI"}, {"TIPO", "BTNINI"}, {"CODIGO", "HUNMIN"}});
  EXPECT_EQ(ajena.error, "No tiene permiso para esta operación (GRUPOINI)");
  EXPECT_EQ(cuenta("HUNMIN"), "0");
  Pagina ajena2 = b.Pide(ses, {{"ACCION", "GRUPOINI"}, {"TIPO", "BTNACC"}, {"CODIGO", "hunmin"}});
  EXPECT_EQ(ajena2.error, "No tiene permiso para esta operación (GRUPOINI)");
  // A group whose code differs from the user's own only in letter case is
  // another group, with another centre's condition.
  s.Ejecuta("INSERT INTO WEBGRUPOS (CODIGO,DESCRIPCION,CLAVE,INTENTOS,PARAMETROS,COMENTARIO) SELECT 'cs01',"
            "DESCRIPCION,CLAVE,INTENTOS,PARAMETROS,COMENTARIO FROM WEBGRUPOS WHERE CODIGO='HUNMIN'");
  for (const char* tipo : {"BTNACC", "BTNINI"}) {
    // An empty FECHA is sent, and both button types must still be refused.
    Pagina caso = b.Pide(ses, {{"ACCION", "GRUPOINI"}, {"TIPO", tipo}, {"CODIGO", "cs01"}, {"FECHA", ""}});
    EXPECT_EQ(caso.error, "No tiene permiso para esta operación (GRUPOINI)") << tipo;
  }
  EXPECT_EQ(cuenta("cs01"), "0");
  // Removes the copy so later steps, and later scenarios on the same site, see the original
  // groups.
  s.Ejecuta("DELETE FROM WEBGRUPOS WHERE CODIGO='cs01'");
  const std::string adm = b.Entra("ADMIN", "admin");
  // ADMIN may build another group's table.
  b.Pide(adm, {{"ACCION", "GRUPOINI"}, {"TIPO", "BTNINI"}, {"CODIGO", "HUNMIN"}});
  EXPECT_NE(cuenta("HUNMIN"), "0");
  // The analyses of one date that the group sees.
  const std::string dia = s.Dato("SELECT FECHA FROM ADATOS WHERE BAJA=" + kT + " AND " + kCS01 + " ORDER BY FECHA DESC");
  Pagina acc = b.Pide(ses, {{"ACCION", "GRUPOINI"}, {"TIPO", "BTNACC"}, {"CODIGO", "CS01"},
                            {"FECHA", vw::FechaToDDMMAAAA(std::stoi(dia))}});
  std::set<std::string> vistos;
  static const std::regex celda("<tr class=\"(?:impar|par)\"><td align=\"right\">(\\d+)</td>");
  for (auto it = std::sregex_iterator(acc.cuerpo.begin(), acc.cuerpo.end(), celda); it != std::sregex_iterator(); ++it)
    vistos.insert((*it)[1]);
  auto esperados = Columna(s, "SELECT SID FROM ADATOS WHERE BAJA=" + kT + " AND FECHA=" + dia + " AND " + kCS01);
  EXPECT_EQ(vistos, std::set<std::string>(esperados.begin(), esperados.end()));

  // The status page: the last collection confirmed; old dates wholly
  // collected leave the table, recent ones stay.
  const std::string viejo = std::to_string(b.Dias(8)), reciente = std::to_string(b.Dias(6));
  s.Ejecuta("DELETE FROM ENVIOSWEB WHERE CENTRO='CS01' AND FECHA IN (" + viejo + "," + reciente + ")");
  for (int i = 0; i < 3; ++i) {
    // Old date: three rows, all complete and sent.
    s.Ejecuta("INSERT INTO ENVIOSWEB (CENTRO,FECHA,SID,COMPLETO,ENVIADO,QUIEN,CUANDO) VALUES ('CS01'," + viejo + "," +
              std::to_string(900 + i) + ",1,1,''," + kT + ")");
    // Recent date: the same three rows, but the first has ENVIADO -1.
    s.Ejecuta("INSERT INTO ENVIOSWEB (CENTRO,FECHA,SID,COMPLETO,ENVIADO,QUIEN,CUANDO) VALUES ('CS01'," + reciente +
              "," + std::to_string(900 + i) + ",1," + (i == 0 ? "-1" : "1") + ",''," + kT + ")");
  }
  // After the status page: the old date's rows are gone, no -1 remains for CS01, and the recent
  // date stays with its three rows.
  Pagina e = b.Pide(ses, {{"ACCION", "ESTADO"}});
  ASSERT_EQ(e.clase, "estado") << e.error;
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM ENVIOSWEB WHERE CENTRO='CS01' AND FECHA=" + viejo), "0");
  EXPECT_EQ(s.Dato("SELECT COUNT(*) FROM ENVIOSWEB WHERE CENTRO='CS01' AND ENVIADO=-1"), "0");
  EXPECT_NE(e.cuerpo.find("onclick=\"return HazParametros(" + reciente + ",'L','')\"></TD><td align=\"right\">" +
                          vw::FechaToStr(std::stoi(reciente)) + "</td><td>0</td><TD>0</TD><TD></TD><TD>3</TD>"),
            std::string::npos)
      << e.cuerpo;
  // One totals row after the date rows.
  EXPECT_NE(e.cuerpo.find("<td colspan=2></td>"), std::string::npos);
}

void SesionDePacienteYEntradaMala(const Sitio& s) {
  Banco b(s);
  // A patient's own session (as the patient pages open it).
  const std::string pid = s.Dato("SELECT PID FROM ADATOS WHERE BAJA=" + kT + " GROUP BY PID HAVING COUNT(*)>45");
  // The lowest-numbered live analysis of another patient.
  const std::string ajeno = s.Dato("SELECT SID FROM ADATOS WHERE BAJA=" + kT + " AND PID<>'" + pid + "' ORDER BY SID");
  vw::TUSRWEB u;
  u.Limpia();
  // A patient user whose code, description and patient all equal the history number.
  u.Codigo = u.Descripcion = u.Paciente = pid;
  u.Valida = true;
  // Ten o'clock of the demo's day; the session is recorded as opened one minute (1/1440 of a day)
  // before, from the same IP as the requests.
  const double ahora = vw::FechaToInstante(b.hoy) + 10.0 / 24;
  const std::string id = vw::NuevoIdSesion(ahora);
  // The session file is written directly under sesion/<id>.AUTH, and the listing requests then use
  // that id.
  ASSERT_TRUE(vw::EscribeFicheroSesion(s.Dir() + "sesion/" + id + ".AUTH",
                                       vw::ComponeSesion(u, {b.ip, ahora - 1.0 / 1440, "", ""})));
  // A patient asking for another patient's analysis gets the listing template with no rows.
  Listado l = b.Lista(id, {{"SID", ajeno}});
  ASSERT_EQ(l.p.clase, "lista") << l.p.error;
  EXPECT_TRUE(l.filas.empty());
  // Even with another patient's history number and FECHA 0, every row listed is the patient's own,
  // and the page also holds a lowercase "impar" row.
  l = b.Lista(id, {{"PID", s.Dato("SELECT PID FROM ADATOS WHERE SID=" + ajeno)}, {"FECHA", "0"}});
  const auto suyos = Columna(s, "SELECT SID FROM ADATOS WHERE PID='" + pid + "'");
  for (const Fila& f : l.filas) EXPECT_NE(std::find(suyos.begin(), suyos.end(), f.sid), suyos.end()) << f.sid;
  EXPECT_FALSE(l.filas.empty());
  EXPECT_NE(l.p.cuerpo.find("<tr class=\"impar\" valign=\"top\">"), std::string::npos) << "últimos análisis";

  // Bad input gives a defined page and never another centre's rows.
  const std::string ses = b.Entra("DRAGARCIA", "garcia");
  // Every live CS01 analysis number; no bad input may list anything outside this set.
  const std::set<std::string> propios = [&] {
    auto v = Columna(s, "SELECT SID FROM ADATOS WHERE BAJA=" + kT + " AND " + kCS01);
    return std::set<std::string>(v.begin(), v.end());
  }();
  // Each case must still answer with the listing template, list only the centre's analyses, and
  // emit no script tag.
  const std::vector<std::pair<const char*, Campos>> casos = {
      {"número no numérico", {{"SID", "abc"}}},
      {"fecha de texto", {{"FECHA", "2026-01-01"}, {"HASTA", "mañana"}}},
      {"DEMOS con comillas", {{"DEMOS", "'DEMO2=M0'1'"}}},
      {"DEMOS que intenta SQL", {{"DEMOS", "'DEMO2=x' OR '1'='1'"}}},
      {"DEMOS sin igual", {{"DEMOS", "DEMO2"}}},
      {"DEMOS de otra columna", {{"DEMOS", "'PID=1'"}}},
      {"DESDE enorme", {{"DEMOS", "'DEMO2=M01'"}, {"DESDE", "99999999999999999999"}}},
      {"DESDE negativo", {{"DEMOS", "'DEMO2=M01'"}, {"DESDE", "-40"}}},
      {"filtro inexistente", {{"FILTRO", "1=1 OR 1=1"}, {"DIAS", "30"}, {"ESTADO", "T"}}},
      {"días no numéricos", {{"DIAS", "abc"}}},
      {"días enormes", {{"DIAS", "99999999"}, {"ESTADO", "T"}}},
      {"máximo negativo", {{"PID", "x"}, {"MAXANALISIS", "-3"}}},
      {"historia con SQL", {{"PID", "' OR '1'='1"}}},
  };
  for (const auto& [nombre, campos] : casos) {
    Listado r = b.Lista(ses, campos);
    EXPECT_EQ(r.p.clase, "lista") << nombre << ": " << r.p.error;
    for (const Fila& f : r.filas) EXPECT_TRUE(propios.count(f.sid)) << nombre << ": " << f.sid;
    EXPECT_EQ(r.p.cuerpo.find("<script"), std::string::npos) << nombre;
  }
  // The name search must answer with its own template and leave PACIENTE with rows.
  Pagina n = b.Pide(ses, {{"ACCION", "LISTA"}, {"NOMBRE", "'; DROP TABLE PACIENTE; --"}});
  EXPECT_EQ(n.clase, "lista2") << n.error;
  EXPECT_NE(s.Dato("SELECT COUNT(*) FROM PACIENTE"), "0");
}

// Each test builds its own temporary site, so the changes one scenario makes (names, states,
// groups) do not reach another.
TEST(Listado, EachCriterionListsTheCentresOwnAnalyses) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  CadaCriterio(s);
}

TEST(Listado, PagingWalksTheWholeResultAndTheCSVMatchesThePage) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  PaginasYCSV(s);
}

TEST(Listado, StateLettersMonitorAndDispatchTable) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  EstadosYEnvios(s);
}

TEST(Listado, PatientSessionsAndBadInput) {
  vwtest::DirTemporal dir;
  Sitio s(dir);
  SesionDePacienteYEntradaMala(s);
}

// Skipped when VW_TEST_PG is empty. Otherwise all four scenarios run in order on one site, so each
// sees the database changes of those before it.
TEST(Listado, PostgreSQL) {
  const std::string pg = vwtest::Entorno("VW_TEST_PG");
  if (pg.empty()) GTEST_SKIP() << "VW_TEST_PG no está definido (scripts/test arranca PostgreSQL)";
  vwtest::DirTemporal dir;
  Sitio s(dir, {"--engine", "postgres", "--pg", pg});
  CadaCriterio(s);
  PaginasYCSV(s);
  EstadosYEnvios(s);
  SesionDePacienteYEntradaMala(s);
}

}  // namespace

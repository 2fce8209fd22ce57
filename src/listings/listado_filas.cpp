// Rows of the analysis tables (listing and monitor) and the tests cell.
#include "listings/listado_filas.h"

#include "core/fechas.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/texto.h"
#include "listings/monitor.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

const char* const kCabecera =
    "<TR class=\"%s\" align=\"center\"><TD>Nº Historia</TD><TD>Nombre</TD><TD>E</TD><TD>Análisis</TD><TD>Fecha</TD>";
const char* const kCabeceraPruebas = "<TD>Pruebas</TD><TD></TD><TD></TD><TD></TD></TR>\r\n";
const char* const kCabeceraSinPruebas = "<TD>&nbsp;</TD><TD></TD><TD></TD><TD></TD></TR>\r\n";
const char* const kTotal = "<TR class=\"%s\" align=\"right\"><TD COLSPAN=\"%d\">Total Análisis: %d</TD></TR>\r\n";
const char* const kBotonInforme =
    "<TD align=\"center\"><input type=\"image\" src=\"../public/images/pdf.gif\" alt=\"Informe %d %s %s\" "
    "border=\"0\" onclick=\"return HazParametros(%d,%d,'%s')\"></TD>";
const char* const kBotonEvolucion =
    "<TD align=\"center\"><input type=\"image\" src=\"../public/images/pdf2.gif\" alt=\"Informe de evolución %d %s %s\" "
    "border=\"0\" onclick=\"return HazParametros(%d,%d,'%s')\"></TD>";

}  // namespace

// `sinPruebas_` is read once here with the same TipoWeb test that HazPruebas makes, so the width
// of the tests cell and its "&nbsp;" content always agree.
FilasListado::FilasListado(TDMVORNAWEB& dm, std::vector<ColumnaListado> columnas)
    : dm_(dm), columnas_(std::move(columnas)), sinPruebas_(dm.Nucleo().TipoWeb == "NoPruebas") {}

// The HTML header and the CSV header are built side by side: five fixed cells, then one per entry
// of `columnas_` in order, then the tests label. This gives the same column order that Celdas
// writes for each row.
std::string FilasListado::Cabecera(std::string& csv, bool pruebasOcultables) const {
  std::string h = FormateaODefecto(dm_.cambiaidioma(kCabecera), kCabecera, {"cablistado"});
  csv = "\"Nº Historia\",\"Nombre\",\"E\",\"Análisis\",\"Fecha\"";
  for (const ColumnaListado& c : columnas_) {
    std::string etiqueta = EtiquetaColumna(dm_, c);
    // Each output is escaped for its own format: TrataHTML for the page and CeldaCSV for the file.
    h += "<TD>" + TrataHTML(etiqueta) + "</TD>";
    csv += "," + CeldaCSV(etiqueta);
  }
  csv += ",\"Pruebas\"\r\n";
  // The monitor passes false for `pruebasOcultables`, so its label stays "Pruebas" even when
  // TipoWeb is "NoPruebas".
  h += dm_.cambiaidioma(pruebasOcultables && sinPruebas_ ? kCabeceraSinPruebas : kCabeceraPruebas);
  return h;
}

std::string FilasListado::AbreFila() {
  // The counter goes up before the test, so the first row gets 1 and is "impar". The count runs
  // over every row opened through this object, including the continuation rows of the
  // patient-group form.
  ++contador_;
  return contador_ % 2 ? "<TR class=impar valign=\"top\">" : "<TR class=par valign=\"top\">";
}

std::string FilasListado::Paciente(const std::string& pid, const std::string& nombre, std::string& csv) const {
  // The CSV line starts here with no leading comma, and Celdas appends cells that each begin with
  // ",". So Paciente (or two empty cells) must come before Celdas for each row.
  csv += CeldaCSV(pid) + "," + CeldaCSV(nombre);
  return "<TD>" + TrataHTML(pid) + "</TD><TD>" + TrataHTML(nombre) + "</TD>";
}

std::string FilasListado::Celdas(const FilaAnalisis& a, const std::string& nombre, bool comillas, std::string& csv) {
  std::string icono;
  // CalculaEstado queries the results of this sid and date. The letter goes to the CSV and the
  // icon goes to the page.
  char letra = CalculaEstado(dm_, a.sid, a.fecha, icono);
  const std::string fecha = FechaToStr(a.fecha);
  std::string h = "<TD align=center>" + icono + "</TD>";
  h += Formatea(comillas ? "<TD align=\"right\">%d</TD><TD align=\"right\">%s</TD>"
                         : "<TD align=right>%d</TD><TD align=right>%s</TD>",
                {a.sid, TrataHTML(fecha)});
  csv += "," + CeldaCSV(std::string(1, letra)) + "," + CeldaCSV(std::to_string(a.sid)) + "," + CeldaCSV(fecha);
  for (size_t k = 0; k < columnas_.size(); ++k) {
    // A line with fewer value pairs than columns gets empty cells, so every row keeps as many
    // cells as the header.
    const std::string& valor = k < a.valores.size() ? a.valores[k].first : std::string();
    const std::string& desc = k < a.valores.size() ? a.valores[k].second : std::string();
    // A value of "*" shows the description instead. The title always carries the description, and
    // the CSV gets only the description.
    h += "<TD><span title=\"" + TrataHTMLAtributo(desc) + "\">" + TrataHTML(valor == "*" ? desc : valor) +
         "</span></TD>";
    csv += "," + CeldaCSV(desc);
  }
  // `descripciones_` lives as long as this object, so each distinct test entry is looked up once
  // for all rows of the table.
  std::string pruebas = HazPruebas(dm_, a.pruebas, &descripciones_);
  h += (sinPruebas_ ? "<TD>" : "<TD width=\"40%\">") + pruebas + "</TD>";
  // With report access the row ends with the two button cells; without it, three empty cells are
  // written.
  if (dm_.USRWEB.VerInformes)
    h += BotonInforme(a.sid, a.fecha, nombre) + BotonEvolucion(a.sid, a.fecha, nombre) + "</TR>";
  else
    h += "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>";
  // The CSV tests come from the raw PRUEBAS through QuitaHtml, not from the HTML cell. "\r\n" ends
  // the CSV line that Paciente began.
  csv += "," + CeldaCSV(QuitaHtml(a.pruebas)) + "\r\n";
  return h;
}

std::string FilasListado::Total(const char* clase, int columnas, long cuenta) const {
  // The arguments fill the class, the COLSPAN and the count of kTotal, in that order.
  return FormateaODefecto(dm_.cambiaidioma(kTotal), kTotal, {clase, columnas, cuenta});
}

std::string FilasListado::BotonInforme(int sid, int fecha, const std::string& nombre) const {
  // The date and name sit in the alt attribute, so they get attribute escaping. The final ""
  // (against "E" in BotonEvolucion) is the third argument of HazParametros and tells the two
  // reports apart.
  return FormateaODefecto(dm_.cambiaidioma(kBotonInforme), kBotonInforme,
                          {sid, TrataHTMLAtributo(FechaToStr(fecha)), TrataHTMLAtributo(nombre), sid, fecha, ""});
}

std::string FilasListado::BotonEvolucion(int sid, int fecha, const std::string& nombre) const {
  return FormateaODefecto(dm_.cambiaidioma(kBotonEvolucion), kBotonEvolucion,
                          {sid, TrataHTMLAtributo(FechaToStr(fecha)), TrataHTMLAtributo(nombre), sid, fecha, "E"});
}

}  // namespace vw

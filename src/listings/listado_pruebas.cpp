// The tests of an analysis (the PRUEBAS text: entries separated by "\", a
// requested test being "+CODE" or "+CODE@SAMPLE"): the tests cell, the plain
// lists, and the quoting of CSV cells and script strings.
#include <map>

#include "core/formato.h"
#include "core/nucleus.h"
#include "core/texto.h"
#include "listings/listado.h"
#include "listings/listado_filas.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// The arguments are the test code without its sample and the session (both script-escaped for
// VisualizaPrueba), the description for the title, and the entry as shown.
const char* const kSpanPrueba =
    "<span class=\"pruebas\" onmouseout=\"unresalta()\" onmouseover=\"resalta()\" "
    "onclick=\"VisualizaPrueba('%s','%s')\" title=\"%s\">%s</span>";

// `encontrado` is true only when a CODIGO row is found that passes the BAJA condition.
std::string DescripcionCodigo(TDMVORNAWEB& dm, const std::string& codigo, bool& encontrado) {
  Tnucleus& n = dm.Nucleo();
  TConsulta c = n.Consulta("SELECT CODIGO,DESCRIPCION FROM PRUEBAS WHERE CODIGO=:CODIGO AND BAJA=" + n.T3000,
                           {TParametro::Texto("CODIGO", codigo)}, 1);
  encontrado = !c.Vacia();
  return c.Texto(0, "DESCRIPCION");
}

}  // namespace

std::vector<std::string> EntradasPruebas(std::string_view pruebas) {
  std::vector<std::string> r;
  size_t p = 0;
  // The `<=` test lets the entry after the last "\" be read. The scan ends at the first empty
  // entry, so "+GLU\+ORI@SED\" gives GLU and ORI@SED, while "+GLU\\+UREA" gives only GLU.
  while (p <= pruebas.size()) {
    size_t f = pruebas.find('\\', p);
    if (f == std::string_view::npos) f = pruebas.size();
    std::string_view e = pruebas.substr(p, f - p);
    if (e.empty()) break;
    // Only entries of the form "+CODE" count; "+" alone and entries without "+" are skipped.
    if (e[0] == '+' && e.size() > 1) r.emplace_back(e.substr(1));
    p = f + 1;
  }
  return r;
}

std::string LeeDescPRU(TDMVORNAWEB& dm, std::string_view entrada) {
  std::string e(entrada);
  size_t arroba = e.find('@');
  bool encontrado = false;
  // With no "@", substr(0, npos) takes the whole entry as the code.
  std::string desc = DescripcionCodigo(dm, e.substr(0, arroba), encontrado);
  if (!encontrado) return e + " no encontrado";
  if (arroba != std::string::npos) {
    std::string muestra = e.substr(arroba + 1);
    bool hay = false;
    // An unknown sample keeps its code: "ORI@XYZ" gives the description of ORI, " en " and "XYZ".
    std::string d2 = DescripcionCodigo(dm, muestra, hay);
    desc += " en " + (hay ? d2 : muestra);
  }
  return desc;
}

std::string HazPruebas(TDMVORNAWEB& dm, std::string_view pruebas, std::map<std::string, std::string>* cache) {
  if (dm.Nucleo().TipoWeb == "NoPruebas") return "&nbsp;";
  std::string r;
  for (const std::string& e : EntradasPruebas(pruebas)) {
    std::string desc;
    if (cache) {
      auto it = cache->find(e);
      // The description is read only on a miss, so each distinct entry is queried once per cache,
      // " no encontrado" texts included.
      if (it == cache->end()) it = cache->emplace(e, LeeDescPRU(dm, e)).first;
      desc = it->second;
    } else {
      desc = LeeDescPRU(dm, e);
    }
    r += " , " + Formatea(kSpanPrueba, {TextoJS(e.substr(0, e.find('@'))), TextoJS(dm.USRWEB.SesionID),
                                        TrataHTMLAtributo(desc), TrataHTML(e)});
  }
  // Each span is prefixed with " , " and the first three characters are dropped, which gives "a ,
  // b". No entries give "".
  return r.size() >= 3 ? r.substr(3) : r;
}

std::string HazPruebas(TDMVORNAWEB& dm, std::string_view pruebas) { return HazPruebas(dm, pruebas, nullptr); }

std::string HazPruebas2(std::string_view pruebas) {
  std::string r;
  // This is the same list as the tests cell but as bare codes: "+GLU\+ORI@SED" gives "GLU , ORI".
  for (const std::string& e : EntradasPruebas(pruebas)) r += (r.empty() ? "" : " , ") + e.substr(0, e.find('@'));
  return r;
}

std::string QuitaHtml(std::string_view pruebas) {
  // Traced: "+GLU\+UREA" becomes "+GLU,UREA" here, then "GLU,UREA" once every remaining "\" and
  // "+" is removed.
  std::string r = CambiaCadena(",", pruebas, "\\+");
  std::string s;
  for (char c : r)
    if (c != '\\' && c != '+') s += c;
  return s;
}

std::string TextoJS(std::string_view texto) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : texto) {
    // Every other byte becomes "\x" and two hex digits, so quotes, backslashes, "<" and "&" never
    // appear raw: "'" gives "\x27".
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '_' ||
        c == '-' || c == '.' || c == '@') {
      r += static_cast<char>(c);
    } else {
      r += "\\x";
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

std::string CeldaCSV(std::string_view texto) {
  std::string r = "\"";
  // The apostrophe goes inside the quotes before the text, so "=1+1" gives "'=1+1" in quotes. A
  // quote inside the text is doubled: a"b gives "a""b".
  if (!texto.empty() && (texto[0] == '=' || texto[0] == '+' || texto[0] == '-' || texto[0] == '@')) r += '\'';
  for (char c : texto) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

}  // namespace vw

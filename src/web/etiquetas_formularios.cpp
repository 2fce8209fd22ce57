// Tags of buttons and form controls: the listing's search and state choices,
// the page buttons, the user and group forms and the request form choosers.
// Values from the request or the database are escaped; those that go inside
// an attribute also have their single quotes escaped.
#include <functional>

#include "access/usrweb.h"
#include "core/consulta.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/texto.h"
#include "web/etiquetas.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

using P = const TListaTextos&;
using E = TPageProducer&;

std::string Campo(const TDMVORNAWEB& dm, std::string_view nombre) { return dm.CamposWeb.Values(nombre); }

std::string Atributo(std::string_view s) { return TrataHTMLAtributo(s); }

// "<option value="code" selected>description</option> " CR LF for each row.
std::string Opciones(const TConsulta& c, const std::function<bool(const std::string&)>& elegida) {
  std::string r;
  for (size_t i = 0; i < c.Filas(); ++i) {
    std::string codigo = c.Texto(i, 0);
    r += "<option value=\"" + Atributo(codigo) + "\" " + (elegida(codigo) ? "selected" : "") + ">" +
         TrataHTML(c.Texto(i, 1)) + "</option> \r\n";
  }
  return r;
}

std::string Estado(TDMVORNAWEB& dm, E, P) {
  bool todos = Campo(dm, "ESTADO") == "T";
  return std::string("<select name=\"ESTADO\"><option value=\"P\" ") + (todos ? "" : "selected") +
         ">No Impresos</option><option value=\"T\" " + (todos ? "selected" : "") + ">Todos</option></select>";
}

std::string Dias(TDMVORNAWEB& dm, E, P) {
  // A missing or non-numeric DIAS shows 1. The value is printed as an integer, so it needs no
  // escaping.
  return "<input type=\"text\" class=\"numero\" name=\"DIAS\" maxlength=\"2\" size=\"3\" value=\"" +
         std::to_string(StrToIntDef(Trim(Campo(dm, "DIAS")), 1)) + "\">";
}

// The listing names its CSV twin; without one there is nothing to link.
std::string BotonCSV(TDMVORNAWEB& dm, E, P) {
  if (dm.FicheroCSV.empty()) return {};
  // ".csv" is appended unless the name already ends with it in any case. Example: "lista" gives
  // "lista.csv", while "A.CSV" is kept.
  std::string nombre = dm.FicheroCSV;
  if (nombre.size() < 4 || !IgualesSinCaso(std::string_view(nombre).substr(nombre.size() - 4), ".csv"))
    nombre += ".csv";
  return " <a href=\"./pdf/" + Atributo(nombre) + "\" border=0><img src=\"../public/images/csv.gif\"></a>";
}

std::string BotonConsulta(TDMVORNAWEB& dm, E, P) {
  if (Campo(dm, "CONSULTA") != "S") return {};
  return dm.cambiaidioma(
      "<input type=\"image\" src=\"../public/images/consulta.gif\" border=\"0\" alt=\"Nueva Consulta\" "
      "onclick=\"return consulta()\">");
}

// Restricted users (type 4) get the installation's own texts, which may hold markup.
std::string BotonMenu(TDMVORNAWEB& dm, E, P) {
  if (dm.USRWEB.Tipo == TU_RESTRINGIDO) return dm.cambiaidioma(dm.Ajustes.Menu);
  return dm.cambiaidioma(
      "<input type=\"image\" src=\"../public/images/salir.gif\"    border=\"0\" alt=\"Menú Principal\" "
      "onclick=\"return menu()\">");
}

std::string BotonSalir(TDMVORNAWEB& dm, E, P) {
  if (dm.USRWEB.Tipo == TU_RESTRINGIDO) return dm.cambiaidioma(dm.Ajustes.Salir);
  return dm.cambiaidioma(
      "<input type=\"image\" src=\"../public/images/salir.gif\"    border=\"0\" alt=\"Salir\" onclick=\"salir()\">");
}

std::string NCols(TDMVORNAWEB& dm, E, P p) {
  // The first parameter as a number (0 when absent or not a number) plus NCampos of the user's
  // DemosL split on ','.
  int n = p.Count() > 0 ? StrToIntDef(Trim(p[0]), 0) : 0;
  return std::to_string(n + NCampos(dm.USRWEB.DemosL, ','));
}

std::string Borrar(TDMVORNAWEB& dm, E, P) {
  // The delete button appears only when MODO starts with 'M'.
  if (PrimoChar(Campo(dm, "MODO")) != 'M') return {};
  return dm.cambiaidioma(
      "<input type=\"image\" name=\"BORRAR\" src=\"../public/images/borrar.gif\" alt=\"Eliminar\" "
      "onclick=\"return eliminar()\">");
}

std::string Modo(TDMVORNAWEB& dm, E, P) {
  // No CODIGO means a new record; otherwise the request's MODO is used, or MODIFICAR when it is
  // empty.
  if (Campo(dm, "CODIGO").empty()) return "CREAR";
  std::string modo = Campo(dm, "MODO");
  return modo.empty() ? std::string("MODIFICAR") : TrataHTMLAtributo(modo);
}

std::string LCodigo(TDMVORNAWEB& dm, E, P) {
  // The code field is read-only when an existing record is being edited rather than created.
  if (!Campo(dm, "CODIGO").empty() && !IgualesSinCaso(Campo(dm, "MODO"), "CREAR")) return "readonly";
  return {};
}

std::string Activacion(TDMVORNAWEB& dm, E, P) {
  // Web users never see this button, and neither does anyone when INTENTOS is missing or invalid.
  // Above Ajustes.Intentos the button is Activar, otherwise Desactivar; these map to INTENTOS 0
  // and 1000 in TrabajoAccion. Example: a limit of 3 with INTENTOS 1000 shows Activar.
  if (dm.USRWEB.Tipo == TU_WEB) return {};
  int n = StrToIntDef(Trim(Campo(dm, "INTENTOS")), -1);
  if (n < 0) return {};
  if (n > dm.Ajustes.Intentos)
    return dm.cambiaidioma(
        "<input type=\"image\" src=\"../public/images/activar.gif\"    name=\"ACTIVAR\"    alt=\"Activar Usuario\">");
  return dm.cambiaidioma(
      "<input type=\"image\" src=\"../public/images/desactivar.gif\" name=\"DESACTIVAR\" alt=\"Desactivar Usuario\">");
}

std::string CampoGrupo(TDMVORNAWEB& dm, E, P) {
  // Without a GRUPO in the request, the user's own group is used. Web and group users get fixed
  // text plus a hidden field, with the description from the session for their own group and from
  // WEBGRUPOS otherwise. The other types listed get a list of every group with the matching one
  // selected, case-insensitively.
  std::string grupo = Campo(dm, "GRUPO");
  if (grupo.empty()) grupo = dm.USRWEB.Grupo;
  Tnucleus& n = dm.Nucleo();
  switch (dm.USRWEB.Tipo) {
    case TU_WEB:
    case TU_GRUPO: {
      std::string desc = IgualesSinCaso(grupo, dm.USRWEB.Grupo) && !dm.USRWEB.DescGrupo.empty()
                             ? dm.USRWEB.DescGrupo
                             : n.LeeDato("SELECT DESCRIPCION FROM WEBGRUPOS WHERE CODIGO=:CODIGO",
                                         {TParametro::Texto("CODIGO", grupo)});
      return TrataHTML(desc) + "<input type=\"hidden\" name=\"GRUPO\" value=\"" + Atributo(grupo) + "\">";
    }
    case TU_ADMIN:
    case TU_DIRECTORIO:
    case TU_RESTRINGIDO:
    case TU_NADIE: {
      TConsulta c = n.Consulta("SELECT CODIGO,DESCRIPCION FROM WEBGRUPOS ORDER BY CODIGO");
      return "<select name=\"GRUPO\">\r\n<option></option>\r\n" +
             Opciones(c, [&](const std::string& codigo) { return IgualesSinCaso(codigo, grupo); }) + "\r\n</select>";
    }
    default:
      return {};
  }
}

std::string Formularios(TDMVORNAWEB& dm, E, P) {
  Tnucleus& n = dm.Nucleo();
  // The first model is always offered and selected; the third is added only when it is set.
  auto descripcion = [&n](const std::string& codigo) {
    return n.LeeDato("SELECT DESCRIPCION FROM SCANDEF WHERE CODIGO=:CODIGO", {TParametro::Texto("CODIGO", codigo)});
  };
  const std::string& m1 = dm.USRWEB.Modelo[0];
  const std::string& m3 = dm.USRWEB.Modelo[2];
  std::string r = "<select name=\"FORMULARIO\">\r\n<option value=\"" + Atributo(m1) + "\" selected>" +
                  TrataHTML(descripcion(m1)) + "</option>";
  if (!m3.empty()) r += "<option value=\"" + Atributo(m3) + "\">" + TrataHTML(descripcion(m3)) + "</option>";
  return r + "\r\n</select>\r\n";
}

std::string Modelo(TDMVORNAWEB& dm, E, P p) {
  std::string nombre = p.Count() > 0 ? p[0] : std::string();
  // A row is selected when its code, once escaped, equals the value stored under the parameter's
  // name in PARAMETROS.
  std::string actual = dm.LeeCampo("PARAMETROS", MayusculasAnsi(nombre));
  TConsulta c = dm.Nucleo().Consulta("SELECT CODIGO,DESCRIPCION FROM SCANDEF ORDER BY CODIGO");
  return "<select name=\"" + Atributo(nombre) + "\">\r\n<option></option>\r\n" +
         Opciones(c, [&](const std::string& codigo) { return TrataHTML(codigo) == actual; }) + "\r\n</select>";
}

std::string Muestras(TDMVORNAWEB& dm, E, P) {
  Tnucleus& n = dm.Nucleo();
  // Sample tests: class '@', selectable 'S' or 'R', ordered by ORDEN, after an empty option that
  // starts selected.
  TConsulta c = n.Consulta("SELECT CODIGO,DESCRIPCION FROM PRUEBAS WHERE CLASE='@' AND BAJA=" + n.T3000 +
                           "\r\nAND SELECCIONABLE IN ('S','R')\r\nORDER BY ORDEN");
  std::string r = "<select name=\"MUESTRA\">\r\n<option selected></option>\r\n";
  for (size_t i = 0; i < c.Filas(); ++i)
    r += "<option value=\"" + Atributo(c.Texto(i, 0)) + "\">" + TrataHTML(c.Texto(i, 1)) + "</option> \r\n";
  return r + "\r\n</select>";
}

// The filters as the administrator wrote them, one a line, for the group
// form's text box: those of the request when it brings them back, else those
// stored in the group's parameters.
std::string FiltrosCfg(TDMVORNAWEB& dm, E, P) {
  TListaTextos lineas;
  std::string pedidos = Campo(dm, "FILTROS");
  if (!pedidos.empty()) {
    lineas.SetText(pedidos);
  } else {
    TListaTextos parametros;
    parametros.SetText(Campo(dm, "PARAMETROS"));
    for (size_t i = 0; i < parametros.Count(); ++i) {
      std::string filtro = parametros.Values("FILTRO" + std::to_string(i));
      if (!filtro.empty()) lineas.Add(filtro);
    }
  }
  std::string r;
  // Each line is cut at its first backslash. Stored filters are read from the keys FILTRO0,
  // FILTRO1, and so on, up to the number of lines in PARAMETROS; empty values are skipped.
  for (const std::string& l : lineas.Lineas()) r += TrataHTML(l.substr(0, l.find('\\'))) + "\r\n";
  return r;
}

std::string Filtros(TDMVORNAWEB& dm, E, P) {
  const std::string elegido = Campo(dm, "FILTRO");
  std::string opciones;
  std::string_view resto = dm.USRWEB.Filtros;
  while (!resto.empty()) {
    size_t fin = resto.find('\\');
    std::string_view entrada = resto.substr(0, fin);
    resto = fin == std::string_view::npos ? std::string_view() : resto.substr(fin + 1);
    if (entrada.empty()) continue;
    size_t igual = entrada.find('=');
    std::string nombre(entrada.substr(0, igual));
    std::string condicion(igual == std::string_view::npos ? std::string_view() : entrada.substr(igual + 1));
    opciones += "<option value=\"" + Atributo(condicion) + "\" " +
                (IgualesSinCaso(condicion, elegido) ? "selected" : "") + ">" + TrataHTML(nombre) + "</option>";
  }
  if (opciones.empty()) return {};
  return "<B>Fitros </B><select name=\"FILTRO\">" + opciones + "</select>";
}

}  // namespace

// Names are registered in upper case because the tag event upper-cases a tag before looking it up.
void EtiquetasFormularios(TTablaEtiquetas& t) {
  t["ESTADO"] = Estado;
  t["DIAS"] = Dias;
  t["BOTONCSV"] = BotonCSV;
  t["BOTONCONSULTA"] = BotonConsulta;
  t["BOTONMENU"] = BotonMenu;
  t["BOTONSALIR"] = BotonSalir;
  t["NCOLS"] = NCols;
  t["BORRAR"] = Borrar;
  t["MODO"] = Modo;
  t["LCODIGO"] = LCodigo;
  t["ACTIVACION"] = Activacion;
  t["CAMPOGRUPO"] = CampoGrupo;
  t["FORMULARIOS"] = Formularios;
  t["MODELO"] = Modelo;
  t["MUESTRAS"] = Muestras;
  t["FILTROSCFG"] = FiltrosCfg;
  t["FILTROS"] = Filtros;
}

}  // namespace vw

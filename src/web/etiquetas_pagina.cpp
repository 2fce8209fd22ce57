// Tags of page pieces: the shared header "cabecera.htm", the body of a
// catalogue entry, the main menu by the user's rights, the debug table and
// the owner line; and the notice page "aviso.htm".
#include <cstdio>

#include "access/usrweb.h"
#include "core/ficheros.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/texto.h"
#include "web/etiquetas.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

using P = const TListaTextos&;
using E = TPageProducer&;

// A header or catalogue body that names itself would render for ever: pieces
// nest only this deep, deeper ones give nothing.
constexpr int kAnidamientoMaximo = 4;
int anidamiento = 0;

class Anida {
 public:
  Anida() { ++anidamiento; }
  ~Anida() { --anidamiento; }
  Anida(const Anida&) = delete;
  Anida& operator=(const Anida&) = delete;
  bool Permitido() const { return anidamiento <= kAnidamientoMaximo; }
};

std::string Cabecera(TDMVORNAWEB& dm, E, P) {
  Anida nivel;
  if (!nivel.Permitido()) return {};
  dm.PPCabeza.HTMLFile = dm.DirPlantillas + "cabecera.htm";
  std::string r = dm.PPCabeza.Content();
  dm.PPCabeza.HTMLFile.clear();
  return r;
}

// The catalogue's body template, where [NAME] stands for the field NAME.
std::string CuerpoCat(TDMVORNAWEB& dm, E, P) {
  Anida nivel;
  if (!nivel.Permitido()) return {};
  bool perfil = PrimoChar(dm.CamposWeb.Values("CLASE")) == '#';
  std::string texto = dm.Nucleo().LeeDato("SELECT LIBRE FROM CONSTS WHERE BLOQUE=:BLOQUE AND ITEMS='WEB'",
                                          {TParametro::Texto("BLOQUE", perfil ? "CAT.PER" : "CAT.PRU")});
  texto = CambiaCadena("<#_", texto, "[");
  texto = CambiaCadena(">", texto, "]");
  return dm.PPCabeza.ContentFromString(texto);
}

std::string Menu(TDMVORNAWEB& dm, E, P) {
  const TUSRWEB& u = dm.USRWEB;
  std::string r;
  auto fila = [&](std::string_view texto) { r += dm.cambiaidioma(texto) + "\r\n"; };
  if (u.Consulta)
    fila("<tr><td><input type=\"image\" src=\"../public/images/consultabig.gif\"   alt=\"Consulta de Resultados\"        "
         "onclick=\"return check(1)\"></td><td class=\"letramenu\">Consulta de Resultados</td></tr>");
  if (u.Estado)
    fila("<tr><td><input type=\"image\" src=\"../public/images/estadobig.gif\"     alt=\"Estado de Análisis\"            "
         "onclick=\"return check(2)\"></td><td class=\"letramenu\">Descarga de Informes</td></tr>");
  if (u.Monitor)
    fila("<tr><td><input type=\"image\" src=\"../public/images/monitorbig.gif\"    alt=\"Monitorización de Resultados\"  "
         "onclick=\"return check(3)\"></td><td class=\"letramenu\">Monitorización de Resultados</td></tr>");
  if (u.Peticiones)
    fila("<tr><td><input type=\"image\" src=\"../public/images/peticionesbig.gif\" alt=\"Solicitud de Análisis\"         "
         "onclick=\"return check(4)\"></td><td class=\"letramenu\">Solicitud de Análisis</td></tr>");
  if (u.Catalogo)
    fila("<tr><td><input type=\"image\" src=\"../public/images/labobig.gif\"       alt=\"Catálogo de Laboratorio\"       "
         "onclick=\"return check(5)\"></td><td class=\"letramenu\">Catálogo del Laboratorio</td></tr>");
  if (!u.Directo.empty())
    r += "<tr><td><input type=\"image\" src=\"../public/images/centrosbig.gif\"    alt=\"Importación ficheros\" "
         "onclick=\"return check(0)\"></td><td class=\"letramenu\">Ficheros</td></tr>\r\n";
  const char* usuarios =
      "<tr><td><input type=\"image\" src=\"../public/images/usrbig.gif\"        alt=\"%s\"                            "
      "onclick=\"return check(%d)\"></td><td class=\"letramenu\">%s</td></tr>";
  auto filaUsuarios = [&](const char* alt, int n, const char* texto) {
    std::string f = usuarios;
    for (const std::string& valor : {std::string(alt), std::to_string(n), std::string(texto)}) {
      size_t p = f.find('%');
      f.replace(p, 2, valor);
    }
    fila(f);
  };
  switch (u.Tipo) {
    case TU_ADMIN:
      fila("<tr><td><input type=\"image\" src=\"../public/images/centrosbig.gif\"    alt=\"Configuración Centros\"         "
           "onclick=\"return check(6)\"></td><td class=\"letramenu\">Grupos</td></tr>");
      filaUsuarios("Configuración de Usuarios", 7, "Usuarios");
      break;
    case TU_GRUPO:
      filaUsuarios("Configuración de Usuarios", 7, "Usuarios");
      break;
    case TU_WEB:
      filaUsuarios("Cambio de Contraseña", 8, "Cambio de Contraseña");
      break;
    default:
      break;
  }
  return r;
}

// First argument of the process's command line (a web server passes a query
// without "=" this way); empty when there is none.
std::string PrimerArgumento() {
  std::string linea;
  if (!LeeFichero("/proc/self/cmdline", linea)) return {};
  size_t fin = linea.find('\0');
  if (fin == std::string::npos || fin + 1 >= linea.size()) return {};
  return linea.substr(fin + 1, linea.find('\0', fin + 1) - fin - 1);
}

// What the request carried and where the program runs, for whoever sets the
// site up. Passwords are left out; every name and value is escaped whole (no
// markup at all passes, not even the formatting that TrataHTML keeps).
std::string Depuracion(TDMVORNAWEB& dm, E, P) {
  if (!dm.EtapaInforme) return {};
  std::string r = "<TABLE class=\"debug\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\r\n";
  auto fila = [&r](std::string_view nombre, std::string_view valor) {
    r += "<tr><td>" + TrataPRE(nombre) + "</td><td>" + TrataPRE(valor) + "</td></tr>\r\n";
  };
  fila("VERSION", TituloProducto() + " " + CalculaVersion());
  fila("ALIAS", PrimerArgumento());
  fila("SESION", dm.USRWEB.SesionID);
  fila("USR", dm.USRWEB.Codigo);
  fila("ACCION", dm.Accion);
  fila("Plantilla", dm.DirPlantillas);
  fila("Servidor", dm.DirPrograma);
  fila("Página Principal", dm.Ajustes.Principal);
  for (size_t i = 0; i < dm.CamposWeb.Count(); ++i) {
    std::string nombre = dm.CamposWeb.Names(i);
    if (nombre.empty() && dm.CamposWeb[i].find('=') == std::string::npos) nombre = dm.CamposWeb[i];
    bool secreto = false;
    for (const char* clave : {"PWD", "PASS", "XCLAVE1", "XCLAVE2", "CLAVE"}) secreto |= IgualesSinCaso(nombre, clave);
    fila(nombre, secreto ? std::string() : dm.CamposWeb.ValueFromIndex(i));
  }
  return r + "</table>\r\n";
}

std::string Propietario(TDMVORNAWEB& dm, E, P) {
  return dm.cambiaidioma("© VornaWeb · Servicio de resultados en línea");
}

}  // namespace

void EtiquetasPagina(TTablaEtiquetas& t) {
  t["CABECERA"] = Cabecera;
  t["CUERPOCAT"] = CuerpoCat;
  t["MENU"] = Menu;
  t["DEBUG"] = Depuracion;
  t["PROPIETARIO"] = Propietario;
}

void TDMVORNAWEB::EnviaAviso() { HTMLRespuesta = RenderizaPlantilla("aviso.htm"); }

}  // namespace vw

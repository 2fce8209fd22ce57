// Demo accounts for the log-in and rights checks.
#include "cuentas.h"

#include <cstdio>
#include <vector>

#include "core/basesoci.h"
#include "core/claves.h"
#include "core/fechas.h"
#include "core/plataforma.h"
#include "core/texto.h"

namespace demo {

namespace {

// A web group written straight into WEBGRUPOS. Its parameters are one string with "|" between
// lines, converted to CRLF lines before the insert.
struct Grupo {
  const char* codigo;
  const char* descripcion;
  const char* parametros;  // lines joined by "|"
  const char* comentario;
};

// A demo login written to WEBUSR, with a matching IDUSR row in CONSTS. intentos goes into the
// INTENTOS column unchanged.
struct Usuario {
  const char* codigo;
  const char* clave;
  const char* grupo;
  const char* nombre;
  int intentos;
  bool legado;  // digest in the old 8-character form
};

const Grupo kGrupos[] = {
    {"PETIC", "Centro con solicitudes",
     "CONDICION=DEMO0=\"CS02\"|SQLWHERE=DEMO0='CS02'|CONSULTA=S|PETICIONES=S|MODELO1=RUT|MODELO2=VOL|IMPPDF=S|"
     "DEMO0=CS02|DEMO1=AP",
     "Pide análisis; no ve el estado, el monitor ni el catálogo"},
    {"SINDER", "Grupo sin permisos", "CONDICION=DEMO0=\"NADIE\"|SQLWHERE=DEMO0='NADIE'|PETICIONES=I",
     "Sin ninguna entrada del menú ni informes"},
    {"WEBIMP", "Solo publicados e impresos",
     "CONDICION=DEMO0=\"CS02\"|SQLWHERE=DEMO0='CS02'|CONSULTA=S|ESTADO=S|VALIDAWEB=S|CONLOGO=S",
     "Grupo SoloImpresos: ve solo lo publicado"},
};

const Usuario kUsuarios[] = {
    {"BLOQUEADO", "bloqueado", "CS01", "Usuario bloqueado por intentos", 6, false},
    {"DESACTIVADO", "desactivado", "CS01", "Usuario desactivado", 1000, false},
    {"DRPETIC", "peticion", "PETIC", "Dr. Andrés Molina Paz", 0, false},
    {"DRSIN", "sinpermisos", "SINDER", "Dra. Irene Blanco Ríos", 0, false},
    {"DRLEGADO", "legado", "CS01", "Dr. Tomás Herrero Gil", 0, true},
    {"DRLDAP", "web-ldap", "CS01", "Dra. Marta Lorenzo Vega", 0, false},
    {"DRWEBIMP", "webimp", "WEBIMP", "Dr. Jaime Ortiz Luna", 0, false},
};

}  // namespace

std::string CuentasAcceso(soci::session& s, double ahora) {
  for (const Grupo& g : kGrupos) {
    std::string parametros = g.parametros;
    // Each "|" becomes "\n". The CambiaCadena call and the final "\r\n" then make every line end
    // in CRLF, the same form Generador::Parametros builds.
    for (char& c : parametros) c = c == '|' ? '\n' : c;
    parametros = vw::CambiaCadena("\r\n", parametros, "\n") + "\r\n";
    std::string codigo = g.codigo, descripcion = g.descripcion, comentario = g.comentario;
    s << "INSERT INTO WEBGRUPOS (CODIGO,DESCRIPCION,CLAVE,INTENTOS,PARAMETROS,COMENTARIO) "
         "VALUES (:c,:d,NULL,0,:p,:m)",
        soci::use(codigo), soci::use(descripcion), soci::use(parametros), soci::use(comentario);
  }
  // Instants count in days, so this makes the accounts 300 days old.
  const std::string alta = vw::FormateaInstante("yyyy-mm-dd hh:nn:ss", ahora - 300);
  // Starts at 100, so these users get orders from 101 up. That keeps them clear of the 1 to 4 that
  // Generador::Web gives its users.
  int orden = 100;
  for (const Usuario& u : kUsuarios) {
    ++orden;
    std::string codigo = u.codigo, grupo = u.grupo, nombre = u.nombre;
    std::string minus = vw::MinusculasAnsi(u.clave);
    // The password is lowercased before either digest, so every stored digest is of the lowercase
    // text. Legacy users get Scramble, all others DigestoClave.
    std::string clave = u.legado ? vw::Scramble(codigo, minus) : vw::DigestoClave(codigo, minus, false);
    int intentos = u.intentos;
    s << "INSERT INTO WEBUSR (CODIGO,ORDEN,CLAVE,GRUPO,DESCRIPCION,QUIEN,ALTA,INTENTOS,CADUCIDAD,TERMINAL,LOGIN) "
         "VALUES (:c,:o,:k,:g,:d,'ADMIN',:a,:i,30000101,'','3000-01-01 00:00:00')",
        soci::use(codigo), soci::use(orden), soci::use(clave), soci::use(grupo), soci::use(nombre), soci::use(alta),
        soci::use(intentos);
    char item[16];
    // Zero-padded to nine digits, so order 101 becomes the CONSTS item "000000101".
    std::snprintf(item, sizeof item, "%09d", orden);
    std::string items = item;
    s << "INSERT INTO CONSTS (BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN,LIBRE) VALUES ('IDUSR',:i,:d,'WEB',:n,NULL)",
        soci::use(items), soci::use(nombre), soci::use(orden);
  }
  return "  Cuenta bloqueada (intentos)   BLOQUEADO / bloqueado\n"
         "  Cuenta desactivada            DESACTIVADO / desactivado\n"
         "  Medico que pide analisis      DRPETIC / peticion   (grupo PETIC)\n"
         "  Medica sin permisos           DRSIN / sinpermisos  (grupo SINDER)\n"
         "  Clave en el formato antiguo   DRLEGADO / legado    (grupo CS01)\n"
         "  Tambien en el directorio      DRLDAP / web-ldap    (directorio: directorio)\n"
         "  Solo publicados e impresos    DRWEBIMP / webimp    (grupo WEBIMP)\n";
}

}  // namespace demo

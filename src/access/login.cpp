// Log-in: CheckLDAP, CheckUSR, CheckGRP and CargaUSR of the web data module.
#include "access/login.h"

#include <ldap.h>
#include <sys/time.h>

#include <stdexcept>

#include "access/parametros.h"
#include "core/basesoci.h"
#include "core/claves.h"
#include "core/consulta.h"
#include "core/fechas.h"
#include "core/formato.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Attempts at or above this value mean a deactivated account.
constexpr int kDesactivado = 1000;

// Runs an UPDATE with bound values and tells how many rows it changed.
long long ActualizaContando(Tnucleus& n, const std::string& sql, const TParametros& params) {
  // soci::use binds references to these elements. Reserving params.size() up front means push_back
  // never reallocates. Without it, earlier bindings would point at freed storage.
  std::vector<std::string> textos;
  std::vector<long long> enteros;
  textos.reserve(params.size());
  enteros.reserve(params.size());
  try {
    // The prepare expression collects the bindings through the comma operator before the statement
    // is built from it.
    soci::details::prepare_temp_type pt = (n.Sesion().prepare << sql);
    for (const TParametro& p : params) {
      if (p.clase == TParametro::Clase::Entero) {
        enteros.push_back(p.entero);
        pt, soci::use(enteros.back(), p.nombre);
      } else {
        textos.push_back(p.texto);
        pt, soci::use(textos.back(), p.nombre);
      }
    }
    soci::statement st(pt);
    st.execute(true);
    // Number of rows the UPDATE changed. Only soci errors are rewrapped as runtime_error with
    // their message; other exceptions pass through unchanged.
    return st.get_affected_rows();
  } catch (const soci::soci_error& e) {
    throw std::runtime_error(e.get_error_message());
  }
}

// Removes a single leading "AND " in any case, for example "and X=1" → "X=1". Only the first
// occurrence is removed.
std::string QuitaAnd(std::string c) {
  if (c.size() >= 4 && IgualesSinCaso(std::string_view(c).substr(0, 4), "AND ")) c.erase(0, 4);
  return c;
}

// The first test gets a leading space and later ones " AND ". For example, "" then "G='W'" gives "
// G='W'", and a second test gives " G='W' AND G<>'A'".
void Une(std::string& condicion, const std::string& prueba) {
  condicion += condicion.empty() ? " " + prueba : " AND " + prueba;
}

}  // namespace

// Control bytes and DEL become a backslash and two hex digits. The listed specials get a backslash
// prefix, as do '#' or a space at the start and a space at the end. Bytes from 0x80 up pass
// unchanged. For example, "Pérez, Ana" → "Pérez\, Ana".
std::string EscapaDN(std::string_view valor) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string r;
  for (size_t i = 0; i < valor.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(valor[i]);
    bool especial = c == ',' || c == '+' || c == '"' || c == '\\' || c == '<' || c == '>' || c == ';' ||
                    c == '=' || (i == 0 && (c == '#' || c == ' ')) || (i + 1 == valor.size() && c == ' ');
    if (c < 0x20 || c == 0x7f) {
      r += '\\';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    } else {
      if (especial) r += '\\';
      r += static_cast<char>(c);
    }
  }
  return r;
}

// host and puerto may be overwritten even when false is returned.
bool PartesServidor(std::string_view srv, int defecto, std::string& host, int& puerto) {
  srv = Trim(srv);
  puerto = defecto;
  std::string_view resto;
  // Brackets allow an IPv6 literal, as in "[::1]:6360" → "::1" and 6360. Without brackets the
  // first ':' splits, so an unbracketed IPv6 address is cut at its first colon.
  if (!srv.empty() && srv[0] == '[') {
    size_t fin = srv.find(']');
    if (fin == std::string_view::npos) return false;
    host = std::string(srv.substr(1, fin - 1));
    resto = srv.substr(fin + 1);
    if (!resto.empty() && resto[0] != ':') return false;
  } else {
    size_t dos = srv.find(':');
    host = std::string(srv.substr(0, dos));
    if (dos != std::string_view::npos) resto = srv.substr(dos);
  }
  if (!resto.empty()) {
    // resto starts with ':'. "host:" leaves an empty port text, which StrToIntDef makes 0, so it
    // is rejected.
    puerto = StrToIntDef(resto.substr(1), 0);
    if (puerto < 1 || puerto > 65535) return false;
  }
  // An empty host, as in ":389" or "[]", is rejected.
  return !host.empty();
}

std::string CondicionUsuario(std::string_view sqlwhere, std::string_view extra, const std::string& global,
                             bool soloWeb, bool soloImpresos) {
  // For example, sqlwhere "", extra "AND TIPO=1" and soloWeb with global "GLOBAL" give "TIPO=1",
  // then "TIPO=1 AND GLOBAL='W'". With both inputs empty, the result starts with a space.
  std::string c = QuitaAnd(std::string(Trim(std::string(sqlwhere) + " " + std::string(extra))));
  if (soloWeb) Une(c, global + "='W'");
  if (soloImpresos) Une(c, global + "<>'A'");
  return c;
}

// Returns 0 on success, otherwise an LDAP result code. The empty-password case returns 5, the same
// value CompruebaCuenta uses for a rejected password.
int TDMVORNAWEB::CheckLDAP(const std::string& usuario, const std::string& clave, const TListaTextos& logon) {
  // A simple bind with an empty password would be an anonymous bind.
  if (clave.empty()) return 5;
  // Escaping keeps commas or equals signs in the user name from adding components to the DN.
  std::string dn = CambiaCadena(EscapaDN(usuario), logon.Values("ldap-dn"), "%s");
  // "ldap-tls": S or STARTTLS asks the server for TLS on the usual port;
  // LDAPS connects with TLS from the start (port 636 unless given).
  std::string tls = MayusculasAnsi(Trim(logon.Values("ldap-tls")));
  bool ldaps = tls == "LDAPS";
  bool starttls = tls == "S" || tls == "SI" || tls == "STARTTLS";
  std::string host;
  int puerto;
  if (!PartesServidor(logon.Values("ldap-srv"), ldaps ? 636 : 389, host, puerto)) return LDAP_PARAM_ERROR;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::string uri = (ldaps ? "ldaps://" : "ldap://") + host + ":" + std::to_string(puerto);

  LDAP* ld = nullptr;
  int rc = ldap_initialize(&ld, uri.c_str());
  // On this path no handle is unbound; a failed initialize with a null handle reports
  // LDAP_LOCAL_ERROR.
  if (rc != LDAP_SUCCESS || !ld) return rc != LDAP_SUCCESS ? rc : LDAP_LOCAL_ERROR;
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  // A directory that does not answer must not hold the request for long.
  timeval espera{5, 0};
  ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &espera);
  ldap_set_option(ld, LDAP_OPT_TIMEOUT, &espera);
  // With referrals off, the bind is not chased to another server named in the reply.
  ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);

  // If StartTLS fails, rc keeps its error and the bind is skipped.
  if (starttls) rc = ldap_start_tls_s(ld, nullptr, nullptr);
  if (rc == LDAP_SUCCESS) {
    berval credencial;
    // berval needs a non-const pointer, and the bind only reads the bytes.
    credencial.bv_val = const_cast<char*>(clave.data());
    credencial.bv_len = clave.size();
    rc = ldap_sasl_bind_s(ld, dn.c_str(), LDAP_SASL_SIMPLE, &credencial, nullptr, nullptr, nullptr);
  }
  // The handle is released on every path after a successful initialize. On success, its result
  // becomes the return value even though Tipo is already set.
  int fin = ldap_unbind_ext_s(ld, nullptr, nullptr);
  if (rc != LDAP_SUCCESS) {
    RegLOG().RegistraFMT("Directorio: %s (%d) para %s", ldap_err2string(rc), rc, usuario.c_str());
    return rc;
  }
  USRWEB.Tipo = TU_DIRECTORIO;
  return fin;
}

namespace {

// The password check and attempt counting that web users and group accounts
// share. `tabla` is WEBUSR or WEBGRUPOS (a constant, never a request value);
// `alAceptar` holds the further assignments of a success and `extra` their values.
// Returns 0, 5, 6 or 7; `existe` tells whether the account was found.
int CompruebaCuenta(Tnucleus& n, const char* tabla, const std::string& usuario, const std::string& clave,
                    const std::string& alAceptar, TParametros extra, int limite, bool legada, bool& existe) {
  // Only the table name is concatenated into the SQL; the user name is always a bound value.
  const std::string t(tabla);
  TParametro codigo = TParametro::Texto("CODIGO", usuario);
  TConsulta c = n.Consulta("SELECT CLAVE,INTENTOS FROM " + t + " WHERE CODIGO=:CODIGO", {codigo}, 1);
  existe = !c.Vacia();
  if (!existe) return 5;
  // The password is lower-cased before both the check and the new digest, so passwords are
  // case-insensitive.
  const std::string minus = MinusculasAnsi(clave);
  ComprobacionClave v = CompruebaClave(usuario, minus, c.Texto(0, "CLAVE"));
  // A wrong password counts even on a locked or deactivated account and always returns 5.
  // Rejections from the count itself need a correct password, which lets 6 and 7 tell a valid
  // password apart from a wrong one.
  if (!v.valida) {
    // One statement: parallel guesses each count.
    try {
      n.EjecutaQuery("UPDATE " + t + " SET INTENTOS=INTENTOS+1 WHERE CODIGO=:CODIGO", {codigo});
    } catch (const std::exception& e) {
      RegLOG().Registra(e.what());
    }
    return 5;
  }
  // With limite 3, a count of 3 is still accepted, 4 returns 6, and 1000 or more returns 7.
  int intentos = StrToIntDef(c.Texto(0, "INTENTOS"), 0);
  if (intentos >= kDesactivado) return 7;
  if (intentos > limite) return 6;
  try {
    // Accepted only while the count is still within the limit, so that guesses
    // counted since it was read cannot be passed over.
    extra.push_back(codigo);
    extra.push_back(TParametro::Entero("LIMITE", limite));
    // Bound values are the caller's extra values plus CODIGO and LIMITE. Zero rows means the count
    // rose past the limit after it was read, so it is reread to choose between 7 and 6.
    long long filas = ActualizaContando(
        n, "UPDATE " + t + " SET INTENTOS=0" + alAceptar + " WHERE CODIGO=:CODIGO AND INTENTOS<=:LIMITE", extra);
    if (filas == 0) {
      int ahora = StrToIntDef(n.LeeDato("SELECT INTENTOS FROM " + t + " WHERE CODIGO=:CODIGO", {codigo}), 0);
      return ahora >= kDesactivado ? 7 : 6;
    }
    // The stored digest is rewritten only when the check asks for it and legacy mode is off.
    if (v.reescribir && !legada)
      n.EjecutaQuery("UPDATE " + t + " SET CLAVE=:CLAVE WHERE CODIGO=:CODIGO",
                     {TParametro::Texto("CLAVE", DigestoClave(usuario, minus, false)), codigo});
  } catch (const std::exception& e) {
    // An error after the password was accepted is only logged; the result stays 0.
    RegLOG().Registra(e.what());
  }
  return 0;
}

}  // namespace

int TDMVORNAWEB::CheckUSR(const std::string& usuario, const std::string& clave, const std::string& ip) {
  Tnucleus& n = Nucleo();
  bool existe;
  // A success also records the terminal and log-in instant in the same UPDATE that resets the
  // count.
  int r = CompruebaCuenta(n, "WEBUSR", usuario, clave, ",TERMINAL=:TERMINAL,LOGIN=:LOGIN",
                          {TParametro::Texto("TERMINAL", ip), TParametro::Texto("LOGIN", n.FechaSQL(Ahora()))},
                          Ajustes.Intentos, Ajustes.ClaveLegada, existe);
  // The type is known as soon as the user exists, whatever the password.
  if (existe) USRWEB.Tipo = usuario == "ADMIN" ? TU_ADMIN : TU_WEB;
  return r;
}

int TDMVORNAWEB::CheckGRP(const std::string& usuario, const std::string& clave) {
  bool existe;
  // Groups record nothing extra on success, and share the same limit and legacy setting as users.
  int r = CompruebaCuenta(Nucleo(), "WEBGRUPOS", usuario, clave, "", {}, Ajustes.Intentos, Ajustes.ClaveLegada,
                          existe);
  if (existe) USRWEB.Tipo = TU_GRUPO;
  return r;
}

// Expects USRWEB.Tipo and Codigo to be set by a previous check. The branch taken depends only on
// Tipo.
void TDMVORNAWEB::CargaUSR() {
  TUSRWEB& u = USRWEB;
  Tnucleus& n = Nucleo();
  const double ahora = Ahora();
  // One formatted instant serves every branch that records a last access.
  const std::string ahoraTexto = FormateaInstante("dd/mm/yyyy hh:nn", ahora);

  // Rights, condition and the rest from a group's row, as for a web user.
  auto cargaGrupo = [&](const std::string& grupo, bool administrador) {
    TConsulta g = n.Consulta("SELECT * FROM WEBGRUPOS WHERE CODIGO=:CODIGO", {TParametro::Texto("CODIGO", grupo)}, 1);
    u.DescGrupo = g.Texto(0, "DESCRIPCION");
    TParametrosGrupo p(g.Texto(0, "PARAMETROS"));
    bool soloImpresos = BuscaSinCaso(g.Texto(0, "COMENTARIO"), "SOLOIMPRESOS") != std::string::npos;
    // The group's SQLWHERE is joined with the laboratory-wide condition. VALIDAWEB adds the
    // published-for-web test, and SOLOIMPRESOS in the comment adds the printed test.
    u.Condicion = CondicionUsuario(p.Valor("SQLWHERE"), n.condicion, n.global, p.Activo("VALIDAWEB"), soloImpresos);
    RegLOG().Registra("condicion " + u.Condicion);
    // Modelo[0..2] come from MODELO1 to MODELO3.
    for (int i = 0; i < 3; ++i) u.Modelo[static_cast<size_t>(i)] = p.Valor("MODELO" + std::to_string(i + 1));
    u.DemosL = p.Valor("DEMOSL");
    u.Impreso = p.Activo("IMPPDF");
    u.Propias = p.Activo("PROPIAS");
    u.ConLogo = p.Activo("CONLOGO");
    u.Valida = !soloImpresos;
    RegLOG().Registra(u.Valida ? "Impvalidados" : "no impvalidados");
    // An administrator gets every right and no Directo value, whatever the group's parameters say.
    if (administrador) {
      u.Consulta = u.Estado = u.Monitor = u.Peticiones = u.Catalogo = u.VerInformes = true;
      u.Directo.clear();
    } else {
      u.Consulta = p.Activo("CONSULTA");
      u.Estado = p.Activo("ESTADO");
      u.Monitor = p.Activo("MONITOR");
      u.Peticiones = p.PuedePedir();
      u.VerInformes = p.PuedeVerInformes();
      u.Catalogo = p.Activo("CATALOGO");
      u.Directo = p.Valor("DIRECTO");
    }
    u.Filtros = p.FiltrosUsuario();
    // Slots the group leaves empty keep whatever value they already had.
    for (int i = 0; i < 10; ++i) {
      std::string v = p.Valor("DEMO" + std::to_string(i));
      if (!v.empty()) u.Demo[static_cast<size_t>(i)] = v;
    }
  };

  // 1. Directory and restricted users have an identity row of their own.
  if (u.Tipo == TU_DIRECTORIO || u.Tipo == TU_RESTRINGIDO) {
    if (u.Descripcion.empty()) u.Descripcion = u.Codigo;
    TParametro item = TParametro::Texto("ITEMS", u.Codigo);
    // On the first log-in an identity row is added with the next number among the positive VALORN
    // values. When the query yields no number, StrToIntDef gives 0 and numbering starts at 1.
    if (n.Consulta("SELECT ITEMS FROM CONSTS WHERE BLOQUE='IDUSR' AND ITEMS=:ITEMS", {item}, 1).Vacia()) {
      long long numero = StrToIntDef(n.LeeDato("SELECT MAX(VALORN)+1 FROM CONSTS WHERE BLOQUE='IDUSR' AND VALORN>0"), 0);
      if (numero <= 0) numero = 1;
      n.EjecutaQuery(
          "INSERT INTO CONSTS (BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN,LIBRE) VALUES ('IDUSR',:ITEMS,:DESCRIPCION,'WEB',"
          ":VALORN,null)",
          {item, TParametro::Texto("DESCRIPCION", u.Descripcion), TParametro::Entero("VALORN", numero)});
    }
    u.CodigoPersona = u.Codigo;
  }

  if (u.Tipo != TU_GRUPO && u.Tipo != TU_RESTRINGIDO) {
    // 2. Users: their row, then their group's.
    TConsulta r = n.Consulta("SELECT * FROM WEBUSR WHERE CODIGO=:CODIGO", {TParametro::Texto("CODIGO", u.Codigo)}, 1);
    if (!r.Vacia()) {
      u.Descripcion = r.Texto(0, "DESCRIPCION");
      // ORDEN padded to nine digits, for example 42 → "000000042".
      u.CodigoPersona = Formatea("%.9d", {StrToIntDef(r.Texto(0, "ORDEN"), 0)});
      u.Grupo = Trim(r.Texto(0, "GRUPO"));
      double login = r.Instante(0, "LOGIN");
      // An absent or zero LOGIN leaves the last access empty.
      u.UltimoAcceso = login > 0 ? FormateaInstante("dd/mm/yyyy hh:nn", login) : std::string();
    } else {
      // A user with no WEBUSR row, such as a directory user, gets a code cut to ten characters.
      // Directory users get the current instant as their last access.
      u.Descripcion = u.Codigo;
      u.CodigoPersona = u.Codigo.substr(0, 10);
      u.Grupo.clear();
      if (u.Tipo == TU_DIRECTORIO) u.UltimoAcceso = ahoraTexto;
    }
    // A user with no group falls back to the "LDAP" group's rights.
    if (u.Grupo.empty()) u.Grupo = "LDAP";
    cargaGrupo(u.Grupo, u.Tipo == TU_ADMIN);
  } else if (u.Tipo == TU_GRUPO) {
    // 3. A group logged in as itself.
    TConsulta g = n.Consulta("SELECT * FROM WEBGRUPOS WHERE CODIGO=:CODIGO", {TParametro::Texto("CODIGO", u.Codigo)}, 1);
    u.Descripcion = u.DescGrupo = g.Texto(0, "DESCRIPCION");
    TParametrosGrupo p(g.Texto(0, "PARAMETROS"));
    bool soloImpresos = BuscaSinCaso(g.Texto(0, "COMENTARIO"), "SOLOIMPRESOS") != std::string::npos;
    // Unlike cargaGrupo, this path adds neither the laboratory-wide condition nor the VALIDAWEB
    // test, and does not strip a leading AND.
    u.Condicion = p.Valor("SQLWHERE");
    if (soloImpresos) Une(u.Condicion, n.global + "<>'A'");
    u.ConLogo = p.Activo("CONLOGO");
    u.Valida = !soloImpresos;
    RegLOG().Registra(u.Valida ? "Impvalidados" : "no impvalidados");
    u.Grupo = u.Codigo;
    u.CodigoPersona = u.Codigo.substr(0, 10);
    u.Impreso = p.Activo("IMPPDF");
    u.Consulta = p.Activo("CONSULTA");
    u.Estado = p.Activo("ESTADO");
    u.Monitor = p.Activo("MONITOR");
    u.Peticiones = p.PuedePedir();
    u.VerInformes = p.PuedeVerInformes();
    u.Catalogo = p.Activo("CATALOGO");
    u.Directo = p.Valor("DIRECTO");
    u.UltimoAcceso = ahoraTexto;
  } else if (!u.Grupo.empty()) {
    // 4. A restricted user with a group: its condition and rights are the
    // group's, built as for a web user, whatever the session carried.
    cargaGrupo(u.Grupo, false);
    u.UltimoAcceso = ahoraTexto;
  }
}

}  // namespace vw

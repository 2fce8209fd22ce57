// The dispatcher: Procesa, the dispatch table ACCIONES, the rights each
// action needs, and the work the dispatcher itself does before rendering.
#include <stdexcept>

#include "access/parametros.h"
#include "access/sesion.h"
#include "core/consulta.h"
#include "core/fechas.h"
#include "core/ficheros.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/texto.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Numbers of the dispatch table.
enum NumeroAccion {
  // These numbers must keep the same order as kAcciones. LlenaAcciones adds the entries in that
  // order, so an index found in ACCIONES is one of these values. A new action needs both lists
  // changed at the same position.
  A_ACCESO, A_CONSULTA, A_LISTA, A_LISTANOMBRE, A_INFORME, A_ESTADO, A_INFORMEC, A_PETICIONL,
  A_PETICIONC, A_PETICIONLT, A_HISTORIA, A_PETICION, A_PETICIONV, A_CATALOGOL, A_CATALOGO, A_MENU,
  A_MONITOR, A_USR, A_GRUPO, A_USRLIS, A_GRUPOLIS, A_MENUESP, A_HOJACITAV, A_GRUPOINI, A_MASPRUEBAS,
  A_AYUDAPRUEBAS, A_MASMICRO, A_DIR, A_PDF, A_EVOLUCION,
};

// Each entry is "NAME=template". A "*" template makes Procesa render nothing, so the response is
// whatever the action's own work left behind.
const char* const kAcciones[] = {
    "ACCESO=MENU.HTM",         "CONSULTA=CONSULTA.HTM",     "LISTA=LISTA.HTM",
    "LISTANOMBRE=LISTA2.HTM",  "INFORME=*",                 "ESTADO=ESTADO.HTM",
    "INFORMEC=*",              "PETICIONL=PETICIONL.HTM",   "PETICIONC=PETICIONC.HTM",
    "PETICIONLT=PETICIONLT.HTM", "HISTORIA=HISTORIA.HTM",   "PETICION=PETICION.HTM",
    "PETICIONV=HOJACITA.HTM",  "CATALOGOL=CATALOGOL.HTM",   "CATALOGO=CATALOGO.HTM",
    "MENU=MENU.HTM",           "MONITOR=MONITOR.HTM",       "USR=USR.HTM",
    "GRUPO=GRUPO.HTM",         "USRLIS=USRLIS.HTM",         "GRUPOLIS=GRUPOLIS.HTM",
    "MENUESP=MENU.HTM",        "HOJACITAV=HOJACITA2.HTM",   "GRUPOINI=*",
    "MASPRUEBAS=CATALOGOL2.HTM", "AYUDAPRUEBAS=CATALOGO2.HTM", "MASMICRO=CATALOGOM.HTM",
    "DIR=DIR.HTM",             "PDF=*",                     "EVOLUCION=*",
};

// The actions a patient's own session may reach.
bool AccionDePaciente(int n) {
  // Permitido accepts only these four actions for a patient, and all but LISTA also need
  // VerInformes.
  return n == A_LISTA || n == A_INFORME || n == A_PDF || n == A_EVOLUCION;
}

std::string Trimado(const TListaTextos& campos, std::string_view nombre) {
  return std::string(Trim(campos.Values(nombre)));
}

// A missing or non-numeric field gives 0.
int Entero(const TListaTextos& campos, std::string_view nombre) {
  return StrToIntDef(Trim(campos.Values(nombre)), 0);
}

// The first occurrence of `buscado` replaced (letter case respected).
std::string ReemplazaPrimero(std::string texto, std::string_view buscado, const std::string& por) {
  // Only the first occurrence is replaced, and the search is case-sensitive. If the text is
  // absent, texto is returned unchanged.
  size_t p = texto.find(buscado);
  if (p != std::string::npos) texto.replace(p, buscado.size(), por);
  return texto;
}

// "DEMOS" with a quote inserted after its first "=" and its first character removed.
std::string TrataDemos(const std::string& demos) {
  // Example: "XDEMO=ABC" becomes "XDEMO='ABC" and then "DEMO='ABC". Without an '=', only the first
  // character is removed; an empty string stays empty.
  std::string r = demos;
  size_t p = r.find('=');
  if (p != std::string::npos) r.insert(p + 1, "'");
  if (!r.empty()) r.erase(0, 1);
  return r;
}

// "PID" of the form digits and one final letter: the letter and the leading
// zeros dropped (at least one character kept when any is left).
bool QuitaLetraPID(const std::string& pid, std::string& resultado) {
  // Lower-case letters are accepted because the input is upper-cased first. Examples: "00123a"
  // gives "123", "000B" gives "0", and a lone "A" gives "". On false, resultado is left untouched.
  std::string m = MayusculasAnsi(pid);
  if (m.empty()) return false;
  char ultima = m.back();
  if (ultima < 'A' || ultima > 'Z') return false;
  std::string cifras = m.substr(0, m.size() - 1);
  if (cifras.find_first_not_of("0123456789") != std::string::npos) return false;
  size_t i = 0;
  while (i + 1 < cifras.size() && cifras[i] == '0') ++i;
  resultado = cifras.substr(i);
  return true;
}

}  // namespace

void TDMVORNAWEB::LlenaAcciones() {
  // Cleared first so that calling this again does not duplicate the entries.
  ACCIONES.Clear();
  for (const char* a : kAcciones) ACCIONES.Add(a);
}

std::string TDMVORNAWEB::PlantillaDe(int numero) const {
  // Returns the template part after '='; numero must be a valid table index.
  return ACCIONES.ValueFromIndex(static_cast<size_t>(numero));
}

std::string TDMVORNAWEB::RenderizaPlantilla(const std::string& plantilla) {
  PageProducer.HTMLFile = DirPlantillas + plantilla;
  return PageProducer.Content();
}

void TDMVORNAWEB::Procesa() {
  // 1. A clean request state.
  EtapaInforme = true;
  HTMLRespuesta.clear();
  FicheroRespuesta.clear();
  TextoError.clear();
  TextoAviso.clear();
  DuenoInforme.clear();
  USRWEB.Limpia();
  // Reset so that one request's session check never carries over to the next; only a successful
  // CompruebaUSR sets it.
  sesionValida_ = false;

  // 2. Tidy the shared folders by age.
  Ordena();

  // 3. The action and the session id.
  Accion = CamposWeb.Values("ACCION");
  USRWEB.SesionID = CamposWeb.Values("SESIONID");
  RegLOG().Registra("Procesa Accion: " + Accion);
  Tnucleus& n = Nucleo();
  // The SQL literal used for empty text. On Oracle an empty string behaves as NULL, so "'-'" is
  // used there instead.
  LiteralVacio = n.Tipo == "ORACLE" ? "'-'" : "''";

  // 4. A dead connection is opened again once.
  try {
    // A probe query. If it fails, Reconecta is tried once. A second failure throws outside the try
    // of step 6, so it leaves Procesa instead of producing the error page.
    n.Consulta("select * from accesos", {}, 1);
  } catch (const std::exception& e) {
    RegLOG().Registra(e.what());
    RegLOG().Registra("intenta abrir base");
    if (!n.Reconecta()) throw std::runtime_error("No se puede abrir la base de datos");
    RegLOG().Registra("abierta");
  }

  // 5. The stored PDF of a request.
  if (Accion.empty() && !CamposWeb.Values("PETICION").empty()) {
    AccionPeticionPDF();
    return;
  }

  // 6. From here on every failure becomes the error page.
  EnlaceAnterior.clear();
  EnlaceSiguiente.clear();
  try {
    std::string plantilla;
    if (Accion.empty()) {
      // 7. The entry page, without any session check.
      plantilla = "index.htm";
    } else {
      // 8. The log-in of the request.
      USRWEB.Codigo = MayusculasAnsi(CamposWeb.Values("USR"));
      USRWEB.Clave = CamposWeb.Values("PWD");
      // PASS is read only when PWD is empty.
      if (USRWEB.Clave.empty()) USRWEB.Clave = CamposWeb.Values("PASS");
      std::string publica = MayusculasAnsi(Accion);
      // 9. Public actions.
      if (publica == "REGISTROWEB") {
        DireccionCliente = CamposWeb.Values("IP");
        plantilla = HazRegistro();
      } else if (publica == "WEBNUEVACLAVE") {
        DireccionCliente = CamposWeb.Values("IP");
        plantilla = HazNuevaClave();
      } else if (publica == "INFORMEWEB") {
        DireccionCliente = CamposWeb.Values("IP");
        plantilla = AccionInformeWeb();
      } else if (publica == "ACCESOWEB") {
        DireccionCliente = CamposWeb.Values("IP");
        plantilla = HazEntradaWEB();
      } else if (publica == "CONFIRMADNI") {
        plantilla = HazConfirmaDNI();
      } else if (publica == "PACIENTE") {
        DireccionCliente = CamposWeb.Values("IP");
        plantilla = AccionPaciente();
      } else if (publica == "UNO") {
        plantilla = AccionUno();
      } else {
        // 10. The general path: session or log-in first.
        std::string mensaje;
        // A failed check produces no exception: the entry page is shown with the message in
        // TextoError.
        if (!CompruebaUSR(USRWEB.Clave, CamposWeb.Values("IP"), mensaje)) {
          TextoError = "Acceso no válido: (" + USRWEB.Codigo + ")   " + mensaje;
          plantilla = "index.htm";
          RegLOG().Registra("Procesa Acceso no válido");
        } else {
          sesionValida_ = true;
          // NormalizaPID can throw, which leads to the error page.
          NormalizaPID();
          // A name not in the table gives the template kesto.htm and no work is done.
          int numero = ACCIONES.IndexOfName(Accion);
          RegLOG().Registra("Accion: " + Accion);
          if (numero < 0) {
            plantilla = "kesto.htm";
          } else {
            plantilla = PlantillaDe(numero);
            // A patient's session never loads a web user's rights.
            if (numero != A_ACCESO && numero != A_INFORME && numero != A_INFORMEC && !USRWEB.EsPaciente())
              CargaUSR();
            // Permitido runs after CargaUSR because it reads the rights flags of USRWEB.
            std::string motivo;
            if (!Permitido(numero, motivo)) {
              RegLOG().Registra("Acción " + ACCIONES.Names(static_cast<size_t>(numero)) + " rechazada para " +
                                USRWEB.Codigo);
              // The refusal is thrown so that its reason reaches the error page through step 12.
              throw std::runtime_error(motivo);
            }
            // The action's work may replace plantilla, for example with another action's template,
            // before rendering.
            TrabajoAccion(numero, plantilla);
          }
        }
      }
    }
    // 11. The page of the action.
    if (plantilla != "*") {
      HTMLRespuesta = RenderizaPlantilla(plantilla);
      // Only the first [ANT] and the first [SIG] are replaced.
      HTMLRespuesta = ReemplazaPrimero(std::move(HTMLRespuesta), "[ANT]", EnlaceAnterior);
      HTMLRespuesta = ReemplazaPrimero(std::move(HTMLRespuesta), "[SIG]", EnlaceSiguiente);
    }
  } catch (const std::exception& e) {
    // 12. The error page.
    TextoError = e.what();
    // The session id is logged through MascaraSesion, not as sent.
    RegLOG().RegistraFMT("%s - %s", MascaraSesion(USRWEB.SesionID).c_str(), e.what());
    // A failure while rendering the error page itself is not caught here.
    HTMLRespuesta = RenderizaPlantilla(EtapaInforme ? "error.htm" : "error1.htm");
  }
}

void TDMVORNAWEB::Ordena() {
  // Each mask's files older than the given age are removed: PDFs and CSVs share the first age,
  // temporary files the second, and session .AUTH files the longest. This runs on every request,
  // the entry page included.
  BorraFicherosT(DirPDF + "*.pdf", 3);
  BorraFicherosT(DirPDF + "*.csv", 3);
  BorraFicherosT(DirTemporal + "*.*", 6);
  BorraFicherosT(DirSesion + "*.AUTH", 720);
}

void TDMVORNAWEB::NormalizaPID() {
  // Nothing happens without a PID. sws.ini must be readable or the request fails. When the
  // upper-cased file contains "<user>=SI" and the PID is digits plus one letter, the letter and
  // leading zeros are dropped. Example: user ABC with "ABC=SI" and PID "00042x" gives "42". The
  // result is written back to CamposWeb.
  std::string pid = CamposWeb.Values("PID");
  if (pid.empty()) return;
  RegLOG().Registra("Antes: " + pid);
  std::string sws;
  if (!LeeFichero(DirPrograma + "sws.ini", sws)) throw std::runtime_error("No se puede leer el fichero sws.ini");
  std::string resultado;
  if (MayusculasAnsi(sws).find(MayusculasAnsi(USRWEB.Codigo) + "=SI") != std::string::npos &&
      QuitaLetraPID(pid, resultado))
    pid = resultado;
  RegLOG().Registra("despues:" + pid);
  CamposWeb.SetValue("PID", pid);
}

// Admins may save any user. A group user may not touch ADMIN, and may save only users of their own
// group or codes with no row yet. A web user may save only their own record and never activate.
// Every other type gets false.
bool TDMVORNAWEB::PuedeGuardarUsuario(const std::string& codigo, bool activar) {
  const TUSRWEB& u = USRWEB;
  switch (u.Tipo) {
    case TU_ADMIN:
      return true;
    case TU_GRUPO: {
      if (IgualesSinCaso(codigo, "ADMIN")) return false;
      TConsulta c = Nucleo().Consulta("SELECT GRUPO FROM WEBUSR WHERE CODIGO=:CODIGO",
                                      {TParametro::Texto("CODIGO", codigo)});
      return c.Vacia() || IgualesSinCaso(Trim(c.Texto(0, "GRUPO")), u.Grupo);
    }
    case TU_WEB:
      return !activar && IgualesSinCaso(codigo, u.Codigo);
    default:
      return false;
  }
}

// The refusal reason is set first, so any false return carries it. Actions not listed, such as
// ACCESO, MENU, USRLIS and GRUPOLIS, are allowed here; USRLIS and GRUPOLIS check their rights
// inside TrabajoAccion.
bool TDMVORNAWEB::Permitido(int numero, std::string& motivo) {
  const TUSRWEB& u = USRWEB;
  const std::string nombre = ACCIONES.Names(static_cast<size_t>(numero));
  motivo = "No tiene permiso para esta operación (" + nombre + ")";
  if (u.EsPaciente()) {
    if (!AccionDePaciente(numero)) return false;
    // A patient may always list, while reports, PDFs and evolution need VerInformes.
    return numero == A_LISTA || u.VerInformes;
  }
  switch (numero) {
    case A_LISTA:
    case A_LISTANOMBRE:
    case A_PETICIONLT:
      return u.Consulta || u.Estado;
    case A_ESTADO:
      return u.Estado;
    case A_MONITOR:
      return u.Monitor;
    case A_HISTORIA:
    case A_PETICION:
    case A_PETICIONV:
    case A_PETICIONL:
    case A_PETICIONC:
    case A_HOJACITAV:
      return u.Peticiones;
    case A_CATALOGOL:
    case A_CATALOGO:
    case A_MASPRUEBAS:
    case A_AYUDAPRUEBAS:
    case A_MASMICRO:
      // Anonymous users reach the catalogue only when the installation setting CatalogoAnonimo is
      // on.
      return u.Catalogo || (u.Anonimo && Ajustes.CatalogoAnonimo);
    case A_INFORME:
    case A_INFORMEC:
    case A_PDF:
    case A_EVOLUCION:
      return u.VerInformes;
    case A_USR:
      // A web user is checked against their own code, and every other type against the request's
      // CODIGO in upper case.
      return PuedeGuardarUsuario(u.Tipo == TU_WEB ? u.Codigo : MayusculasAnsi(CamposWeb.Values("CODIGO")), false);
    case A_GRUPO:
      return u.Tipo == TU_ADMIN;
    default:
      return true;
  }
}

// The first row's columns are copied into CamposWeb under upper-case names, and the CLAVE column
// is skipped when sinClave is set. With no row, the fields are left as they are.
void TDMVORNAWEB::CopiaFila(const std::string& sql, const std::string& codigo, bool sinClave) {
  TConsulta c = Nucleo().Consulta(sql, {TParametro::Texto("CODIGO", codigo)}, 1);
  if (c.Vacia()) return;
  for (size_t i = 0; i < c.Columnas(); ++i) {
    const std::string nombre = MayusculasAnsi(c.Nombre(i));
    if (sinClave && nombre == "CLAVE") continue;
    CamposWeb.SetValue(nombre, c.Texto(0, i));
  }
}

// The per-action work done between the permission check and rendering. It fills criteria and
// fields the template's tags read, and may switch plantilla.
void TDMVORNAWEB::TrabajoAccion(int numero, std::string& plantilla) {
  TUSRWEB& u = USRWEB;
  Tnucleus& n = Nucleo();
  switch (numero) {
    case A_LISTA:
    case A_LISTANOMBRE: {
      CriterioPID = Trimado(CamposWeb, "PID");
      // A patient's own PID overrides any PID sent, so a patient lists only their own analyses.
      if (u.EsPaciente()) CriterioPID = u.Paciente;
      // For user SAP the PID is left-padded with zeros to 10 characters and written back. Example:
      // "123" gives "0000000123".
      if (u.Codigo == "SAP" && !CriterioPID.empty()) {
        if (CriterioPID.size() < 10) CriterioPID.insert(0, 10 - CriterioPID.size(), '0');
        CamposWeb.SetValue("PID", CriterioPID);
      }
      CriterioNombre = Trimado(CamposWeb, "NOMBRE");
      CriterioSid = Entero(CamposWeb, "SID");
      CriterioFecha = Entero(CamposWeb, "FECHA");
      // With no SID but a name, the name list template is used instead.
      if (CriterioSid == 0 && !CriterioNombre.empty()) plantilla = PlantillaDe(A_LISTANOMBRE);
      CriterioHasta = Entero(CamposWeb, "HASTA");
      CriterioDesde = Entero(CamposWeb, "DESDE");
      DemosPedido = CamposWeb.Values("DEMOS");
      CondDemos = TrataDemos(DemosPedido);
      PreparaListado();
      break;
    }
    case A_INFORME: {
      int sid = Entero(CamposWeb, "XSID");
      int fecha = Entero(CamposWeb, "XFECHA");
      char tipo = PrimoChar(Trim(CamposWeb.Values("TIPO")));
      // Without sid and date, the analysis is found by a demographic field: the highest-numbered
      // non-empty XDEMO0..9 wins, and ORDERPLACERNUMBER overrides it as DEMO4. The newest row is
      // taken. If nothing matches, sid and fecha stay as sent.
      if (sid == 0 || fecha == 0) {
        // The analysis named by one of its demographic fields.
        std::string campo, valor;
        for (int i = 9; i >= 0 && campo.empty(); --i) {
          std::string v = CamposWeb.Values("XDEMO" + std::to_string(i));
          if (!v.empty()) {
            campo = "DEMO" + std::to_string(i);
            valor = v;
          }
        }
        std::string orden = CamposWeb.Values("ORDERPLACERNUMBER");
        if (!orden.empty()) {
          campo = "DEMO4";
          valor = orden;
        }
        if (!campo.empty()) {
          // campo can only be one of the fixed "DEMOn" names built above, while the value itself
          // is bound as a parameter.
          TConsulta c = n.Consulta("select sid,fecha from adatos where " + campo + "=:VALOR and baja=" + n.T3000 +
                                       " order by fecha desc",
                                   {TParametro::Texto("VALOR", valor)}, 1);
          if (!c.Vacia()) {
            sid = StrToIntDef(c.Texto(0, "sid"), 0);
            fecha = StrToIntDef(c.Texto(0, "fecha"), 0);
          }
        }
      }
      HazInforme(sid, fecha, "", tipo);
      break;
    }
    case A_INFORMEC:
      HazLote(Entero(CamposWeb, "FECHA"), PrimoChar(Trim(CamposWeb.Values("ESTADO"))));
      break;
    case A_PETICIONLT:
      CriterioPID = Trimado(CamposWeb, "PID");
      CriterioNombre = Trimado(CamposWeb, "NOMBRE");
      CriterioSid = Entero(CamposWeb, "SID");
      CriterioFecha = Entero(CamposWeb, "FECHA");
      CriterioHasta = Entero(CamposWeb, "HASTA");
      break;
    case A_HISTORIA:
    case A_PETICION: {
      // An image button submits its click coordinates as "<name>.x", so the presence of this name
      // means BORRAR was pressed.
      bool borrar = CamposWeb.IndexOfName("BORRAR.X") >= 0;
      if (numero == A_HISTORIA && borrar) ActualizaCita();
      CriterioFecha = Entero(CamposWeb, "FECHA");
      // A FECHA that is not an integer is read as date text instead.
      if (CriterioFecha == 0) CriterioFecha = StrToFecha(CamposWeb.Values("FECHA"));
      // DEMO0..9 fields the request left empty are filled with the user's own Demo values.
      auto rellenaDemos = [&] {
        for (int i = 0; i < 10; ++i) {
          std::string clave = "DEMO" + std::to_string(i);
          if (CamposWeb.Values(clave).empty()) CamposWeb.SetValue(clave, u.Demo[static_cast<size_t>(i)]);
        }
      };
      if (numero == A_HISTORIA) {
        // When the patient cannot be loaded, the demo fields are filled and the request form is
        // shown instead: PETICIONL when deleting, PETICION otherwise.
        if (!CargaPaciente(CamposWeb)) {
          rellenaDemos();
          plantilla = PlantillaDe(borrar ? A_PETICIONL : A_PETICION);
        }
      } else {
        rellenaDemos();
        CargaCita();
      }
      break;
    }
    case A_PETICIONV: {
      bool guardada = true;
      // With u.Repetido set, nothing is saved and CITA takes the stored u.Cita. A failed save
      // returns to the request form.
      if (!u.Repetido)
        guardada = ActualizaCita();
      else
        CamposWeb.SetValue("CITA", std::to_string(u.Cita));
      if (!guardada)
        plantilla = PlantillaDe(A_PETICION);
      else
        HazHojaCita();
      break;
    }
    case A_CATALOGO:
    case A_AYUDAPRUEBAS: {
      std::string codigo = CamposWeb.Values("CODIGO");
      // The test's columns become fields. Then the active catalogue entry's DATOS, a name=value
      // list, adds fields named without their first character (for example "XNOTA" gives NOTA);
      // one-character names are skipped.
      TConsulta c = n.Consulta("SELECT * FROM PRUEBAS WHERE BAJA=" + n.T3000 + "\r\nAND CODIGO=:CODIGO",
                               {TParametro::Texto("CODIGO", codigo)}, 1);
      if (!c.Vacia())
        for (size_t i = 0; i < c.Columnas(); ++i) CamposWeb.SetValue(MayusculasAnsi(c.Nombre(i)), c.Texto(0, i));
      TConsulta d = n.Consulta("SELECT * FROM CATALOGO\r\nWHERE CODIGO=:CODIGO AND ESTADO='S'",
                               {TParametro::Texto("CODIGO", codigo)}, 1);
      if (!d.Vacia()) {
        TListaTextos datos;
        datos.SetText(d.Texto(0, "DATOS"));
        for (size_t i = 0; i < datos.Count(); ++i) {
          std::string nombre = datos.Names(i);
          if (nombre.size() > 1) CamposWeb.SetValue(nombre.substr(1), datos.ValueFromIndex(i));
        }
      }
      break;
    }
    case A_MONITOR:
      // The monitor shows no search criteria. FILTRO defaults to the user's first filter when none
      // is sent.
      CriterioPID.clear();
      CriterioNombre.clear();
      CriterioSid = 0;
      CriterioFecha = 0;
      if (CamposWeb.Values("FILTRO").empty()) CamposWeb.SetValue("FILTRO", PrimerFiltro(u.Filtros));
      PreparaListado();
      break;
    case A_USR:
      CopiaFila("SELECT * FROM WEBUSR WHERE CODIGO=:CODIGO",
                u.Tipo == TU_WEB ? u.Codigo : MayusculasAnsi(CamposWeb.Values("CODIGO")), true);
      break;
    case A_GRUPO:
      CopiaFila("SELECT * FROM WEBGRUPOS WHERE CODIGO=:CODIGO", CamposWeb.Values("CODIGO"), true);
      break;
    case A_USRLIS: {
      // MODIFICAR.X means a full save through ActualizaUSR. ACTIVAR.X sets INTENTOS to 0 and
      // DESACTIVAR.X to 1000, and only PuedeGuardarUsuario with activation may store that, which a
      // web user never passes. With no button at all, intentos stays -1 and ActualizaUSR runs.
      bool modificar = CamposWeb.IndexOfName("MODIFICAR.X") >= 0;
      int intentos = -1;
      if (!modificar) {
        if (CamposWeb.IndexOfName("ACTIVAR.X") >= 0)
          intentos = 0;
        else if (CamposWeb.IndexOfName("DESACTIVAR.X") >= 0)
          intentos = 1000;
        CamposWeb.SetValue("INTENTOS", std::to_string(intentos));
      }
      std::string error;
      if (!u.Repetido) {
        if (intentos < 0) {
          error = ActualizaUSR();
        } else {
          std::string codigo = MayusculasAnsi(CamposWeb.Values("CODIGO"));
          if (PuedeGuardarUsuario(codigo, true))
            n.EjecutaQuery("UPDATE WEBUSR SET INTENTOS=:INTENTOS WHERE CODIGO=:CODIGO",
                           {TParametro::Entero("INTENTOS", intentos), TParametro::Texto("CODIGO", codigo)});
          else
            error = "Acceso no válido: (" + u.Codigo + ")   ";
        }
      }
      if (!error.empty()) TextoError = error;
      // After a successful full save, a web user goes to the menu and others keep this action's
      // template. Any error, or any activation change, returns to the user form.
      if (error.empty() && intentos < 0) {
        if (u.Tipo == TU_WEB) plantilla = PlantillaDe(A_MENU);
      } else {
        plantilla = PlantillaDe(A_USR);
      }
      break;
    }
    case A_GRUPOLIS: {
      std::string error;
      // Only admins save groups; an error returns to the group form.
      if (!u.Repetido) error = u.Tipo == TU_ADMIN ? ActualizaGRUPO() : "Acceso no válido: (" + u.Codigo + ")   ";
      if (!error.empty()) {
        TextoError = error;
        plantilla = PlantillaDe(A_GRUPO);
      }
      break;
    }
    case A_GRUPOINI:
      IniEnvios();
      break;
    case A_PDF:
      HazPDF(Entero(CamposWeb, "XSID"), Entero(CamposWeb, "XFECHA"), CamposWeb.Values("PRUEBA"));
      break;
    case A_EVOLUCION:
      CriterioPID = Trimado(CamposWeb, "PID");
      if (u.EsPaciente()) CriterioPID = u.Paciente;
      // EVOLUCION's template is "*", so this response is not overwritten by rendering.
      HTMLRespuesta = Evoluciona(CriterioPID, Entero(CamposWeb, "POS"));
      break;
    default:
      break;
  }
}

}  // namespace vw

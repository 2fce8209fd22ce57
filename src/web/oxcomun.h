// TDMVORNAWEB: the web data module, one per request. It carries the request's
// fields, the installation's folders and settings, the database session, the
// user record, the page producers and the dispatch table, and the answer.
// Its methods are spread over units by concern: start-up (web/inicio.cpp),
// dispatch (web/despacho.cpp), tags (web/etiquetas*.cpp), sessions
// (access/sesion.cpp), log-in (access/login.cpp), audit (access/auditoria.cpp).
#pragma once
#include <array>
#include <memory>
#include <string>

#include "access/usrweb.h"
#include "core/formula.h"
#include "core/listatextos.h"
#include "web/productor.h"

namespace vw {

class Tnucleus;

// The settings of the [ACCESO] and [DEMOS] sections of the program's ini file.
struct AjustesWeb {
  int Tiempo = 15;                      // minutes a session stays valid
  int Intentos = 5;                     // failed log-ins tolerated
  std::string Principal = "vornaweb.htm";
  std::string Menu;
  std::string Salir;
  bool CatalogoAnonimo = true;          // "CATALOGO" begins with "S"
  std::string Documentos;               // web address of the published documents
  bool ClaveLegada = false;             // store passwords in the legacy 8-character form
  std::array<std::string, 10> Demos;    // labels of the demographic fields
};

class TDMVORNAWEB {
 public:
  // DataModuleCreate: empty record and lists, no database session yet.
  TDMVORNAWEB();
  // DataModuleDestroy.
  virtual ~TDMVORNAWEB();
  TDMVORNAWEB(const TDMVORNAWEB&) = delete;
  TDMVORNAWEB& operator=(const TDMVORNAWEB&) = delete;

  // Sets up folders, settings and the database session for one request.
  virtual void Inicializa(bool cgi);
  // Serves the request held in CamposWeb, leaving HTMLRespuesta or FicheroRespuesta.
  virtual void Procesa();
  // True once the request passed the session check of the dispatcher.
  virtual bool SesionValida() const { return sesionValida_; }

  // The text with every substitution of "sac.txt" made, in file order.
  std::string cambiaidioma(std::string_view texto) const;

  // ---- Request and answer ----
  TListaTextos CamposWeb;
  TListaTextos LineasListado;
  std::string HTMLRespuesta;
  std::string FicheroRespuesta;
  TUSRWEB USRWEB;

  // ---- Installation ----
  std::string DirPrograma;   // each ends in "/"
  std::string DirPlantillas;
  std::string DirTemporal;
  std::string DirPDF;
  std::string DirSesion;
  std::string PrefijoPDF = "pdf/";
  AjustesWeb Ajustes;
  // "sac.txt", when the installation has one.
  std::unique_ptr<TListaTextos> Traduccion;
  // Row formats of the latest-analyses list (replaced for "NoPruebas").
  std::string FmtCabUltimos;
  std::string FmtFilaUltimos;

  // ---- Components ----
  TPageProducer PageProducer;
  TPageProducer PPCabeza;
  TListaTextos ACCIONES;  // ACTION=TEMPLATE, in the order of their numbers
  std::unique_ptr<Tnucleus> Nucleus;
  // Logical formula of the group conditions (native format; variables DEMO0..DEMO9).
  TFormula FLA;

  // ---- Request state of the dispatcher ----
  std::string Accion;
  std::string CriterioPID;
  std::string CriterioNombre;
  int CriterioSid = 0;
  int CriterioFecha = 0;
  int CriterioHasta = 0;
  int CriterioDesde = 0;
  std::string CondDemos;
  std::string DemosPedido;
  std::string EnlaceAnterior;
  std::string EnlaceSiguiente;
  // Name (in the PDF folder) of the listing's CSV twin: the session id, "_" and
  // 32 random hexadecimal digits, so no one can guess another's file. Fixed by
  // PreparaListado before the page renders; the tag BOTONCSV links to it.
  std::string FicheroCSV;
  std::string TextoError;
  std::string TextoAviso;
  bool EtapaInforme = true;     // false while a report is being made
  std::string DireccionCliente;
  std::string DuenoInforme;     // for whom a direct report is made
  std::string LiteralVacio = "''";

  // ---- Tags ----
  // The tag event of both page producers.
  void PageProducerHTMLTag(TPageProducer& emisor, const std::string& nombre,
                           const TListaTextos& parametros, std::string& reemplazo);
  // Renders a template of the template folder with PageProducer.
  std::string RenderizaPlantilla(const std::string& plantilla);
  // Renders "aviso.htm" into HTMLRespuesta (the batch of reports found nothing).
  void EnviaAviso();
  // Display value of a request field, escaped. With `subnombre` the field
  // holds name=value lines and the value of that name is read (or, when
  // empty, the request field `subnombre` itself); "S", "SI" and "SÍ" read as
  // "checked".
  std::string LeeCampo(const std::string& nombre, const std::string& subnombre = {});

  // ---- Group conditions ----
  // Variable event of FLA: DEMO0..DEMO9 answer their own name.
  std::string FLAVariable(TFormula& emisor, const std::string& nombre, bool& existe);
  // Checks a group condition or filter and turns it into SQL (in place);
  // false with the reason in `mensaje` when it is wrong.
  bool CheckCond(std::string& condicion, std::string& mensaje);

  // ---- Sessions ----
  // Validates the request's session, or logs in with the request's user code
  // and `clave`. `mensaje` gets the refusal text (empty on plain success).
  bool CompruebaUSR(const std::string& clave, const std::string& ip, std::string& mensaje);
  // Opens a session for a patient who opened their own list.
  void GrabaUso(const std::string& pid);

  // ---- Log-in ----
  int CheckLDAP(const std::string& usuario, const std::string& clave, const TListaTextos& logon);
  int CheckUSR(const std::string& usuario, const std::string& clave, const std::string& ip);
  int CheckGRP(const std::string& usuario, const std::string& clave);
  void CargaUSR();

  // ---- Audit ----
  void LOPD1(const std::string& ip, int status);
  void LOPD2(int sid, int fecha);

  // ---- Work of other units, called by the dispatcher ----
  virtual void PreparaListado();
  virtual void HazInforme(int sid, int fecha, const std::string& otras, char tipo);
  virtual void HazLote(int fecha, char estado);
  virtual void HazPDF(int sid, int fecha, const std::string& prueba);
  virtual std::string Evoluciona(const std::string& pid, int posicion);
  virtual void IniEnvios();
  virtual bool CargaPaciente(TListaTextos& campos);
  virtual bool ActualizaCita();
  virtual void CargaCita();
  virtual void HazHojaCita();
  virtual std::string ActualizaUSR();
  virtual std::string ActualizaGRUPO();
  // Public actions: each returns the template to render ("*" for none).
  virtual std::string HazRegistro();
  virtual std::string HazNuevaClave();
  virtual std::string HazEntradaWEB();
  virtual std::string HazConfirmaDNI();
  virtual std::string AccionInformeWeb();
  virtual std::string AccionPaciente();
  virtual std::string AccionUno();
  // The stored PDF of a request (no action, field "PETICION").
  virtual void AccionPeticionPDF();

  // The database session; raises when there is none.
  Tnucleus& Nucleo();

 protected:
  bool sesionValida_ = false;

 private:
  void LeeIni();
  void LlenaAcciones();
  void Ordena();
  void NormalizaPID();
  bool Permitido(int numero, std::string& motivo);
  void TrabajoAccion(int numero, std::string& plantilla);
  std::string PlantillaDe(int numero) const;
  void CopiaFila(const std::string& sql, const std::string& codigo, bool sinClave);
  // The rule on who may save (or, with `activar`, activate) which user.
  bool PuedeGuardarUsuario(const std::string& codigo, bool activar);
};

// The data module of the running request (set by the request handler).
extern TDMVORNAWEB* DMVORNAWEB;

}  // namespace vw

// TDMVORNAWEB: the web data module, one per request. It carries the request's
// fields, the installation's folders and settings, and the answer.
#pragma once
#include <string>

#include "core/listatextos.h"

namespace vw {

class TDMVORNAWEB {
 public:
  TDMVORNAWEB();
  virtual ~TDMVORNAWEB();
  TDMVORNAWEB(const TDMVORNAWEB&) = delete;
  TDMVORNAWEB& operator=(const TDMVORNAWEB&) = delete;

  // Sets up folders, settings and the database session for one request.
  virtual void Inicializa(bool cgi);
  // Serves the request held in CamposWeb, leaving HTMLRespuesta or FicheroRespuesta.
  virtual void Procesa();
  // True once the request passed the session check of the dispatcher.
  virtual bool SesionValida() const { return sesionValida_; }

  TListaTextos CamposWeb;
  std::string HTMLRespuesta;
  std::string FicheroRespuesta;

  // Installation folders, each ending in "/".
  std::string DirPrograma;
  std::string DirPlantillas;
  std::string DirTemporal;
  std::string DirPDF;
  std::string DirSesion;
  std::string PrefijoPDF = "pdf/";

 protected:
  bool sesionValida_ = false;
};

// The data module of the running request (set by the request handler).
extern TDMVORNAWEB* DMVORNAWEB;

}  // namespace vw

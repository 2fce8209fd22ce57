// TTalixHTML: the layout engine of report markup. Procesa reads the markup
// into paragraphs, measures them on the drawing surface and places them on
// pages; Visualiza draws one page.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/listatextos.h"
#include "render/pdfbox.h"
#include "render/talixparrafo.h"

namespace vw {

class TCacheImagenes;

// Bytes of a picture the report builder holds in memory, by its handle (the
// number written as the image source). False when the handle is unknown.
using TProveedorImagen = std::function<bool(long long asa, std::string& datos)>;
// Runs an SQL text and returns the first field of its first row as bytes
// (JPEG data for the images of XML page blocks).
using TConsultaGrafico = std::function<std::string(const std::string& sql)>;

class TTalixHTML {
 public:
  TTalixHTML();
  ~TTalixHTML();
  TTalixHTML(const TTalixHTML&) = delete;
  TTalixHTML& operator=(const TTalixHTML&) = delete;

  // Published settings.
  std::string FuenteVariable = "Arial";
  std::string FuenteFija = "Courier New";
  int Escala = 120, Divisor = 120;
  int Fuente0 = 6, Fuente1 = 8, Fuente2 = 10, Fuente3 = 12, Fuente4 = 14, Fuente5 = 16,
      Fuente6 = 18, Fuente7 = 20;
  int MargenLineas = 10;

  std::string Documento;
  TPdfCanvas* Canvas = nullptr;
  TRect Salida{10, 10, 850, 1200};
  int LargoTotal = 0;
  TTalixHTML* Fondo = nullptr;  // background engine, drawn over every page (not owned)

  // Set by the caller on each engine before Procesa.
  TProveedorImagen ProveedorImagen;
  TConsultaGrafico ConsultaGrafico;

  // After Procesa.
  int Paginas = 0;
  int PaginaInicial = 0;

  // Parses and lays out the document. Throws when no surface or no document.
  void Procesa();
  // Draws page `pagina` (from 1); returns the page's running value.
  double Visualiza(int pagina, double totalPrevio);
  int HazEscala(int largo) const;
  int PonMargen(int alto) const;
  // Frees the decoded images.
  void Finaliza();
  // Turns the footers into body paragraphs of page 1 (a background sheet
  // draws its footers with the rest of its only page).
  void PiesAPaginaUno();

  // Inspection, for the report request and tests.
  const std::vector<std::shared_ptr<tHTMLParrafo>>& Parrafos() const { return parrafos_; }
  const std::vector<std::string>& ListaFuentes() const { return fuentes_; }
  int AltoCabecera() const { return altoCab_; }
  int PaginaReinicio() const { return reinicio_; }

  // Internal services shared by the engine's units.
  int TamanoPuntos(int paso) const;
  int IndiceFuente(const std::string& nombre);  // adds when missing
  const std::string& NombreFuente(int i) const;
  void AplicaFuente(const TEstiloTexto& e);     // sets Canvas->Font
  int AnchoTexto(const TEstiloTexto& e, std::string_view s);
  int AltoH(const TEstiloTexto& e);             // TextHeight("H") in that font
  TCacheImagenes& Imagenes();

 private:
  friend class TLectorTalix;
  friend class TLector;
  friend class TMaquetador;
  friend class TDibujante;

  std::vector<std::shared_ptr<tHTMLParrafo>> parrafos_;
  std::vector<std::string> fuentes_;
  std::map<std::string, int> indiceFuentes_;
  int gapDoble_ = 0;
  std::string textoCampo_ = "00";  // width reserved for page fields
  std::vector<std::vector<size_t>> porPagina_;  // body paragraphs of each page
  int numPagina_ = 0, totalPaginas_ = 0;        // printed while a page is drawn
  bool enPie_ = false;
  std::string sumaPagina_;
  double totalPrevio_ = 0;
  int paginaDibujo_ = 0;
  std::vector<bool> esAncla_;  // by font-list number: "#name" is an anchor of the document
  TColor colorDocumento_ = clWhite;
  bool conColorDocumento_ = false;
  int altoCab_ = 0;
  int altoPie_ = 0;
  int reinicio_ = 0;
  int topeCuerpo_ = 0, fondoCuerpo_ = 0;
  bool cabPrimeroNo_ = false, cabUltimoNo_ = false;
  std::string sumaActual_;
  TListaTextos variables_;
  std::vector<bool> anclaDibujada_;
  std::unique_ptr<TCacheImagenes> imagenes_;
  std::map<uint32_t, int> altoH_;  // by font key
};

}  // namespace vw

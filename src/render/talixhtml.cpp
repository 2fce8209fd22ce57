// The layout engine's entry points and its measuring services.
#include "render/talixhtml.h"

#include <stdexcept>

#include "render/talixinterno.h"
#include "render/taliximagenes.h"
#include "web/log.h"

namespace vw {

TTalixHTML::TTalixHTML() : imagenes_(std::make_unique<TCacheImagenes>()) {}

TTalixHTML::~TTalixHTML() = default;

// Multiplies by Escala/Divisor in 64 bits and clamps to ±1000000000; a zero Divisor leaves the
// length unscaled. With Escala 150 and Divisor 100, 30 becomes 45; with the default 120/120 every
// length stays as it is.
int TTalixHTML::HazEscala(int largo) const {
  if (Divisor == 0) return largo;
  long long r = static_cast<long long>(largo) * Escala / Divisor;
  if (r > 1000000000) r = 1000000000;
  if (r < -1000000000) r = -1000000000;
  return static_cast<int>(r);
}

// Adds MargenLineas percent to a line height, truncating: with the default 10, a height of 20
// becomes 22.
int TTalixHTML::PonMargen(int alto) const {
  return static_cast<int>(static_cast<long long>(alto) * (100 + MargenLineas) / 100);
}

// Maps the size steps 0 to 6 to their settings; any other step, negative ones included, takes
// Fuente7.
int TTalixHTML::TamanoPuntos(int paso) const {
  switch (paso) {
    case 0: return Fuente0;
    case 1: return Fuente1;
    case 2: return Fuente2;
    case 3: return Fuente3;
    case 4: return Fuente4;
    case 5: return Fuente5;
    case 6: return Fuente6;
    default: return Fuente7;
  }
}

// The list holds faces, link targets, "#name" anchors and image sources alike, so a run keeps only
// a number. A name seen again gets its first number back.
int TTalixHTML::IndiceFuente(const std::string& nombre) {
  auto it = indiceFuentes_.find(nombre);
  if (it != indiceFuentes_.end()) return it->second;
  int n = static_cast<int>(fuentes_.size());
  fuentes_.push_back(nombre);
  indiceFuentes_.emplace(nombre, n);
  return n;
}

// A number outside the list yields an empty string that is static, so the returned reference stays
// valid.
const std::string& TTalixHTML::NombreFuente(int i) const {
  static const std::string vacio;
  return i >= 0 && static_cast<size_t>(i) < fuentes_.size() ? fuentes_[static_cast<size_t>(i)] : vacio;
}

void TTalixHTML::AplicaFuente(const TEstiloTexto& e) {
  TPdfFont& f = Canvas->Font;
  f.Name = NombreFuente(e.fuente);
  double puntos = TamanoPuntos(e.tam);
  // Subscript and superscript are drawn at 60 percent of the step's size: 10 points become 6.
  if (e.estilo & (kSubindice | kSuperindice)) puntos = puntos * 60 / 100;
  f.Size = puntos;
  f.Bold = e.estilo & kNegrita;
  f.Italic = e.estilo & kCursiva;
  f.Underline = e.estilo & kSubrayado;
  f.Color = e.color;
}

int TTalixHTML::AnchoTexto(const TEstiloTexto& e, std::string_view s) {
  if (s.empty()) return 0;
  AplicaFuente(e);
  return Canvas->TextWidth(std::string(s));
}

int TTalixHTML::AltoH(const TEstiloTexto& e) {
  // The cache key is the font number shifted 16 bits, the size step shifted 8, and the style bits
  // that change height. Underline and colour are left out, so styles that differ only in them
  // share one entry.
  uint32_t clave = (static_cast<uint32_t>(e.fuente) << 16) | (static_cast<uint32_t>(e.tam) << 8) |
                   (e.estilo & (kNegrita | kCursiva | kSubindice | kSuperindice));
  auto it = altoH_.find(clave);
  if (it != altoH_.end()) return it->second;
  AplicaFuente(e);
  int h = Canvas->TextHeight("H");
  altoH_.emplace(clave, h);
  return h;
}

TCacheImagenes& TTalixHTML::Imagenes() { return *imagenes_; }

// References returned earlier by Carga or CargaBytes become invalid once the cache is cleared.
void TTalixHTML::Finaliza() { imagenes_->Limpia(); }

void TTalixHTML::Procesa() {
  if (!Canvas) throw std::runtime_error("HTML: ¡Canvas no asignado!");
  if (Documento.empty()) throw std::runtime_error("HTML: ¡Documento no asignado!");
  RegLOG().Registra("Largototal: " + std::to_string(LargoTotal));
  parrafos_.clear();
  fuentes_.clear();
  indiceFuentes_.clear();
  esAncla_.clear();
  altoH_.clear();
  // Font 0 is the variable face and font 1 the fixed face, which TT and PRE select by number.
  IndiceFuente(FuenteVariable);
  fuentes_.push_back(FuenteFija);
  indiceFuentes_.emplace(FuenteFija, 1);
  fuentes_.push_back(FuenteVariable);
  conColorDocumento_ = false;
  cabPrimeroNo_ = cabUltimoNo_ = false;
  gapDoble_ = 0;
  reinicio_ = 0;
  Paginas = 0;
  PaginaInicial = 0;
  sumaActual_.clear();
  // Measuring sets Canvas->Font through AplicaFuente, so the caller's font is put back after
  // reading and layout.
  TPdfFont guardada = Canvas->Font;
  TLectorTalix::Lee(*this);
  TMaquetador::Maqueta(*this);
  Canvas->Font = guardada;
}

double TTalixHTML::Visualiza(int pagina, double totalPrevio) {
  if (!Canvas) throw std::runtime_error("HTML: ¡Canvas no asignado!");
  return TDibujante::Pagina(*this, pagina, totalPrevio);
}

void TTalixHTML::PiesAPaginaUno() {
  // Each footer is appended to the body list of page 1, and that list is created when layout left
  // no pages. The index comes from the element's address minus the vector's start.
  for (auto& p : parrafos_) {
    if (p->rol == TRolParrafo::Pie || p->rol == TRolParrafo::PieFinal ||
        p->rol == TRolParrafo::PiePagina) {
      p->rol = TRolParrafo::Cuerpo;
      p->pagina = 1;
      if (porPagina_.empty()) porPagina_.resize(1);
      porPagina_[0].push_back(static_cast<size_t>(&p - parrafos_.data()));
    }
  }
}

}  // namespace vw

// The markup reader of the layout engine: one pass over the document text that
// turns tags, directives, entities and fields into paragraphs of runs.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <unordered_map>

#include "core/fechas.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "render/talixinterno.h"

namespace vw {

// Takes an optional sign and 1 to 12 digits, so the value stays below 10^12 and cannot overflow.
// "-0042" gives -42; "", "+", "1a" and thirteen digits give false and leave v untouched.
bool LeeEntero(std::string_view s, long long& v) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size() || s.size() - i > 12) return false;
  long long r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  v = neg ? -r : r;
  return true;
}

namespace {

// The t values come from HTML tag names and the k values from directive comments; kNumTags sizes
// the per-tag counters.
enum Tag : uint8_t {
  tNinguno, tA, tI, tB, tU, tBig, tSmall, tSub, tSup, tTT, tPre, tFont, tCenter, tRight,
  tLeft, tH1, tH2, tH3, tH4, tH5, tH6, tP, tDiv, tBr, tBlockquote, tUL, tOL, tLI, tDL, tDT,
  tDD, tHR, tImg, tTable, tTR, tTD, tTH, tCaption, tHead, tTitle, tXml,
  kCab, kPie, kNCab, kParrafo, kPag, kTabla, kDoble, kNumTags
};

// Keys are uppercase because LeeTag uppercases the tag word. Several names share one tag: EM and
// CITE set italic, and SCRIPT is hidden like HEAD.
const std::unordered_map<std::string, Tag>& TablaTags() {
  static const std::unordered_map<std::string, Tag> t = {
      {"A", tA}, {"ADDRESS", tI}, {"CITE", tI}, {"DFN", tI}, {"EM", tI}, {"I", tI},
      {"VAR", tI}, {"B", tB}, {"STRONG", tB}, {"U", tU}, {"BIG", tBig}, {"SMALL", tSmall},
      {"SUB", tSub}, {"SUP", tSup}, {"CODE", tTT}, {"KBD", tTT}, {"SAMP", tTT}, {"TT", tTT},
      {"PRE", tPre}, {"FONT", tFont}, {"CENTER", tCenter}, {"RIGHT", tRight}, {"LEFT", tLeft},
      {"H1", tH1}, {"H2", tH2}, {"H3", tH3}, {"H4", tH4}, {"H5", tH5}, {"H6", tH6}, {"P", tP},
      {"DIV", tDiv}, {"BR", tBr}, {"BLOCKQUOTE", tBlockquote}, {"UL", tUL}, {"DIR", tUL},
      {"MENU", tUL}, {"OL", tOL}, {"LI", tLI}, {"DL", tDL}, {"DT", tDT}, {"DD", tDD},
      {"HR", tHR}, {"IMG", tImg}, {"TABLE", tTable}, {"TR", tTR}, {"TD", tTD}, {"TH", tTH},
      {"CAPTION", tCaption}, {"HEAD", tHead}, {"SCRIPT", tHead}, {"TITLE", tTitle},
      {"XML", tXml}};
  return t;
}

// Names of the directives written after "!KESTO", already uppercased.
Tag Directiva(std::string_view w) {
  if (w == "CAB") return kCab;
  if (w == "PIE") return kPie;
  if (w == "NCAB") return kNCab;
  if (w == "PARRAFO") return kParrafo;
  if (w == "PAG") return kPag;
  if (w == "TABLA") return kTabla;
  if (w == "DOBLE") return kDoble;
  return tNinguno;
}

const char* const kEntidades[95] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
    "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro",
    "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave",
    "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve",
    "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",
    "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig",
    "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth",
    "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn"};

// "#65" gives 'A', and a number below 32 or from 256 up gives a blank. A sign or any non-digit
// gives '#'. Named entities are compared with case, and the table maps in order from character
// 160: "copy" gives 169. Unknown names give '#'.
char Entidad(std::string_view nombre) {
  if (!nombre.empty() && nombre[0] == '#') {
    long long v;
    if (nombre.size() < 2 || nombre[1] == '+' || nombre[1] == '-' ||
        !LeeEntero(nombre.substr(1), v))
      return '#';
    if (v < 32 || v >= 256) return ' ';
    return static_cast<char>(v);
  }
  if (nombre == "quot") return '"';
  if (nombre == "amp") return '&';
  if (nombre == "lt") return '<';
  if (nombre == "gt") return '>';
  for (int i = 0; i < 95; ++i)
    if (nombre == kEntidades[i]) return static_cast<char>(160 + i);
  return '#';
}

// numero marks a "#RRGGBB" value, a percentage or a whole number; relativo marks a signed number.
struct TValor {
  std::string texto;  // capitals unless FACE or SRC
  bool numero = false, pct = false, relativo = false;
  long long n = 0;
};

struct TAtributo {
  std::string nombre;
  TValor valor;
};

bool EsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "#FF8000" gives n 0xFF8000; "50%" gives n 50 with pct; "+2" gives n 2 with relativo; "RED" is
// text only. FACE and SRC keep their case because they name faces and files.
TValor LeeValor(const std::string& nombre, std::string v) {
  TValor r;
  if (v.size() == 7 && v[0] == '#' &&
      std::all_of(v.begin() + 1, v.end(), EsHex)) {
    r.numero = true;
    r.n = std::stoll(v.substr(1), nullptr, 16);
  } else if (v.size() > 1 && v.back() == '%' && LeeEntero(std::string_view(v).substr(0, v.size() - 1), r.n)) {
    r.numero = r.pct = true;
  } else if (LeeEntero(v, r.n)) {
    r.numero = true;
    r.relativo = v[0] == '+' || v[0] == '-';
  }
  r.texto = (nombre == "FACE" || nombre == "SRC") ? v : MayusculasAnsi(v);
  return r;
}

// At most 64 attributes are read. Values may be quoted with either quote or run to the next blank.
// A name with no "=" gets an empty value, which Busca still finds, so flags such as UPPERCASE work
// by presence. A pair with no name is dropped.
std::vector<TAtributo> LeeAtributos(std::string_view s) {
  std::vector<TAtributo> r;
  size_t i = 0, n = s.size();
  while (i < n && r.size() < 64) {
    while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    if (i >= n) break;
    size_t a = i;
    while (i < n && s[i] != '=' && static_cast<unsigned char>(s[i]) > ' ') ++i;
    std::string nombre = MayusculasAnsi(s.substr(a, i - a));
    size_t j = i;
    while (j < n && static_cast<unsigned char>(s[j]) <= ' ') ++j;
    std::string valor;
    if (j < n && s[j] == '=') {
      i = j + 1;
      while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
      if (i < n && (s[i] == '"' || s[i] == '\'')) {
        char q = s[i++];
        size_t b = i;
        while (i < n && s[i] != q) ++i;
        valor = std::string(s.substr(b, i - b));
        if (i < n) ++i;
      } else {
        size_t b = i;
        while (i < n && static_cast<unsigned char>(s[i]) > ' ') ++i;
        valor = std::string(s.substr(b, i - b));
      }
    }
    if (nombre.empty()) {
      ++i;
      continue;
    }
    r.push_back({nombre, LeeValor(nombre, valor)});
  }
  return r;
}

// The first attribute of a name wins; repeats are ignored.
const TValor* Busca(const std::vector<TAtributo>& at, std::string_view nombre) {
  for (const auto& a : at)
    if (a.nombre == nombre) return &a.valor;
  return nullptr;
}

// Swaps the first and third bytes: "#112233" gives 0x332211, with red in the low byte of TColor.
TColor ColorRGB(long long rgb) {
  return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool LeeColor(const TValor* v, TColor& c) {
  if (!v) return false;
  // Percentages and signed numbers are not colours.
  if (v->numero && !v->pct && !v->relativo) {
    c = ColorRGB(v->n);
    return true;
  }
  static const std::pair<const char*, long long> nombres[] = {
      {"BLACK", 0x000000}, {"WHITE", 0xFFFFFF}, {"RED", 0xFF0000},   {"GREEN", 0x008000},
      {"BLUE", 0x0000FF},  {"YELLOW", 0xFFFF00}, {"GRAY", 0x808000 | 0x80}, {"GREY", 0x808080},
      {"SILVER", 0xC0C0C0}, {"MAROON", 0x800000}, {"NAVY", 0x000080}, {"OLIVE", 0x808000},
      {"PURPLE", 0x800080}, {"TEAL", 0x008080}, {"LIME", 0x00FF00}, {"AQUA", 0x00FFFF},
      {"FUCHSIA", 0xFF00FF}};
  for (const auto& [nom, val] : nombres)
    if (v->texto == nom) {
      c = ColorRGB(std::string_view(nom) == "GRAY" ? 0x808080 : val);
      return true;
    }
  // An unknown name leaves c as it was.
  return false;
}

// The text state in force; each stack entry keeps a copy so closing a tag restores it. oculto
// above zero drops text, and enlace is -1 or a font-list number.
struct TEstado {
  TEstiloTexto est;
  TAlineacion alin = TAlineacion::Izquierda;
  uint8_t caso = 0;  // 1 upper, 2 lower, 3 capitalise
  bool pre = false;
  int oculto = 0;
  int enlace = -1;
  int sangria = 0;
  TAlineacionV valign = TAlineacionV::Defecto;
};

// lista marks list tags so LI, DT and DD can find their list; contador is the last number given by
// a numbered list.
struct TEntrada {
  Tag tag = tNinguno;
  TEstado antes;
  int lista = 0;  // 1 bulleted, 2 numbered, 3 definition
  int contador = 0;
  int base = 0;   // indent of a definition list
  int ctx = -1;   // table context of TABLE, TR, TD, TH, CAPTION
  int directiva = -1;
};

// k comes from ULTIMO="Kn" and final from ULTIMO=FINAL; grupo numbers each directive, and iniciado
// marks a block whose first paragraph is out.
struct TDirectiva {
  Tag tag = tNinguno;
  bool primeroNo = false, ultimoNo = false, final = false;
  int k = 0;
  int grupo = 0;
  bool iniciado = false;
};

// ocupado marks, row by row, the columns taken by earlier cells and their spans.
struct TCtxTabla {
  std::shared_ptr<tHTMLParrafo> p;
  std::shared_ptr<tHTMLParrafo> padre;  // cell holding a nested table
  int nivel = 0;                        // its entry in the tag stack
  int fila = -1;
  bool filaAbierta = false;
  int celda = -1;
  bool enCaption = false;
  std::vector<std::bitset<kMaxColumnas>> ocupado;
};

constexpr size_t kMaxPila = 1000;
constexpr size_t kMaxTablasAnidadas = 8;
constexpr size_t kMaxParrafo = 30000;
constexpr int kMaxRowspan = 100;

}  // namespace

// Reads the document in one pass with i_ as the position. doc_ refers to the engine's Documento,
// which must not change while reading.
class TLector {
 public:
  explicit TLector(TTalixHTML& m) : m_(m), doc_(m.Documento) {}
  void Lee();

 private:
  TTalixHTML& m_;
  const std::string& doc_;
  size_t i_ = 0;
  TEstado e_;
  std::vector<TEntrada> pila_;
  std::array<int, kNumTags> cuenta_{};
  std::vector<TDirectiva> directivas_;
  std::vector<int> dirAbiertas_;
  std::vector<TCtxTabla> ctx_;
  int tablasIgnoradas_ = 0;
  // The paragraph being filled outside tables.
  std::shared_ptr<tHTMLParrafo> actual_ = std::make_shared<tHTMLParrafo>();
  // The paragraph a later POSY attribute moves.
  std::shared_ptr<tHTMLParrafo> ultimoCerrado_;
  bool espacioPendiente_ = false;
  bool doble_ = false;
  // Defaults set by a TABLA directive for tables opened after it.
  int cabeceraTabla_ = 1, minimoTabla_ = 0;
  int grupos_ = 0;
  TValor posX_;
  bool conPosX_ = false;

  tHTMLParrafo* Destino(bool crear);
  TCelda* CeldaActual();
  void Primero(tHTMLParrafo& p);
  void Caracter(char c);
  void AgregaRun(TRun r, bool crear = true);
  void CierraActual(bool alturaCero = false);
  void Emite(std::shared_ptr<tHTMLParrafo> p);
  TRolParrafo Rol(tHTMLParrafo& p);
  void Empuja(Tag t, TEntrada en = {});
  void Saca();
  bool SacaHasta(Tag t, int desde = 0);
  void LeeTag(std::string_view contenido);
  void Abre(Tag t, std::vector<TAtributo>& at);
  void Cierra(Tag t);
  void Comentario(std::string_view contenido);
  void Entidad();
  void Campo();
  void AbreTabla(std::vector<TAtributo>& at);
  void AbreFila(const std::vector<TAtributo>& at);
  void AbreCelda(bool th, const std::vector<TAtributo>& at);
  void FinTabla(int ctx);
  void Imagen(const std::vector<TAtributo>& at);
  void Regla(const std::vector<TAtributo>& at);
  void SaltoPagina(bool reinicio);
  void Xml();
  // Percentages come back negative and capped at 1000: "50%" gives -50. Numbers are clamped to
  // ±100000 and scaled.
  int Largo(const TValor* v, int defecto) const {  // scaled, or negative percent
    if (!v || !v->numero) return defecto;
    if (v->pct) return -static_cast<int>(std::clamp<long long>(v->n, 0, 1000));
    return m_.HazEscala(static_cast<int>(std::clamp<long long>(v->n, -100000, 100000)));
  }
};

// Inside a table, text goes to the caption or the open cell. Between cells, a call that may create
// opens a cell of its own; otherwise, as for blanks, nothing is returned and the text is dropped.
// The inner call passes false so it cannot loop.
tHTMLParrafo* TLector::Destino(bool crear) {
  if (ctx_.empty()) return actual_.get();
  TCtxTabla& c = ctx_.back();
  if (c.enCaption) return c.p->tabla->caption.get();
  if (c.celda >= 0) return c.p->tabla->celdas[static_cast<size_t>(c.celda)].p.get();
  if (!crear || pila_.size() >= kMaxPila) return nullptr;
  AbreCelda(false, {});  // text between cells gets a cell of its own
  return Destino(false);
}

// Pending settings go only into the first content of actual_; cells and captions keep what their
// openers set. posX stores Largo negated, so 50% gives 50, while an absolute 100 at the default
// scale gives -100.
void TLector::Primero(tHTMLParrafo& p) {
  if (p.TieneContenido() || &p != actual_.get()) return;
  p.alin = e_.alin;
  p.sangria = e_.sangria;
  p.espacio = espacioPendiente_;
  espacioPendiente_ = false;
  p.doble = doble_;
  p.valign = e_.valign;
  if (conPosX_) {
    p.conPosX = true;
    p.posX = -Largo(&posX_, 0);
    conPosX_ = false;
  }
}

void TLector::AgregaRun(TRun r, bool crear) {
  tHTMLParrafo* p = Destino(crear);
  if (!p) return;
  // Anchors and variable settings do not count as the start of a paragraph, so they do not fix its
  // alignment or spacing.
  if (r.tipo != TTipoRun::Ancla && r.tipo != TTipoRun::PonVariable) Primero(*p);
  r.alin = e_.alin;
  r.enlace = e_.enlace;
  // bytes estimates the paragraph's size to trigger the kMaxParrafo split.
  p->bytes += r.texto.size() + 8;
  p->runs.push_back(std::move(r));
}

void TLector::Caracter(char c) {
  if (e_.oculto) return;
  tHTMLParrafo* p = Destino(c != ' ');
  if (!p) return;
  const TRun* ultimo = p->runs.empty() ? nullptr : &p->runs.back();
  // After a line break, list mark or table the previous character counts as a blank; after other
  // runs it counts as a letter, so one blank is kept after an image.
  char previo = ' ';
  if (ultimo && ultimo->tipo == TTipoRun::Texto && !ultimo->texto.empty())
    previo = ultimo->texto.back();
  else if (ultimo && ultimo->tipo != TTipoRun::Salto && ultimo->tipo != TTipoRun::Marca &&
           ultimo->tipo != TTipoRun::Tabla)
    previo = 'x';
  // Outside PRE, blanks collapse to one and a paragraph never starts with one.
  if (c == ' ' && !e_.pre && (previo == ' ' || !p->TieneContenido())) return;
  switch (e_.caso) {
    case 1: c = MayusculaAnsi(c); break;
    case 2: c = MinusculaAnsi(c); break;
    // Capitalising raises a letter that follows a blank and lowers the rest.
    case 3: c = previo == ' ' ? MayusculaAnsi(c) : MinusculaAnsi(c); break;
    default: break;
  }
  Primero(*p);
  // A character joins the last run when style, link and alignment match, so plain text builds one
  // run per stretch.
  if (ultimo && ultimo->tipo == TTipoRun::Texto && ultimo->est == e_.est &&
      ultimo->enlace == e_.enlace && ultimo->alin == e_.alin) {
    p->runs.back().texto.push_back(c);
  } else {
    TRun r;
    r.est = e_.est;
    r.alin = e_.alin;
    r.enlace = e_.enlace;
    r.texto.assign(1, c);
    p->runs.push_back(std::move(r));
  }
  // Very long paragraphs go on in a new one.
  if (++p->bytes > kMaxParrafo && p == actual_.get()) CierraActual();
}

// Role from the directives still open: the innermost header or footer, else
// the innermost block.
TRolParrafo TLector::Rol(tHTMLParrafo& p) {
  // Walking from the innermost directive out, the first one that is not PARRAFO wins, while the
  // innermost PARRAFO is kept as the fallback.
  TDirectiva* d = nullptr;
  for (auto it = dirAbiertas_.rbegin(); it != dirAbiertas_.rend(); ++it) {
    TDirectiva& x = directivas_[static_cast<size_t>(*it)];
    if (x.tag != kParrafo) {
      d = &x;
      break;
    }
    if (!d) d = &x;
  }
  if (!d) return TRolParrafo::Cuerpo;
  // The paragraph takes the directive's first-page and last-page flags and its group number.
  p.primeroNo = d->primeroNo;
  p.ultimoNo = d->ultimoNo;
  p.grupo = d->grupo;
  switch (d->tag) {
    case kCab:
      if (d->primeroNo) m_.cabPrimeroNo_ = true;
      if (d->ultimoNo) m_.cabUltimoNo_ = true;
      return TRolParrafo::Cabecera;
    case kNCab:
      return TRolParrafo::CabeceraCambiante;
    case kPie:
      if (d->final) return TRolParrafo::PieFinal;
      if (d->k > 0) {
        p.piePagina = d->k;
        return TRolParrafo::PiePagina;
      }
      return TRolParrafo::Pie;
    default:
      // Only the first paragraph of a block is its start; each later one is a member of it.
      if (d->iniciado) return TRolParrafo::BloqueMiembro;
      d->iniciado = true;
      return TRolParrafo::BloqueInicio;
  }
}

// Each paragraph records the running sum label in force and becomes the target of a later POSY.
void TLector::Emite(std::shared_ptr<tHTMLParrafo> p) {
  p->rol = Rol(*p);
  p->suma = m_.sumaActual_;
  ultimoCerrado_ = p;
  m_.parrafos_.push_back(std::move(p));
}

void TLector::CierraActual(bool alturaCero) {
  if (!ctx_.empty()) {
    // Inside a table a paragraph break is a line break of the cell.
    tHTMLParrafo* p = Destino(false);
    // A break is added only after content that does not already end in one, so repeated breaks do
    // not stack up blank lines.
    if (p && p->TieneContenido() && p->runs.back().tipo != TTipoRun::Salto) {
      TRun r;
      r.tipo = TTipoRun::Salto;
      r.est = e_.est;
      p->runs.push_back(std::move(r));
    }
    return;
  }
  if (!actual_->TieneContenido()) return;  // anchors wait for the next content
  // Only a closing LEFT asks for a paragraph of zero height.
  actual_->alturaCero = alturaCero;
  Emite(actual_);
  actual_ = std::make_shared<tHTMLParrafo>();
}

// The saved state is restored by Saca; the per-tag count lets SacaHasta return at once when no
// such tag is open.
void TLector::Empuja(Tag t, TEntrada en) {
  en.tag = t;
  en.antes = e_;
  pila_.push_back(en);
  ++cuenta_[t];
}

// Pops the top tag: ends what it opened and restores the state before it.
void TLector::Saca() {
  TEntrada en = pila_.back();
  switch (en.tag) {
    case tCenter: case tH1: case tH2: case tH3: case tH4: case tH5: case tH6:
    case tBlockquote: case tUL: case tOL: case tDL: case kCab: case kPie: case kNCab:
    case kParrafo: case tP: case tDiv:
      CierraActual();
      break;
    case tLeft:
      CierraActual(true);
      break;
    case tTD: case tTH:
      // The bounds check covers entries whose table context is already gone.
      if (en.ctx >= 0 && static_cast<size_t>(en.ctx) < ctx_.size()) ctx_[static_cast<size_t>(en.ctx)].celda = -1;
      break;
    case tTR:
      if (en.ctx >= 0 && static_cast<size_t>(en.ctx) < ctx_.size()) {
        ctx_[static_cast<size_t>(en.ctx)].filaAbierta = false;
        ctx_[static_cast<size_t>(en.ctx)].celda = -1;
      }
      break;
    case tCaption:
      if (en.ctx >= 0 && static_cast<size_t>(en.ctx) < ctx_.size()) ctx_[static_cast<size_t>(en.ctx)].enCaption = false;
      break;
    case tTable:
      // A table read as plain lines has no context, so only the count of ignored tables goes down.
      if (en.ctx >= 0) FinTabla(en.ctx);
      else --tablasIgnoradas_;
      break;
    default:
      break;
  }
  // Directives pop in the same nested order as the stack, so the last open one is this entry's.
  if (en.directiva >= 0 && !dirAbiertas_.empty()) dirAbiertas_.pop_back();
  e_ = en.antes;
  --cuenta_[en.tag];
  pila_.pop_back();
}

// Pops up to and including the nearest open tag `t` standing at `desde` or above.
bool TLector::SacaHasta(Tag t, int desde) {
  if (cuenta_[t] == 0) return false;
  int k = static_cast<int>(pila_.size()) - 1;
  while (k >= desde && pila_[static_cast<size_t>(k)].tag != t) --k;
  if (k < desde) return false;
  while (static_cast<int>(pila_.size()) > k) Saca();
  return true;
}

void TLector::Comentario(std::string_view c) {
  // A comment such as SUMA="Total" sets the running sum label. Once the label is "-", it stays so
  // for the rest of the document.
  size_t p = c.find("SUMA=\"");
  if (p == std::string_view::npos) return;
  size_t b = p + 6, f = c.find('"', b);
  if (f == std::string_view::npos) return;
  if (m_.sumaActual_ != "-") m_.sumaActual_ = std::string(c.substr(b, f - b));
}

void TLector::LeeTag(std::string_view s) {
  size_t w = 0;
  while (w < s.size() && static_cast<unsigned char>(s[w]) > ' ') ++w;
  std::string palabra = MayusculasAnsi(s.substr(0, w));
  bool cierre = !palabra.empty() && palabra[0] == '/';
  // Directives arrive as "<!--KESTO CAB PRIMERO=NO-->" or "<!KESTO /CAB>". Trailing dashes and
  // blanks are cut from the rest, and trailing dashes from the name, so "CAB--" still reads as
  // CAB.
  if (palabra == "!KESTO" || palabra == "!--KESTO") {
    std::string_view resto = s.substr(w);
    while (!resto.empty() && (resto.back() == '-' || static_cast<unsigned char>(resto.back()) <= ' '))
      resto.remove_suffix(1);
    size_t a = 0;
    while (a < resto.size() && static_cast<unsigned char>(resto[a]) <= ' ') ++a;
    size_t b = a;
    while (b < resto.size() && static_cast<unsigned char>(resto[b]) > ' ') ++b;
    std::string nombre = MayusculasAnsi(resto.substr(a, b - a));
    bool fin = !nombre.empty() && nombre[0] == '/';
    if (fin) nombre.erase(0, 1);
    while (!nombre.empty() && nombre.back() == '-') nombre.pop_back();
    Tag t = Directiva(nombre);
    if (t == tNinguno) return;
    if (fin) {
      Cierra(t);
    } else {
      auto at = LeeAtributos(resto.substr(b));
      Abre(t, at);
    }
    return;
  }
  // Declarations such as DOCTYPE are ignored.
  if (!palabra.empty() && palabra[0] == '!') return;  // declarations
  if (cierre) palabra.erase(0, 1);
  const auto& tabla = TablaTags();
  auto it = tabla.find(palabra);
  if (it == tabla.end()) return;  // unknown tags are skipped, their content kept
  if (cierre) {
    Cierra(it->second);
  } else {
    auto at = LeeAtributos(s.substr(w));
    Abre(it->second, at);
  }
}

void TLector::Cierra(Tag t) {
  switch (t) {
    // Empty tags act when opened, so their closing tag does nothing.
    case tBr: case tLI: case tDT: case tDD: case tImg: case tHR: case kPag: case kTabla:
    case kDoble: case tXml:
      return;
    case tTD: case tTH: case tTR: case tCaption: {
      if (ctx_.empty()) return;
      int nivel = ctx_.back().nivel;
      // The search stops at a TR, so a "</TD>" after its row has closed does nothing.
      if (t == tTD || t == tTH) {
        // </TD> also ends a cell opened with TH, and the other way round
        for (int k = static_cast<int>(pila_.size()) - 1; k > nivel; --k) {
          Tag x = pila_[static_cast<size_t>(k)].tag;
          if (x == tTD || x == tTH) {
            SacaHasta(x, nivel + 1);
            return;
          }
          if (x == tTR) return;
        }
        return;
      }
      SacaHasta(t, nivel + 1);
      return;
    }
    case tTable:
      // A stray "</TABLE>" with no table open, real or ignored, is dropped.
      if (tablasIgnoradas_ > 0 || !ctx_.empty()) SacaHasta(tTable);
      return;
    default:
      SacaHasta(t);
      return;
  }
}

void TLector::Abre(Tag t, std::vector<TAtributo>& at) {
  // Attributes that act on any tag.
  if (const TValor* v = Busca(at, "PAGINA"); v && v->numero && !v->pct)
    m_.PaginaInicial = static_cast<int>(std::clamp<long long>(v->n, -1000000, 1000000));
  // POSY moves the paragraph closed last, never to a negative offset; POSX waits for the next
  // paragraph to start.
  if (const TValor* v = Busca(at, "POSY"); v && v->numero && ultimoCerrado_)
    ultimoCerrado_->posY = std::max(0, Largo(v, 0));
  if (const TValor* v = Busca(at, "POSX"); v && v->numero) {
    posX_ = *v;
    conPosX_ = true;
  }
  // An anchor is a "#"-prefixed font-list entry marked in esAncla_. Its run is added without
  // creating a cell, so an anchor between table cells is dropped.
  if (const TValor* v = Busca(at, "NAME"); v && !e_.oculto && t != kPag && t != kTabla) {
    int n = m_.IndiceFuente("#" + v->texto);
    if (static_cast<size_t>(n) >= m_.esAncla_.size()) m_.esAncla_.resize(static_cast<size_t>(n) + 1);
    m_.esAncla_[static_cast<size_t>(n)] = true;
    TRun r;
    r.tipo = TTipoRun::Ancla;
    r.a = n;
    AgregaRun(std::move(r), false);
  }

  // Empty tags are never pushed, so the depth limit does not stop them, and they take no state
  // attributes below.
  bool vacia = t == tBr || t == tLI || t == tDT || t == tDD || t == tImg || t == tHR ||
               t == kPag || t == kTabla || t == kDoble || t == tXml;
  // Keeps the tag stack at no more than kMaxPila entries.
  if (!vacia && pila_.size() >= kMaxPila) return;  // deeper tags have no effect

  // Tags that close an open one of their kind first, and paragraph breaks.
  switch (t) {
    case tP: case tDiv:
      // P and DIV first end an open one of their kind within the current table, then break the
      // paragraph.
      if (ctx_.empty()) SacaHasta(t);
      else SacaHasta(t, ctx_.back().nivel + 1);
      CierraActual();
      break;
    case tBr:
      break;
    case tCenter: case tH1: case tH2: case tH3: case tH4: case tH5: case tH6:
    case tBlockquote: case tUL: case tOL: case tLI: case tDL: case tDT: case tDD: case tHR:
    case tHead: case tTitle: case kCab: case kPie: case kNCab: case kParrafo: case kPag:
      CierraActual();
      break;
    default:
      break;
  }

  TEntrada en;
  switch (t) {
    case tA:
      Empuja(t);
      if (const TValor* v = Busca(at, "HREF")) {
        e_.enlace = m_.IndiceFuente(v->texto);
        e_.est.color = 0xFF0000;  // blue
        e_.est.estilo |= kSubrayado;
      }
      break;
    case tI: Empuja(t); e_.est.estilo |= kCursiva; break;
    case tB: Empuja(t); e_.est.estilo |= kNegrita; break;
    case tU: Empuja(t); e_.est.estilo |= kSubrayado; break;
    // BIG stops at step 7 and SMALL at step 1; only FONT SIZE reaches step 0.
    case tBig: Empuja(t); e_.est.tam = static_cast<uint8_t>(std::min(7, e_.est.tam + 1)); break;
    case tSmall: Empuja(t); e_.est.tam = static_cast<uint8_t>(std::max(1, e_.est.tam - 1)); break;
    // Subscript and superscript exclude each other.
    case tSub: Empuja(t); e_.est.estilo = static_cast<uint8_t>((e_.est.estilo & ~kSuperindice) | kSubindice); break;
    case tSup: Empuja(t); e_.est.estilo = static_cast<uint8_t>((e_.est.estilo & ~kSubindice) | kSuperindice); break;
    case tTT: Empuja(t); e_.est.fuente = 1; break;
    case tPre: Empuja(t); e_.est.fuente = 1; e_.pre = true; e_.alin = TAlineacion::Pre; break;
    case tFont:
      Empuja(t);
      if (const TValor* v = Busca(at, "FACE"); v && !v->texto.empty())
        e_.est.fuente = static_cast<uint16_t>(std::min(m_.IndiceFuente(v->texto), 65535));
      if (const TValor* v = Busca(at, "SIZE"); v && v->numero && !v->pct) {
        // With step 3, SIZE=+2 gives 5, SIZE=-5 gives 0 after clamping and SIZE=9 gives 7.
        long long n = v->relativo ? e_.est.tam + v->n : v->n;
        e_.est.tam = static_cast<uint8_t>(std::clamp<long long>(n, 0, 7));
      }
      break;
    case tCenter: Empuja(t); e_.alin = TAlineacion::Centro; break;
    case tRight: Empuja(t); e_.alin = TAlineacion::Derecha; break;
    case tLeft: Empuja(t); e_.alin = TAlineacion::Izquierda; break;
    case tH1: case tH2: case tH3: case tH4: case tH5: case tH6:
      Empuja(t);
      e_.est.estilo |= kNegrita;
      // H1 gives step 6 and H6 step 1, since the heading tags are consecutive.
      e_.est.tam = static_cast<uint8_t>(6 - (t - tH1));
      espacioPendiente_ = true;
      break;
    case tP:
      Empuja(t);
      // Paragraphs inside tables get no extra space above.
      espacioPendiente_ = ctx_.empty();
      break;
    case tDiv: Empuja(t); break;
    case tBr: {
      tHTMLParrafo* p = Destino(true);
      if (!p || e_.oculto) break;
      TRun r;
      r.tipo = TTipoRun::Salto;
      r.est = e_.est;
      AgregaRun(std::move(r));
      // Outside tables a BR ends the paragraph after its break run; inside a cell it is only a
      // line break.
      if (ctx_.empty()) CierraActual();
      break;
    }
    case tBlockquote: Empuja(t); e_.sangria += m_.HazEscala(30); break;
    case tUL: case tOL:
      en.lista = t == tUL ? 1 : 2;
      Empuja(t, en);
      e_.sangria += m_.HazEscala(30);
      break;
    case tDL:
      en.lista = 3;
      en.base = e_.sangria;
      Empuja(t, en);
      break;
    case tLI: {
      if (e_.oculto) break;
      TEntrada* lista = nullptr;
      // The nearest bulleted or numbered list wins; definition lists are skipped.
      for (auto it = pila_.rbegin(); it != pila_.rend(); ++it)
        if (it->lista == 1 || it->lista == 2) {
          lista = &*it;
          break;
        }
      TRun r;
      r.tipo = TTipoRun::Marca;
      r.est = e_.est;
      if (lista && lista->lista == 2) {
        if (const TValor* v = Busca(at, "VALUE"); v && v->numero && !v->pct)
          lista->contador = static_cast<int>(std::clamp<long long>(v->n, -1000000, 1000000)) - 1;
        r.texto = std::to_string(++lista->contador) + ". ";
      } else {
        r.texto = "\x95 ";
      }
      AgregaRun(std::move(r));
      break;
    }
    case tDT: case tDD:
      for (auto it = pila_.rbegin(); it != pila_.rend(); ++it)
        if (it->lista == 3) {
          // The indent is set without a stack entry, so it lasts until the enclosing DL closes and
          // restores its saved state; DD adds 75 scaled units to the list's base.
          e_.sangria = it->base + (t == tDD ? m_.HazEscala(75) : 0);
          break;
        }
      break;
    case tHR: Regla(at); break;
    case tImg: Imagen(at); break;
    case tTable: AbreTabla(at); break;
    case tTR:
      // With no table to hold it, a row becomes a line break and a cell a blank.
      if (tablasIgnoradas_ > 0 || ctx_.empty()) {
        CierraActual();
        break;
      }
      AbreFila(at);
      break;
    case tTD: case tTH:
      if (tablasIgnoradas_ > 0 || ctx_.empty()) {
        Caracter(' ');
        break;
      }
      AbreCelda(t == tTH, at);
      break;
    case tCaption:
      if (ctx_.empty() || tablasIgnoradas_ > 0) break;
      // A caption ends any open cell. Every CAPTION of a table writes into one caption paragraph,
      // created on first use.
      SacaHasta(tTD, ctx_.back().nivel + 1);
      SacaHasta(tTH, ctx_.back().nivel + 1);
      en.ctx = static_cast<int>(ctx_.size()) - 1;
      Empuja(t, en);
      if (!ctx_.back().p->tabla->caption) {
        ctx_.back().p->tabla->caption = std::make_shared<tHTMLParrafo>();
        ctx_.back().p->tabla->caption->alin = TAlineacion::Centro;
      }
      ctx_.back().enCaption = true;
      e_.alin = TAlineacion::Centro;
      break;
    case tHead: Empuja(t); ++e_.oculto; break;
    case tTitle:
      Empuja(t);
      ++e_.oculto;
      // TITLE hides its text, but its BGCOLOR sets the document's colour.
      if (LeeColor(Busca(at, "BGCOLOR"), m_.colorDocumento_)) m_.conColorDocumento_ = true;
      break;
    case tXml: Xml(); break;
    case kCab: case kPie: case kNCab: case kParrafo: {
      TDirectiva d;
      d.tag = t;
      if (const TValor* v = Busca(at, "PRIMERO")) d.primeroNo = v->texto == "NO";
      if (const TValor* v = Busca(at, "ULTIMO")) {
        // Values are uppercased, so PRIMERO=no also counts. ULTIMO=K3 gives k 3, capped at 10000,
        // which Rol turns into a page footer.
        d.ultimoNo = v->texto == "NO";
        d.final = t == kPie && v->texto == "FINAL";
        long long k;
        if (t == kPie && v->texto.size() > 1 && v->texto[0] == 'K' &&
            LeeEntero(std::string_view(v->texto).substr(1), k) && k > 0)
          d.k = static_cast<int>(std::min<long long>(k, 10000));
      }
      d.grupo = ++grupos_;
      directivas_.push_back(d);
      en.directiva = static_cast<int>(directivas_.size()) - 1;
      Empuja(t, en);
      dirAbiertas_.push_back(en.directiva);
      break;
    }
    // RESET counts by presence alone.
    case kPag: SaltoPagina(Busca(at, "RESET") != nullptr); break;
    case kTabla:
      // These defaults reach only tables opened after the directive.
      if (const TValor* v = Busca(at, "CABECERA"); v && v->numero && !v->pct)
        cabeceraTabla_ = static_cast<int>(std::clamp<long long>(v->n, 0, 1000));
      if (const TValor* v = Busca(at, "MINIMOTABLA"); v && v->numero)
        minimoTabla_ = Largo(v, 0);
      break;
    case kDoble:
      // Every paragraph from here on is flagged doble, since nothing in the reader turns it off.
      doble_ = true;
      m_.gapDoble_ = std::max(0, Largo(Busca(at, "WIDTH"), 0));
      break;
    default:
      break;
  }
  if (vacia) return;

  // Attributes that change the text state within the tag.
  if (const TValor* v = Busca(at, "ALIGN"); v && t != tTable && t != tTR && t != tTD && t != tTH) {
    if (v->texto == "CENTER") e_.alin = TAlineacion::Centro;
    else if (v->texto == "RIGHT") e_.alin = TAlineacion::Derecha;
    else if (v->texto == "LEFT") e_.alin = TAlineacion::Izquierda;
    else if (v->texto == "JUSTIFY") e_.alin = TAlineacion::Justificado;
  }
  if (const TValor* v = Busca(at, "VALIGN"); v && t != tTR && t != tTD && t != tTH) {
    if (v->texto == "BOTTOM") e_.valign = TAlineacionV::Abajo;
    else if (v->texto == "MIDDLE") e_.valign = TAlineacionV::Medio;
    else if (v->texto == "TOP") e_.valign = TAlineacionV::Arriba;
  }
  TColor c;
  if (t != tTable && t != tTR && LeeColor(Busca(at, "COLOR"), c)) e_.est.color = c;
  // When several are given, the later check wins: CAPITALIZE over LOWERCASE over UPPERCASE.
  if (Busca(at, "UPPERCASE")) e_.caso = 1;
  if (Busca(at, "LOWERCASE")) e_.caso = 2;
  if (Busca(at, "CAPITALIZE")) e_.caso = 3;
  // HREF turns any tag into a link, not only A.
  if (t != tA) {
    if (const TValor* v = Busca(at, "HREF")) {
      e_.enlace = m_.IndiceFuente(v->texto);
      e_.est.color = 0xFF0000;
      e_.est.estilo |= kSubrayado;
    }
  }
}

void TLector::Regla(const std::vector<TAtributo>& at) {
  if (e_.oculto) return;
  // Inside a table a rule is only a line break.
  if (!ctx_.empty()) {
    CierraActual();
    return;
  }
  auto p = std::make_shared<tHTMLParrafo>();
  p->regla = true;
  p->anchoRegla = Largo(Busca(at, "WIDTH"), 0);
  const TValor* s = Busca(at, "SIZE");
  // A percentage SIZE is ignored in favour of the default of 2 scaled units.
  p->altoRegla = std::max(0, Largo(s && !s->pct ? s : nullptr, m_.HazEscala(2)));
  p->colorRegla = e_.est.color;
  LeeColor(Busca(at, "COLOR"), p->colorRegla);
  p->alin = e_.alin;
  if (const TValor* v = Busca(at, "ALIGN")) {
    if (v->texto == "CENTER") p->alin = TAlineacion::Centro;
    else if (v->texto == "RIGHT") p->alin = TAlineacion::Derecha;
    else if (v->texto == "LEFT") p->alin = TAlineacion::Izquierda;
  }
  p->sangria = e_.sangria;
  p->doble = doble_;
  Emite(p);
}

void TLector::Imagen(const std::vector<TAtributo>& at) {
  if (e_.oculto) return;
  const TValor* src = Busca(at, "SRC");
  if (!src || src->texto.empty()) return;
  TRun r;
  r.tipo = TTipoRun::Imagen;
  r.est = e_.est;
  // The source is stored in the font list with its case kept; WIDTH and HEIGHT of 0 leave the size
  // to the picture.
  r.a = m_.IndiceFuente(src->texto);
  r.ancho = Largo(Busca(at, "WIDTH"), 0);
  r.alto = Largo(Busca(at, "HEIGHT"), 0);
  AgregaRun(std::move(r));
}

void TLector::SaltoPagina(bool reinicio) {
  // The open paragraph has already been closed by Abre. Page breaks are dropped inside tables and
  // hidden text.
  if (e_.oculto || !ctx_.empty()) return;
  auto p = std::make_shared<tHTMLParrafo>();
  p->rol = reinicio ? TRolParrafo::SaltoReinicio : TRolParrafo::Salto;
  p->suma = m_.sumaActual_;
  p->doble = doble_;
  ultimoCerrado_ = p;
  m_.parrafos_.push_back(p);
}

void TLector::Xml() {
  // The text up to "</XML>", found without regard to case, is taken verbatim; with no end tag it
  // runs to the end of the document. The position moves past it even when hidden.
  size_t fin = BuscaSinCaso(doc_, "</XML>", i_);
  size_t hasta = fin == std::string::npos ? doc_.size() : fin;
  std::string texto = doc_.substr(i_, hasta - i_);
  i_ = fin == std::string::npos ? doc_.size() : fin + 6;
  if (e_.oculto) return;
  CierraActual();
  auto p = std::make_shared<tHTMLParrafo>();
  // The block bypasses Emite, so open directives give it no role.
  p->rol = TRolParrafo::Salto;
  p->xml = std::move(texto);
  p->conXml = true;
  p->suma = m_.sumaActual_;
  ultimoCerrado_ = p;
  m_.parrafos_.push_back(p);
}

void TLector::AbreTabla(std::vector<TAtributo>& at) {
  if (e_.oculto) return;
  // Past eight nested tables, or inside an ignored one, a table is read as plain lines until its
  // end.
  if (ctx_.size() >= kMaxTablasAnidadas || tablasIgnoradas_ > 0) {
    ++tablasIgnoradas_;
    Empuja(tTable);  // ctx -1: its rows become lines, its cells blanks
    CierraActual();
    return;
  }
  std::shared_ptr<tHTMLParrafo> padre;
  if (!ctx_.empty()) {
    // A nested table needs a cell to live in, and one is opened when text would go between cells;
    // when even that fails, the table is ignored.
    tHTMLParrafo* d = Destino(true);
    if (!d) {
      ++tablasIgnoradas_;
      Empuja(tTable);
      return;
    }
    CierraActual();  // a nested table starts on a line of its own
    TCtxTabla& c = ctx_.back();
    padre = c.enCaption ? c.p->tabla->caption : c.p->tabla->celdas[static_cast<size_t>(c.celda)].p;
  } else {
    CierraActual();
  }
  auto p = std::make_shared<tHTMLParrafo>();
  p->tabla = std::make_shared<TTabla>();
  TTabla& tb = *p->tabla;
  p->anchoPedido = Largo(Busca(at, "WIDTH"), 0);
  p->altoPedido = std::max(0, Largo(Busca(at, "HEIGHT"), 0));
  // "BORDER=3" gives 3 and a bare "BORDER" gives 1; a percentage leaves the default.
  if (const TValor* v = Busca(at, "BORDER"); v && v->numero && !v->pct)
    tb.borde = static_cast<int>(std::clamp<long long>(v->n, 0, 100));
  else if (v && !v->numero)
    tb.borde = 1;  // BORDER alone
  LeeColor(Busca(at, "BORDERCOLOR"), tb.colorBorde);
  tb.padding = std::max(0, Largo(Busca(at, "CELLPADDING"), m_.HazEscala(2)));
  tb.spacing = std::max(0, Largo(Busca(at, "CELLSPACING"), m_.HazEscala(2)));
  if (LeeColor(Busca(at, "BGCOLOR"), p->fondo)) p->conFondo = true;
  p->cabecera = cabeceraTabla_;
  if (const TValor* v = Busca(at, "CABECERA"); v && v->numero && !v->pct)
    p->cabecera = static_cast<int>(std::clamp<long long>(v->n, 0, 1000));
  p->minimo = minimoTabla_;
  if (const TValor* v = Busca(at, "MINIMOTABLA"); v && v->numero) p->minimo = Largo(v, 0);
  // A table inside PRE is laid out left-aligned.
  p->alin = e_.alin == TAlineacion::Pre ? TAlineacion::Izquierda : e_.alin;
  if (const TValor* v = Busca(at, "ALIGN")) {
    if (v->texto == "CENTER") p->alin = TAlineacion::Centro;
    else if (v->texto == "RIGHT") p->alin = TAlineacion::Derecha;
    else if (v->texto == "LEFT") p->alin = TAlineacion::Izquierda;
  }
  p->valign = e_.valign;
  p->sangria = padre ? 0 : e_.sangria;
  p->doble = doble_;
  if (!padre) {
    p->espacio = espacioPendiente_;
    espacioPendiente_ = false;
  }
  TCtxTabla c;
  c.p = p;
  c.padre = padre;
  // nivel is the index of this table's entry, so nivel + 1 is the first entry inside it.
  c.nivel = static_cast<int>(pila_.size());
  ctx_.push_back(std::move(c));
  TEntrada en;
  en.ctx = static_cast<int>(ctx_.size()) - 1;
  Empuja(tTable, en);
  // Content inside the table starts without the outer indent and vertical alignment.
  e_.sangria = 0;
  e_.valign = TAlineacionV::Defecto;
}

void TLector::AbreFila(const std::vector<TAtributo>& at) {
  TCtxTabla& c = ctx_.back();
  // A new row first closes the open row, cell and caption of this table.
  SacaHasta(tTR, c.nivel + 1);
  SacaHasta(tTD, c.nivel + 1);
  SacaHasta(tTH, c.nivel + 1);
  SacaHasta(tCaption, c.nivel + 1);
  TCtxTabla& cx = ctx_.back();
  TTabla& tb = *cx.p->tabla;
  TFila f;
  if (LeeColor(Busca(at, "BGCOLOR"), f.fondo)) f.conFondo = true;
  if (const TValor* v = Busca(at, "VALIGN")) {
    if (v->texto == "TOP") f.valign = TAlineacionV::Arriba;
    else if (v->texto == "BOTTOM") f.valign = TAlineacionV::Abajo;
    else if (v->texto == "MIDDLE") f.valign = TAlineacionV::Medio;
  }
  f.altoPedido = std::max(0, Largo(Busca(at, "HEIGHT"), 0));
  if (const TValor* v = Busca(at, "ALIGN")) {
    f.conAlin = true;
    if (v->texto == "CENTER") f.alin = TAlineacion::Centro;
    else if (v->texto == "RIGHT") f.alin = TAlineacion::Derecha;
    else if (v->texto == "JUSTIFY") f.alin = TAlineacion::Justificado;
    else f.alin = TAlineacion::Izquierda;
  }
  tb.filas.push_back(f);
  cx.fila = static_cast<int>(tb.filas.size()) - 1;
  cx.filaAbierta = true;
  cx.celda = -1;
  if (cx.ocupado.size() <= static_cast<size_t>(cx.fila)) cx.ocupado.resize(static_cast<size_t>(cx.fila) + 1);
  TEntrada en;
  en.ctx = static_cast<int>(ctx_.size()) - 1;
  Empuja(tTR, en);
}

void TLector::AbreCelda(bool th, const std::vector<TAtributo>& at) {
  {
    TCtxTabla& c = ctx_.back();
    // Closes an open cell or caption of the current row; the search stops at a TR.
    for (int k = static_cast<int>(pila_.size()) - 1; k > c.nivel; --k) {
      Tag x = pila_[static_cast<size_t>(k)].tag;
      if (x == tTD || x == tTH || x == tCaption) {
        SacaHasta(x, c.nivel + 1);
        break;
      }
      if (x == tTR) break;
    }
    if (!ctx_.back().filaAbierta) AbreFila({});
    if (pila_.size() >= kMaxPila) return;
  }
  TCtxTabla& c = ctx_.back();
  TTabla& tb = *c.p->tabla;
  TFila& fila = tb.filas[static_cast<size_t>(c.fila)];
  TCelda cel;
  cel.p = std::make_shared<tHTMLParrafo>();
  cel.fila = c.fila;
  cel.cabeza = th;
  if (const TValor* v = Busca(at, "COLSPAN"); v && v->numero && !v->pct)
    cel.colspan = static_cast<int>(std::clamp<long long>(v->n, 1, kMaxColumnas));
  if (const TValor* v = Busca(at, "ROWSPAN"); v && v->numero && !v->pct)
    cel.rowspan = static_cast<int>(std::clamp<long long>(v->n, 1, kMaxRowspan));
  auto& oc = c.ocupado[static_cast<size_t>(c.fila)];
  int col = 0;
  while (col < kMaxColumnas && oc[static_cast<size_t>(col)]) ++col;
  if (col >= kMaxColumnas) {
    // When every column is taken, the cell gets column -1.
    cel.col = -1;
  } else {
    cel.col = col;
    // The span is cut to the columns that remain.
    cel.colspan = std::min(cel.colspan, kMaxColumnas - col);
    size_t hasta = static_cast<size_t>(c.fila + cel.rowspan);
    if (c.ocupado.size() < hasta) c.ocupado.resize(hasta);
    for (size_t r = static_cast<size_t>(c.fila); r < hasta; ++r)
      for (int k = col; k < col + cel.colspan; ++k) c.ocupado[r][static_cast<size_t>(k)] = true;
    tb.columnas = std::max(tb.columnas, col + cel.colspan);
  }
  tHTMLParrafo& p = *cel.p;
  p.celda = true;
  p.anchoPedido = Largo(Busca(at, "WIDTH"), 0);
  p.altoPedido = std::max(0, Largo(Busca(at, "HEIGHT"), 0));
  if (LeeColor(Busca(at, "BGCOLOR"), p.fondo)) p.conFondo = true;
  if (const TValor* v = Busca(at, "BORDER"); v && v->numero && !v->pct)
    p.borde = static_cast<int>(std::clamp<long long>(v->n, 0, 100));
  p.valign = fila.valign;
  if (const TValor* v = Busca(at, "VALIGN")) {
    if (v->texto == "TOP") p.valign = TAlineacionV::Arriba;
    else if (v->texto == "BOTTOM") p.valign = TAlineacionV::Abajo;
    else if (v->texto == "MIDDLE") p.valign = TAlineacionV::Medio;
  }
  // A cell's ALIGN overrides its row's, which overrides the alignment in force; an unknown cell
  // value keeps what it inherits.
  TAlineacion alin = fila.conAlin ? fila.alin : (e_.alin == TAlineacion::Pre ? TAlineacion::Izquierda : e_.alin);
  if (const TValor* v = Busca(at, "ALIGN")) {
    if (v->texto == "CENTER") alin = TAlineacion::Centro;
    else if (v->texto == "RIGHT") alin = TAlineacion::Derecha;
    else if (v->texto == "JUSTIFY") alin = TAlineacion::Justificado;
    else if (v->texto == "LEFT") alin = TAlineacion::Izquierda;
  }
  p.alin = alin;
  tb.celdas.push_back(std::move(cel));
  fila.celdas.push_back(static_cast<int>(tb.celdas.size()) - 1);
  c.celda = static_cast<int>(tb.celdas.size()) - 1;
  TEntrada en;
  en.ctx = static_cast<int>(ctx_.size()) - 1;
  Empuja(th ? tTH : tTD, en);
  e_.alin = alin;
  e_.sangria = 0;
  if (th) e_.est.estilo |= kNegrita;
}

void TLector::FinTabla(int ctx) {
  // Only the innermost table can end.
  if (static_cast<size_t>(ctx) != ctx_.size() - 1) return;
  TCtxTabla c = std::move(ctx_.back());
  ctx_.pop_back();
  // A nested table becomes a table run of the cell or caption holding it instead of a paragraph of
  // the page.
  if (c.padre) {
    TRun r;
    r.tipo = TTipoRun::Tabla;
    r.tabla = c.p;
    r.alin = c.p->alin;
    c.padre->runs.push_back(std::move(r));
    return;
  }
  Emite(c.p);
}

void TLector::Entidad() {
  // "&name;" or "&#n;"; a lone "&" (no terminator close by) stays as written.
  size_t j = i_ + 1, n = doc_.size();
  while (j < n && j - i_ <= 10 && (std::isalnum(static_cast<unsigned char>(doc_[j])) || doc_[j] == '#'))
    ++j;
  if (j < n && j > i_ + 1 && (doc_[j] == ';' || doc_[j] == '\n')) {
    char c = vw::Entidad(std::string_view(doc_).substr(i_ + 1, j - i_ - 1));
    i_ = j + 1;
    Caracter(c);
    return;
  }
  ++i_;
  Caracter('&');
}

void TLector::Campo() {
  size_t n = doc_.size();
  size_t j = i_ + 1;
  while (j < n && j - i_ < 256 && doc_[j] != '}' && doc_[j] != '\r') ++j;
  if (j >= n || doc_[j] != '}') {
    ++i_;
    Caracter('{');
    return;
  }
  std::string_view dentro = std::string_view(doc_).substr(i_ + 1, j - i_ - 1);
  std::string mayus = MayusculasAnsi(dentro);
  TRun r;
  r.est = e_.est;
  if (mayus == "NP") {
    r.tipo = TTipoRun::NumPagina;
  } else if (mayus == "PT") {
    r.tipo = TTipoRun::TotalPaginas;
  } else if (mayus == "HA" || mayus == "FH") {
    // Time and date are written now as plain characters, so case and blank rules apply to them.
    std::string hoy = FormateaInstante(mayus == "HA" ? "hh:nn" : "d/mmm/yyyy", Ahora());
    i_ = j + 1;
    for (char q : hoy) Caracter(q);
    return;
  } else {
    size_t eq = dentro.find('='), dp = dentro.find(':');
    long long w = 0;
    // "{total=0}" sets TOTAL to "0", with the value keeping its case; an "=" before any ":" makes
    // a setting.
    if (eq != std::string_view::npos && eq > 0 && (dp == std::string_view::npos || eq < dp)) {
      r.tipo = TTipoRun::PonVariable;
      r.texto = MayusculasAnsi(dentro.substr(0, eq)) + "=" + std::string(dentro.substr(eq + 1));
    } else if (dp != std::string_view::npos && dp > 0 && LeeEntero(dentro.substr(dp + 1), w) &&
               w >= 0) {
      r.tipo = TTipoRun::Variable;
      r.texto = MayusculasAnsi(dentro.substr(0, dp));
      r.a = static_cast<int>(std::min<long long>(w, 1000));
    } else {
      ++i_;
      Caracter('{');
      return;
    }
  }
  i_ = j + 1;
  if (e_.oculto) return;
  AgregaRun(std::move(r), r.tipo != TTipoRun::PonVariable);
}

void TLector::Lee() {
  const size_t n = doc_.size();
  while (i_ < n) {
    char c = doc_[i_];
    if (c == '<') {
      // "<<" writes a literal "<".
      if (i_ + 1 < n && doc_[i_ + 1] == '<') {
        i_ += 2;
        Caracter('<');
        continue;
      }
      // A comment goes to Comentario unless KESTO follows "<!--" at once, in which case LeeTag
      // reads it as a directive.
      if (doc_.compare(i_ + 1, 3, "!--") == 0 && BuscaSinCaso(doc_.substr(i_ + 4, 5), "KESTO") != 0) {
        size_t fin = doc_.find("-->", i_ + 4);
        size_t hasta = fin == std::string::npos ? n : fin;
        Comentario(std::string_view(doc_).substr(i_ + 4, hasta - i_ - 4));
        i_ = fin == std::string::npos ? n : fin + 3;
        continue;
      }
      // The tag runs to the next ">"; without one, the rest of the document is taken as the tag.
      size_t fin = doc_.find('>', i_ + 1);
      size_t hasta = fin == std::string::npos ? n : fin;
      std::string_view contenido = std::string_view(doc_).substr(i_ + 1, hasta - i_ - 1);
      i_ = fin == std::string::npos ? n : fin + 1;
      LeeTag(contenido);
      continue;
    }
    if (e_.oculto) {
      // Hidden text is skipped up to the next tag.
      size_t sig = doc_.find('<', i_);
      i_ = sig == std::string::npos ? n : sig;
      continue;
    }
    if (c == '&') {
      Entidad();
      continue;
    }
    if (c == '{') {
      Campo();
      continue;
    }
    ++i_;
    // A carriage return ends a line: in PRE it adds a break and closes the paragraph; elsewhere it
    // reads as a blank.
    if (c == '\r') {
      if (e_.pre) {
        tHTMLParrafo* p = Destino(true);
        if (!p) continue;
        TRun r;
        r.tipo = TTipoRun::Salto;
        r.est = e_.est;
        AgregaRun(std::move(r));
        CierraActual();
      } else {
        Caracter(' ');
      }
      continue;
    }
    // Line feeds, tabs and other control characters are dropped, so line ends depend on carriage
    // returns.
    if (static_cast<unsigned char>(c) < 32) continue;
    Caracter(c);
  }
  while (!pila_.empty()) Saca();
  CierraActual();
  // A paragraph holding only anchors is emitted too, so anchors at the very end are kept.
  if (actual_->runs.size()) {  // anchors at the very end
    Emite(actual_);
    actual_ = std::make_shared<tHTMLParrafo>();
  }
}

void TLectorTalix::Lee(TTalixHTML& motor) {
  // A fresh reader for each call, so no parse state survives between calls.
  TLector l(motor);
  l.Lee();
}

}  // namespace vw

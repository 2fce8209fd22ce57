// Reference values text and its compact range.
#include "core/evalua_referencia.h"

#include <cmath>

#include "core/evalua_rango.h"
#include "core/fechas.h"
#include "core/formato.h"
#include "core/listatextos.h"
#include "core/texto.h"
#include "core/traduccion.h"

namespace vw {

namespace {

// One per process: the report builder reads it right after TextoPato.
std::string g_rangoCompacto;

constexpr const char* kInferior = "(Inf. %s)";
constexpr const char* kSuperior = "(Sup. %s)";
constexpr const char* kRango = "(%s - %s)";

// Defaults hold when the parameter list is null. Otherwise each option is read by name from the
// list.
struct Opciones {
  bool ponPatos = false;
  bool primoCom = false;
  double factor = 1;
  int decimales = 2;
  std::string inferior = kInferior, superior = kSuperior, rango = kRango, uds;

  explicit Opciones(const TListaTextos* p) {
    if (!p) return;
    ponPatos = EmpiezaPorS(p->Values("PONPATOS"));
    primoCom = EmpiezaPorS(p->Values("PRIMOCOM"));
    // An unreadable FACTOR reads 1, which Limite treats as no conversion.
    factor = StrToFloatDef(p->Values("FACTOR"), 1);
    decimales = StrToIntDef(Trim(p->Values("DECIMALES")), 2);
    // A missing format means its default; a bad one falls back when used.
    std::string s;
    // Each format replaces its default only when its value is non-empty. A present but malformed
    // format is kept here and replaced by FormateaODefecto when used.
    if (!(s = p->Values("INFERIOR")).empty()) inferior = s;
    if (!(s = p->Values("SUPERIOR")).empty()) superior = s;
    if (!(s = p->Values("RANGO")).empty()) rango = s;
    uds = p->Values("UDS");
  }

  // Any value starting with S or s turns the option on.
  static bool EmpiezaPorS(std::string_view v) { return !v.empty() && (v[0] == 'S' || v[0] == 's'); }
};

// A limit as printed: converted by the factor when it is a number.
std::string Limite(std::string_view campo, const Opciones& o) {
  std::string_view t = Trim(campo);
  // A factor within 0.00001 of 1 counts as none, so limits print as typed, only trimmed. A
  // non-numeric limit also passes through unchanged. Example: factor 10 with 1 decimal turns "4.5"
  // into FormateaFijo(45, 1).
  if (t.empty() || std::fabs(o.factor - 1) <= 0.00001) return std::string(t);
  double v = StrToFloatDef(t, std::nan(""));
  if (std::isnan(v)) return std::string(t);
  return FormateaFijo(v * o.factor, o.decimales);
}

}  // namespace

// This is a reference to the process-wide string, so its content changes at the next TextoPato
// call.
const std::string& RangoCompacto() { return g_rangoCompacto; }

std::string TextoPato(std::string_view sexo, std::string_view edad, std::string_view referencia, int grupo,
                      const TListaTextos* traduccion, const TListaTextos* parametros) {
  // Cleared first, so a call that prints no range leaves RangoCompacto empty instead of showing a
  // previous test's limits.
  g_rangoCompacto.clear();
  Opciones o(parametros);
  TPacienteRango paciente(sexo, edad);
  // Each line names its sex only when the patient's sex is unknown, since only then can ranges for
  // several sexes apply.
  bool sexoConocido = NormalizaSexo(sexo) != 'X';
  // An empty tag (group 0, or a tag absent from the text) makes RevisaGrupo pass only the untagged
  // lines.
  std::string etiqueta = EtiquetaGrupo(grupo, referencia);
  std::string r;
  bool primera = true;
  RecorreLineas(referencia, [&](std::string_view linea) {
    std::string_view resto;
    if (!RevisaGrupo(linea, etiqueta, resto)) return;
    TLineaRango l(resto);
    char tipo = l.Tipo();
    // Only normal lines print, plus pathological ones under PONPATOS. Lines of any other kind are
    // skipped before the sex and age check.
    if (!(tipo == 'N' || (tipo == 'P' && o.ponPatos))) return;
    if (!paciente.Aplica(l)) return;

    std::string inferior = Limite(l.Inferior(), o), superior = Limite(l.Superior(), o);
    std::string rango;
    // A lone upper limit uses the INFERIOR format and a lone lower limit the SUPERIOR one: lower
    // "" and upper "5" give "(Inf. 5)". With no limits there is no range text.
    if (inferior.empty() && !superior.empty())
      rango = FormateaODefecto(o.inferior, kInferior, {superior});
    else if (!inferior.empty() && superior.empty())
      rango = FormateaODefecto(o.superior, kSuperior, {inferior});
    else if (!inferior.empty() && !superior.empty())
      rango = FormateaODefecto(o.rango, kRango, {inferior, superior});
    // Only the first line that prints a range sets it; limits "" and "5" give "0:5". Converted
    // limits are used, as printed.
    if (!rango.empty() && g_rangoCompacto.empty())
      g_rangoCompacto = (inferior.empty() ? std::string("0") : inferior) + ":" +
                        (superior.empty() ? std::string("-") : superior);

    // The note is looked up as a key in the translation list; a key without a value keeps the note
    // as written.
    std::string nota(Trim(l.Texto()));
    if (traduccion && !nota.empty()) {
      std::string v = traduccion->Values(nota);
      if (!v.empty()) nota = v;
    }
    // A line with neither a range nor a note adds nothing, not even a line break.
    if (rango.empty() && nota.empty()) return;

    std::string sufijo;
    // Units follow a range only, never a lone note.
    if (!rango.empty() && !o.uds.empty()) sufijo += " " + o.uds;
    if (!sexoConocido) {
      std::string_view codigo = l.Sexo().substr(0, 1);
      std::string s = SexoToStrT(traduccion, codigo);
      if (!s.empty()) sufijo += " " + s;
    }
    // The age band is added only when the patient's age is empty, because then every band passes
    // Aplica. PRIMOCOM moves the note ahead of the band; otherwise the note goes last.
    if (edad.empty()) {
      if (o.primoCom && !nota.empty()) {
        sufijo += " " + nota;
        nota.clear();
      }
      std::string_view minima = l.EdadMinima(), limite = l.EdadLimite();
      // Example: only a minimum of "18a" gives " > " followed by EdadToStrT's text for it.
      if (!minima.empty() && limite.empty())
        sufijo += " > " + EdadToStrT(traduccion, minima);
      else if (minima.empty() && !limite.empty())
        sufijo += " < " + EdadToStrT(traduccion, limite);
      else if (!minima.empty() && !limite.empty())
        sufijo += " " + EdadToStrT(traduccion, minima) + " - " + EdadToStrT(traduccion, limite);
    }

    // Trim removes the blanks left at the ends when the range, suffix or note is empty.
    if (!primera) r += "\r\n";
    primera = false;
    r += Trim(rango + sufijo + " " + nota);
  });
  return r;
}

}  // namespace vw

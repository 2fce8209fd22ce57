// Pathological flag, interpretation and automatic comment of a result value.
#include "core/evalua.h"

#include "core/evalua_rango.h"
#include "core/formato.h"
#include "core/traduccion.h"

namespace vw {

namespace {

bool SinValor(std::string_view valor) { return valor.empty() || valor == "-"; }

// The interpretation ('I') or comment ('Y') line that holds the value, when
// exactly one does; false otherwise.
bool LineaUnica(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
                std::string_view referencia, char tipo, std::string_view& texto) {
  TPacienteRango paciente(sexo, edad);
  TValorResultado leido(valor);
  std::string etiqueta = EtiquetaGrupo(grupo, referencia);
  int cuantas = 0;
  RecorreLineas(referencia, [&](std::string_view linea) {
    std::string_view resto;
    if (!RevisaGrupo(linea, etiqueta, resto)) return;
    TLineaRango r(resto);
    // A line counts only when it is of the wanted kind, has text, applies to the patient's sex and
    // age, and its range holds the value.
    if (r.Tipo() != tipo || r.Texto().empty() || !paciente.Aplica(r)) return;
    if (!ComprobaRangoI(valor, leido, r)) return;
    // texto points into referencia, so it stays valid only as long as the caller's text does.
    if (++cuantas == 1) texto = r.Texto();
  });
  return cuantas == 1;
}

// The line's text translated and filled with the value; false when the format
// is bad.
bool FormateaTexto(const TListaTextos* traduccion, std::string_view texto, std::string_view valor,
                   std::string& salida) {
  std::string formato = Traduccion(traduccion, texto);
  return FormateaSeguro(salida, formato, {valor});
}

}  // namespace

char EsPato(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
            std::string_view referencia) {
  if (SinValor(valor)) return '-';
  TPacienteRango paciente(sexo, edad);
  TValorResultado leido(valor);
  std::string etiqueta = EtiquetaGrupo(grupo, referencia);
  // One flag is kept per outcome across every line of the group, and the final letter is chosen
  // from their combination afterwards.
  bool n = false, h = false, l = false, p = false, ah = false, al = false;
  RecorreLineas(referencia, [&](std::string_view linea) {
    std::string_view resto;
    if (!RevisaGrupo(linea, etiqueta, resto)) return;
    TLineaRango r(resto);
    char tipo = r.Tipo();
    if (tipo != 'N' && tipo != 'P' && tipo != 'R') return;
    if (!paciente.Aplica(r)) return;
    char c = ComprobaRango(leido, r);
    if (c == 'X') return;
    if (tipo == 'P') {
      // Outside a pathological range counts as normal.
      c = c == 'N' ? 'P' : 'N';
    } else if (tipo == 'R') {
      // A value inside an 'R' range adds nothing; a value outside it marks '>' or '<'.
      if (c == 'N') return;
      c = c == 'H' ? '>' : '<';
    }
    switch (c) {
      case 'N': n = true; break;
      case 'H': h = true; break;
      case 'L': l = true; break;
      case 'P': p = true; break;
      case '>': ah = true; break;
      case '<': al = true; break;
    }
  });

  // When some line reports normal, a pathological hit decides the letter. A one-sided H or L wins
  // first, then a one-sided '>' or '<', and both H and L give 'I'; otherwise the result is 'P'.
  // For example, an 'N' line giving N, another 'N' line giving H and a 'P' line holding the value
  // return 'H'.
  if (n) {
    if (!p) return 'N';
    if (h && !l) return 'H';
    if (l && !h) return 'L';
    if (ah && !al && !l) return '>';
    if (al && !ah && !h) return '<';
    if (h && l) return 'I';
    return 'P';
  }
  // Without a normal result, '>' or '<' outranks H and L, unless a flag points the other way,
  // which gives 'I'.
  if (ah || al) {
    if (ah && !al && !l) return '>';
    if (al && !ah && !h) return '<';
    return 'I';
  }
  if (h && l) return 'I';
  if (h) return 'H';
  if (l) return 'L';
  if (p) return 'P';
  // No line of the group gave a result, so the value counts as normal.
  return 'N';
}

std::string Interpreta(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
                       const TListaTextos* traduccion, std::string_view referencia) {
  if (SinValor(valor)) return {};
  std::string_view texto;
  std::string salida;
  if (LineaUnica(sexo, edad, valor, grupo, referencia, 'I', texto) &&
      FormateaTexto(traduccion, texto, valor, salida))
    return salida;
  // When no single line matches, or the format is bad, the value itself is returned.
  return std::string(valor);
}

std::string InterpretaComenta(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
                              const TListaTextos* traduccion, std::string_view referencia) {
  if (SinValor(valor)) return {};
  std::string_view texto;
  // Unlike Interpreta, having no single matching line gives an empty comment, while a bad format
  // still returns the value.
  if (!LineaUnica(sexo, edad, valor, grupo, referencia, 'Y', texto)) return {};
  std::string salida;
  if (FormateaTexto(traduccion, texto, valor, salida)) return salida;
  return std::string(valor);
}

}  // namespace vw

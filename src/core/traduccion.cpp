// Translation through language lists, sex texts and demographic field names.
#include "core/traduccion.h"

#include <array>

#include "core/listatextos.h"
#include "core/plataforma.h"
#include "core/texto.h"

namespace vw {

namespace {
// Set once per process by the database session from its settings.
std::array<std::string, 10> g_textosSexo;
}  // namespace

// The key is the trimmed text with every '=' turned into '_', so "A=B " is looked up as "A_B". The
// replacement is the trimmed value, and a missing or blank value leaves the text exactly as it
// was, untrimmed included.
void Traduce(const TListaTextos* lista, std::string& texto) {
  if (!lista) return;
  std::string_view t = Trim(texto);
  if (t.empty()) return;
  std::string clave = CambiaChar(t, '=', '_');
  int i = lista->IndexOfName(clave);
  if (i < 0) return;
  std::string valor = lista->ValueFromIndex(static_cast<size_t>(i));
  std::string_view v = Trim(valor);
  if (!v.empty()) texto.assign(v);
}

std::string Traduccion(const TListaTextos* lista, std::string_view texto) {
  std::string r(texto);
  Traduce(lista, r);
  return r;
}

void FijaTextoSexo(int codigo, std::string_view texto) {
  // Codes never set keep an empty string, so SexoToStr returns "" for them.
  if (codigo >= 0 && codigo <= 9) g_textosSexo[static_cast<size_t>(codigo)] = std::string(Trim(texto));
}

std::string SexoToStr(std::string_view codigo) {
  if (codigo.size() != 1) return {};
  char c = codigo[0];
  if (c >= '0' && c <= '9') return g_textosSexo[static_cast<size_t>(c - '0')];
  // H and M give fixed texts and never consult the table filled by FijaTextoSexo.
  if (c == 'H') return "Hombre";
  if (c == 'M') return "Mujer";
  return {};
}

std::string SexoToStrT(const TListaTextos* lista, std::string_view codigo) {
  return Traduccion(lista, SexoToStr(codigo));
}

std::string CampoDemo(int n) {
  if (n >= 0 && n <= 9) return "DEMO" + std::to_string(n);
  // 10-14 map onto EXTRA0-EXTRA4, e.g. 12 gives "EXTRA2".
  if (n >= 10 && n <= 14) return "EXTRA" + std::to_string(n - 10);
  return {};
}

int DemoCampo(std::string_view nombre) {
  if (nombre.size() == 5 && IgualesSinCaso(nombre.substr(0, 4), "DEMO") && nombre[4] >= '0' &&
      nombre[4] <= '9')
    return nombre[4] - '0';
  // Only digits 0-4 are taken after EXTRA, so "extra3" gives 13 and "EXTRA5" gives -1.
  if (nombre.size() == 6 && IgualesSinCaso(nombre.substr(0, 5), "EXTRA") && nombre[5] >= '0' &&
      nombre[5] <= '4')
    return 10 + nombre[5] - '0';
  return -1;
}

}  // namespace vw

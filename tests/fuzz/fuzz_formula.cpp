// Fuzz target for formulas: the first byte chooses numeric or logical and
// the variables' values; the rest is the formula, evaluated and rewritten in
// both forms.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/formula.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kValores[] = {"12", "<10", ">3.5", "", "abc", " h ", "1e308", "-0"};
  uint8_t modo = data[0];
  std::string formula(reinterpret_cast<const char*>(data + 1), size - 1);
  vw::TFormula f;
  f.Formula = formula;
  f.Tipo = (modo & 1) ? vw::TTipoFormula::tfLogica : vw::TTipoFormula::tfNumerica;
  f.OnVariable = [modo](vw::TFormula&, const std::string& nombre, bool& existe) {
    if (nombre[0] == 'Z') existe = false;
    if (nombre[0] == 'Y') throw std::runtime_error("fallo del anfitrión");
    return std::string(kValores[(nombre.size() + (modo >> 1)) % 8]);
  };
  f.Calcula();
  if (f.CodigoError == 0 && f.PosicionError != 0) __builtin_trap();
  if (f.CodigoError != 0 && !f.ResultadoTexto.empty()) __builtin_trap();
  f.formatea();
  f.Formato = vw::TTipoFormato::tfSQL;
  f.formatea();
  f.getMensaje();
  try {
    vw::HazExpresion(formula);
  } catch (const std::runtime_error&) {
  }
  return 0;
}

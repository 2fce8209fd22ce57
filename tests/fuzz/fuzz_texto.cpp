// Text, date and format routines over arbitrary bytes: none may crash, read
// outside its input or loop.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/fechas.h"
#include "core/formato.h"
#include "core/texto.h"
#include "core/traduccion.h"

using namespace vw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s(reinterpret_cast<const char*>(data), size);

  std::string html = TrataHTML(s);
  TrataHTMLAtributo(s);
  TrataPRE(s);
  LimpiaTexto(s);
  LimpiaComenta(s);
  // Only control characters can vanish: any letter keeps the result non-empty.
  for (char c : s)
    if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && html.empty()) __builtin_trap();

  Fecha f = StrToFecha(s);
  if (f != 0 && StrToFecha(FechaToDDMMAAAA(f)) != f) __builtin_trap();
  FechaToStr(f);
  Edad(f, 20260101);
  DiaSemana(f);
  PonEdad(s, s);
  EdadToStrT(nullptr, s);
  try {
    Dias(s);
  } catch (const std::runtime_error&) {
  }
  StrToFloatDef(s, 0);
  StrToIntDef(s, 0);
  EsCodigo(s, 255);
  EsIdent(s);
  DemoCampo(s);
  SexoToStr(s);
  NCampos(s, '|');
  ExtraeCampo(s, 3, '|');
  CambiaCadena("ab", s, "a");
  FormateaInstante(s.substr(0, 64), 46000.5);

  // The input as a format text from the database, with arguments of each kind.
  std::string salida;
  FormateaSeguro(salida, s, {"texto", 42, 3.25, -7, 1e300, "", 'c', 0});
  return 0;
}

// Printable reference values of a test for one patient: one line per range
// that applies, with the limits (optionally converted), units, sex and age
// band and the range's note; and the compact form of the first range printed,
// shared with the report builder.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

// Reference values text, lines joined with CR LF. `parametros` (may be null)
// holds name=value options: PONPATOS ("S": pathological ranges too),
// PRIMOCOM ("S": the note before the age band), FACTOR (limits multiplied,
// default 1), DECIMALES (decimals of converted limits, default 2), INFERIOR,
// SUPERIOR, RANGO (formats of the range text) and UDS (units). Sets
// RangoCompacto. Never raises: bad formats fall back to the defaults.
std::string TextoPato(std::string_view sexo, std::string_view edad, std::string_view referencia, int grupo,
                      const TListaTextos* traduccion, const TListaTextos* parametros);

// Limits of the first range the last TextoPato printed: lower ":" upper, "0"
// for a missing lower limit and "-" for a missing upper one; "" when it
// printed none.
const std::string& RangoCompacto();

}  // namespace vw

// The pure pieces of loading an analysis: the analysis's own age rule, the
// hexadecimal text of attached bytes, and the value reader of the model
// conditions. The loaders themselves are members of Tnucleus (nucleus.h).
#pragma once
#include <string>
#include <string_view>

#include "core/fechas.h"

namespace vw {

// Age of a patient at an analysis, from the two yyyymmdd integers: with
// d = fecha - fnac, "24a" for whole years (d div 10000), else "9m" for whole
// months of the month-and-day parts, else "12d" (days between the dates).
// "" when fnac is 0 or less or d is 0 or less.
std::string EdadAnalisis(Fecha fnac, Fecha fecha);
// d / 10000 when fnac is above 0 (negative for a birth after the analysis), else 0.
double EdadAniosAnalisis(Fecha fnac, Fecha fecha);

// Bytes as upper-case hexadecimal, after trimming characters at or below the
// blank from both ends; CR LF after every 80 digits except at the end.
std::string PasaBinario(std::string_view bytes);

// Takes the first value of a condition's value list and leaves the rest in
// `lista`: with a double quote anywhere, the text between the first quote and
// the next (or the end), the rest untrimmed; otherwise the first word of the
// trimmed list, the rest trimmed.
std::string SacaUno(std::string& lista);

// A whole number (optional sign, blanks at the ends allowed); false when the
// text is not one or does not fit.
bool EnteroDeTexto(std::string_view texto, long long& valor);

}  // namespace vw

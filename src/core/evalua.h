// Evaluation of one result value against the reference text of its test:
// the pathological flag, the interpretation text that may stand in place of
// the value and the automatic comment. Reference texts hold one range line a
// line (see evalua_rango.h); lines may carry a group tag "#n#". None raises.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

// Pathological flag of a value: '-' no value (empty or "-"), 'N' normal,
// 'H' high, 'L' low, 'P' inside a pathological range, '>' / '<' beyond an
// alert range, 'I' contradictory (high and low at once). A value that no
// range applies to, or that is textual, is 'N'.
char EsPato(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
            std::string_view referencia);

// Text to print in place of the value: when exactly one interpretation line
// ("I") applies and holds the value, its text (translated) used as a format
// with the value; otherwise, or when that format is bad, the value itself.
// "" for an empty value.
std::string Interpreta(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
                       const TListaTextos* traduccion, std::string_view referencia);

// Automatic comment: as Interpreta with the comment lines ("Y"), "" unless
// exactly one applies.
std::string InterpretaComenta(std::string_view sexo, std::string_view edad, std::string_view valor, int grupo,
                              const TListaTextos* traduccion, std::string_view referencia);

}  // namespace vw

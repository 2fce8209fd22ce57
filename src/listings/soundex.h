// Phonetic keys for searching names: the name selector (capitals, accents
// folded, Spanish particles removed) and the Spanish sound code with its LIKE
// pattern. Both must equal the keys the laboratory system stores beside its
// rows (PACIENTE.SELECTOR, BUZON.SELECTOR, PRUEBAS.SOUNDEX), byte for byte.
// Texts are Windows-1252.
#pragma once
#include <string>
#include <string_view>

namespace vw {

// selector2 of the text, cut to 50 characters.
std::string selector(std::string_view texto);
// The name in capitals with accents folded, every other character turned into
// one blank, the words DE, DEL, LA, LAS, LOS and SAN removed, trimmed.
std::string selector2(std::string_view texto);
// Spanish sound code of the text, at most 20 characters ("" for a text with
// no letters).
std::string sndx(std::string_view texto);
// LIKE pattern of the sound code: cut to 18 characters, then "%" after it when
// not empty and "%" before it when longer than 2 characters ("%J73%", "A%", "").
std::string sndx2(std::string_view texto);

}  // namespace vw

// Translation of texts through a language list, the sex texts and the names
// of the demographic fields.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

// Looks the trimmed text (every "=" turned into "_") up as a name of the list;
// a non-blank value replaces the text. Nothing changes without a list, for a
// blank text or a missing or blank value.
void Traduce(const TListaTextos* lista, std::string& texto);
// Translated copy.
std::string Traduccion(const TListaTextos* lista, std::string_view texto);

// Texts of the sex codes "0" to "9", set by the database session from its
// settings (trimmed). Codes outside 0-9 are ignored.
void FijaTextoSexo(int codigo, std::string_view texto);
// The text of a sex code: the set texts for "0" to "9", "Hombre" for "H",
// "Mujer" for "M", "" for anything else.
std::string SexoToStr(std::string_view codigo);
std::string SexoToStrT(const TListaTextos* lista, std::string_view codigo);

// Field name of a demographic field: "DEMO0"-"DEMO9" for 0-9, "EXTRA0"-"EXTRA4"
// for 10-14, "" otherwise.
std::string CampoDemo(int n);
// Reverse of CampoDemo (letter case ignored); -1 for any other name.
int DemoCampo(std::string_view nombre);

}  // namespace vw

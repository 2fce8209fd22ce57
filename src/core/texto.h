// Text and markup helpers: field extraction, code checks, number reading,
// replacement, SQL quoting, escaping for pages and report markup, and the
// clean-ups of typed texts and comments. Pure functions; none raises.
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TListaTextos;

// Text without the blanks and control characters (<= ' ') at its ends.
std::string_view Trim(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

// A decimal integer with an optional sign and nothing else; the default when
// the text is not one or does not fit an int.
int StrToIntDef(std::string_view s, int defecto);

// Field n (from 1) of the text split at the separator; "" when empty or missing.
std::string ExtraeCampo(std::string_view texto, int n, char separador);
// 0 for an empty text, else the number of separators plus one.
int NCampos(std::string_view texto, char separador);
// First character, or '\0' for an empty text.
char PrimoChar(std::string_view texto);

// Length 1 to `maximo` (at most 255), only "#%+-./", digits, A-Z, "_", "Ç", "Ñ".
bool EsCodigo(std::string_view texto, int maximo);
// Length 1 to 10, first A-Z, "_", "Ç" or "Ñ", then "#%.", digits, A-Z, "_", "Ç", "Ñ".
bool EsIdent(std::string_view texto);

// Number with "." as the decimal separator (blanks at the ends allowed, an
// exponent allowed); the default when the text is not a finite number.
double StrToFloatDef(std::string_view texto, double defecto);

// Every occurrence of `buscado` in `texto` replaced by `reemplazo`; the search
// goes on after each replacement. An empty `buscado` leaves the text as it is.
std::string CambiaCadena(std::string_view reemplazo, std::string_view texto, std::string_view buscado);
// Every a replaced by b.
std::string CambiaChar(std::string_view texto, char a, char b);
// The text as an SQL string literal: quotes doubled, the whole in quotes.
std::string PoneComas(std::string_view texto);

// Escapes a text for pages and report markup: CR becomes "<BR>", '"' "&quot;",
// '&' "&amp;", '>' "&gt;", character 160 "&nbsp;"; '<' stays only when it opens
// B, U, I, BR, SUB, SUP or their closing forms (written in capitals), otherwise
// "&lt;". A control character other than CR is dropped when it is the first
// character or follows another control character.
std::string TrataHTML(std::string_view s);
// TrataHTML plus the single quote ("&#39;"), for values inside attributes.
std::string TrataHTMLAtributo(std::string_view s);
// Escaping for preformatted text: '"', '&', '<', '>' escaped, character 160
// becomes a blank, line breaks kept.
std::string TrataPRE(std::string_view s);
// Control characters become blanks, runs of blanks one blank, ends trimmed.
std::string LimpiaTexto(std::string_view s);
// One table cell. `ancho` 1-99 gives WIDTH in percent, `color` >= 0 gives
// BGCOLOR "#" plus six hexadecimal digits; `estilo` C/D/I aligns centre, right,
// left and "+", "-", "=" wrap the text in BIG, SMALL, TT; `cabecera` makes a TH.
// An empty text gives "&nbsp;" in a plain TD.
std::string HazTD(std::string_view texto, int ancho, int color, char estilo, bool cabecera);

// Trailing blanks of every line removed, and the empty lines at both ends.
void TrimStrings(TListaTextos& lineas);
// The lines of a comment after TrimStrings, without those that hold "*",
// joined with CR LF.
std::string LimpiaComenta(std::string_view texto);

}  // namespace vw

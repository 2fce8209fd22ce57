// Text and markup helpers.
#include "core/texto.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/listatextos.h"
#include "core/plataforma.h"

namespace vw {

namespace {
constexpr char kCedilla = '\xC7';  // Ç in Windows-1252
constexpr char kEnie = '\xD1';     // Ñ in Windows-1252

bool Blanco(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Mayuscula(char c) { return c >= 'A' && c <= 'Z'; }
// Only capital A-Z, '_' and the two accented capitals above count, so lower-case letters never
// pass EsCodigo or EsIdent.
bool LetraCodigo(char c) { return Mayuscula(c) || c == '_' || c == kCedilla || c == kEnie; }
}  // namespace

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && Blanco(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && Blanco(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

int StrToIntDef(std::string_view s, int defecto) {
  // std::from_chars does not take a leading '+', so one is stripped here. "+-5", "++5" and a lone
  // "+" give the default, while "-5" goes straight to from_chars.
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return defecto;
  }
  if (s.empty() || s[0] == '+') return defecto;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Any byte left over rejects the whole text: "12a" and " 12" give the default, and so does a
  // value outside the int range.
  if (ec != std::errc() || p != s.data() + s.size()) return defecto;
  return v;
}

// Walks n-1 separators forward. For "a|b|c" with '|', n=2 starts at offset 2 and stops at the next
// '|', giving "b"; n=4 runs out of separators and gives "".
std::string ExtraeCampo(std::string_view texto, int n, char separador) {
  if (n < 1) return {};
  size_t inicio = 0;
  for (int i = 1; i < n; ++i) {
    size_t p = texto.find(separador, inicio);
    if (p == std::string_view::npos) return {};
    inicio = p + 1;
  }
  size_t fin = texto.find(separador, inicio);
  if (fin == std::string_view::npos) fin = texto.size();
  return std::string(texto.substr(inicio, fin - inicio));
}

int NCampos(std::string_view texto, char separador) {
  if (texto.empty()) return 0;
  // Separators are counted, so empty fields count too: "a||b" gives 3 and "|" gives 2.
  int n = 1;
  for (char c : texto)
    if (c == separador) ++n;
  return n;
}

char PrimoChar(std::string_view texto) { return texto.empty() ? '\0' : texto[0]; }

bool EsCodigo(std::string_view texto, int maximo) {
  if (maximo > 255) maximo = 255;
  if (texto.empty() || static_cast<int>(texto.size()) > maximo) return false;
  for (char c : texto)
    if (!(LetraCodigo(c) || Digito(c) || c == '#' || c == '%' || c == '+' || c == '-' || c == '.' ||
          c == '/'))
      return false;
  return true;
}

bool EsIdent(std::string_view texto) {
  // Unlike EsCodigo, '+', '-' and '/' are refused everywhere, and the first character must be a
  // code letter, not a digit.
  if (texto.empty() || texto.size() > 10 || !LetraCodigo(texto[0])) return false;
  for (char c : texto.substr(1))
    if (!(LetraCodigo(c) || Digito(c) || c == '#' || c == '%' || c == '.')) return false;
  return true;
}

double StrToFloatDef(std::string_view texto, double defecto) {
  std::string_view s = Trim(texto);
  bool negativo = false;
  // The sign is taken off by hand because from_chars for double rejects a leading '+'. For "-2.5"
  // the parsed 2.5 is negated at the end.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negativo = s[0] == '-';
    s.remove_prefix(1);
  }
  // Only digits, one point and an exponent: no "inf", "nan" or hexadecimal.
  size_t i = 0, digitos = 0;
  while (i < s.size() && Digito(s[i])) ++i, ++digitos;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Digito(s[i])) ++i, ++digitos;
  }
  if (digitos == 0) return defecto;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t k = j;
    while (k < s.size() && Digito(s[k])) ++k;
    if (k == j) return defecto;
    i = k;
  }
  if (i != s.size()) return defecto;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // An out-of-range value such as "1e999" comes back as the default, through the error code or the
  // isfinite check.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return defecto;
  return negativo ? -v : v;
}

std::string CambiaCadena(std::string_view reemplazo, std::string_view texto, std::string_view buscado) {
  if (buscado.empty()) return std::string(texto);
  std::string r;
  r.reserve(texto.size());
  size_t i = 0;
  for (;;) {
    size_t p = texto.find(buscado, i);
    if (p == std::string_view::npos) break;
    r.append(texto.substr(i, p - i));
    r.append(reemplazo);
    // The search resumes after the replaced match, so matches never overlap and the inserted text
    // is not searched again: replacing "aa" by "x" in "aaa" gives "xa".
    i = p + buscado.size();
  }
  r.append(texto.substr(i));
  return r;
}

std::string CambiaChar(std::string_view texto, char a, char b) {
  std::string r(texto);
  for (char& c : r)
    if (c == a) c = b;
  return r;
}

std::string PoneComas(std::string_view texto) {
  std::string r;
  r.reserve(texto.size() + 2);
  r += '\'';
  for (char c : texto) {
    // Each quote is doubled before it is copied, so d'a becomes 'd''a'.
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

namespace {
// Length of the allowed tag that opens at s[i] ('<'), 0 when it is not one.
// The name is looked for over at most 5 characters up to '>'.
size_t TagPermitido(std::string_view s, size_t i, std::string& r) {
  // The closing '>' must lie within six bytes after the '<'. This caps the name at five
  // characters, which fits nombre[6].
  size_t hasta = std::min(s.size(), i + 7);
  size_t fin = i + 1;
  while (fin < hasta && s[fin] != '>') ++fin;
  if (fin >= hasta || fin - (i + 1) > 5 || fin == i + 1) return 0;
  char nombre[6];
  size_t n = fin - i - 1;
  // Each name byte passes through MayusculaAnsi before matching and is written out in that form.
  // "<B >" is refused because the blank is part of the name.
  for (size_t k = 0; k < n; ++k) nombre[k] = MayusculaAnsi(s[i + 1 + k]);
  std::string_view v(nombre, n);
  static constexpr std::string_view kTags[] = {"B", "U", "I", "BR", "SUB", "SUP",
                                               "/B", "/U", "/I", "/BR", "/SUB", "/SUP"};
  for (std::string_view t : kTags)
    if (v == t) {
      r += '<';
      r.append(v);
      r += '>';
      return fin - i + 1;
    }
  return 0;
}

// Bytes that TrataHTML does not copy as they are: controls and the escaped ones.
constexpr std::array<bool, 256> TablaEspeciales() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 32; ++c) t[c] = true;
  t['"'] = t['&'] = t['>'] = t['<'] = t['\''] = t[160] = true;
  return t;
}
constexpr auto kEspeciales = TablaEspeciales();

std::string TrataHTMLCon(std::string_view s, bool comilla) {
  std::string r;
  r.reserve(s.size() + s.size() / 8 + 8);
  bool anteriorControl = true;  // the first character counts as following one
  size_t i = 0;
  while (i < s.size()) {
    // Copy the run of ordinary characters at once.
    size_t j = i;
    while (j < s.size() && !kEspeciales[static_cast<unsigned char>(s[j])]) ++j;
    if (j > i) {
      r.append(s.data() + i, j - i);
      anteriorControl = false;
      i = j;
      if (i == s.size()) break;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool control = c < 32;
    switch (c) {
      case '\r': r += "<BR>"; break;
      case '"': r += "&quot;"; break;
      case '&': r += "&amp;"; break;
      case '>': r += "&gt;"; break;
      case 160: r += "&nbsp;"; break;
      case '\'':
        if (comilla)
          r += "&#39;";
        else
          r += '\'';
        break;
      case '<': {
        size_t n = TagPermitido(s, i, r);
        if (n)
          i += n - 1;
        else
          r += "&lt;";
        break;
      }
      default:
        if (!anteriorControl) r += static_cast<char>(c);  // a control character
    }
    // Only control characters set the flag. After "\r\n" the CR gives "<BR>" and the LF is
    // dropped, while a tab after a letter is kept; an escaped character such as '&' clears the
    // flag.
    anteriorControl = control;
    ++i;
  }
  return r;
}
}  // namespace

std::string TrataHTML(std::string_view s) { return TrataHTMLCon(s, false); }

std::string TrataHTMLAtributo(std::string_view s) { return TrataHTMLCon(s, true); }

std::string TrataPRE(std::string_view s) {
  std::string r;
  r.reserve(s.size() + s.size() / 8 + 8);
  for (char ch : s) {
    switch (static_cast<unsigned char>(ch)) {
      case '"': r += "&quot;"; break;
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      // Byte 160 becomes a plain blank here, not an entity. CR and LF fall to the default and pass
      // unchanged.
      case 160: r += ' '; break;
      default: r += ch;
    }
  }
  return r;
}

std::string LimpiaTexto(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char ch : s) {
    char c = static_cast<unsigned char>(ch) < 32 ? ' ' : ch;
    // A blank is only added after a non-blank, so leading blanks and runs vanish: " a\t\tb "
    // becomes "a b" once the trailing blank is removed below.
    if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
    r += c;
  }
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string HazTD(std::string_view texto, int ancho, int color, char estilo, bool cabecera) {
  std::string t = TrataHTML(texto);
  // An empty result also comes from a text made only of dropped control characters, such as "\t".
  // The alignment, the wrapper and the header choice are then dropped as well.
  if (t.empty()) {
    t = "&nbsp;";
    estilo = ' ';
    cabecera = false;
  }
  const char* celda = cabecera ? "TH" : "TD";
  std::string r;
  r.reserve(t.size() + 64);
  r += '<';
  r += celda;
  if (ancho >= 1 && ancho <= 99) {
    r += " WIDTH=\"";
    r += std::to_string(ancho);
    r += "%\"";
  }
  if (color >= 0) {
    char hex[16];
    // Precision 6 pads to at least six upper-case digits, so 255 gives "0000FF"; values above
    // 0xFFFFFF give more digits.
    std::snprintf(hex, sizeof hex, "%.6X", static_cast<unsigned>(color));
    r += " BGCOLOR=\"#";
    r += hex;
    r += '"';
  }
  switch (estilo) {
    case 'C': case 'c': r += " ALIGN=\"CENTER\""; break;
    case 'D': case 'd': r += " ALIGN=\"RIGHT\""; break;
    case 'I': case 'i': r += " ALIGN=\"LEFT\""; break;
    default: break;
  }
  r += '>';
  const char* envoltura = estilo == '+' ? "BIG" : estilo == '-' ? "SMALL" : estilo == '=' ? "TT" : nullptr;
  if (envoltura) {
    r += '<';
    r += envoltura;
    r += '>';
  }
  r += t;
  if (envoltura) {
    r += "</";
    r += envoltura;
    r += '>';
  }
  r += "</";
  r += celda;
  r += '>';
  return r;
}

void TrimStrings(TListaTextos& lineas) {
  for (size_t i = 0; i < lineas.Count(); ++i) {
    std::string& l = lineas[i];
    // Only trailing blanks go, and indentation stays. A blank-only line becomes empty and is
    // deleted when it sits at either end of the list; empty lines inside are kept.
    l.resize(TrimRight(l).size());
  }
  while (!lineas.Vacia() && lineas[lineas.Count() - 1].empty()) lineas.Delete(lineas.Count() - 1);
  while (!lineas.Vacia() && lineas[0].empty()) lineas.Delete(0);
}

std::string LimpiaComenta(std::string_view texto) {
  TListaTextos lineas;
  lineas.SetText(texto);
  TrimStrings(lineas);
  std::string r;
  bool primera = true;
  for (const std::string& l : lineas.Lineas()) {
    // A line holding '*' anywhere is left out whole. CR LF goes only between kept lines, so the
    // result has no trailing break.
    if (l.find('*') != std::string::npos) continue;
    if (!primera) r += "\r\n";
    r += l;
    primera = false;
  }
  return r;
}

}  // namespace vw

// Phonetic name keys: selector and sound code.
#include "listings/soundex.h"

namespace vw {

namespace {

constexpr unsigned char kCedilla = 0xC7;  // Ç
constexpr unsigned char kEnie = 0xD1;     // Ñ

// Folds an accented Windows-1252 letter (either case) to its capital without
// accent: Ç and Ñ keep their own capital. 0 for anything that is not one of
// the Latin-1 letters the keys know.
unsigned char PliegaAcento(unsigned char c) {
  if (c == 0x9F || c == 0xDD || c == 0xFD || c == 0xFF) return 'Y';  // Ÿ Ý ý ÿ
  if (c >= 0xE0) c = static_cast<unsigned char>(c - 0x20);            // small to capital
  if (c >= 0xC0 && c <= 0xC6) return 'A';
  if (c == 0xC7) return kCedilla;
  if (c >= 0xC8 && c <= 0xCB) return 'E';
  if (c >= 0xCC && c <= 0xCF) return 'I';
  if (c == 0xD0) return 'D';
  if (c == 0xD1) return kEnie;
  if (c >= 0xD2 && c <= 0xD6) return 'O';
  if (c >= 0xD9 && c <= 0xDC) return 'U';
  return 0;
}

// The text of a selector minus every word equal to `particula`; the text is
// a blank, words separated by one blank, and a blank.
void QuitaParticula(std::string& s, std::string_view particula) {
  std::string buscado = " ";
  buscado += particula;
  buscado += ' ';
  for (size_t p = s.find(buscado); p != std::string::npos; p = s.find(buscado, p))
    s.erase(p, buscado.size() - 1);  // the blank after it stays
}

// Code of a folded capital letter (A-Z or Ñ) at the start of a word or inside it.
char CodigoSonido(unsigned char c, bool inicio) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y':
      return inicio ? static_cast<char>(c) : '0';
    case 'B':
      return inicio ? 'B' : '2';
    case 'C': case 'K': case 'Q': case 'S': case 'X': case 'Z':
      return inicio ? static_cast<char>(c) : '3';
    case 'D': case 'P': case 'T':
      return inicio ? static_cast<char>(c) : '5';
    case 'F':
      return inicio ? 'F' : '1';
    case 'J':
      return inicio ? 'J' : '4';
    case 'L':
      return inicio ? 'L' : '6';
    case 'M': case 'N': case kEnie:
      return inicio ? static_cast<char>(c) : '7';
    case 'R':
      return inicio ? 'R' : '8';
    default:  // H, and anything that is not a letter
      return '0';
  }
}

}  // namespace

std::string selector2(std::string_view texto) {
  std::string r = " ";  // the starting blank also lets a leading particle match
  r.reserve(texto.size() + 2);
  for (char ch : texto) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    unsigned char k;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      k = c;
    else
      k = c >= 0x80 ? PliegaAcento(c) : 0;
    if (k != 0)
      r += static_cast<char>(k);
    else if (r.back() != ' ')
      r += ' ';
  }
  if (r.back() != ' ') r += ' ';
  for (std::string_view p : {"DE", "DEL", "LA", "LAS", "LOS", "SAN"}) QuitaParticula(r, p);
  size_t i = r.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  return r.substr(i, r.find_last_not_of(' ') - i + 1);
}

std::string selector(std::string_view texto) {
  std::string r = selector2(texto);
  if (r.size() > 50) r.resize(50);
  return r;
}

std::string sndx(std::string_view texto) {
  std::string r;
  char anterior = '-';
  bool inicio = true;
  for (char ch : texto) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c == 'G')
      c = 'J';
    else if (c == 'V' || c == 'W')
      c = 'B';
    else if (c >= 0x80) {
      c = PliegaAcento(c);
      if (c == kCedilla) c = 'C';
    }
    char codigo;
    if ((c >= 'A' && c <= 'Z') || c == kEnie) {
      codigo = CodigoSonido(c, inicio);
    } else {
      codigo = '0';
      inicio = true;
    }
    if (codigo != '0' && codigo != anterior) {
      r += codigo;
      inicio = false;
      if (r.size() >= 20) break;
    }
    anterior = codigo;
  }
  return r;
}

std::string sndx2(std::string_view texto) {
  std::string r = sndx(texto);
  if (r.size() > 18) r.resize(18);
  if (!r.empty()) r += '%';
  if (r.size() > 2) r.insert(r.begin(), '%');
  return r;
}

}  // namespace vw

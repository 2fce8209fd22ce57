// Password digests: the legacy CRC-32 digest (Scramble) that existing
// databases hold, and the salted slow digest ("$scrypt$...") that the portal
// stores, with one verifier for both that says when a stored digest is due to
// be rewritten.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vw {

// One table step of the reflected CRC-32 (polynomial 0xEDB88320).
uint32_t updcrc32(uint8_t octeto, uint32_t crc);
// CRC-32 of the text's bytes (ISO 3309 / ZIP): crc2("123456789") = 0xCBF43926.
uint32_t crc2(std::string_view texto);

// Legacy digest: CRC-32 of primero + "*KQ*" + segundo as eight upper-case
// hexadecimal digits, "0" written "G" and "1" written "H".
std::string Scramble(std::string_view primero, std::string_view segundo);

// Cost of the slow digest: N = 2^ln, block size r, parallelism p.
struct CosteClave {
  int ln = 15;
  int r = 8;
  int p = 1;
};

// Salted slow digest of the same inputs as Scramble (user code or identity
// number first, password second): "$scrypt$ln=15,r=8,p=1$SALT$HASH", salt and
// hash in Base64. Raises std::runtime_error when the key derivation fails.
std::string CifraClave(std::string_view primero, std::string_view segundo,
                       const CosteClave& coste = CosteClave{});

// The digest to store: the slow one, or Scramble when `legado` is set (for
// databases whose column cannot hold the longer text).
std::string DigestoClave(std::string_view primero, std::string_view segundo, bool legado);

struct ComprobacionClave {
  bool valida = false;      // the password matches the stored digest
  bool reescribir = false;  // valid, but stored in an older or weaker form
};

// Checks a password against a stored digest of either form, in constant time
// for the comparison. Blanks after the stored digest (fixed-width columns) are
// ignored. A legacy digest that matches asks for a rewrite, and so does a slow
// digest of a lower cost than `coste`. Never raises: a malformed stored text
// simply does not match.
ComprobacionClave CompruebaClave(std::string_view primero, std::string_view segundo,
                                 std::string_view guardado, const CosteClave& coste = CosteClave{});

// True when the stored text is of the slow form.
bool EsClaveNueva(std::string_view guardado);

}  // namespace vw

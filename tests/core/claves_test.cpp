// Password digests. The expected Scramble values were computed apart from
// this code, with Python's zlib.crc32 over the CP1252 bytes of
// first + "*KQ*" + second, "0" and "1" then written "G" and "H".
#include "core/claves.h"

#include <gtest/gtest.h>

namespace vw {
namespace {

// A cheap cost keeps the tests fast; one test uses the default.
const CosteClave kBarato{10, 8, 1};

// 0xCBF43926 is the standard CRC-32 check value for "123456789", and the empty string gives 0.
TEST(Claves, Crc32ValoresDeReferencia) {
  EXPECT_EQ(crc2("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc2(""), 0u);
  EXPECT_EQ(crc2("a"), 0xE8B7BE43u);
}

TEST(Claves, ScrambleCoincideConCalculoIndependiente) {
  struct {
    const char* primero;
    const char* segundo;
    const char* digesto;
  } casos[] = {
      {"ADMIN", "admin", "FDH2DAA4"},
      {"", "", "EAHF57A4"},
      {"12345678Z", "clave", "BED9555C"},
      {"PEREZ", "contraseña", "F9255E3C"},  // ñ as one CP1252 byte
      {"U1", "x", "B8G8545E"},
  };
  for (const auto& c : casos) {
    std::string d = Scramble(c.primero, c.segundo);
    EXPECT_EQ(d, c.digesto) << c.primero;
    // Only the characters 2–9 and A–H may appear, since 0 and 1 are written G and H.
    EXPECT_EQ(d.find_first_not_of("23456789ABCDEFGH"), std::string::npos) << d;
  }
}

// The cost in kBarato shows up in the digest's prefix, and two digests of the same pair differ.
TEST(Claves, DigestoNuevoVerifica) {
  std::string d = CifraClave("ADMIN", "admin", kBarato);
  EXPECT_EQ(d.rfind("$scrypt$ln=10,r=8,p=1$", 0), 0u) << d;
  EXPECT_TRUE(EsClaveNueva(d));
  EXPECT_NE(d, CifraClave("ADMIN", "admin", kBarato)) << "cada digesto lleva su sal";

  auto ok = CompruebaClave("ADMIN", "admin", d, kBarato);
  EXPECT_TRUE(ok.valida);
  EXPECT_FALSE(ok.reescribir);
  EXPECT_FALSE(CompruebaClave("ADMIN", "admim", d, kBarato).valida);
  EXPECT_FALSE(CompruebaClave("ADMIN2", "admin", d, kBarato).valida) << "ligado al código";
  EXPECT_TRUE(CompruebaClave("ADMIN", "admin", d + "   ", kBarato).valida) << "columna de ancho fijo";
  // Checking against the default cost accepts the cheaper digest but asks for it to be rewritten.
  auto debil = CompruebaClave("ADMIN", "admin", d);  // current cost is higher
  EXPECT_TRUE(debil.valida);
  EXPECT_TRUE(debil.reescribir);
}

// The default cost is ln=15. With its last argument true, DigestoClave gives the old Scramble
// form, the same value as the "U1" case above.
TEST(Claves, CostePorDefecto) {
  std::string d = DigestoClave("U1", "x", false);
  EXPECT_EQ(d.rfind("$scrypt$ln=15,r=8,p=1$", 0), 0u) << d;
  auto r = CompruebaClave("U1", "x", d);
  EXPECT_TRUE(r.valida);
  EXPECT_FALSE(r.reescribir);
  EXPECT_EQ(DigestoClave("U1", "x", true), "B8G8545E");
}

// An old Scramble digest still verifies but asks to be rewritten. The comparison is
// case-sensitive, trailing blanks are ignored and an empty digest fails.
TEST(Claves, DigestoAntiguoVerificaYPideReescritura) {
  auto r = CompruebaClave("ADMIN", "admin", "FDH2DAA4", kBarato);
  EXPECT_TRUE(r.valida);
  EXPECT_TRUE(r.reescribir);
  EXPECT_TRUE(CompruebaClave("ADMIN", "admin", "FDH2DAA4  ", kBarato).valida);
  EXPECT_FALSE(CompruebaClave("ADMIN", "admin", "fdh2daa4", kBarato).valida);
  EXPECT_FALSE(CompruebaClave("ADMIN", "otra", "FDH2DAA4", kBarato).valida);
  EXPECT_FALSE(CompruebaClave("ADMIN", "admin", "", kBarato).valida);
}

// Each of these must fail to verify: missing fields, a missing p, an excessive or negative ln, a
// large r with a large ln, characters outside base64, a truncated hash and a hash with one
// character changed.
TEST(Claves, DigestosMalformadosNoVerifican) {
  std::string bueno = CifraClave("A", "b", kBarato);
  const std::string malos[] = {
      "$scrypt$",
      "$scrypt$ln=10,r=8,p=1$",
      "$scrypt$ln=10,r=8,p=1$$",
      "$scrypt$ln=10,r=8$AAAA$AAAA",
      "$scrypt$ln=99,r=8,p=1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
      "$scrypt$ln=24,r=32,p=1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
      "$scrypt$ln=10,r=8,p=1$***$AAAA",
      "$scrypt$ln=-1,r=8,p=1$AAAA$AAAA",
      bueno.substr(0, bueno.size() - 4),
      bueno.substr(0, bueno.size() - 8) + (bueno[bueno.size() - 8] == 'A' ? "B" : "A") + bueno.substr(bueno.size() - 7),
  };
  for (const auto& m : malos) EXPECT_FALSE(CompruebaClave("A", "b", m, kBarato).valida) << m;
}

}  // namespace
}  // namespace vw

// The credentials file and the keyed scrambling.
#include "access/esconde.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/plataforma.h"
#include "support/util.h"
#include "web/log.h"

namespace {

// Each vector is scrambled with key "A" and must match the expected bytes, and unscrambling (true)
// must bring back the input; empty input stays empty.
TEST(HtodoCifra, VectoresCalculadosAMano) {
  // Key "A" = 0100 0001: bits 1,0,0,0,0,0,1, then 0,1,0,0,0,0,0,1 ...
  struct Caso {
    const char* nombre;
    std::string entrada, salida;
  };
  const Caso casos[] = {
      {"un byte: grupos altos cambiados", "\x12", "\x42"},
      {"dos bytes: pares, mitades y bloques", "\x12\x34", "\x31\x24"},
      {"vacío", "", ""},
  };
  for (const Caso& c : casos) {
    // The same buffer goes both ways, so the round trip is checked in place.
    std::string d = c.entrada;
    vw::HtodoCifra("A", d, false);
    EXPECT_EQ(vw::PasaHexadecimal(d), vw::PasaHexadecimal(c.salida)) << c.nombre;
    vw::HtodoCifra("A", d, true);
    EXPECT_EQ(d, c.entrada) << c.nombre;
  }
}

// The round trip must hold for every length from 0 to 1000 with five keys, including the file and
// credential keys and one made of high bytes.
TEST(HtodoCifra, IdaYVueltaDe0A1000Bytes) {
  const std::string claves[] = {"k", "Xq4!", vw::ClaveFichero(), vw::ClaveCredenciales(), "\xFF\x80\x01"};
  for (const std::string& clave : claves) {
    int iguales = 0;
    for (size_t n = 0; n <= 1000; ++n) {
      std::string original;
      // The bytes depend on both position and length, so each length gets its own pattern; "&
      // 0xFF" keeps each value to one byte.
      for (size_t i = 0; i < n; ++i) original += static_cast<char>((i * 131 + n * 7) & 0xFF);
      std::string d = original;
      vw::HtodoCifra(clave, d, false);
      // The counter includes length 0, whose output is necessarily equal; fewer than 20 of the
      // 1001 lengths may come out unchanged.
      if (d == original) ++iguales;
      vw::HtodoCifra(clave, d, true);
      ASSERT_EQ(d, original) << "clave " << vw::PasaHexadecimal(clave) << " largo " << n;
    }
    EXPECT_LT(iguales, 20) << "the scrambling leaves most data changed";
  }
  std::string d = "sin clave";
  // With an empty key the data is left as it was.
  vw::HtodoCifra("", d, false);
  EXPECT_EQ(d, "sin clave");
}

TEST(Cifra, CodigosDeAcceso) {
  const std::string k = "Xq4!";
  // Code 12345 and value 20260131 give 14 uppercase hex digits; unscrambling yields the code
  // padded to six digits, "012345", followed by "20260131".
  std::string codigo = vw::Cifra(k, 12345, 20260131);
  EXPECT_EQ(codigo.size(), 14u);
  EXPECT_EQ(codigo.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(vw::DesCifra(k, codigo), "01234520260131");
  EXPECT_EQ(vw::DesCifra(k, vw::Cifra(k, 123456, 20260131)), "12345620260131");
  // Lowercase hex is accepted too.
  EXPECT_EQ(vw::DesCifra(k, vw::MinusculasAnsi(codigo)), "01234520260131");
  // A different key does not recover the text.
  EXPECT_NE(vw::DesCifra("otra", codigo), "01234520260131");
  struct Caso {
    const char* nombre;
    const char* codigo;
  };
  // An odd length, a non-hex character, an empty code or a broken pair all give an empty result.
  for (const Caso& c : {Caso{"impar", "ABC"}, Caso{"no hexadecimal", "ZZ"}, Caso{"vacío", ""}, Caso{"par roto", "AB1G"}})
    EXPECT_EQ(vw::DesCifra(k, c.codigo), "") << c.nombre;
  // The string is built with an explicit length so that the zero byte is kept; each byte gives two
  // uppercase digits.
  EXPECT_EQ(vw::PasaHexadecimal(std::string("\x00\x0F\xA5\xFF", 4)), "000FA5FF");
}

class Credenciales : public ::testing::Test {
 protected:
  // The program path and the log go to the temporary folder, and the stored user and key are
  // cleared so that nothing carries over from another test.
  void SetUp() override {
    vw::FijaRutaPrograma(dir_.Ruta() + "vornaweb");
    vw::RegLOG().SetFichero(dir_.Ruta() + "VORNAWEB");
    vw::UsuarioBase.clear();
    vw::ClaveBase.clear();
  }
  std::string Log() {
    // The log is closed before it is read, and every .LOG file in the folder is gathered.
    vw::RegLOG().CierraLOG();
    std::string log;
    for (const auto& f : std::filesystem::directory_iterator(dir_.Ruta()))
      if (f.path().extension() == ".LOG") log += vwtest::Lee(f.path().string());
    return log;
  }
  std::string Fichero() const { return dir_.Ruta() + vw::kFicheroCredenciales; }
  vwtest::DirTemporal dir_;
};

TEST_F(Credenciales, FicheroBienHecho) {
  // A file written with the credential key reads back the same, and its raw bytes do not contain
  // the password in plain text.
  vw::GrabaFichero(Fichero(), vw::ClaveCredenciales(), "USR=lab\r\nPWD=Clave Secreta\r\n");
  EXPECT_EQ(vw::Leefichero(Fichero(), vw::ClaveCredenciales()), "USR=lab\r\nPWD=Clave Secreta\r\n");
  EXPECT_EQ(vwtest::Lee(Fichero()).find("Clave Secreta"), std::string::npos);
  vw::Leeclaves();
  EXPECT_EQ(vw::UsuarioBase, "lab");
  EXPECT_EQ(vw::ClaveBase, "Clave Secreta");
}

TEST_F(Credenciales, FallosRegistradosYValoresPorDefecto) {
  struct Caso {
    const char* nombre;
    std::string contenido;  // empty: no file
    const char* mensaje;
    const char* usuario;
  };
  // This file is written with another key; its bytes are later copied under the credentials name
  // to make the "clave distinta" case.
  std::string otraClave = dir_.Ruta() + "otra";
  vw::GrabaFichero(otraClave, "OtraClaveDe13", "USR=x\r\nPWD=NoDebeVerse\r\n");
  std::string sinPwd = dir_.Ruta() + "sinpwd";
  vw::GrabaFichero(sinPwd, vw::ClaveCredenciales(), "USR=solo\r\n");
  // A short text with no carriage return is scrambled with the file key and must be rejected as
  // not a valid file.
  std::string corto = "Ctf";
  vw::HtodoCifra(vw::ClaveFichero(), corto, false);
  const Caso casos[] = {
      {"sin fichero", "", "¡No existe ", "AUTO"},
      {"clave distinta", vwtest::Lee(otraClave), "¡Clave no coincidente!", "AUTO"},
      {"basura", std::string("\x00\x01garbage\xFF\r\n", 12), " no es un fichero cifra válido!", "AUTO"},
      {"sin retorno de carro", corto, " no es un fichero cifra válido!", "AUTO"},
      {"sin PWD", vwtest::Lee(sinPwd), nullptr, "solo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::filesystem::remove(Fichero());
    // An empty content means the case runs with no file at all.
    if (!c.contenido.empty()) vwtest::Escribe(Fichero(), c.contenido);
    vw::UsuarioBase.clear();
    vw::ClaveBase.clear();
    vw::Leeclaves();
    // Each failure falls back to user "AUTO"; a file without PWD keeps its user, and the key is
    // always the default.
    EXPECT_EQ(vw::UsuarioBase, c.usuario);
    EXPECT_EQ(vw::ClaveBase, vw::ClaveBaseDefecto());
    std::string log = Log();
    // The "sin PWD" case has no message to look for.
    if (c.mensaje) {
      EXPECT_NE(log.find(c.mensaje), std::string::npos) << log;
    }
    // The password from the wrong-key file must never reach the log.
    EXPECT_EQ(log.find("NoDebeVerse"), std::string::npos);
  }
  // Reading with the wrong key throws, and the right key reads the file back.
  EXPECT_THROW(vw::Leefichero(otraClave, vw::ClaveCredenciales()), std::runtime_error);
  EXPECT_EQ(vw::Leefichero(otraClave, "OtraClaveDe13"), "USR=x\r\nPWD=NoDebeVerse\r\n");
}

}  // namespace

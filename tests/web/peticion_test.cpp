// Reading the CGI request: methods, encodings and malformed or hostile input.
#include "web/peticion.h"

#include <map>

#include <gtest/gtest.h>

using namespace vw;

namespace {

// Feeds LeePeticion two callbacks: an environment lookup that gives an empty string for unset
// variables, and a body reader that copies up to n bytes from cuerpo and returns the count, which
// is 0 once pos reaches the end.
PeticionCGI Lee(std::map<std::string, std::string> env, const std::string& cuerpo = {}) {
  size_t pos = 0;
  return LeePeticion(
      [&](const char* n) {
        auto it = env.find(n);
        return it == env.end() ? std::string() : it->second;
      },
      [&](char* buf, size_t n) {
        // pos never passes cuerpo.size(), so the subtraction cannot wrap.
        size_t k = std::min(n, cuerpo.size() - pos);
        std::copy_n(cuerpo.data() + pos, k, buf);
        pos += k;
        return k;
      });
}

TEST(Peticion, FieldsOfEachMethodAndEncoding) {
  // Two parts separated by the boundary XyZ; the second value holds a raw non-ASCII byte that must
  // come through unchanged.
  const std::string multipart =
      "--XyZ\r\nContent-Disposition: form-data; name=\"ACCION\"\r\n\r\nLISTA\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"NOMBRE\"\r\n\r\nGarc\xED" "a\r\n--XyZ--\r\n";
  struct Caso {
    const char* nombre;
    std::map<std::string, std::string> env;
    std::string cuerpo;
    std::string campos;  // expected CamposWeb text
  } casos[] = {
      {"GET query", {{"REQUEST_METHOD", "GET"}, {"QUERY_STRING", "ACCION=LISTA&PID=12%2034&X=a+b"}}, "",
       "ACCION=LISTA\r\nPID=12 34\r\nX=a b\r\n"},
      {"GET ignores the body", {{"REQUEST_METHOD", "GET"}, {"QUERY_STRING", "A=1"}, {"CONTENT_LENGTH", "3"}},
       "B=2", "A=1\r\n"},
      {"POST urlencoded",
       {{"REQUEST_METHOD", "POST"}, {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
        {"CONTENT_LENGTH", "22"}, {"QUERY_STRING", "Q=no"}},
       "ACCION=ACCESO&USR=%F1u", "ACCION=ACCESO\r\nUSR=\xF1" "u\r\n"},
      {"POST multipart",
       {{"REQUEST_METHOD", "POST"}, {"CONTENT_TYPE", "multipart/form-data; boundary=XyZ"},
        {"CONTENT_LENGTH", std::to_string(multipart.size())}},
       multipart, "ACCION=LISTA\r\nNOMBRE=Garc\xED" "a\r\n"},
      {"PUT reads nothing", {{"REQUEST_METHOD", "PUT"}, {"CONTENT_LENGTH", "3"}}, "A=1", ""},
      {"no environment at all", {}, "", ""},
      {"malformed query", {{"REQUEST_METHOD", "GET"}, {"QUERY_STRING", "%%%&=&==&A=%zz&%00B=1"}}, "", ""},
  };
  for (const auto& c : casos) {
    PeticionCGI p = Lee(c.env, c.cuerpo);
    // Malformed escapes and empty names only have to parse without a problem; the fields they
    // yield are left open.
    if (std::string(c.nombre) == "malformed query") {
      EXPECT_TRUE(p.problema.empty()) << c.nombre;  // parsed, whatever it yields
      continue;
    }
    // Across the cases, + and %20 become blanks, %F1 becomes one raw byte, POST takes its fields
    // from the body and ignores QUERY_STRING, and GET and PUT never read the body.
    EXPECT_EQ(p.campos.Text(), c.campos) << c.nombre;
    EXPECT_TRUE(p.problema.empty()) << c.nombre << ": " << p.problema;
  }
}

// Every bad length leaves no fields; in the truncated case, 100 bytes are declared but only 12 are
// supplied, so the reader's 0 ends it as incomplete instead of blocking.
TEST(Peticion, BadBodiesAreRefusedWithoutReadingOrWaiting) {
  struct Caso {
    const char* nombre;
    std::string largo;
    std::string cuerpo;
    std::string problema;
  } casos[] = {
      {"missing length", "", "A=1", "Longitud de la petición no válida"},
      {"length not a number", "12abc", "A=1", "Longitud de la petición no válida"},
      {"negative length", "-5", "A=1", "Longitud de la petición no válida"},
      {"oversized", "999999999999", "A=1", "Petición demasiado grande"},
      {"truncated body", "100", "ACCION=LISTA", "Petición incompleta"},
  };
  for (const auto& c : casos) {
    std::map<std::string, std::string> env{{"REQUEST_METHOD", "POST"},
                                           {"CONTENT_TYPE", "application/x-www-form-urlencoded"}};
    // The missing-length case leaves CONTENT_LENGTH unset rather than empty.
    if (!c.largo.empty()) env["CONTENT_LENGTH"] = c.largo;
    PeticionCGI p = Lee(env, c.cuerpo);
    EXPECT_EQ(p.problema, c.problema) << c.nombre;
    EXPECT_EQ(p.campos.Count(), 0u) << c.nombre;
  }
}

TEST(Peticion, RemoteAddressIsTaken) {
  // REMOTE_ADDR becomes the request's ip.
  EXPECT_EQ(Lee({{"REQUEST_METHOD", "GET"}, {"REMOTE_ADDR", "192.0.2.5"}}).ip, "192.0.2.5");
}

}  // namespace

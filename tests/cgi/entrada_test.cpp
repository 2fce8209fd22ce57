// The real program, run as a web server runs it.
#include <gtest/gtest.h>

#include "core/plataforma.h"
#include "support/http.h"
#include "support/util.h"

namespace {

using vwtest::EjecutaCGI;

// These tests run on the shared test site, not on a private copy.
std::string Programa() { return vwtest::SitioPruebas() + "cgi-bin/vornaweb"; }

TEST(Programa, AnswersAndLogsIntoTheDayFileOfItsClock) {
  // VORNAWEB_TEST_NOW sets the program's clock to 03/02/2026 10:11:12. The day 3 picks the log
  // file VORNAWEB_3.LOG, with no leading zero, and every log line is stamped 10:11:12.000.
  auto r = EjecutaCGI(Programa(), {{"REQUEST_METHOD", "GET"},
                                   {"QUERY_STRING", "ACCION=PRUEBA7&x=%3Cb%3E"},
                                   {"REMOTE_ADDR", "127.0.0.1"},
                                   {"VORNAWEB_TEST_NOW", "20260203101112"}});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.campos["Status"], "200 OK");
  // The declared length must equal the bytes actually sent.
  EXPECT_EQ(r.campos["Content-Length"], std::to_string(r.cuerpo.size()));
  std::string log = vwtest::Lee(vwtest::SitioPruebas() + "cgi-bin/LOG/VORNAWEB_3.LOG");
  EXPECT_NE(log.find("10:11:12.000 -> Entramos en OX-WEB\r\n"), std::string::npos);
  EXPECT_NE(log.find("10:11:12.000 -> Antes Procesar PRUEBA7\r\n"), std::string::npos);
  EXPECT_NE(log.find("10:11:12.000 -> Despues Procesar\r\n"), std::string::npos);
}

TEST(Programa, HostileRequestsGetAnAnswerAndNeverHang) {
  // The length is given so that the embedded \x00 counts as a byte and does not end the string.
  // "ACCION=" is 7 bytes, and with the 4 others the total is 11, which matches the CONTENT_LENGTH
  // of that case.
  std::string binario("ACCION=\x01\xff\x00\x80", 11);
  struct Caso {
    const char* nombre;
    std::map<std::string, std::string> env;
    std::string cuerpo;
  } casos[] = {
      {"no environment", {}, ""},
      {"body shorter than announced", {{"REQUEST_METHOD", "POST"}, {"CONTENT_LENGTH", "100000"},
                                       {"CONTENT_TYPE", "application/x-www-form-urlencoded"}}, "ACCION=X"},
      {"absurd length", {{"REQUEST_METHOD", "POST"}, {"CONTENT_LENGTH", "99999999999999999999"}}, "A=1"},
      {"binary bytes", {{"REQUEST_METHOD", "POST"}, {"CONTENT_LENGTH", "11"},
                        {"CONTENT_TYPE", "application/x-www-form-urlencoded"}}, binario},
      {"broken multipart", {{"REQUEST_METHOD", "POST"}, {"CONTENT_LENGTH", "20"},
                            {"CONTENT_TYPE", "multipart/form-data; boundary="}}, "--\r\n--\r\n\r\n\r\n--\r\n"},
      {"malformed query", {{"REQUEST_METHOD", "GET"}, {"QUERY_STRING", "%%%=&&==%G0&ACCION=%"}}, ""},
  };
  for (const auto& c : casos) {
    // The last argument bounds the run, and agotado reports whether that bound was reached.
    auto r = EjecutaCGI(Programa(), c.env, c.cuerpo, 10);
    EXPECT_FALSE(r.agotado) << c.nombre;
    EXPECT_EQ(r.codigo, 0) << c.nombre;
    EXPECT_EQ(r.campos["Status"], "200 OK") << c.nombre;
  }
}

TEST(Servidor, ServesOnlyTheAddressMap) {
  std::string sitio = vwtest::SitioPruebas();
  // Puts a PDF into the shared site to check that it is served. It is deleted again at the end.
  vwtest::Escribe(sitio + "cgi-bin/pdf/prueba-servidor.pdf", "%PDF-1.4 prueba");
  vwtest::ServidorWeb web(sitio);
  ASSERT_TRUE(web.Listo());

  auto raiz = vwtest::PideHTTP(web.Base() + "/");
  // The root redirects to the program.
  EXPECT_TRUE(raiz.estado == 301 || raiz.estado == 302) << raiz.estado;
  EXPECT_EQ(raiz.ubicacion, web.Base() + "/cgi-bin/vornaweb");

  auto programa = vwtest::PideHTTP(web.Base() + "/cgi-bin/vornaweb?ACCION=X");
  EXPECT_EQ(programa.estado, 200);
  // The same request sent as a POST body also gets 200.
  EXPECT_EQ(vwtest::PideHTTP(web.Base() + "/cgi-bin/vornaweb", "ACCION=X", true).estado, 200);

  auto pdf = vwtest::PideHTTP(web.Base() + "/cgi-bin/pdf/prueba-servidor.pdf");
  EXPECT_EQ(pdf.estado, 200);
  EXPECT_EQ(pdf.cuerpo, "%PDF-1.4 prueba");
  EXPECT_EQ(pdf.tipo, "application/pdf");
  EXPECT_EQ(vwtest::PideHTTP(web.Base() + "/public/vornaweb.css").estado, 200);

  // Each hidden path must give 403 or 404, including paths that climb out of an allowed folder
  // with "..".
  for (const char* oculto : {"/cgi-bin/vornaweb.ini", "/cgi-bin/pdf/", "/cgi-bin/LOG/", "/cgi-bin/tmp/",
                             "/cgi-bin/leeficheropdf.html", "/sesion/", "/data/", "/cgi-bin/vornaweb/x",
                             "/cgi-bin/pdf/../vornaweb.ini", "/public/../cgi-bin/vornaweb.ini"}) {
    auto r = vwtest::PideHTTP(web.Base() + oculto);
    EXPECT_TRUE(r.estado == 403 || r.estado == 404) << oculto << " -> " << r.estado;
  }
  vw::BorraFichero(sitio + "cgi-bin/pdf/prueba-servidor.pdf");
}

}  // namespace

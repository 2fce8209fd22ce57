// The request handler's own steps, with a data module double that records what
// it was given and answers as told.
#include "web/oxweb.h"

#include <unistd.h>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/plataforma.h"
#include "support/util.h"

using namespace vw;

namespace {

// Shared between a test and its double: what Procesa does, whether the session counts as valid,
// whether start-up throws, and a copy of the fields the dispatcher received.
struct Guion {
  std::function<void(TDMVORNAWEB&)> procesa;
  bool sesion = true;
  bool fallaInicio = false;
  TListaTextos vistos;  // CamposWeb as the dispatcher saw them
};

class ModuloDoble : public TDMVORNAWEB {
 public:
  // Holds a reference to the fixture's Guion, which outlives every module built in Ejecuta.
  ModuloDoble(Guion& g, const std::string& dir) : g_(g), dir_(dir) {}
  void Inicializa(bool) override {
    if (g_.fallaInicio) throw std::runtime_error("No se puede conectar con la base de datos");
    // Both folders point into the test folder, so the pdf folder checks and the wrapper page at
    // the folder root use the files the tests write there.
    DirPrograma = dir_;
    DirPDF = dir_ + "pdf/";
  }
  void Procesa() override {
    // Copied before the scripted step runs, so the test sees exactly what the handler passed in.
    g_.vistos = CamposWeb;
    // The file action sends a file only when this is true, as the "no valid session" case shows.
    sesionValida_ = g_.sesion;
    if (g_.procesa) g_.procesa(*this);
  }

 private:
  Guion& g_;
  std::string dir_;
};

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreaDirectorio(dir_.Ruta() + "pdf");
    vwtest::Escribe(dir_.Ruta() + "pdf/informe.pdf", "%PDF-1.4 informe");
    // secreto.pdf sits outside pdf/ and is the target of the escape cases.
    vwtest::Escribe(dir_.Ruta() + "secreto.pdf", "%PDF-1.4 secreto");
  }
  RespuestaCGI Ejecuta(PeticionCGI p) {
    // The module builds its data module through this factory.
    TWMVornaWeb modulo([this] { return std::make_unique<ModuloDoble>(g_, dir_.Ruta()); });
    RespuestaCGI r;
    bool handled = false;
    // Failures included, every request must come back handled, with status 200 and the global
    // DMVORNAWEB cleared afterwards.
    modulo.WebModule1WebActionItem1Action(&p, r, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(r.estado, 200);
    EXPECT_EQ(DMVORNAWEB, nullptr);
    return r;
  }
  static PeticionCGI Get(std::initializer_list<const char*> campos) {
    PeticionCGI p;
    p.metodo = "GET";
    p.ip = "10.0.0.7";
    // Each field is given as NAME=value; the remote address is always 10.0.0.7.
    for (const char* c : campos) p.campos.Add(c);
    return p;
  }
  vwtest::DirTemporal dir_;
  Guion g_;
};

TEST_F(HandlerTest, RemoteAddressReplacesTheClientsIP) {
  // IP fields sent by the client, in any case, are dropped and one IP from the remote address is
  // added, leaving two fields.
  Ejecuta(Get({"ACCION=LISTA", "IP=1.2.3.4", "ip=5.6.7.8"}));
  EXPECT_EQ(g_.vistos.Values("IP"), "10.0.0.7");
  EXPECT_EQ(g_.vistos.Values("ACCION"), "LISTA");
  EXPECT_EQ(g_.vistos.Count(), 2u);
}

TEST_F(HandlerTest, OtherMethodsReachTheDispatcherWithOnlyIP) {
  // Methods other than GET and POST, including an empty one, pass no request fields on.
  for (const char* m : {"PUT", "HEAD", ""}) {
    PeticionCGI p = Get({"ACCION=LISTA"});
    p.metodo = m;
    Ejecuta(p);
    EXPECT_EQ(g_.vistos.Text(), "IP=10.0.0.7\r\n") << m;
  }
}

TEST_F(HandlerTest, FileActionSendsOnlyFilesInsideThePdfFolderWithASession) {
  // A link inside pdf/ that points outside it; the path check must look through it.
  ASSERT_EQ(symlink((dir_.Ruta() + "secreto.pdf").c_str(), (dir_.Ruta() + "pdf/enlace.pdf").c_str()), 0);
  g_.procesa = [](TDMVORNAWEB& dm) { dm.HTMLRespuesta = "<p>pagina</p>"; };
  struct Caso {
    const char* nombre;
    std::string accion, fichero;
    bool sesion;
    bool esPDF;
  } casos[] = {
      {"inside, relative", "ft", "pdf/informe.pdf", true, true},
      {"inside, absolute", "ft", dir_.Ruta() + "pdf/informe.pdf", true, true},
      {"no valid session", "ft", "pdf/informe.pdf", false, false},
      {"climbs out with ..", "ft", "pdf/../secreto.pdf", true, false},
      {"symbolic link out", "ft", "pdf/enlace.pdf", true, false},
      {"the folder itself", "ft", "pdf/", true, false},
      {"missing file", "ft", "pdf/no.pdf", true, false},
      {"action is case-sensitive", "FT", "pdf/informe.pdf", true, false},
  };
  for (const auto& c : casos) {
    g_.sesion = c.sesion;
    PeticionCGI p = Get({});
    p.campos.Add("ACCION=" + c.accion);
    p.campos.Add("FILE=" + c.fichero);
    RespuestaCGI r = Ejecuta(p);
    // A refused file falls back to the HTML page the dispatcher made.
    if (c.esPDF) {
      EXPECT_EQ(r.tipo, "application/pdf") << c.nombre;
      EXPECT_EQ(r.cuerpo, "%PDF-1.4 informe") << c.nombre;
    } else {
      EXPECT_EQ(r.tipo, "text/html") << c.nombre;
      EXPECT_EQ(r.cuerpo, "<p>pagina</p>") << c.nombre;
    }
  }
}

TEST_F(HandlerTest, MadePdfGoesOutThroughTheWrapperPage) {
  // Both [FICHERO] and [fichero] become the PDF's path relative to the program folder, so
  // <dir>pdf/informe.pdf gives pdf/informe.pdf.
  vwtest::Escribe(dir_.Ruta() + "leeficheropdf.html", "<a href=\"[FICHERO]\">x</a><iframe src='[fichero]'>");
  g_.procesa = [this](TDMVORNAWEB& dm) {
    dm.HTMLRespuesta = "<p>no</p>";
    // A made file wins over the HTML answer.
    dm.FicheroRespuesta = dir_.Ruta() + "pdf/informe.pdf";
  };
  RespuestaCGI r = Ejecuta(Get({"ACCION=INFORME"}));
  EXPECT_EQ(r.tipo, "text/html");
  EXPECT_EQ(r.cuerpo, "<a href=\"pdf/informe.pdf\">x</a><iframe src='pdf/informe.pdf'>");
}

TEST_F(HandlerTest, MadePdfIsStreamedWithoutTheWrapper) {
  // Without leeficheropdf.html in the program folder, the PDF bytes themselves go out.
  g_.procesa = [this](TDMVORNAWEB& dm) { dm.FicheroRespuesta = dir_.Ruta() + "pdf/informe.pdf"; };
  RespuestaCGI r = Ejecuta(Get({"ACCION=INFORME"}));
  EXPECT_EQ(r.tipo, "application/pdf");
  EXPECT_EQ(r.cuerpo, "%PDF-1.4 informe");
}

TEST_F(HandlerTest, NothingMadeGivesAnEmptyAnswer) {
  RespuestaCGI r = Ejecuta(Get({"ACCION=NADA"}));
  EXPECT_TRUE(r.cuerpo.empty());
  // Even an empty answer carries a status, a type and a zero length.
  EXPECT_EQ(SerializaRespuesta(r), "Status: 200 OK\r\nContent-Type: text/html\r\nContent-Length: 0\r\n\r\n");
}

TEST_F(HandlerTest, FailuresBecomeTheMinimalPageWithTheMessageEscaped) {
  struct Caso {
    const char* nombre;
    std::function<void(TDMVORNAWEB&)> procesa;
    bool fallaInicio;
    std::string pagina;
  } casos[] = {
      {"dispatcher raises", [](TDMVORNAWEB&) { throw std::runtime_error("Acceso no válido <script>"); }, false,
       "<html><body>Acceso no válido &lt;script&gt;</body></html>"},
      {"made PDF vanished", [this](TDMVORNAWEB& dm) { dm.FicheroRespuesta = dir_.Ruta() + "pdf/no.pdf"; },
       false, "<html><body>No se puede abrir el fichero no.pdf</body></html>"},
      {"start-up fails", nullptr, true,
       "<html><body>No se puede conectar con la base de datos</body></html>"},
  };
  // Each failure still ends as a 200 page, with the message escaped for HTML; for a vanished file,
  // the message gives only the file's name, not its folder.
  for (const auto& c : casos) {
    g_.procesa = c.procesa;
    g_.fallaInicio = c.fallaInicio;
    RespuestaCGI r = Ejecuta(Get({"ACCION=X"}));
    EXPECT_EQ(r.tipo, "text/html") << c.nombre;
    EXPECT_EQ(r.cuerpo, c.pagina) << c.nombre;
  }
}

}  // namespace

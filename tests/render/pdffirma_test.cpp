// Signing reports with a PKCS#12 certificate, judged by pdfsig, qpdf --check
// and pdfinfo; every bad certificate or input gives its error number.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <filesystem>
#include <memory>

#include "render/pdfbox.h"
#include "render/pdflectores.h"
#include "render/quickpdf.h"
#include "support/certificado.h"
#include "support/util.h"
#include "web/log.h"

using namespace vw;
using vwtest::CertificadoPrueba;
using vwtest::Comillas;
using vwtest::DirTemporal;
using vwtest::Ejecuta;

namespace {

// Writes an n-page PDF with one numbered title line per page and returns its bytes, so callers can
// compare the file later or append it to another.
std::string HazPDF(const std::string& ruta, const std::string& titulo, int n) {
  TPdfBox box;
  box.FileName = ruta;
  box.BeginDoc();
  for (int k = 1; k <= n; ++k) {
    if (k > 1) box.NewPage();
    box.Canvas().TextOut(200, 200, titulo + " " + std::to_string(k));
  }
  box.EndDoc();
  return vwtest::Lee(ruta);
}

// Field name, opening password, reason with non-ASCII characters, location and contact are the
// same for every call, so only input, output, certificate and password vary; the result is one of
// the kFirma codes.
int Firma(const std::string& entrada, const std::string& salida, const std::string& pfx,
          const std::string& clave) {
  TQuickPDF q;
  return q.SignFile(entrada, kClaveAperturaPDFDefecto, kCampoFirmaPDF, salida, pfx, clave,
                    "Informe validado ñ €", "Laboratorio Central", "laboratorio@example.org");
}

// pdfsig must find the named field, SHA-256 and a detached PKCS#7 signature that covers the whole
// document and is valid; qpdf --check must also pass.
void EsperaFirmaValida(const std::string& ruta) {
  auto s = Ejecuta("pdfsig " + Comillas(ruta)).texto;
  EXPECT_NE(s.find("Signature Field Name: First Name"), std::string::npos) << s;
  EXPECT_NE(s.find("Signing Hash Algorithm: SHA-256"), std::string::npos) << s;
  EXPECT_NE(s.find("Signature Type: adbe.pkcs7.detached"), std::string::npos) << s;
  EXPECT_NE(s.find("Total document signed"), std::string::npos) << s;
  EXPECT_NE(s.find("Signature Validation: Signature is Valid."), std::string::npos) << s;
  EXPECT_EQ(Ejecuta("qpdf --check " + Comillas(ruta)).codigo, 0);
}

// Returns -1 when pdfinfo prints no page count, as for an unreadable file; the 6 skips the
// "Pages:" label, and stoi skips the spaces before the number.
int Paginas(const std::string& ruta) {
  auto info = Ejecuta("pdfinfo " + Comillas(ruta)).texto;
  auto p = info.find("Pages:");
  return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// The log of this test process, in a folder of its own.
std::string Log() {
  // A function-local static, so the log is set up on the first call and shared by every later call
  // in the process.
  static vwtest::LogDePrueba log;
  return log.Texto();
}

// Certificates are slow to make: one set for the whole suite.
class PdfFirma : public ::testing::Test {
 protected:
  // Made once before the first test of the suite and removed after the last; the extra true
  // argument asks for the older PKCS#12 encryption named in the cases below.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<DirTemporal>();
    actual_ = vwtest::CreaCertificado(dir_->Ruta(), "secreto", "actual");
    antiguo_ = vwtest::CreaCertificado(dir_->Ruta(), "secreto", "antiguo", true);
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::unique_ptr<DirTemporal> dir_;
  static CertificadoPrueba actual_, antiguo_;
  // Each test gets a fresh folder of its own, while the shared certificates stay in the suite
  // folder.
  DirTemporal tmp_;
};
std::unique_ptr<DirTemporal> PdfFirma::dir_;
CertificadoPrueba PdfFirma::actual_, PdfFirma::antiguo_;

}  // namespace

TEST_F(PdfFirma, FirmaQueLosLectoresAceptan) {
  // Passwords reach OpenSSL as UTF-8; a file whose password was taken as the
  // bytes themselves opens too.
  const std::string clave = "contraseña€";
  // One password makes two certificates, one protected by its UTF-8 form and one by its raw bytes;
  // both must open with the same byte string passed to Firma.
  auto utf8 = vwtest::CreaCertificado(tmp_.Ruta(), vwtest::Utf8(clave), "utf8");
  auto bytes = vwtest::CreaCertificado(tmp_.Ruta(), clave, "bytes");
  struct Caso {
    const char* que;
    std::string pfx, clave;
  } casos[] = {
      {"PKCS#12 actual", actual_.pfx, actual_.clave},
      {"PKCS#12 antiguo (RC2, 3DES)", antiguo_.pfx, antiguo_.clave},
      {"contraseña con acentos, fichero en UTF-8", utf8.pfx, clave},
      {"contraseña con acentos, fichero con los bytes", bytes.pfx, clave},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.que);
    // Every case reuses the same names, rebuilding the input and overwriting the signed file, so
    // the file read after the loop comes from the last case.
    std::string entrada = tmp_.Ruta() + "informe.pdf", salida = tmp_.Ruta() + "firmado.pdf";
    std::string original = HazPDF(entrada, "Informe", 2);
    ASSERT_EQ(Firma(entrada, salida, k.pfx, k.clave), kFirmaCorrecta);
    // Signing to another name must leave the input byte-for-byte unchanged.
    EXPECT_EQ(vwtest::Lee(entrada), original) << "la entrada no se toca";
    EsperaFirmaValida(salida);
  }
  // Reason, location and contact as text strings of the signature.
  QPDF pdf;
  pdf.processFile((tmp_.Ruta() + "firmado.pdf").c_str());
  // The first AcroForm field is taken as the signature field; its /V dictionary holds the
  // signature and its texts.
  auto campo = pdf.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
  auto v = campo.getKey("/V");
  EXPECT_EQ(v.getKey("/Reason").getUTF8Value(), vwtest::Utf8("Informe validado ñ €"));
  EXPECT_EQ(v.getKey("/Location").getUTF8Value(), "Laboratorio Central");
  EXPECT_EQ(v.getKey("/ContactInfo").getUTF8Value(), "laboratorio@example.org");
  // 3 sets both low bits of SigFlags, marking that signatures exist and that the file may only be
  // changed by appending.
  EXPECT_EQ(pdf.getRoot().getKey("/AcroForm").getKey("/SigFlags").getIntValue(), 3);
}

TEST_F(PdfFirma, InformeConDocumentosAnadidosFirmadoEnSuSitio) {
  // As the report request does: merge first, sign last, into the same name.
  std::string informe = tmp_.Ruta() + "informe.pdf";
  HazPDF(informe, "Informe", 3);
  TQuickPDF q;
  ASSERT_TRUE(q.AnadeDocumento(informe, HazPDF(tmp_.Ruta() + "a.pdf", "Anexo A", 1)));
  ASSERT_TRUE(q.AnadeDocumento(informe, HazPDF(tmp_.Ruta() + "b.pdf", "Anexo B", 3)));
  ASSERT_EQ(Firma(informe, informe, actual_.pfx, actual_.clave), kFirmaCorrecta);
  // 3 + 1 + 3 = 7 pages after both appends and the in-place signature.
  EXPECT_EQ(Paginas(informe), 7);
  EsperaFirmaValida(informe);
  auto s = Ejecuta("pdfinfo " + Comillas(informe)).texto;
  EXPECT_NE(s.find("(A4)"), std::string::npos);
}

TEST_F(PdfFirma, UnCambioDespuesDeFirmarSeDescubre) {
  std::string entrada = tmp_.Ruta() + "informe.pdf", salida = tmp_.Ruta() + "firmado.pdf";
  HazPDF(entrada, "Informe", 1);
  ASSERT_EQ(Firma(entrada, salida, actual_.pfx, actual_.clave), kFirmaCorrecta);
  std::string datos = vwtest::Lee(salida);
  auto p = datos.find("/Producer");
  ASSERT_NE(p, std::string::npos);
  // Changes one byte inside the signed data, the letter after the slash of /Producer, to
  // lowercase; pdfsig must then stop reporting the signature as valid.
  datos[p + 1] = 'p';
  vwtest::Escribe(salida, datos);
  auto s = Ejecuta("pdfsig " + Comillas(salida)).texto;
  EXPECT_EQ(s.find("Signature is Valid"), std::string::npos) << s;
}

TEST_F(PdfFirma, ErroresConSuNumero) {
  const std::string d = tmp_.Ruta();
  std::string informe = d + "informe.pdf";
  HazPDF(informe, "Informe", 1);
  vwtest::Escribe(d + "texto.p12", "no es un certificado");
  // The first 300 bytes of a valid file make a truncated certificate.
  vwtest::Escribe(d + "corto.p12", vwtest::Lee(actual_.pfx).substr(0, 300));
  vwtest::Escribe(d + "texto.pdf", "no es un PDF");
  // -nokeys exports only the certificate, giving a PKCS#12 file with no private key.
  ASSERT_EQ(Ejecuta("openssl pkcs12 -export -nokeys -in " + Comillas(actual_.cert) +
                    " -passout pass:secreto -out " + Comillas(d + "sinclave.p12"))
                .codigo,
            0);
  // Two copies with 256-bit encryption: one needs the user password "usuario", the other has an
  // empty user password and opens without one; both must be refused as encrypted.
  for (const char* cifrado : {"cifrado.pdf", "cifrado-sin-apertura.pdf"})
    ASSERT_EQ(Ejecuta(std::string("qpdf --encrypt ") +
                      (std::string(cifrado) == "cifrado.pdf" ? "usuario" : "''") +
                      " propietario 256 -- " + Comillas(informe) + " " + Comillas(d + cifrado))
                  .codigo,
              0);
  // This signed file feeds the case of a field that is already signed.
  ASSERT_EQ(Firma(informe, d + "firmado.pdf", actual_.pfx, actual_.clave), kFirmaCorrecta);

  struct Caso {
    const char* que;
    std::string entrada, pfx, clave;
    int numero;
  } casos[] = {
      {"certificado que no existe", informe, d + "no-existe.p12", "secreto", kFirmaSinCertificado},
      {"certificado sin nombre", informe, "", "secreto", kFirmaSinCertificado},
      {"certificado que no es PKCS#12", informe, d + "texto.p12", "secreto", kFirmaCertificadoDanado},
      {"certificado truncado", informe, d + "corto.p12", "secreto", kFirmaCertificadoDanado},
      {"certificado en PEM", informe, actual_.cert, "secreto", kFirmaCertificadoDanado},
      {"contraseña equivocada", informe, actual_.pfx, "Equivocada-77", kFirmaClaveCertificado},
      {"contraseña vacía", informe, actual_.pfx, "", kFirmaClaveCertificado},
      {"certificado sin clave privada", informe, d + "sinclave.p12", "secreto",
       kFirmaCertificadoSinClave},
      {"entrada que no existe", d + "no-existe.pdf", actual_.pfx, "secreto", kFirmaSinEntrada},
      {"entrada que no es un PDF", d + "texto.pdf", actual_.pfx, "secreto", kFirmaSinEntrada},
      {"entrada cifrada", d + "cifrado.pdf", actual_.pfx, "secreto", kFirmaCifrada},
      {"entrada cifrada sin contraseña de apertura", d + "cifrado-sin-apertura.pdf", actual_.pfx,
       "secreto", kFirmaCifrada},
      {"campo ya firmado", d + "firmado.pdf", actual_.pfx, "secreto", kFirmaCampo},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.que);
    std::string salida = d + "salida.pdf";
    // Only what the log gains during this call is examined, starting from its size before the
    // call.
    size_t antes = Log().size();
    EXPECT_EQ(Firma(k.entrada, salida, k.pfx, k.clave), k.numero);
    // No failing case may leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(salida));
    std::string log = Log().substr(antes);
    EXPECT_NE(log.find("PDF: firma de"), std::string::npos);
    // The password must never reach the log; for the empty password the search uses "\x01"
    // instead, because finding an empty string always succeeds.
    EXPECT_EQ(log.find(k.clave.empty() ? "\x01" : k.clave), std::string::npos) << "clave en el log";
  }
  // A missing output folder gives its own code, distinct from every input and certificate error.
  EXPECT_EQ(Firma(informe, d + "no/existe/salida.pdf", actual_.pfx, actual_.clave),
            kFirmaSinSalida);
}

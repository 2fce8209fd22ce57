// TQuickPDF: the two operations done on a finished report: appending a stored
// PDF document after its pages (qpdf) and signing it with a certificate
// (OpenSSL CMS, `adbe.pkcs7.detached`, SHA-256). Files are always written
// under a temporary name and renamed into place.
#pragma once
#include <string>

namespace vw {

// Signature field of the reports.
inline constexpr char kCampoFirmaPDF[] = "First Name";

// The open password handed to SignFile (the reports are not encrypted). It is
// a setting: key "CLAVEAPERTURA" of section "PDF" of the program's ini file,
// read by the report request; this is its default.
inline constexpr char kSeccionIniPDF[] = "PDF";
inline constexpr char kClaveIniAperturaPDF[] = "CLAVEAPERTURA";
inline constexpr char kClaveAperturaPDFDefecto[] = "pdf";

// Results of SignFile.
enum TResultadoFirma {
  kFirmaCorrecta = 1,
  kFirmaSinEntrada = 2,          // the input cannot be read or is not a PDF
  kFirmaCifrada = 3,             // the input is encrypted (it cannot be signed)
  kFirmaSinCertificado = 4,      // the certificate file is missing or unreadable
  kFirmaCertificadoDanado = 5,   // the certificate file is not PKCS#12
  kFirmaClaveCertificado = 6,    // wrong certificate password
  kFirmaCertificadoSinClave = 7, // no private key matching a certificate inside
  kFirmaCampo = 8,               // no page, or the field exists and is not an empty signature field
  kFirmaOpenSSL = 9,             // the signature itself failed
  kFirmaSinSalida = 10,          // the output cannot be written
};

class TQuickPDF {
 public:
  // Appends the pages of a stored PDF (its bytes) after the pages of the PDF
  // file `fichero`, compressing the result. True when done. A stored document
  // that cannot be read (empty, truncated beyond repair, encrypted with a
  // password, not a PDF, without pages) leaves the file untouched, is logged
  // and gives false; it never throws.
  bool AnadeDocumento(const std::string& fichero, const std::string& documento);

  // Writes a signed copy of InputFileName to OutputFileName (which may be the
  // same file): an invisible signature in the field SignatureFieldName made
  // with the key and certificate of a PKCS#12 file (old encryption too).
  // Returns kFirmaCorrecta (1) or one of the error numbers above; the cause is
  // logged (never the password). On failure the output file is not touched.
  int SignFile(const std::string& InputFileName, const std::string& OpenPassword,
               const std::string& SignatureFieldName, const std::string& OutputFileName,
               const std::string& CertificateFileName, const std::string& CertificatePassword,
               const std::string& Reason, const std::string& Location,
               const std::string& ContactInfo);
};

}  // namespace vw

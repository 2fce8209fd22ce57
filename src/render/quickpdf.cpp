// TQuickPDF on qpdf and OpenSSL 3: appending stored documents and signing.
#include "render/quickpdf.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "core/plataforma.h"
#include "core/reloj.h"
#include "web/log.h"

namespace vw {

namespace {

// Windows-1252 to UTF-8, for the libraries that take UTF-8 (qpdf's text
// strings, OpenSSL's PKCS#12 passwords). Undefined codes give U+FFFD.
std::string Utf8(std::string_view ansi) {
  static const unsigned short k80[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string r;
  r.reserve(ansi.size());
  for (unsigned char c : ansi) {
    unsigned u = (c >= 0x80 && c < 0xA0) ? k80[c - 0x80] : c;
    if (u < 0x80) {
      r += static_cast<char>(u);
    } else if (u < 0x800) {
      r += static_cast<char>(0xC0 | (u >> 6));
      r += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      r += static_cast<char>(0xE0 | (u >> 12));
      r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return r;
}

// qpdf's warnings would go to stderr, which a CGI program hands to the web
// server's log: they are kept quiet and the failures logged here instead.
std::shared_ptr<QPDFLogger> LoggerMudo() {
  static std::shared_ptr<QPDFLogger> log = [] {
    auto l = QPDFLogger::create();
    l->setInfo(l->discard());
    l->setWarn(l->discard());
    l->setError(l->discard());
    return l;
  }();
  return log;
}

void Configura(QPDF& pdf) {
  pdf.setLogger(LoggerMudo());
  pdf.setSuppressWarnings(true);
}

// The whole output of a writer.
std::string Escribe(QPDFWriter& w) {
  w.setOutputMemory();
  w.write();
  auto buf = w.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buf->getBuffer()), buf->getSize());
}

// A PDF begins with "%PDF-" within its first kilobyte; anything else is not
// handed to qpdf, which would try hard to "recover" a PDF out of it.
bool PareceUnPDF(std::string_view datos) {
  return datos.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

std::string ErrorOpenSSL() {
  unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (e == 0) return "sin detalle";
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  return buf;
}

// Old PKCS#12 files use ciphers (RC2, 3DES) that OpenSSL 3 keeps in its
// legacy provider. Loading a provider by hand stops the default one from
// loading by itself, so both are loaded.
// They stay loaded for the life of the process and are let go at its end.
OSSL_PROVIDER* proveedores[2] = {nullptr, nullptr};

void CargaProveedores() {
  static std::once_flag una;
  std::call_once(una, [] {
    proveedores[0] = OSSL_PROVIDER_load(nullptr, "default");
    proveedores[1] = OSSL_PROVIDER_load(nullptr, "legacy");
    ERR_clear_error();
    // Registered after OpenSSL's own clean-up, so it runs before it.
    std::atexit([] {
      for (OSSL_PROVIDER*& p : proveedores)
        if (p) OSSL_PROVIDER_unload(p), p = nullptr;
    });
  });
}

struct Credenciales {
  EVP_PKEY* clave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* cadena = nullptr;
  ~Credenciales() {
    EVP_PKEY_free(clave);
    X509_free(cert);
    sk_X509_pop_free(cadena, X509_free);
  }
};

class ErrorFirma : public std::runtime_error {
 public:
  ErrorFirma(int n, const std::string& m) : std::runtime_error(m), numero(n) {}
  int numero;
};

void LeeCertificado(const std::string& fichero, const std::string& clave, Credenciales& c) {
  CargaProveedores();
  std::string datos;
  if (fichero.empty() || !LeeFichero(fichero, datos))
    throw ErrorFirma(kFirmaSinCertificado, "no se puede leer el certificado " + fichero);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(datos.data());
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
      d2i_PKCS12(nullptr, &p, static_cast<long>(datos.size())), PKCS12_free);
  if (!p12) throw ErrorFirma(kFirmaCertificadoDanado, "el certificado no es PKCS#12: " + ErrorOpenSSL());
  // OpenSSL takes passwords as UTF-8; files made elsewhere may have used the
  // bytes as they are, so both are tried. An empty password may be absent.
  std::vector<std::string> candidatas = {Utf8(clave)};
  if (candidatas[0] != clave) candidatas.push_back(clave);
  const char* buena = nullptr;
  bool vacia = false;
  if (PKCS12_mac_present(p12.get())) {
    for (const auto& k : candidatas)
      if (PKCS12_verify_mac(p12.get(), k.c_str(), -1)) {
        buena = k.c_str();
        break;
      }
    if (!buena && clave.empty() && PKCS12_verify_mac(p12.get(), nullptr, 0)) vacia = true;
    if (!buena && !vacia) {
      ERR_clear_error();
      throw ErrorFirma(kFirmaClaveCertificado, "contraseña del certificado incorrecta");
    }
  } else {
    buena = candidatas[0].c_str();
  }
  if (!PKCS12_parse(p12.get(), vacia ? nullptr : buena, &c.clave, &c.cert, &c.cadena))
    throw ErrorFirma(kFirmaCertificadoDanado, "no se puede abrir el certificado: " + ErrorOpenSSL());
  if (!c.clave || !c.cert || X509_check_private_key(c.cert, c.clave) != 1) {
    ERR_clear_error();
    throw ErrorFirma(kFirmaCertificadoSinClave, "el certificado no trae su clave privada");
  }
}

// A detached CMS signature (SHA-256) of the bytes, in DER.
std::string FirmaCMS(const Credenciales& c, std::string_view datos) {
  const int flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
  std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
      CMS_sign(nullptr, nullptr, c.cadena, nullptr, flags), CMS_ContentInfo_free);
  if (!cms) throw ErrorFirma(kFirmaOpenSSL, "CMS: " + ErrorOpenSSL());
  CMS_SignerInfo* si = CMS_add1_signer(cms.get(), c.cert, c.clave, EVP_sha256(), flags);
  if (!si) throw ErrorFirma(kFirmaOpenSSL, "CMS: " + ErrorOpenSSL());
  // The signing time comes from the program's clock.
  std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> t(
      ASN1_TIME_set(nullptr, TimeDesdeInstante(Ahora())), ASN1_TIME_free);
  if (!t || !CMS_signed_add1_attr_by_NID(si, NID_pkcs9_signingTime, t->type, t.get(), -1))
    throw ErrorFirma(kFirmaOpenSSL, "CMS: " + ErrorOpenSSL());
  std::unique_ptr<BIO, decltype(&BIO_free)> in(
      BIO_new_mem_buf(datos.data(), static_cast<int>(datos.size())), BIO_free);
  if (!in || !CMS_final(cms.get(), in.get(), nullptr, flags & ~CMS_PARTIAL))
    throw ErrorFirma(kFirmaOpenSSL, "CMS: " + ErrorOpenSSL());
  unsigned char* der = nullptr;
  int n = i2d_CMS_ContentInfo(cms.get(), &der);
  if (n <= 0) throw ErrorFirma(kFirmaOpenSSL, "CMS: " + ErrorOpenSSL());
  std::string r(reinterpret_cast<char*>(der), static_cast<size_t>(n));
  OPENSSL_free(der);
  return r;
}

// Room for the signature: the certificates, the signature value and the
// signed attributes, with margin.
size_t TamanoReservado(const Credenciales& c) {
  size_t n = 4096 + static_cast<size_t>(i2d_X509(c.cert, nullptr)) +
             static_cast<size_t>(EVP_PKEY_get_size(c.clave));
  for (int i = 0; i < sk_X509_num(c.cadena); ++i)
    n += static_cast<size_t>(i2d_X509(sk_X509_value(c.cadena, i), nullptr));
  return n;
}

std::string Hex(std::string_view s, bool mayusculas) {
  const char* d = mayusculas ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string r;
  r.reserve(s.size() * 2);
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

// The signature field: an existing empty signature field of that name, or a
// new invisible one on page 1. Fails when the name belongs to another field.
void PonCampo(QPDF& pdf, const std::string& nombre, QPDFObjectHandle firma) {
  auto paginas = QPDFPageDocumentHelper(pdf).getAllPages();
  if (paginas.empty()) throw ErrorFirma(kFirmaCampo, "el documento no tiene páginas");
  QPDFObjectHandle raiz = pdf.getRoot();
  QPDFObjectHandle form = raiz.getKey("/AcroForm");
  if (!form.isDictionary()) {
    form = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    raiz.replaceKey("/AcroForm", form);
  }
  QPDFObjectHandle campos = form.getKey("/Fields");
  if (!campos.isArray()) {
    campos = QPDFObjectHandle::newArray();
    form.replaceKey("/Fields", campos);
  }
  form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
  std::string buscado = Utf8(nombre);
  for (int i = 0; i < campos.getArrayNItems(); ++i) {
    QPDFObjectHandle f = campos.getArrayItem(i);
    if (!f.isDictionary() || !f.getKey("/T").isString() || f.getKey("/T").getUTF8Value() != buscado)
      continue;
    if (!f.getKey("/FT").isNameAndEquals("/Sig") || !f.getKey("/V").isNull())
      throw ErrorFirma(kFirmaCampo, "el campo " + nombre + " ya existe y no es una firma vacía");
    f.replaceKey("/V", firma);
    return;
  }
  QPDFObjectHandle pagina = paginas[0].getObjectHandle();
  QPDFObjectHandle campo = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [ 0 0 0 0 ] /F 132 >>"));
  campo.replaceKey("/T", QPDFObjectHandle::newUnicodeString(buscado));
  campo.replaceKey("/V", firma);
  campo.replaceKey("/P", pagina);
  QPDFObjectHandle anotaciones = pagina.getKey("/Annots");
  if (!anotaciones.isArray()) {
    anotaciones = QPDFObjectHandle::newArray();
    pagina.replaceKey("/Annots", anotaciones);
  }
  anotaciones.appendItem(campo);
  campos.appendItem(campo);
}

int Firma(const std::string& entrada, const std::string& claveApertura, const std::string& campo,
          const std::string& salida, const std::string& certificado, const std::string& claveCert,
          const std::string& razon, const std::string& sitio, const std::string& contacto) {
  Credenciales cred;
  LeeCertificado(certificado, claveCert, cred);

  std::string original;
  if (!LeeFichero(entrada, original) || !PareceUnPDF(original))
    throw ErrorFirma(kFirmaSinEntrada, "no se puede leer el PDF " + entrada);
  QPDF pdf;
  Configura(pdf);
  try {
    pdf.processMemoryFile(entrada.c_str(), original.data(), original.size(),
                          Utf8(claveApertura).c_str());
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password) throw ErrorFirma(kFirmaCifrada, "PDF cifrado");
    throw ErrorFirma(kFirmaSinEntrada, std::string("PDF ilegible: ") + e.what());
  }
  // A signature covers the bytes of the file as written; an encrypted file
  // would have to be written encrypted again, which is not done here.
  if (pdf.isEncrypted()) throw ErrorFirma(kFirmaCifrada, "PDF cifrado");

  // Placeholders that the writer must reproduce byte for byte: a /Contents
  // string that starts with random bytes (so that it is found and nothing
  // else is) and a /ByteRange of ten-digit numbers.
  std::string reserva(TamanoReservado(cred), '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(reserva.data()), 16) != 1)
    throw ErrorFirma(kFirmaOpenSSL, "RAND: " + ErrorOpenSSL());
  const long long marcas[3] = {9999999901LL, 9999999902LL, 9999999903LL};
  QPDFObjectHandle rango = QPDFObjectHandle::newArray();
  rango.appendItem(QPDFObjectHandle::newInteger(0));
  for (long long m : marcas) rango.appendItem(QPDFObjectHandle::newInteger(m));
  QPDFObjectHandle firma = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached >>"));
  firma.replaceKey("/ByteRange", rango);
  firma.replaceKey("/Contents", QPDFObjectHandle::newString(reserva));
  auto p = DescomponeInstante(Ahora());
  char fecha[32];
  std::snprintf(fecha, sizeof fecha, "D:%04d%02d%02d%02d%02d%02d", p.anio, p.mes, p.dia, p.hora,
                p.minuto, p.segundo);
  firma.replaceKey("/M", QPDFObjectHandle::newString(fecha));
  if (!razon.empty()) firma.replaceKey("/Reason", QPDFObjectHandle::newUnicodeString(Utf8(razon)));
  if (!sitio.empty())
    firma.replaceKey("/Location", QPDFObjectHandle::newUnicodeString(Utf8(sitio)));
  if (!contacto.empty())
    firma.replaceKey("/ContactInfo", QPDFObjectHandle::newUnicodeString(Utf8(contacto)));
  PonCampo(pdf, campo, firma);

  std::string pdfFirmado;
  {
    QPDFWriter w(pdf);
    // Objects already in object streams stay there; the new ones (the
    // signature among them) are written plainly, where they can be patched.
    w.setObjectStreamMode(qpdf_o_preserve);
    pdfFirmado = Escribe(w);
  }

  // Where the writer put the placeholders.
  std::string marca = "<" + Hex(reserva.substr(0, 16), false);
  size_t ini = pdfFirmado.find(marca);
  if (ini == std::string::npos) ini = pdfFirmado.find("<" + Hex(reserva.substr(0, 16), true));
  size_t fin = ini == std::string::npos ? ini : pdfFirmado.find('>', ini);
  if (fin == std::string::npos || fin - ini - 1 != reserva.size() * 2)
    throw ErrorFirma(kFirmaSinSalida, "no se encuentra el hueco de la firma");
  ++fin;  // past '>'
  size_t br = pdfFirmado.rfind("/ByteRange", ini);
  size_t abre = br == std::string::npos ? br : pdfFirmado.find('[', br);
  size_t cierra = abre == std::string::npos ? abre : pdfFirmado.find(']', abre);
  if (cierra == std::string::npos || cierra > ini ||
      pdfFirmado.substr(abre, cierra - abre).find(std::to_string(marcas[2])) == std::string::npos)
    throw ErrorFirma(kFirmaSinSalida, "no se encuentra el rango de la firma");

  // The byte range: everything but the /Contents string, '<' and '>' included.
  std::string texto = "[0 " + std::to_string(ini) + " " + std::to_string(fin) + " " +
                      std::to_string(pdfFirmado.size() - fin);
  size_t hueco = cierra - abre;
  if (texto.size() > hueco) throw ErrorFirma(kFirmaSinSalida, "rango de firma demasiado largo");
  texto.append(hueco - texto.size(), ' ');
  pdfFirmado.replace(abre, hueco, texto);

  std::string firmado;
  firmado.reserve(pdfFirmado.size());
  firmado.append(pdfFirmado, 0, ini).append(pdfFirmado, fin, std::string::npos);
  std::string der = FirmaCMS(cred, firmado);
  if (der.size() > reserva.size()) throw ErrorFirma(kFirmaOpenSSL, "firma mayor que su hueco");
  std::string hex = Hex(der, true);
  hex.append(reserva.size() * 2 - hex.size(), '0');
  pdfFirmado.replace(ini + 1, hex.size(), hex);

  if (!EscribeFicheroAtomico(salida, pdfFirmado))
    throw ErrorFirma(kFirmaSinSalida, "no se puede escribir " + salida);
  return kFirmaCorrecta;
}

}  // namespace

bool TQuickPDF::AnadeDocumento(const std::string& fichero, const std::string& documento) {
  try {
    if (documento.empty()) throw std::runtime_error("documento vacío");
    if (!PareceUnPDF(documento)) throw std::runtime_error("el documento no es un PDF");
    std::string informe;
    if (!LeeFichero(fichero, informe)) throw std::runtime_error("no se puede leer el informe");
    // qpdf reads lazily from these buffers: both outlive the objects below.
    QPDF destino;
    Configura(destino);
    destino.processMemoryFile(fichero.c_str(), informe.data(), informe.size());
    QPDF anexo;
    Configura(anexo);
    anexo.processMemoryFile("documento", documento.data(), documento.size(), "");
    auto paginas = QPDFPageDocumentHelper(anexo).getAllPages();
    if (paginas.empty()) throw std::runtime_error("el documento no tiene páginas");
    QPDFPageDocumentHelper hojas(destino);
    for (auto& p : paginas) hojas.addPage(p, false);
    std::string resultado;
    {
      QPDFWriter w(destino);
      w.setCompressStreams(true);
      w.setObjectStreamMode(qpdf_o_generate);
      resultado = Escribe(w);
    }
    if (anexo.anyWarnings())
      RegLOG().RegistraFMT("PDF: documento añadido a %s con %zu avisos de qpdf", fichero.c_str(),
                           anexo.numWarnings());
    if (!EscribeFicheroAtomico(fichero, resultado))
      throw std::runtime_error("no se puede escribir el informe");
    return true;
  } catch (const std::exception& e) {
    RegLOG().RegistraFMT("PDF: no se añade el documento a %s: %s", fichero.c_str(), e.what());
    return false;
  }
}

int TQuickPDF::SignFile(const std::string& InputFileName, const std::string& OpenPassword,
                        const std::string& SignatureFieldName, const std::string& OutputFileName,
                        const std::string& CertificateFileName,
                        const std::string& CertificatePassword, const std::string& Reason,
                        const std::string& Location, const std::string& ContactInfo) {
  try {
    return Firma(InputFileName, OpenPassword, SignatureFieldName, OutputFileName,
                 CertificateFileName, CertificatePassword, Reason, Location, ContactInfo);
  } catch (const ErrorFirma& e) {
    RegLOG().RegistraFMT("PDF: firma de %s fallida (%d): %s", InputFileName.c_str(), e.numero,
                         e.what());
    return e.numero;
  } catch (const std::exception& e) {
    // qpdf fails while writing only on a damaged input.
    RegLOG().RegistraFMT("PDF: firma de %s fallida: %s", InputFileName.c_str(), e.what());
    return kFirmaSinEntrada;
  }
}

}  // namespace vw

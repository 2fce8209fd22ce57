// Test certificates: a self-signed certificate and its key in a PKCS#12 file
// protected by a password, made with the openssl command, for the tests and
// the demo that sign PDF reports.
#pragma once
#include <string>

namespace vwtest {

struct CertificadoPrueba {
  std::string pfx;    // the PKCS#12 file
  std::string clave;  // its password
  std::string cert;   // the certificate alone (PEM)
};

// Makes "<nombre>.p12" (and "<nombre>.crt") in the folder `dir`. `antiguo`
// encrypts it the old way (RC2/3DES, as older tools wrote it). Throws
// std::runtime_error when the openssl command fails.
CertificadoPrueba CreaCertificado(const std::string& dir, const std::string& clave,
                                  const std::string& nombre = "firma", bool antiguo = false);

}  // namespace vwtest

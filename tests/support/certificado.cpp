/*
 * Builds a test PKCS#12 bundle by running the openssl command: first a self-signed RSA certificate
 * with a loose key file, then an export of both into a password-protected .p12, then removal of
 * the key file. Paths are quoted for the shell, and any failing step throws.
 */
#include "support/certificado.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vwtest {

namespace {

// Wraps the text in single quotes and turns each embedded quote into '\'' so the shell rejoins it;
// for example, a'b becomes 'a'\''b'.
std::string Comillas(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Output is discarded, so any non-zero status from system, including a shell that cannot start,
// can only be reported through the thrown message.
void Ejecuta(const std::string& orden) {
  if (std::system((orden + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("openssl falló: " + orden);
}

}  // namespace

CertificadoPrueba CreaCertificado(const std::string& dir, const std::string& clave,
                                  const std::string& nombre, bool antiguo) {
  std::string base = dir;
  // A slash is added only when dir is non-empty and lacks one, so an empty dir puts the files in
  // the current directory.
  if (!base.empty() && base.back() != '/') base += '/';
  base += nombre;
  CertificadoPrueba c{base + ".p12", clave, base + ".crt"};
  std::string key = base + ".key";
  Ejecuta("openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650"
          " -subj '/CN=Laboratorio de pruebas/O=Vornaweb pruebas/C=ES'"
          " -keyout " + Comillas(key) + " -out " + Comillas(c.cert));
  // The password reaches openssl through the environment, not the command line.
  setenv("VW_CLAVE_PFX", clave.c_str(), 1);
  Ejecuta(std::string("openssl pkcs12 -export") + (antiguo ? " -legacy" : "") +
          " -inkey " + Comillas(key) + " -in " + Comillas(c.cert) +
          " -name 'Laboratorio de pruebas' -passout env:VW_CLAVE_PFX -out " + Comillas(c.pfx));
  unsetenv("VW_CLAVE_PFX");
  // Only the .p12 and the .crt are left behind.
  std::remove(key.c_str());
  return c;
}

}  // namespace vwtest

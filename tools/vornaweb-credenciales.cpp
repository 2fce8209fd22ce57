// Writes the protected credentials file that the program reads at start:
//   vornaweb-credenciales FICHERO --usuario USUARIO [--clave-stdin]
// The password is read from the first line of standard input with
// --clave-stdin, else from the environment variable VW_CLAVE_BD, so that it
// never shows in the list of processes; without either the file carries no
// password and the program uses the build's default one.
//   vornaweb-credenciales --comprueba FICHERO
// reads a file back and prints its user name (never the password).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "access/esconde.h"
#include "core/listatextos.h"

namespace {
int Uso() {
  std::fprintf(stderr,
               "uso: vornaweb-credenciales FICHERO --usuario USUARIO [--clave-stdin]\n"
               "     vornaweb-credenciales --comprueba FICHERO\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string fichero, usuario, comprueba;
  bool claveStdin = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--usuario" && i + 1 < argc) usuario = argv[++i];
    else if (a == "--clave-stdin") claveStdin = true;
    else if (a == "--comprueba" && i + 1 < argc) comprueba = argv[++i];
    else if (!a.empty() && a[0] != '-' && fichero.empty()) fichero = a;
    else return Uso();
  }
  try {
    if (!comprueba.empty()) {
      vw::TListaTextos lista;
      lista.SetText(vw::Leefichero(comprueba, vw::ClaveCredenciales()));
      std::printf("USR=%s\n", lista.Values("USR").c_str());
      return 0;
    }
    if (fichero.empty() || usuario.empty()) return Uso();
    std::string clave;
    if (claveStdin) {
      std::getline(std::cin, clave);
      if (!clave.empty() && clave.back() == '\r') clave.pop_back();
    } else if (const char* e = std::getenv("VW_CLAVE_BD")) {
      clave = e;
    }
    std::string contenido = "USR=" + usuario + "\r\n";
    if (!clave.empty()) contenido += "PWD=" + clave + "\r\n";
    vw::GrabaFichero(fichero, vw::ClaveCredenciales(), contenido);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornaweb-credenciales: %s\n", e.what());
    return 1;
  }
}

// The demo laboratory: its catalogue, people and the generator's helpers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// A test of the catalogue. Reference ranges are written with "|" between the
// fields and ";" between the lines; they are stored with "\" and CR LF.
struct Prueba {
  const char* codigo;
  const char* descripcion;
  const char* seccion1;
  const char* seccion2;
  const char* muestra;   // sample type code
  const char* unidades;
  int decimales;         // of the values produced
  const char* rangos;
  double media, desviacion;  // numeric values; 0 and 0 for textual tests
  const char* textos;    // textual values "normal|other|other"
  int respuesta;         // response time in days
  const char* ui = "";   // second unit system
  double factorui = 1;
  int decimalesui = 2;
};

struct Perfil {
  const char* codigo;
  const char* descripcion;
  const char* componentes;  // codes separated by blanks
};

struct Seccion {
  const char* s1;
  const char* s2;
  const char* descripcion;
  int grupo;
};

const std::vector<Prueba>& Pruebas();
const std::vector<Perfil>& Perfiles();
const std::vector<Seccion>& Secciones();

// Deterministic random numbers for a seed (the same sequence on every platform).
class Azar {
 public:
  explicit Azar(uint64_t semilla) : estado_(semilla * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Siguiente() {
    // splitmix64
    uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  int Entero(int n) { return n <= 0 ? 0 : static_cast<int>(Siguiente() % static_cast<uint64_t>(n)); }
  double Real() { return static_cast<double>(Siguiente() >> 11) / 9007199254740992.0; }
  bool Probabilidad(double p) { return Real() < p; }
  double Normal(double media, double desviacion);
  template <class T>
  const T& Elige(const std::vector<T>& v) { return v[static_cast<size_t>(Entero(static_cast<int>(v.size())))]; }

 private:
  uint64_t estado_;
};

// Spanish given names by sex, surnames, streets and towns.
const std::vector<const char*>& NombresHombre();
const std::vector<const char*>& NombresMujer();
const std::vector<const char*>& Apellidos();

// Identity number with its check letter ("12345678Z").
std::string Dni(uint32_t numero);

}  // namespace demo

// The records of one loaded analysis that the database session holds: its
// patient (TPaciente), its header (Tadatos) and its results (tResultado).
// They are filled by the analysis loader of the session.
#pragma once
#include <memory>
#include <string>

namespace vw {

// Open date-time (1 January 3000) as an instant: the date-times of a result
// that has no audit row.
inline constexpr double kInstanteAbierto = 401769.0;

struct TPaciente {
  std::string compac;   // patient comment
  std::string xpid;     // external identifier
  std::string pid;      // history number
  std::string fnac;     // birth date, yyyymmdd text
  std::string sexo;     // "X" when the column is empty
  std::string ape1, ape2, nombre;
  std::string Extras[10];  // 0-4 the codes extra0..4; 5-9 their descriptions
  std::string Edad;        // age text at the analysis date
  double EdadAnios = 0;

  // "ape1 ape2, nombre"
  std::string Todo() const { return ape1 + " " + ape2 + ", " + nombre; }
};

struct Tadatos {
  std::string sid, fecha;  // as given to the load
  std::string pid;
  std::string AUXFECHA, NF;
  std::string comana, pruebas;
  std::string global;      // state letter (column named by the session's `global`)
  std::string nfac, ffactura, items, quien;
  std::string Demos[30];   // 0-9 codes, 10-19 descriptions, 20-29 policy values
  std::string Validador[2];
  std::string ComentarioValidacion;
  double FechaValidacion = 0;
  double AltaInicial = 0;
};

// Content built from a result's attached data by the report builder.
struct TContenidoResultado {
  virtual ~TContenidoResultado() = default;
};

struct tResultado {
  char marca = '-';
  unsigned char flag = 0;
  char statusLeido = 'P';
  std::string prueba;
  std::string muestra;
  std::string valor;
  std::string valorLeido;
  std::string comentario;
  std::string binario;
  std::unique_ptr<TContenidoResultado> contenido;
  char tipobin = 'X';
  int numero = 0;
  char status = 'P';
  std::string qmod, qval, qinf;
  double fhmod = kInstanteAbierto, fhval = kInstanteAbierto, fhinf = kInstanteAbierto;
  int controlImpresion = 1;
  int orden = 0;

  // The test code, with "@" and the sample when there is one.
  std::string codigo() const { return muestra.empty() ? prueba : prueba + "@" + muestra; }
};

}  // namespace vw

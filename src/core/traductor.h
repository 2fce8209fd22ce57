// xTraductor: interpreter of the small C-like scripts that the laboratory
// stores in its configuration (the report model script that picks the
// background, signature and certificate; scripts of the report builder).
// A script reads and writes host values through the data callback.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/listatextos.h"

namespace vw {

// A script variable: "var" holds one text (numbers are kept as their text),
// "text" a list of lines used through its functions.
struct xVarTexto {
  enum Tipo { vtVar, vtText };
  std::string nombre;  // in small letters
  Tipo tipo = vtVar;
  std::string valor;
  TListaTextos lineas;
};

class xTraductor {
 public:
  // Data callback: the host's text for a name, or nullptr when it has none.
  // With `escribir` the script may change the text the pointer refers to.
  using TDatos = std::function<std::string*(const std::string& nombre, bool escribir)>;
  // Message callback ("message" of a script).
  using TMensaje = std::function<void(const std::string& texto)>;
  // Function callback ("seek", "test"): false makes the script fail.
  using TFuncion = std::function<bool(const std::string& funcion, const std::string& texto)>;

  TDatos OnDatos;
  TMensaje OnMensaje;
  TFuncion OnFuncion;

  // Bounds of one Traduce, far above any real script: tokens read (plus the
  // bytes handled, in 256-byte units), nesting of blocks, conditions and
  // parentheses, and bytes held by the script's variables.
  long MaxPasos = 1000000;
  int MaxAnidado = 200;
  size_t MaxMemoria = 16u << 20;

  // Runs a script: true when it ran to its end; false at the first error,
  // with Mensaje() and PosicionError() set.
  bool Traduce(const std::string& script);

  const std::string& Mensaje() const { return mensaje_; }
  // 1-based position of the token where the script stopped; 0 without error.
  int PosicionError() const { return posicionError_; }
  // A script variable by name (any case); nullptr when not declared.
  const xVarTexto* Variable(const std::string& nombre) const;

 private:
  enum Clase { ckFin, ckSep, ckPalabra, ckCadena };
  struct Token {
    Clase clase = ckFin;
    std::string texto;
    size_t inicio = 0;  // 0-based index of its first character
    size_t fin = 0;     // index after its last character
    bool Es(const char* s) const { return clase == ckSep && texto == s; }
  };
  using Tokens = std::vector<Token>;

  [[noreturn]] void Error(const std::string& mensaje);
  [[noreturn]] void Error(const std::string& mensaje, size_t posicion);
  [[noreturn]] void Limite();
  void Cuenta(size_t bytes);
  void Entra();
  void Sale() { --anidado_; }

  Token Lee();
  Token Mira();
  void Espera(const char* sep, const std::string& mensaje);
  void Comentario();
  Tokens HastaPuntoYComa();
  Tokens HastaParentesis();

  void Sentencia(bool ejecuta);
  void Nombre(const Token& t, bool ejecuta);
  void FuncionTexto(const Token& t, bool ejecuta);
  bool Condicion(bool ejecuta);
  bool Compara(const std::string& a, const std::string& op, const std::string& b);

  std::string Calcula(const Tokens& expr);
  std::string CalculaTexto(const Tokens& expr);
  std::string CalculaNumero(const Tokens& expr);
  double Suma(const Tokens& e, size_t& i);
  double Producto(const Tokens& e, size_t& i);
  double Operando(const Tokens& e, size_t& i);
  bool ValorNombre(const std::string& nombre, std::string& valor);

  xVarTexto* Busca(const std::string& nombre);
  void Asigna(std::string& destino, std::string valor, bool suma);
  std::string RutaTemporal(const std::string& nombre);

  std::map<std::string, xVarTexto> variables_;
  std::string texto_;
  size_t pos_ = 0;
  size_t ultimo_ = 0;  // start of the last token read
  long pasos_ = 0;
  int anidado_ = 0;
  size_t memoria_ = 0;
  std::string mensaje_;
  int posicionError_ = 0;
};

}  // namespace vw

// Checked formatter for format texts, including those read from the database
// and from settings: a format can never read past its arguments nor use one
// of the wrong kind; a bad format is reported so that the caller can fall back.
//
// Specifiers: "%" [index ":"] ["-"] ["0"] [width | "*"] ["." (precision | "*")] type
//   d  integer; the precision is the least number of digits ("%.9d")
//   u  integer written unsigned
//   x  integer in upper-case hexadecimal ("%.8x")
//   s  text; the precision is the most characters taken
//   f  fixed decimals (2 without precision)        "%.2f", "%.*f"
//   n  as f with thousands separators ","           "%.*n"
//   e  scientific, precision significant digits (15 without) "1.5E+003"
//   g  shortest of fixed or scientific, precision significant digits (15)
//   %% a percent sign
// Numbers use "." as the decimal separator; halves round away from zero.
// "-" aligns left within the width, "0" pads numbers with zeros ("%06d").
// Letters of the types may be in either case. Widths and precisions above
// 1000 are refused.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace vw {

// One argument of a format: an integer, a real number or a text (the text is
// not copied: it must outlive the call).
class ArgFormato {
 public:
  enum class Tipo { Entero, Real, Texto };
  ArgFormato(int v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgFormato(long v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgFormato(long long v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgFormato(unsigned v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgFormato(unsigned long v) : tipo_(Tipo::Entero), entero_(static_cast<long long>(v)) {}
  ArgFormato(unsigned long long v) : tipo_(Tipo::Entero), entero_(static_cast<long long>(v)) {}
  ArgFormato(double v) : tipo_(Tipo::Real), real_(v) {}
  ArgFormato(float v) : tipo_(Tipo::Real), real_(v) {}
  ArgFormato(char c) : tipo_(Tipo::Texto), caracter_(c), texto_(&caracter_, 1) {}
  ArgFormato(const char* s) : tipo_(Tipo::Texto), texto_(s ? std::string_view(s) : std::string_view()) {}
  ArgFormato(std::string_view s) : tipo_(Tipo::Texto), texto_(s) {}
  ArgFormato(const std::string& s) : tipo_(Tipo::Texto), texto_(s) {}
  ArgFormato(const ArgFormato& o)
      : tipo_(o.tipo_), entero_(o.entero_), real_(o.real_), caracter_(o.caracter_),
        texto_(o.texto_.data() == &o.caracter_ ? std::string_view(&caracter_, 1) : o.texto_) {}
  ArgFormato& operator=(const ArgFormato&) = delete;

  Tipo tipo() const { return tipo_; }
  long long entero() const { return entero_; }
  double real() const { return real_; }
  std::string_view texto() const { return texto_; }

 private:
  Tipo tipo_;
  long long entero_ = 0;
  double real_ = 0;
  char caracter_ = 0;
  std::string_view texto_;
};

// Fills the format into `salida`. False when the format is malformed, asks for
// more arguments than given or for an argument of another kind (an integer is
// accepted where a real number is asked for); `salida` is then left empty.
bool FormateaSeguro(std::string& salida, std::string_view formato, std::span<const ArgFormato> args);
bool FormateaSeguro(std::string& salida, std::string_view formato, std::initializer_list<ArgFormato> args);

// As FormateaSeguro, raising std::runtime_error "Formato '...' no válido o
// incompatible con sus argumentos" for a bad format.
std::string Formatea(std::string_view formato, std::initializer_list<ArgFormato> args);
std::string Formatea(std::string_view formato, std::span<const ArgFormato> args);

// The format filled in, or `defecto` filled in when the format is bad (and ""
// when that fails too): for formats that a setting or the database may spoil.
std::string FormateaODefecto(std::string_view formato, std::string_view defecto,
                             std::initializer_list<ArgFormato> args);

// Number written as by "%.*f" / "%.*n" (decimals 0 to 18).
std::string FormateaFijo(double valor, int decimales, bool miles = false);

}  // namespace vw

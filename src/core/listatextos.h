// TListaTextos: a list of text lines, most often "name=value" lines whose
// names are matched without regard to case (request fields, configuration
// files, group parameters, session files).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vw {

class TListaTextos {
 public:
  TListaTextos() = default;

  size_t Count() const { return lineas_.size(); }
  bool Vacia() const { return lineas_.empty(); }
  const std::string& operator[](size_t i) const { return lineas_[i]; }
  std::string& operator[](size_t i) { return lineas_[i]; }
  const std::vector<std::string>& Lineas() const { return lineas_; }

  void Add(std::string linea) { lineas_.push_back(std::move(linea)); }
  void Insert(size_t i, std::string linea);
  void Delete(size_t i);
  void Clear() { lineas_.clear(); }

  // Name and value of line i (the text before and after its first "=").
  std::string Names(size_t i) const;
  std::string ValueFromIndex(size_t i) const;
  // Index of the first line whose name equals `nombre` (case ignored); -1 if none.
  int IndexOfName(std::string_view nombre) const;
  // Value of the first line named `nombre`; empty when there is none.
  std::string Values(std::string_view nombre) const;
  // Sets the value of the first line named `nombre`, adding a line when there
  // is none. An empty value removes the line, as the original lists do.
  void SetValue(std::string_view nombre, std::string_view valor);
  // Index of the first line equal to `linea` (case ignored); -1 if none.
  int IndexOf(std::string_view linea) const;

  // Lines joined with CR LF, each line followed by CR LF.
  std::string Text() const;
  // Replaces the lines with those of `texto` (split at CR LF, LF or CR).
  void SetText(std::string_view texto);

  bool LoadFromFile(const std::string& ruta);
  bool SaveToFile(const std::string& ruta) const;

 private:
  std::vector<std::string> lineas_;
};

}  // namespace vw

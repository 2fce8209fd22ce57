// The results of the loaded analysis (AVALOR, with who and when from BVALOR),
// their selection and search by code, and the hexadecimal text of their
// attached bytes.
#include <algorithm>
#include <map>
#include <utility>

#include "core/analisis.h"
#include "core/analisis_estado.h"
#include "core/nucleus.h"
#include "core/texto.h"
#include "web/log.h"

namespace vw {

namespace {

std::pair<std::string, std::string> Clave(std::string_view prueba, std::string_view muestra) {
  // Fixed-width columns of some engines pad codes with blanks.
  return {std::string(TrimRight(prueba)), std::string(TrimRight(muestra))};
}

}  // namespace

void Tnucleus::LeeResultados() {
  Actual = nullptr;
  NumeroActual = 0;
  Resultados.clear();
  long long numero, dia;
  if (!EnteroDeTexto(Adatos.sid, numero) || !EnteroDeTexto(Adatos.fecha, dia)) return;
  const TParametros clave = {TParametro::Entero("FECHA", dia), TParametro::Entero("SID", numero)};

  try {
    // INFORMIX is not asked to order: the insertion below orders in any case.
    TConsulta c = Consulta(
        "SELECT MUESTRA,PRUEBA,ALTA,ORDEN,STATUS,VALOR,COMENTARIO,BINARIO,TIPOBIN FROM AVALOR\n"
        "WHERE FECHA=:FECHA AND SID=:SID AND BAJA=" + T3000 + (Tipo == "INFORMIX" ? "" : "\norder by orden"),
        clave);
    for (size_t f = 0; f < c.Filas(); ++f) {
      auto r = std::make_unique<tResultado>();
      r->statusLeido = EstadoLeido(c.Texto(f, "STATUS"));
      r->status = r->statusLeido;
      r->prueba = c.Texto(f, "PRUEBA");
      r->muestra = c.Texto(f, "MUESTRA");
      r->valor = c.Texto(f, "VALOR");
      r->valorLeido = r->valor;
      r->comentario = c.Texto(f, "COMENTARIO");
      r->binario = c.Texto(f, "BINARIO");
      const std::string tipobinLeido = c.Texto(f, "TIPOBIN");  // the view below points into it
      std::string_view tipobin = Trim(tipobinLeido);
      r->tipobin = tipobin.empty() ? 'X' : tipobin.front();
      r->orden = StrToIntDef(Trim(c.Texto(f, "ORDEN")), 0);
      // Before the first item with a greater order: equal orders keep the
      // order in which the rows came.
      auto pos = std::upper_bound(Resultados.begin(), Resultados.end(), r->orden,
                                  [](int orden, const std::unique_ptr<tResultado>& x) { return orden < x->orden; });
      Resultados.insert(pos, std::move(r));
    }
  } catch (const std::exception& e) {
    RegLOG().Registra(std::string("Error 1:") + e.what());
  }
  // Numbered in collection order: the number is what SeleccionaValor takes.
  for (size_t i = 0; i < Resultados.size(); ++i) Resultados[i]->numero = static_cast<int>(i + 1);
  if (Resultados.empty()) return;

  // Who and when of every result, in one reading for the whole analysis.
  TConsulta b = Consulta(
      "SELECT PRUEBA,MUESTRA,QMOD,FHMOD,QVAL,FHVAL,QINF,FHINF FROM BVALOR\n"
      "WHERE FECHA=:FECHA AND SID=:SID AND BAJA=" + T3000,
      clave);
  std::map<std::pair<std::string, std::string>, size_t> filas;
  for (size_t f = 0; f < b.Filas(); ++f) filas.emplace(Clave(b.Texto(f, "PRUEBA"), b.Texto(f, "MUESTRA")), f);
  for (auto& r : Resultados) {
    auto it = filas.find(Clave(r->prueba, r->muestra));
    if (it == filas.end()) continue;
    const size_t f = it->second;
    r->qmod = b.Texto(f, "QMOD");
    r->fhmod = b.Instante(f, "FHMOD");
    r->qval = b.Texto(f, "QVAL");
    r->fhval = b.Instante(f, "FHVAL");
    r->qinf = b.Texto(f, "QINF");
    r->fhinf = b.Instante(f, "FHINF");
  }
}

bool Tnucleus::SeleccionaValor(int numero) {
  NumeroActual = numero;
  if (numero >= 1 && static_cast<size_t>(numero) <= Resultados.size()) {
    Actual = Resultados[static_cast<size_t>(numero) - 1].get();
    return true;
  }
  Actual = nullptr;
  return false;
}

int Tnucleus::BuscaPrueba(const std::string& codigo) {
  const size_t arroba = codigo.find('@');
  const std::string prueba = codigo.substr(0, arroba);
  const std::string muestra = arroba == std::string::npos ? std::string() : codigo.substr(arroba + 1);
  int encontrado = -1;
  for (size_t i = 1; i <= Resultados.size(); ++i) {
    SeleccionaValor(static_cast<int>(i));
    if (Actual->prueba == prueba && Actual->muestra == muestra) encontrado = static_cast<int>(i);
  }
  return encontrado;
}

int Tnucleus::BuscaPruebaNoMuestra(const std::string& codigo) {
  const std::string prueba = codigo.substr(0, codigo.find('@'));
  int encontrado = -1;
  for (size_t i = 1; i <= Resultados.size(); ++i) {
    SeleccionaValor(static_cast<int>(i));
    if (Actual->prueba == prueba) encontrado = static_cast<int>(i);
  }
  return encontrado;
}

std::string PasaBinario(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  size_t ini = 0, fin = bytes.size();
  while (ini < fin && static_cast<unsigned char>(bytes[ini]) <= ' ') ++ini;
  while (fin > ini && static_cast<unsigned char>(bytes[fin - 1]) <= ' ') --fin;
  std::string r;
  r.reserve((fin - ini) * 2 + (fin - ini) / 40 * 2);
  for (size_t i = ini; i < fin; ++i) {
    if (i > ini && (i - ini) % 40 == 0) r += "\r\n";
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    r += kHex[c >> 4];
    r += kHex[c & 15];
  }
  return r;
}

}  // namespace vw

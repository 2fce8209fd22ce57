// Expected delivery date of an analysis and the working-day arithmetic it uses.
#include <set>

#include "core/fechas.h"
#include "core/listatextos.h"
#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"

namespace vw {

int PasaDias(int fecha, int dias, const std::string& festivos) {
  Instante dia = FechaToInstante(fecha);
  if (dia <= 0) return fecha;
  // Keeps the instant at mid-day, away from the day boundaries, while whole days are added to it.
  dia += 0.5;
  TListaTextos lineas;
  lineas.SetText(festivos);
  std::set<std::string> lista;  // compared without regard to case
  for (const std::string& l : lineas.Lineas()) {
    std::string_view t = Trim(l);
    // Holiday lines are trimmed and lower-cased, and a day matches one when the line equals its
    // weekday name or its FechaToDMMM text.
    if (!t.empty()) lista.insert(MinusculasAnsi(t));
  }
  const int paso = dias > 0 ? 1 : -1;
  int seguidos = 0;  // holidays in a row: a list naming every day would never end
  // Each step moves one day in the direction of dias and counts only non-holiday days. With dias=2
  // and the next day a listed weekday, that day is skipped and the walk ends two working days
  // later. After 367 holidays in a row, the walk stops where it is.
  while (dias != 0 && seguidos <= 366) {
    dia += paso;
    Fecha f = InstanteToFecha(dia);
    if (f == 0) break;
    bool festivo = lista.count(MinusculasAnsi(NombreDiaSemana(DiaSemana(f)))) ||
                   lista.count(MinusculasAnsi(FechaToDMMM(f)));
    if (festivo) {
      ++seguidos;
    } else {
      seguidos = 0;
      dias -= paso;
    }
  }
  return InstanteToFecha(dia);
}

std::string Tnucleus::FechaEntrega() {
  if (Resultados.empty()) return {};
  std::string lista;
  TParametros params;
  std::set<std::string> vistos;
  for (const auto& r : Resultados) {
    // Each distinct test is bound once, as :C0, :C1 and so on, in the IN list.
    if (!vistos.insert(r->prueba).second) continue;
    std::string nombre = "C" + std::to_string(params.size());
    lista += (lista.empty() ? ":" : ",:") + nombre;
    params.push_back(TParametro::Texto(nombre, r->prueba));
  }
  std::string dato = LeeDato("SELECT MAX(RESPUESTA) FROM PRUEBAS\nWHERE BAJA=" + T3000 +
                                 "\nAND CODIGO IN (" + lista + ")",
                             params);
  int maximo = StrToIntDef(Trim(dato), 0);
  // The longest response time among the tests, in days; no value or zero yields no date.
  if (maximo <= 0) return {};
  std::string festivos = LeeDato("select libre from consts where BLOQUE='SISTEMA' AND ITEMS='FESTIVOS'");
  int fecha = StrToIntDef(Trim(Adatos.fecha), 0);
  int entrega = PasaDias(fecha, maximo, festivos);
  // A date that is not after today is not reported.
  if (entrega > InstanteToFecha(Ahora())) return FechaToStr(entrega);
  return {};
}

}  // namespace vw

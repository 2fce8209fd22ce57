// Cost of rendering a page template: a 100 kB page with a few hundred tags,
// first through the producer alone (a handler that answers a fixed text),
// then through the web data module's own tag handler (user, request, field
// and form tags that need no database).
#include <benchmark/benchmark.h>

#include <string>

#include "web/oxcomun.h"
#include "web/productor.h"

using namespace vw;

namespace {

// About 100 kB of listing-like markup with `etiquetas` tags spread over it.
std::string Plantilla(int etiquetas) {
  const char* nombres[] = {"SESIONID", "ACCIONID", "usr", "DESCUSR", "_PID", "_NOMBRE :E", "_PARAMETROS CONSULTA",
                           "ESTADO", "DIAS", "BOTONMENU", "BOTONSALIR", "NCOLS 9", "DEMO3", "MODO", "LCODIGO",
                           "NOTATAG x=1"};
  const std::string relleno =
      "<tr class=\"impar\" valign=\"top\"><td>000123456</td><td>GARCÍA LÓPEZ, MARÍA</td><td align=center>"
      "<img src=\"../public/images/verde.gif\" border=\"0\"></td><td align=\"right\">12345</td></tr>\r\n";
  std::string t;
  t.reserve(110000);
  size_t porEtiqueta = 100000 / static_cast<size_t>(etiquetas);
  for (int i = 0; i < etiquetas; ++i) {
    size_t hasta = t.size() + porEtiqueta;
    while (t.size() < hasta) t.append(relleno, 0, std::min(relleno.size(), hasta - t.size()));
    t += "<#";
    t += nombres[static_cast<size_t>(i) % (sizeof nombres / sizeof *nombres)];
    t += ">";
  }
  return t;
}

void BM_ProductorSolo(benchmark::State& st) {
  const std::string plantilla = Plantilla(static_cast<int>(st.range(0)));
  TPageProducer p;
  p.OnHTMLTag = [](TPageProducer&, const std::string&, const TListaTextos&, std::string& r) { r = "valor"; };
  for (auto _ : st) benchmark::DoNotOptimize(p.ContentFromString(plantilla));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * plantilla.size()));
}
BENCHMARK(BM_ProductorSolo)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ProductorModulo(benchmark::State& st) {
  const std::string plantilla = Plantilla(static_cast<int>(st.range(0)));
  TDMVORNAWEB dm;
  dm.USRWEB.SesionID = "20261214100000_00112233445566778899aabbccddeeff";
  dm.USRWEB.AccionID = "417";
  dm.USRWEB.Codigo = "DRAGARCIA";
  dm.USRWEB.Descripcion = "Dra. Elena García Moreno";
  dm.USRWEB.Tipo = TU_WEB;
  dm.USRWEB.DemosL = "DEMO0,DEMO2";
  for (const char* c : {"ACCION=LISTA", "PID=000123456", "NOMBRE=García <López>", "DIAS=7", "ESTADO=T",
                        "PARAMETROS=CONSULTA=S\r\nDEMOSL=DEMO0", "CODIGO=DR1", "MODO=MODIFICAR", "IP=127.0.0.1"})
    dm.CamposWeb.Add(c);
  for (auto _ : st) benchmark::DoNotOptimize(dm.PageProducer.ContentFromString(plantilla));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * plantilla.size()));
}
BENCHMARK(BM_ProductorModulo)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

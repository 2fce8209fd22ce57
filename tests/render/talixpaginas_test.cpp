// Pages laid out by the engine, judged on the real PDF with poppler: what
// each page shows, where, and how many pages there are.
#include <gd.h>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <regex>

#include "talixprueba.h"

namespace {

using namespace vw;
using namespace vwtest;

// n body lines "prefijo k", one a paragraph.
std::string Lineas(int n, const std::string& prefijo = "linea", int desde = 1) {
  std::string r;
  for (int k = desde; k < desde + n; ++k) r += prefijo + " " + std::to_string(k) + "<BR>\r\n";
  return r;
}

bool Tiene(const std::string& texto, const std::string& t) { return texto.find(t) != std::string::npos; }

// Page (from 1) where a word first appears; 0 when it does not.
int PaginaDe(const Documento& d, const std::string& palabra) {
  auto v = d.Busca(palabra);
  return v.empty() ? 0 : v.front().pagina;
}

TEST(TalixPaginas, PiesPrimeroUltimoYFinal) {
  DirTemporal dir;
  Documento d = Maqueta(dir,
                        "<!--KESTO PIE PRIMERO=NO-->PIESEGUNDAS<!--KESTO /PIE-->"
                        "<!--KESTO PIE ULTIMO=NO-->PIENOULTIMA<!--KESTO /PIE-->"
                        "<!--KESTO PIE ULTIMO=FINAL-->PIEFINAL<!--KESTO /PIE-->" +
                            Lineas(150));
  ASSERT_EQ(d.paginas, 3);
  EXPECT_EQ(d.PaginasPDF(), 3);
  struct {
    const char* pie;
    bool en[3];
  } casos[] = {{"PIESEGUNDAS", {false, true, true}},
               {"PIENOULTIMA", {true, true, false}},
               {"PIEFINAL", {false, false, true}}};
  for (const auto& c : casos)
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Tiene(d.Texto(p), c.pie), c.en[p - 1]) << c.pie << " p" << p;
  // body lines in order across pages, none lost, footers below the body
  std::string todo = d.Todo();
  size_t pos = 0;
  for (int k = 1; k <= 150; ++k) {
    size_t q = todo.find("linea " + std::to_string(k) + "\n", pos);
    ASSERT_NE(q, std::string::npos) << k;
    pos = q;
  }
  for (const auto& w : d.Busca("PIEFINAL")) {
    for (const auto& x : d.EnPagina(3))
      if (x.texto == "linea") {
        EXPECT_LT(x.y1, w.y0);
      }
    EXPECT_LT(w.y1, Puntos(2970 - 148) + 1);
  }
}

TEST(TalixPaginas, NumerosDePaginaYVariables) {
  DirTemporal dir;
  Documento d = Maqueta(dir,
                        "<!--KESTO PIE--><RIGHT>Pag {NP} de {PT} V={V:6}.</RIGHT><!--KESTO /PIE-->" +
                            Lineas(80) + "{V=dos}" + Lineas(70, "linea", 81));
  ASSERT_EQ(d.paginas, 3);
  EXPECT_TRUE(Tiene(d.Texto(1), "Pag 1 de 3 V=")) << d.Texto(1);
  EXPECT_FALSE(Tiene(d.Texto(1), "dos"));
  EXPECT_TRUE(Tiene(d.Texto(2), "Pag 2 de 3 V=dos")) << d.Texto(2);
  EXPECT_TRUE(Tiene(d.Texto(3), "Pag 3 de 3 V=dos")) << d.Texto(3);
  // right-aligned footer ends at the right margin (the width of 6 "S" reserved)
  auto fin = d.Busca("V=dos");
  ASSERT_FALSE(fin.empty());
  EXPECT_LT(fin[0].x1, Puntos(2100 - 105));

  // PAGINA 10: the first page prints 11
  Documento diez = Maqueta(dir, "<DIV PAGINA=10><!--KESTO PIE-->N{NP}/{PT}<!--KESTO /PIE-->x", {}, "diez.pdf");
  EXPECT_TRUE(Tiene(diez.Texto(1), "N11/1")) << diez.Texto(1);

  // numbering restarted after a page break with RESET
  Documento dos = Maqueta(dir,
                          "<!--KESTO PIE-->N{NP}/{PT}<!--KESTO /PIE-->" + Lineas(100) +
                              "<!--KESTO PAG RESET-->otro",
                          {}, "reinicio.pdf");
  ASSERT_EQ(dos.paginas, 3);
  EXPECT_TRUE(Tiene(dos.Texto(1), "N1/2"));
  EXPECT_TRUE(Tiene(dos.Texto(2), "N2/2"));
  EXPECT_TRUE(Tiene(dos.Texto(3), "N1/1"));
}

TEST(TalixPaginas, PieDeLaPaginaTresFuerzaTresPaginas) {
  DirTemporal dir;
  Documento d = Maqueta(dir, "<!--KESTO PIE ULTIMO=K3-->SOLOTERCERA {NP}/{PT}<!--KESTO /PIE-->cuerpo corto");
  EXPECT_EQ(d.paginas, 3);
  EXPECT_EQ(d.PaginasPDF(), 3);
  EXPECT_EQ(PaginaDe(d, "SOLOTERCERA"), 3);
  EXPECT_EQ(d.Busca("SOLOTERCERA").size(), 1u);
  EXPECT_TRUE(Tiene(d.Texto(3), "3/3"));
}

std::string TablaFilas(int filas, const std::string& antes = "") {
  std::string t = antes + "<TABLE BORDER=1><TR><TH>Cabeza</TH><TH>Valor</TH></TR>";
  for (int k = 1; k <= filas; ++k) t += "<TR><TD>fila" + std::to_string(k) + "</TD><TD>v</TD></TR>\r\n";
  return t + "</TABLE>despues";
}

TEST(TalixPaginas, TablasEnteraOPartidaConCabecera) {
  DirTemporal dir;
  // MINIMOTABLA 0: a table that does not fit moves whole to the next page
  Documento entera = Maqueta(dir, Lineas(45) + TablaFilas(30));
  EXPECT_EQ(PaginaDe(entera, "fila1"), 2);
  EXPECT_EQ(PaginaDe(entera, "Cabeza"), 2);
  EXPECT_EQ(entera.Busca("Cabeza").size(), 1u);

  // above 0: split at a row boundary; the continuation repeats the heading row
  Documento partida = Maqueta(dir, Lineas(45) + TablaFilas(30, "<!--KESTO TABLA MINIMOTABLA=10-->"), {},
                              "partida.pdf");
  EXPECT_EQ(PaginaDe(partida, "fila1"), 1);
  EXPECT_EQ(PaginaDe(partida, "fila30"), 2);
  auto cabezas = partida.Busca("Cabeza");
  ASSERT_EQ(cabezas.size(), 2u);
  EXPECT_EQ(cabezas[1].pagina, 2);
  for (const auto& w : partida.EnPagina(2))
    if (w.texto.rfind("fila", 0) == 0) {
      EXPECT_GT(w.y0, cabezas[1].y1);  // heading above the rows
    }
  // every row once
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(partida.Busca("fila" + std::to_string(k)).size(), 1u) << k;

  // less room than MINIMOTABLA left: the table starts on the next page
  Documento minimo = Maqueta(dir, Lineas(55) + TablaFilas(30, "<!--KESTO TABLA MINIMOTABLA=300-->"), {},
                             "minimo.pdf");
  EXPECT_EQ(PaginaDe(minimo, "fila1"), 2);
}

TEST(TalixPaginas, BloquesYSaltos) {
  DirTemporal dir;
  std::string bloque = "<!--KESTO PARRAFO-->" + Lineas(10, "bloque") + "<!--KESTO /PARRAFO-->";
  Documento d = Maqueta(dir, Lineas(55) + bloque + "tras");
  EXPECT_EQ(PaginaDe(d, "linea"), 1);
  for (const auto& w : d.Busca("bloque")) EXPECT_EQ(w.pagina, 2);

  // a block higher than a page on an empty page is placed there anyway
  Documento alto = Maqueta(dir, "<!--KESTO PARRAFO-->" + Lineas(100, "bloque") + "<!--KESTO /PARRAFO-->",
                           {}, "alto.pdf");
  EXPECT_EQ(PaginaDe(alto, "bloque"), 1);
  EXPECT_EQ(alto.paginas, 2);

  // page breaks at the top of a page make no empty page
  Documento saltos = Maqueta(dir, "<!--KESTO PAG-->uno<!--KESTO PAG--><!--KESTO PAG-->dos", {}, "saltos.pdf");
  EXPECT_EQ(saltos.paginas, 2);
  EXPECT_EQ(saltos.PaginasPDF(), 2);
  EXPECT_EQ(PaginaDe(saltos, "uno"), 1);
  EXPECT_EQ(PaginaDe(saltos, "dos"), 2);
  Documento lleno = Maqueta(dir, Lineas(62) + "<!--KESTO PAG-->sigue", {}, "lleno.pdf");
  EXPECT_EQ(PaginaDe(lleno, "sigue"), 2);
  EXPECT_EQ(lleno.paginas, 2);
}

TEST(TalixPaginas, CabecerasFijasYCambiantes) {
  DirTemporal dir;
  Documento d = Maqueta(dir,
                        "<!--KESTO CAB--><CENTER>CABFIJA</CENTER><!--KESTO /CAB-->" + Lineas(70) +
                            "<!--KESTO NCAB-->CABNUEVA<!--KESTO /NCAB-->" + Lineas(80, "linea", 71));
  ASSERT_EQ(d.paginas, 3);
  // the changing header stands among page 2's paragraphs: it replaces the
  // regular header from that page on
  EXPECT_TRUE(Tiene(d.Texto(1), "CABFIJA"));
  EXPECT_FALSE(Tiene(d.Texto(1), "CABNUEVA"));
  EXPECT_TRUE(Tiene(d.Texto(2), "CABNUEVA"));
  EXPECT_FALSE(Tiene(d.Texto(2), "CABFIJA"));
  EXPECT_TRUE(Tiene(d.Texto(3), "CABNUEVA"));
  // the body starts below the header on every page
  for (int p = 1; p <= 3; ++p) {
    auto ws = d.EnPagina(p);
    double cab = 0, primera = 1e9;
    for (const auto& w : ws) {
      if (w.texto.rfind("CAB", 0) == 0) cab = w.y1;
      if (w.texto == "linea") primera = std::min(primera, w.y0);
    }
    EXPECT_GT(primera, cab) << p;
  }
  auto c = d.Busca("CABFIJA");  // centred
  ASSERT_FALSE(c.empty());
  EXPECT_NEAR((c[0].x0 + c[0].x1) / 2, Puntos(1050), 2);
}

TEST(TalixPaginas, LineasYAlineacion) {
  DirTemporal dir;
  std::string largo;
  for (int k = 0; k < 120; ++k) largo += "palabra" + std::to_string(k) + " ";
  Documento d = Maqueta(dir, "<P>" + largo + "</P><P ALIGN=RIGHT>derecha</P><CENTER>centro</CENTER>"
                        "<P ALIGN=JUSTIFY>" + largo + "</P>");
  const double izq = Puntos(105), der = Puntos(2100 - 105);
  int lineas = 0;
  double y = -1;
  for (const auto& w : d.palabras) {
    EXPECT_GE(w.x0, izq - 0.5) << w.texto;
    EXPECT_LE(w.x1, der + 0.5) << w.texto;
    if (w.texto.rfind("palabra", 0) == 0 && w.y0 != y) ++lineas, y = w.y0;
  }
  EXPECT_GE(lineas, 8);
  // the words stay in order
  std::string t = d.Todo();
  EXPECT_LT(t.find("palabra9 "), t.find("palabra10 "));
  auto r = d.Busca("derecha");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].x1, der, 1.0);
  auto c = d.Busca("centro");
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR((c[0].x0 + c[0].x1) / 2, (izq + der) / 2, 1.0);
  // a word wider than the line stands alone and overflows; the rest wraps
  Documento ancha = Maqueta(dir, "corta " + std::string(300, 'W') + " otra", {}, "ancha.pdf");
  auto o = ancha.Busca("otra"), co = ancha.Busca("corta");
  ASSERT_EQ(o.size(), 1u);
  ASSERT_EQ(co.size(), 1u);
  EXPECT_GT(o[0].y0, co[0].y0);
}

std::string Imagen(const char* tipo, int w, int h) {
  gdImagePtr im = gdImageCreateTrueColor(w, h);
  gdImageFilledRectangle(im, 0, 0, w - 1, h - 1, gdTrueColor(200, 30, 30));
  int n = 0;
  void* p = nullptr;
  std::string t = tipo;
  if (t == "gif") p = gdImageGifPtr(im, &n);
  else if (t == "png") p = gdImagePngPtr(im, &n);
  else if (t == "bmp") p = gdImageBmpPtr(im, &n, 0);
  else p = gdImageJpegPtr(im, &n, 90);
  std::string r(static_cast<char*>(p), static_cast<size_t>(n));
  gdFree(p);
  gdImageDestroy(im);
  return r;
}

TEST(TalixPaginas, Imagenes) {
  DirTemporal dir;
  Escribe(dir.Ruta() + "foto.jpg", Imagen("jpg", 80, 40));
  Escribe(dir.Ruta() + "mapa.bmp", Imagen("bmp", 20, 10));
  Escribe(dir.Ruta() + "falsa.jpg", "esto no es una imagen");
  auto proveedor = [](TTalixHTML& m) {
    m.ProveedorImagen = [](long long asa, std::string& datos) {
      if (asa != 0x00ABCDEF) return false;
      datos = Imagen("png", 30, 30);
      return true;
    };
  };
  std::string ruta = dir.Ruta();
  Documento d = Maqueta(dir,
                        "A <IMG SRC=\"" + ruta + "foto.jpg\"> B<BR>"
                        "C <IMG SRC=\"" + ruta + "foto.jpg\" WIDTH=40> D<BR>"
                        "E <IMG SRC=\"$00ABCDEF.GIF\"> F<BR>"
                        "G <IMG SRC=\"" + ruta + "mapa.bmp\" HEIGHT=20> H<BR>"
                        "I <IMG SRC=\"$00000001\" WIDTH=50> J<BR>"
                        "K <IMG SRC=\"" + ruta + "falsa.jpg\"> L<BR>"
                        "M <IMG SRC=\"" + ruta + "falta.gif\"> N<BR>"
                        "O <IMG SRC=\"" + ruta + "falta.gif\" WIDTH=100> P<BR>"
                        "Q  R",
                        proveedor);
  std::string lista = Ejecuta("pdfimages -list " + Comillas(d.pdf)).texto;
  int imagenes = 0;
  for (size_t p = 0; (p = lista.find("\n   1 ", p)) != std::string::npos; ++p) ++imagenes;
  EXPECT_EQ(imagenes, 4) << lista;  // foto twice, the handle, the bitmap; the rest draw nothing
  auto hueco = [&](const char* a, const char* b) {
    auto wa = d.Busca(a), wb = d.Busca(b);
    EXPECT_EQ(wa.size(), 1u) << a;
    EXPECT_EQ(wb.size(), 1u) << b;
    if (wa.empty() || wb.empty()) return 0.0;
    return (wb[0].x0 - wa[0].x1) * 254 / 72;  // tenths of a millimetre
  };
  double blancos = hueco("Q", "R");
  // natural size: 80 px scaled by 21/8, times 4/5
  EXPECT_NEAR(hueco("A", "B") - blancos * 2, 80 * 21 / 8 * 4 / 5, 2);
  EXPECT_NEAR(hueco("C", "D") - blancos * 2, 40 * 21 / 8 * 4 / 5, 2);
  EXPECT_NEAR(hueco("E", "F") - blancos * 2, 30 * 21 / 8 * 4 / 5, 2);
  EXPECT_NEAR(hueco("G", "H") - blancos * 2, (20 * 21 / 8) * 2 * 4 / 5, 2);  // proportional
  // unknown handle and missing file with a width: an empty box of that width
  EXPECT_NEAR(hueco("I", "J") - blancos * 2, 50 * 21 / 8 * 4 / 5, 2);
  EXPECT_NEAR(hueco("O", "P") - blancos * 2, 100 * 21 / 8 * 4 / 5, 2);
  // not a picture, or missing without sizes: no room taken
  EXPECT_NEAR(hueco("K", "L"), blancos * 2, 2);
  EXPECT_NEAR(hueco("M", "N"), blancos * 2, 2);
}

TEST(TalixPaginas, EnlacesYAnclas) {
  DirTemporal dir;
  // "#NUNCA" stands in a header not drawn on the only page: it is defined on
  // the last page so that its link points somewhere
  Documento d = Maqueta(dir,
                        "<!--KESTO CAB PRIMERO=NO--><A NAME=nunca>x</A><!--KESTO /CAB-->"
                        "<A HREF=\"#fin\">ir al final</A> <A HREF=\"#nunca\">ir</A> <A HREF=\"http://x\">fuera</A>" +
                            Lineas(80) + "<A NAME=\"fin\">aqui</A>");
  ASSERT_EQ(d.paginas, 2);
  QPDF pdf;
  pdf.processFile(d.pdf.c_str());
  auto paginas = QPDFPageDocumentHelper(pdf).getAllPages();
  auto annots = paginas[0].getObjectHandle().getKey("/Annots");
  ASSERT_TRUE(annots.isArray());
  // "ir al final" and "ir"; the outside address draws as text only
  ASSERT_EQ(annots.getArrayNItems(), 2);
  auto dest = annots.getArrayItem(0).getKey("/Dest");
  EXPECT_EQ(dest.getArrayItem(0).getObjGen(), paginas[1].getObjectHandle().getObjGen());
  auto aqui = d.Busca("aqui");
  ASSERT_EQ(aqui.size(), 1u);
  EXPECT_NEAR(dest.getArrayItem(3).getNumericValue(), 841.89 - aqui[0].y0, 3);
  auto dest2 = annots.getArrayItem(1).getKey("/Dest");
  EXPECT_EQ(dest2.getArrayItem(0).getObjGen(), paginas[1].getObjectHandle().getObjGen());
}

TEST(TalixPaginas, FondoAbajoSumaYDosColumnas) {
  DirTemporal dir;
  // VALIGN=BOTTOM: the paragraph and what follows on its page go to the bottom
  Documento abajo = Maqueta(dir,
                            "<!--KESTO PIE-->PIE<!--KESTO /PIE-->arriba<P VALIGN=BOTTOM>firma</P>fin"
                            "<!--KESTO PAG-->otra",
                            {}, "abajo.pdf");
  auto firma = abajo.Busca("firma"), fin = abajo.Busca("fin"), pie = abajo.Busca("PIE");
  ASSERT_EQ(firma.size(), 1u);
  ASSERT_EQ(pie.size(), 2u);
  EXPECT_GT(firma[0].y0, 700);
  EXPECT_LT(fin[0].y1, pie[0].y0 + 0.5);
  EXPECT_GT(fin[0].y1, pie[0].y0 - 15);

  // running value in footers
  Documento suma = Maqueta(dir,
                           "<!--KESTO PIE-->Total {SUMA}<!--KESTO /PIE--><!-- SUMA=\"1,234.50\" -->" +
                               Lineas(80) + "<!-- SUMA=\"2,000.00\" -->" + Lineas(10, "linea", 81),
                           {}, "suma.pdf");
  EXPECT_TRUE(Tiene(suma.Texto(1), "Total 1,234.50"));
  EXPECT_TRUE(Tiene(suma.Texto(2), "Total 2,000.00"));

  // two columns: the first page end goes to the right-hand column
  Documento doble = Maqueta(dir, "<!--KESTO DOBLE WIDTH=20-->" + Lineas(150, "col"), {}, "doble.pdf");
  EXPECT_EQ(doble.paginas, 2);
  auto uno = doble.Busca("col");
  double medio = Puntos(1050);
  bool derecha = false;
  for (const auto& w : uno) {
    EXPECT_TRUE(w.x1 < medio || w.x0 > medio);
    if (w.pagina == 1 && w.x0 > medio) derecha = true;
  }
  EXPECT_TRUE(derecha);
}

TEST(TalixPaginas, RestoDeVisualiza) {
  DirTemporal dir;
  TPdfBox box;
  box.FileName = dir.Ruta() + "previo.pdf";
  box.BeginDoc();
  TTalixHTML fondo;
  fondo.Canvas = &box.Canvas();
  fondo.Salida = {0, 0, 2100, 2970};
  fondo.Documento = "<!--KESTO PIE-->MARCAFONDO<!--KESTO /PIE-->";
  fondo.Procesa();
  fondo.PiesAPaginaUno();
  TTalixHTML m;
  m.Fondo = &fondo;
  m.Escala = 21;
  m.Divisor = 8;
  m.Canvas = &box.Canvas();
  m.Salida = RectanguloInforme(2100, 2970);
  m.Documento = "<!--KESTO PIE-->Dif {SUMA}<!--KESTO /PIE--><!-- SUMA=\"1,500.25\" -->" + Lineas(100);
  m.Procesa();
  ASSERT_EQ(m.Paginas, 2);
  EXPECT_DOUBLE_EQ(m.Visualiza(1, 0), 1500.25);
  box.NewPage();
  EXPECT_DOUBLE_EQ(m.Visualiza(2, 1000), 1500.25);
  box.EndDoc();
  std::string p1 = TextoPDF(box.FileName, "-layout -f 1 -l 1"), p2 = TextoPDF(box.FileName, "-layout -f 2 -l 2");
  EXPECT_TRUE(Tiene(p1, "Dif 1,500.25"));
  EXPECT_TRUE(Tiene(p2, "Dif 500.25")) << p2;
  EXPECT_TRUE(Tiene(p1, "MARCAFONDO"));
  EXPECT_TRUE(Tiene(p2, "MARCAFONDO"));
}

TEST(TalixPaginas, BloqueXML) {
  DirTemporal dir;
  std::string consultas;
  auto hook = [&](TTalixHTML& m) {
    m.ConsultaGrafico = [&](const std::string& sql) {
      consultas += sql + ";";
      return Imagen("jpg", 20, 20);
    };
  };
  std::string xml =
      "<XML>cbt=t1=*|100,100,400,20|<b>Nombre</b> &amp; apellidos\xFEr1=r|100,130,400,2|x\r\n"
      "mode=g1=G|100,200,100,100|#select imagen from graficos\r\n"
      "resulta=t2=*,9|100,400,600,40|Resultado del estudio\r\n"
      "piet=t3=*|100,10,400,20|Pie del modelo\r\n"
      "pie=60\r\n</XML>despues";
  Documento d = Maqueta(dir, "antes" + xml, hook);
  EXPECT_EQ(consultas, "#select imagen from graficos;");
  ASSERT_EQ(d.paginas, 2);
  std::string p2 = d.Texto(2);
  EXPECT_TRUE(Tiene(p2, "Nombre & apellidos")) << p2;
  EXPECT_TRUE(Tiene(p2, "Resultado del estudio"));
  EXPECT_EQ(PaginaDe(d, "antes"), 1);
  // piet moved down to end 60 units above the bottom of a 1200-unit page
  auto pie = d.Busca("Pie");
  ASSERT_EQ(pie.size(), 1u);
  EXPECT_NEAR(pie[0].y0, Puntos((1200 - 60 - 30 + 10) * 2970 / 1200), 3);
  std::string lista = Ejecuta("pdfimages -list " + Comillas(d.pdf)).texto;
  EXPECT_TRUE(Tiene(lista, "\n   2 ")) << lista;
}

}  // namespace

namespace {

// The committed fixtures: a two-page laboratory report and a 50-page document.
TEST(TalixPaginas, Fixtures) {
  DirTemporal dir;
  std::string informe = Lee(VW_SOURCE_DIR "/tests/fixtures/report/informe.htm");
  ASSERT_FALSE(informe.empty());
  Documento d = Maqueta(dir, informe);
  EXPECT_EQ(d.paginas, 2);
  EXPECT_EQ(d.PaginasPDF(), 2);
  std::string p1 = d.Texto(1), p2 = d.Texto(2);
  // head on both pages, sections in order, the split table's heading repeated
  for (const std::string& p : {p1, p2}) {
    EXPECT_TRUE(Tiene(p, Utf8("GARCÍA LÓPEZ, MARÍA DEL CARMEN")));
    EXPECT_TRUE(Tiene(p, "Prueba"));
  }
  EXPECT_TRUE(Tiene(p1, Utf8("Página 1 de 2")));
  EXPECT_TRUE(Tiene(p2, Utf8("Página 2 de 2")));
  EXPECT_FALSE(Tiene(p1, "Fin del informe"));
  EXPECT_TRUE(Tiene(p2, "Fin del informe"));
  std::string todo = d.Todo();
  size_t a = todo.find(Utf8("HEMATOLOGÍA")), b = todo.find(Utf8("COAGULACIÓN")), c = todo.find(Utf8("BIOQUÍMICA")),
         e = todo.find("HORMONAS"), f = todo.find("Comentario del facultativo");
  EXPECT_TRUE(a < b && b < c && c < e && e < f && f != std::string::npos);
  EXPECT_TRUE(std::regex_search(p1, std::regex("Hemoglobina +11,2 \\* +g/dL +12,0 - 16,0")));

  Documento largo = Maqueta(dir, Lee(VW_SOURCE_DIR "/tests/fixtures/report/documento50.htm"), {}, "largo.pdf");
  EXPECT_EQ(largo.paginas, 50);
  EXPECT_EQ(largo.PaginasPDF(), 50);
  EXPECT_TRUE(Tiene(largo.Texto(50), Utf8("Página 50 de 50")));
  EXPECT_EQ(largo.Busca("132").size() >= 1, true);
}

}  // namespace

// The markup reader of the layout engine: paragraphs, runs and roles that a
// markup gives, and markup that must never fail.
#include <gtest/gtest.h>


#include "core/reloj.h"
#include "render/pdfbox.h"
#include "render/talixhtml.h"
#include "render/talixpdf.h"

namespace {

using namespace vw;

// Lays out markup on an A4 output area, measuring with the canvas of a TPdfBox whose document was
// never begun, and runs Procesa in the constructor so each test inspects the finished paragraphs.
struct Motor {
  TPdfBox box;  // measures without a document begun
  TTalixHTML m;
  explicit Motor(const std::string& markup) {
    // Markup lengths are scaled by 21 / 8, so HazEscala(100) gives 262 (100 × 21 / 8 = 262.5,
    // truncated).
    m.Escala = 21;
    m.Divisor = 8;
    m.Canvas = &box.Canvas();
    m.Salida = RectanguloInforme(2100, 2970);
    m.LargoTotal = 2970;
    m.Documento = markup;
    m.Procesa();
  }
  // Texts of the body paragraphs, runs joined ("|" between paragraphs).
  std::string Textos(bool todos = false) const {
    std::string r;
    for (const auto& p : m.Parrafos()) {
      if (!todos && p->rol != TRolParrafo::Cuerpo) continue;
      if (!r.empty()) r += "|";
      for (const auto& run : p->runs)
        if (run.tipo == TTipoRun::Texto) r += run.texto;
    }
    return r;
  }
};

// Each case is laid out on its own and only the joined body text is compared.
TEST(TalixLector, CaracteresEntidadesYCampos) {
  struct Caso {
    const char* nombre;
    const char* markup;
    const char* texto;
  } casos[] = {
      {"entidad numerica bajo 32 da blanco", "a&#7;b", "a b"},
      {"entidad numerica 300 da blanco", "a&#300;b", "a b"},
      {"entidad de nombre desconocido da almohadilla", "a&zzz;b", "a#b"},
      {"doble menor da menor", "a<<b", "a<b"},
      {"entidades latin-1 y basicas", "&eacute;&Ntilde;&amp;&lt;&gt;&quot;&nbsp;", "éÑ&<>\"\xA0"},
      {"entidad terminada en salto de linea", "&amp\nx", "&x"},
      {"ampersand suelto se queda", "a & b", "a & b"},
      {"blancos repetidos se juntan", "a   \r\n  b", "a b"},
      {"tabulador y salto de linea se quitan", "a\tb\nc", "abc"},
      {"llave que no abre campo", "{abc} {x:y} {=1}", "{abc} {x:y} {=1}"},
      {"llave sin cierre", "a{NP", "a{NP"},
      {"etiqueta desconocida deja su contenido", "<XR CODIGO=1>95</XR> mg", "95 mg"},
      {"cabecera html oculta", "<HEAD><TITLE>t</TITLE>oculto</HEAD>visible", "visible"},
      {"script oculto y parrafo cortado", "a<SCRIPT>var x=1;</SCRIPT>b", "a|b"},
      {"comentario saltado", "a<!-- <B>x</B> -->b", "ab"},
      {"mayusculas", "<FONT UPPERCASE>ábc</FONT>d", "ÁBCd"},
      {"minusculas", "<FONT LOWERCASE>ÁBC</FONT>", "ábc"},
      {"capitalizar", "<FONT CAPITALIZE>juan PÉREZ</FONT>", "Juan Pérez"},
      {"cierre sin apertura se ignora", "a</B></TD></TABLE>b", "ab"},
  };
  for (const auto& c : casos) {
    Motor m(c.markup);
    EXPECT_EQ(m.Textos(), c.texto) << c.nombre;
  }
}

TEST(TalixLector, CamposDePaginaYVariables) {
  // The fixed clock, 7 March 2024 at 09:05, gives the time and date fields a known value when they
  // are laid out.
  FijaReloj(ComponeInstante(2024, 3, 7, 9, 5));
  Motor m("P {NP}/{PT} {resultado=5,2}{Resultado:4} {HA} {FH}");
  LiberaReloj();
  const auto& runs = m.m.Parrafos().at(0)->runs;
  std::vector<TTipoRun> tipos;
  for (const auto& r : runs) tipos.push_back(r.tipo);
  // Text and fields alternate: "P ", {NP}, "/", {PT}, " ", the variable set, then the variable
  // read with 4 as its argument; variable names come back uppercased.
  ASSERT_GE(runs.size(), 7u);
  EXPECT_EQ(runs[1].tipo, TTipoRun::NumPagina);
  EXPECT_EQ(runs[3].tipo, TTipoRun::TotalPaginas);
  EXPECT_EQ(runs[5].tipo, TTipoRun::PonVariable);
  EXPECT_EQ(runs[5].texto, "RESULTADO=5,2");
  EXPECT_EQ(runs[6].tipo, TTipoRun::Variable);
  EXPECT_EQ(runs[6].texto, "RESULTADO");
  EXPECT_EQ(runs[6].a, 4);
  // time and date at layout
  EXPECT_EQ(runs.back().texto, " 09:05 7/Mar/2024");
}

// P and TD need no closing tag, and a whole table forms one paragraph that holds its cells.
TEST(TalixLector, ParrafosYCeldasSinCierre) {
  Motor dosP("<P>uno<P>dos");
  EXPECT_EQ(dosP.Textos(), "uno|dos");
  Motor celdas("<TABLE><TR><TD>a<TD>b</TABLE>");
  ASSERT_EQ(celdas.m.Parrafos().size(), 1u);
  const TTabla& t = *celdas.m.Parrafos()[0]->tabla;
  ASSERT_EQ(t.celdas.size(), 2u);
  EXPECT_EQ(t.celdas[0].col, 0);
  EXPECT_EQ(t.celdas[1].col, 1);
  EXPECT_EQ(t.celdas[1].p->runs.at(0).texto, "b");
  // BR breaks a paragraph; an empty one keeps one line
  Motor br("a<BR><BR>b");
  // "a<BR><BR>b" gives three paragraphs: "a", an empty one, and "b".
  EXPECT_EQ(br.m.Parrafos().size(), 3u);
  // LEFT closed: zero height, the next paragraph shares its line
  Motor izq("<LEFT>Nombre</LEFT><RIGHT>Fecha</RIGHT>");
  ASSERT_EQ(izq.m.Parrafos().size(), 2u);
  EXPECT_TRUE(izq.m.Parrafos()[0]->alturaCero);
  EXPECT_EQ(izq.m.Parrafos()[1]->alin, TAlineacion::Derecha);
}

// Directive comments set the role of the paragraphs they enclose, and each block of text becomes a
// paragraph of its own.
TEST(TalixLector, RolesDeLasDirectivas) {
  Motor m(
      "<!--KESTO CAB PRIMERO=NO-->cab<!--KESTO /CAB-->"
      "<!--KESTO PIE-->pie<!--KESTO /PIE-->"
      "<!--KESTO PIE ULTIMO=FINAL-->final<!--KESTO /PIE-->"
      "<!--KESTO PIE ULTIMO=K3-->tres<!--KESTO /PIE-->"
      "<!--KESTO NCAB-->nueva<!--KESTO /NCAB-->"
      "<!--KESTO PARRAFO-->b1<BR>b2<!--KESTO /PARRAFO-->"
      "cuerpo<!--KESTO PAG--><!--KESTO PAG RESET-->fin");
  std::vector<std::pair<std::string, TRolParrafo>> esperado = {
      {"cab", TRolParrafo::Cabecera},      {"pie", TRolParrafo::Pie},
      {"final", TRolParrafo::PieFinal},    {"tres", TRolParrafo::PiePagina},
      {"nueva", TRolParrafo::CabeceraCambiante}, {"b1", TRolParrafo::BloqueInicio},
      {"b2", TRolParrafo::BloqueMiembro},  {"cuerpo", TRolParrafo::Cuerpo},
      {"", TRolParrafo::Salto},            {"", TRolParrafo::SaltoReinicio},
      {"fin", TRolParrafo::Cuerpo}};
  const auto& ps = m.m.Parrafos();
  ASSERT_EQ(ps.size(), esperado.size());
  for (size_t i = 0; i < ps.size(); ++i) {
    std::string t;
    for (const auto& r : ps[i]->runs)
      if (r.tipo == TTipoRun::Texto) t += r.texto;
    EXPECT_EQ(t, esperado[i].first) << i;
    EXPECT_EQ(ps[i]->rol, esperado[i].second) << i;
  }
  EXPECT_TRUE(ps[0]->primeroNo);
  // ULTIMO=K3 stores 3 as the footer's page, and that footer alone raises the page count to three.
  EXPECT_EQ(ps[3]->piePagina, 3);
  EXPECT_EQ(m.m.Paginas, 3);  // the page footer of page 3 makes three pages
}

TEST(TalixLector, AtributosDeTablaYFuentes) {
  Motor m(
      "<!--KESTO TABLA CABECERA=2 MINIMOTABLA=40-->"
      "<TABLE BORDER=1 CELLPADDING=4 WIDTH=50% BGCOLOR=#FF0000><TR><TD COLSPAN=2 ROWSPAN=2>x</TD><TD>y</TD></TR>"
      "<TR><TD>z</TD></TR></TABLE><FONT FACE=\"Times New Roman\" SIZE=+1>t</FONT>"
      "<A NAME=res>r</A><A HREF=\"#Res\">ir</A><IMG SRC=\"logo.gif\">");
  const auto& ps = m.m.Parrafos();
  ASSERT_EQ(ps.size(), 2u);
  const tHTMLParrafo& t = *ps[0];
  EXPECT_EQ(t.cabecera, 2);
  // MINIMOTABLA=40 is scaled as 40 × 21 / 8 = 105.
  EXPECT_EQ(t.minimo, 40 * 21 / 8);
  // WIDTH=50% is stored as -50, the sign marking a percentage rather than a length.
  EXPECT_EQ(t.anchoPedido, -50);
  EXPECT_EQ(t.fondo, 0x0000FFu);  // #RRGGBB kept as 0x00BBGGRR
  // CELLPADDING=4 becomes 4 × 21 / 8 = 10.5, truncated to 10.
  EXPECT_EQ(t.tabla->padding, 4 * 21 / 8);
  ASSERT_EQ(t.tabla->celdas.size(), 3u);
  // Cell y follows a cell spanning two columns, so it sits at column 2; cell z, in the second row,
  // also lands at column 2 because the spanning cell covers columns 0 and 1 there.
  EXPECT_EQ(t.tabla->celdas[1].col, 2);
  EXPECT_EQ(t.tabla->celdas[2].col, 2);  // below the spanning cell
  const auto& runs = ps[1]->runs;
  EXPECT_EQ(m.m.ListaFuentes().at(runs[0].est.fuente), "Times New Roman");
  // The relative size +1 is stored as size 3.
  EXPECT_EQ(runs[0].est.tam, 3);
  // the anchor "#RES" and the link to "#RES" are one entry of the font list
  int ancla = -1, enlace = -1;
  for (const auto& r : runs) {
    if (r.tipo == TTipoRun::Ancla) ancla = r.a;
    if (r.tipo == TTipoRun::Texto && r.texto == "ir") enlace = r.enlace;
  }
  EXPECT_GE(ancla, 3);
  EXPECT_EQ(ancla, enlace);
  EXPECT_EQ(m.m.ListaFuentes().at(static_cast<size_t>(ancla)), "#RES");
  EXPECT_EQ(m.m.ListaFuentes().at(runs.back().a), "logo.gif");
}

// A missing canvas and an empty document each throw with a fixed message before any layout starts.
TEST(TalixLector, LimitesYFallos) {
  TPdfBox box;
  TTalixHTML m;
  m.Documento = "x";
  try {
    m.Procesa();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "HTML: ¡Canvas no asignado!");
  }
  m.Canvas = &box.Canvas();
  m.Documento.clear();
  try {
    m.Procesa();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "HTML: ¡Documento no asignado!");
  }
  m.Escala = 21;
  m.Divisor = 8;
  EXPECT_EQ(m.HazEscala(100), 262);
  EXPECT_EQ(m.PonMargen(40), 44);
  // a paragraph over 30000 bytes goes on in a new one
  Motor largo(std::string(70000, 'a'));
  // 70000 bytes split at 30000 per paragraph gives 30000 + 30000 + 10000, three paragraphs.
  EXPECT_EQ(largo.m.Parrafos().size(), 3u);
}

// Markup that must be laid out without crash or hang.
TEST(TalixLector, MarkupMalformado) {
  std::string anidado;
  // 1000 nested openings of bold, font, table, row and cell, none of them closed.
  for (int i = 0; i < 1000; ++i) anidado += "<B><FONT SIZE=+1><TABLE><TR><TD>";
  anidado += "fondo";
  std::string columnas = "<TABLE BORDER=1><TR>";
  for (int i = 0; i < 200; ++i) columnas += "<TD>c" + std::to_string(i);
  std::string enorme(10 * 1024 * 1024, ' ');
  // Five of every seven bytes become "<B>x ", leaving 10 MB of unclosed bold tags around short
  // words.
  for (size_t i = 0; i < enorme.size(); i += 7) enorme.replace(i, 5, "<B>x ");
  struct Caso {
    const char* nombre;
    std::string markup;
  } casos[] = {
      {"etiquetas sin cerrar", "<B><I><TABLE><TR><TD>a<P><UL><LI>x<!--KESTO CAB-->y<A HREF=#q"},
      {"1000 niveles", anidado},
      {"200 columnas", columnas},
      {"celdas sin filas", "<TABLE><TD>a</TD><TD>b</TD>texto suelto</TABLE><TD>fuera"},
      {"palabra enorme", std::string(200000, 'W')},
      {"10 MB", enorme},
      {"etiqueta sin fin", "texto <TABLE BORDER=\"1"},
      {"xml sin cierre", "<XML>cbt=x=G|1,2|#select"},
      {"entidades y campos cortados", "&#; &# & {NP {x:} {:3} {=} &#99999999999999999999;"},
  };
  for (const auto& c : casos) {
    Motor m(c.markup);
    // The only check is that layout finishes with at least one page.
    EXPECT_GE(m.m.Paginas, 1) << c.nombre;
  }
  Motor cols(columnas);
  // A row of 200 cells is capped at kMaxColumnas columns.
  EXPECT_EQ(cols.m.Parrafos().at(0)->tabla->columnas, kMaxColumnas);
}

}  // namespace

// vornaweb-demodata: makes the demo laboratory database.
//
//   vornaweb-demodata --base CONNECTION [--crea-base NAME] [--esquema FILE]
//                     [--analyses N] [--semilla N] [--hoy yyyymmdd]
//                     [--dias N] [--logins FILE] [--si-existe]
//
// CONNECTION is a SOCI connection string: "sqlite3://db=/path/demo.db" (the
// file is made anew) or "postgresql://host=... port=... user=...". With
// --crea-base NAME the PostgreSQL database NAME is dropped and made again
// (WIN1252, C collation) on that server and filled. The same seed and date
// give the same data. --dias N spreads the analyses over the last N days
// instead of two years (730), the share of the last week shrinking in
// proportion: A analyses over N days have, every day, the volume of
// A*730/N analyses over two years. The days cannot reach back before 1900.
// --si-existe leaves an SQLite file alone when it already
// holds a complete demo of the same size, seed and date (cached benchmark
// databases).
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/basesoci.h"
#include "core/claves.h"
#include "core/fechas.h"
#include "core/formato.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "cuentas.h"
#include "demodatos.h"
#include "listings/soundex.h"

namespace demo {
namespace {

using Valor = std::optional<std::string>;
// A Valor with no value. Insercion binds it with i_null, so the column gets NULL rather than an
// empty string.
const Valor kNulo = std::nullopt;
// Written to BAJA on current rows. The older versions the generator also writes (a glucose range,
// a corrected result, a changed request header) carry a real date-time in BAJA instead.
const char* const kT3000 = "3000-01-01 00:00:00";

// Writes bytes in PostgreSQL's hex input form for bytea: "\x" followed by two lowercase hex digits
// per byte, so the single byte 0x41 becomes "\x41". Anade calls it only for listed binary columns
// in PostgreSQL mode.
std::string Hex(const std::string& bytes) {
  static const char k[] = "0123456789abcdef";
  std::string r = "\\x";
  for (unsigned char c : bytes) r += k[c >> 4], r += k[c & 15];
  return r;
}

// Rows of one table, sent in batches through one prepared statement.
class Insercion {
 public:
  // datos_ and indicadores_ hold one vector per column, filled row by row. Every vector therefore
  // always has the same length.
  Insercion(soci::session& s, bool pg, std::string tabla, std::vector<std::string> columnas,
            std::set<std::string> binarias = {})
      : s_(s), pg_(pg), tabla_(std::move(tabla)), columnas_(std::move(columnas)), binarias_(std::move(binarias)),
        datos_(columnas_.size()), indicadores_(columnas_.size()) {}
  // Flushes the rows still pending when the inserter goes out of scope. noexcept(false) lets a
  // database error from that last batch reach the caller. The flush is skipped while another
  // exception unwinds the stack, because throwing then would end the program.
  ~Insercion() noexcept(false) {
    if (std::uncaught_exceptions() == 0) Vacia();  // not while an error unwinds
  }

  // Rejects a row whose width differs from the column list. A null cell is stored as "" with
  // i_null. The batch is sent once it reaches 500 rows: 1234 rows go out as 500 and 500 from here,
  // and the last 234 from the destructor.
  void Anade(const std::vector<Valor>& fila) {
    if (fila.size() != columnas_.size()) throw std::logic_error("columnas de " + tabla_);
    for (size_t c = 0; c < fila.size(); ++c) {
      std::string v = fila[c].value_or("");
      if (pg_ && fila[c] && binarias_.count(columnas_[c])) v = Hex(v);
      datos_[c].push_back(std::move(v));
      indicadores_[c].push_back(fila[c] ? soci::i_ok : soci::i_null);
    }
    ++filas_;
    if (datos_[0].size() >= 500) Vacia();
  }
  // Builds "INSERT INTO T (A,B) VALUES (:p0,:p1)", binds each column's vector to its named
  // placeholder and runs it once as a bulk statement over all pending rows. The vectors are
  // emptied only after execute returns, so a failing batch stays pending.
  void Vacia() {
    if (datos_.empty() || datos_[0].empty()) return;
    std::string sql = "INSERT INTO " + tabla_ + " (";
    for (size_t c = 0; c < columnas_.size(); ++c) sql += (c ? "," : "") + columnas_[c];
    sql += ") VALUES (";
    for (size_t c = 0; c < columnas_.size(); ++c) sql += (c ? ",:p" : ":p") + std::to_string(c);
    sql += ")";
    soci::details::prepare_temp_type pt = (s_.prepare << sql);
    // The comma operator chains each soci::use onto the prepared statement. The name "p"+c must
    // match the placeholder built above.
    for (size_t c = 0; c < columnas_.size(); ++c) pt, soci::use(datos_[c], indicadores_[c], "p" + std::to_string(c));
    soci::statement st(pt);
    st.execute(true);
    for (auto& d : datos_) d.clear();
    for (auto& i : indicadores_) i.clear();
  }
  long Filas() const { return filas_; }

 private:
  soci::session& s_;
  bool pg_;
  std::string tabla_;
  std::vector<std::string> columnas_;
  std::set<std::string> binarias_;
  std::vector<std::vector<std::string>> datos_;
  std::vector<std::vector<soci::indicator>> indicadores_;
  long filas_ = 0;
};

// Splits on commas only, without trimming, so a column list must not contain spaces.
std::vector<std::string> Cols(const char* lista) {
  std::vector<std::string> r;
  std::stringstream ss(lista);
  std::string c;
  while (std::getline(ss, c, ',')) r.push_back(c);
  return r;
}

std::string N(long long v) { return std::to_string(v); }

// An instant written as the database keeps date-times.
std::string DT(double instante) { return vw::FormateaInstante("yyyy-mm-dd hh:nn:ss", instante); }

// Turns "|" into "\" and puts each ";"-separated range on its own CRLF line, the layout PRUEBAS
// ITEMS holds.
std::string Rangos(const char* r) {
  std::string s = r;
  for (char& c : s) c = c == '|' ? '\\' : c;
  return vw::CambiaCadena("\r\n", s, ";");
}

// Clamps negatives to zero, because normal draws with a wide spread can fall below zero. PCR has
// mean 4 and spread 6, so a draw of -2.3 is written as "0.0".
std::string Decimales(double v, int d) {
  if (v < 0) v = 0;
  return vw::FormateaFijo(v, d);
}

// Also the default for --dias. Marca omits the dias line when the span equals this.
constexpr int kDiasDemo = 730;  // the demo's two years of history

// hoy stays 0 until main replaces it with today's date. dias must be at least 8, which main
// checks.
struct Opciones {
  std::string base;
  std::string creaBase;
  std::string esquema;
  long analisis = 3000;
  uint64_t semilla = 1;
  int hoy = 0;
  int dias = kDiasDemo;
  std::string logins;
  bool siExiste = false;
};

struct Centro {
  const char* codigo;
  const char* descripcion;
  const char* servicio;
};

struct Medico {
  const char* codigo;
  const char* nombre;
};

// HUN appears once per service, so a uniform pick over this list chooses the hospital 4 times in
// 7. Codigos keeps only the first row of each code.
const std::vector<Centro> kCentros = {
    {"CS01", "Centro de Salud Las Acacias", "AP"},      {"CS02", "Centro de Salud San Roque", "AP"},
    {"HUN", "Hospital Universitario del Norte", "MIN"}, {"HUN", "Hospital Universitario del Norte", "URG"},
    {"HUN", "Hospital Universitario del Norte", "END"}, {"HUN", "Hospital Universitario del Norte", "NEF"},
    {"PRIV", "Consulta privada", "AP"},
};
// kServicios.at(ce.servicio) in Analisis throws for a service missing here, so every centre's
// service must be listed.
const std::map<std::string, std::string> kServicios = {
    {"AP", "Atención Primaria"}, {"MIN", "Medicina Interna"}, {"URG", "Urgencias"},
    {"END", "Endocrinología"},   {"NEF", "Nefrología"},       {"GIN", "Ginecología"}};
const std::vector<Medico> kMedicos = {
    {"M01", "Dra. Elena García Moreno"}, {"M02", "Dr. Luis Fernández Soto"}, {"M03", "Dr. Pablo Ruiz Ortega"},
    {"M04", "Dra. Nuria Vidal Campos"},  {"M05", "Dr. Iñigo Echeverría Sanz"}, {"M06", "Dra. Rocío Peña Lozano"},
};

// Result states: pending, validated not printed, printed.
const char* const kTodosEstados = "PdDFRrGHIJVWYhivwy";

// What a finished database records of how it was made.
std::string Marca(const Opciones& o) {
  // With --analyses 3000 and seed 1 this gives "analisis=3000\r\nsemilla=1\r\nhoy=" followed by
  // the yyyymmdd date, then "\r\ncompleto=S". The dias line appears only when dias is not 730.
  // main compares this text with the stored one for --si-existe.
  return "analisis=" + N(o.analisis) + "\r\nsemilla=" + N(static_cast<long long>(o.semilla)) + "\r\nhoy=" +
         N(o.hoy) + (o.dias == kDiasDemo ? "" : "\r\ndias=" + N(o.dias)) + "\r\ncompleto=S";
}

class Generador {
 public:
  // ahora_ is 10:00 on the chosen day. Every random value comes from azar_, seeded from the
  // options, so the same seed and day give the same data only while the draws happen in the same
  // order. o_ is held by reference and must outlive the generator.
  Generador(soci::session& s, bool pg, const Opciones& o)
      : s_(s), pg_(pg), o_(o), azar_(o.semilla), hoy_(o.hoy),
        ahora_(vw::FechaToInstante(o.hoy) + 10.0 / 24) {}

  // The order is required. Web creates group CS01 before CuentasAcceso adds users in it. Catalogo
  // fills orden_ and Pacientes fills pacientes_, and Analisis reads both. Reordering also shifts
  // the random sequence and changes every later value for a given seed.
  void Todo() {
    Configuracion();
    Catalogo();
    Codigos();
    Web();
    logins_ += CuentasAcceso(s_, ahora_);
    Pacientes();
    Analisis();
    Buzon();
  }
  std::string Logins() const { return logins_; }
  long Resultados() const { return resultados_; }

 private:
  void Configuracion() {
    Insercion c(s_, pg_, "CONSTS", Cols("BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN,LIBRE"));
    c.Anade({"LOGON", "*", "Acceso", "", "0", "ldap=0\r\nldap-dn=\r\nldap-srv="});
    c.Anade({"SISTEMA", "FESTIVOS", "Festivos", "", "0",
             "sábado\r\ndomingo\r\n1/Ene\r\n6/Ene\r\n1/May\r\n15/Ago\r\n12/Oct\r\n1/Nov\r\n6/Dic\r\n8/Dic\r\n25/Dic"});
    c.Anade({"SISTEMA", "MARGENES", "Márgenes", "", "0", "IZDO=50\r\nDCHO=50\r\nSUP=50\r\nINF=50"});
    // Bodies of the catalogue entries: [NAME] shows the field NAME of the test.
    c.Anade({"CAT.PRU", "WEB", "Ficha de prueba del catálogo", "", "0",
             "<div class=\"ficha\"><h2>[DESCRIPCION]</h2><dl>"
             "<dt>Código</dt><dd>[CODIGO]</dd><dt>Muestra</dt><dd>[MUESTRA]</dd>"
             "<dt>Unidades</dt><dd>[UNIDADES]</dd><dt>Preparación</dt><dd>[PREPARACION]</dd>"
             "<dt>Conservación</dt><dd>[CONSERVACION]</dd></dl></div>"});
    c.Anade({"CAT.PER", "WEB", "Ficha de perfil del catálogo", "", "0",
             "<div class=\"ficha\"><h2>[DESCRIPCION]</h2><dl>"
             "<dt>Código</dt><dd>[CODIGO]</dd><dt>Pruebas</dt><dd>[ITEMS]</dd>"
             "<dt>Preparación</dt><dd>[PREPARACION]</dd></dl></div>"});
    // The external laboratory that the LABEXTERNO column of HOMOC and VITD points to in Catalogo.
    c.Anade({"IDUSR", "LABREF", "Laboratorio de Referencia Análisis Clínicos S.L.", "EXTERNO", "900", kNulo});
    c.Anade({"SINTROM", "ACE", "Acenocumarol (Sintrom)", "", "0", kNulo});
    c.Anade({"SINTROM", "WAR", "Warfarina (Aldocumar)", "", "0", kNulo});
    // The completion mark. It is written inside main's single transaction, so it is committed only
    // if the whole generation succeeds.
    c.Anade({"DEMO", "GENERADO", "Datos de demostración", "", N(o_.analisis), Marca(o_)});
    Insercion l(s_, pg_, "LOCAL", Cols("BLOQUE,ITEMS,LIBRE"));
    l.Anade({"SISTEMA", "GENERAL", "DobleVal=\r\nFechaVal=0\r\nExternoFijo=N"});
    l.Anade({"HOJAS", "BLOQUEO",
             "<html><body><h2>Análisis Bloqueado</h2><p>Consulte con el laboratorio.</p></body></html>"});
    // FIRMA is the binary column, hex-encoded under PostgreSQL; every row here leaves it NULL.
    Insercion u(s_, pg_, "USUARIOS", Cols("CODIGO,JERARQUIA,NOMBRE,INICIALES,FIRMA"), {"FIRMA"});
    u.Anade({"JMR", "1", "Dr. José Martínez Ruiz", "JMR", kNulo});
    u.Anade({"ALS", "2", "Dra. Ana López Serrano", "ALS", kNulo});
    u.Anade({"TEC1", "0", "Carmen Navarro Gil (técnico)", "CNG", kNulo});
    u.Anade({"TEC2", "0", "Raúl Domínguez Mora (técnico)", "RDM", kNulo});
  }

  void Catalogo() {
    Insercion sec(s_, pg_, "SECCION",
                  Cols("SECCION1,SECCION2,SECCION3,BAJA,DESCRIPCION,GRUPO,CABECERA,PIE,IMPRESION,PARAMS"));
    // The general report section has empty section codes. Its header and footer come from
    // CabeceraGeneral and PieGeneral.
    sec.Anade({"", "", "", kT3000, "Informe general", "0", CabeceraGeneral(), PieGeneral(), kNulo,
               "TITULO=Informe de resultados\r\nPROVISIONAL=<B>Informe provisional</B>\r\nPAGINA=0"});
    for (const Seccion& s : Secciones()) {
      std::string params = "TITULO=" + std::string(s.descripcion) + "\r\nPAGINA=0";
      sec.Anade({s.s1, s.s2, "", kT3000, s.descripcion, N(s.grupo), kNulo, kNulo, kNulo, params});
    }
    Insercion tub(s_, pg_, "TUBOS", Cols("CODIGO,DESCRIPCION,PARAMETROS"));
    tub.Anade({"AMA", "Tubo de suero (tapón amarillo)", "ALICUOTA=N\r\nEXTERNA=N"});
    tub.Anade({"MOR", "Tubo de EDTA (tapón morado)", "ALICUOTA=N\r\nEXTERNA=N"});
    tub.Anade({"AZU", "Tubo de citrato (tapón azul)", "ALICUOTA=N\r\nEXTERNA=N"});
    tub.Anade({"FRU", "Frasco de orina", "ALICUOTA=N\r\nEXTERNA=N"});
    tub.Anade({"HEC", "Contenedor de heces", "ALICUOTA=N\r\nEXTERNA=N"});

    Insercion pru(s_, pg_, "PRUEBAS",
                  Cols("CODIGO,BAJA,DESCRIPCION,TITULO,OPCIONAL,CLASE,MUESTRA,SECCION1,SECCION2,SECCION3,"
                       "SELECCIONABLE,SOUNDEX,RESPUESTA,ITEMS,TUBO,UNIDADES,UI,FACTORUI,DECIMALESUI,ASOCIADA,"
                       "IMPRESION,IMPRESO,GRUPO,ORDEN,LABEXTERNO"));
    // Maps a sample code to its name and tube code. std::map iterates keys in order, so the sample
    // rows of class "@" are numbered 1 to 5 as CIT, HEC, ORI, SAN, SUE.
    const std::map<std::string, std::pair<const char*, const char*>> muestras = {
        {"SUE", {"Suero", "AMA"}}, {"SAN", {"Sangre total (EDTA)", "MOR"}}, {"CIT", {"Plasma citratado", "AZU"}},
        {"ORI", {"Orina", "FRU"}}, {"HEC", {"Heces", "HEC"}}};
    int orden = 0;
    for (const auto& [codigo, m] : muestras)
      pru.Anade({codigo, kT3000, m.first, std::string(m.first) + "||", "", "@", codigo, "", "", "", "S", vw::sndx(m.first), "0",
                 "", m.second, "", "", "1", "2", "", "", "1", "0", N(++orden), ""});
    std::map<std::string, int> grupoSeccion;
    // For example, "BIO/ORI" maps to 2 and "HEM/COA" to 5. Each test reads its GRUPO from this
    // map.
    for (const Seccion& s : Secciones()) grupoSeccion[std::string(s.s1) + "/" + s.s2] = s.grupo;
    orden = 0;
    for (const Prueba& p : Pruebas()) {
      ++orden;
      // The test's 1-based position in Pruebas(). Analisis sorts results by it and writes ten
      // times it into AVALOR ORDEN.
      orden_[p.codigo] = orden;
      std::string ext = (std::string(p.codigo) == "HOMOC" || std::string(p.codigo) == "VITD") ? "LABREF" : "";
      // Microbiology tests get "*" as their PRUEBAS sample, and their own sample goes on each
      // AVALOR row instead.
      std::string micro = std::string(p.seccion1) == "MIC" ? "*" : p.muestra;
      // A sample code not in the map leaves the tube empty.
      const char* tubo = muestras.count(p.muestra) ? muestras.at(p.muestra).second : "";
      pru.Anade({p.codigo, kT3000, p.descripcion, std::string(p.descripcion) + "||", "", "1", micro, p.seccion1,
                 p.seccion2, "", "S", vw::sndx(p.descripcion), N(p.respuesta), Rangos(p.rangos), tubo, p.unidades, p.ui,
                 vw::FormateaFijo(p.factorui, 4), N(p.decimalesui), "", "", "1",
                 N(grupoSeccion[std::string(p.seccion1) + "/" + p.seccion2]), N(orden), ext});
    }
    // An earlier version of the glucose ranges, valid for analyses before the change.
    double cambio = ahora_ - 400;
    // ahora_ is day D at 10:00, so cambio is D-400 at 10:00, and floor plus 0.75 gives 18:00 on
    // day D-400. This second GLU row carries that instant in BAJA and the narrower 70–105 range.
    pru.Anade({"GLU", DT(std::floor(cambio) + 0.75), "Glucosa", "Glucosa||", "", "1", "SUE", "BIO", "", "", "S",
               vw::sndx("Glucosa"), "1", Rangos("X|||70|105||N"), "AMA", "mg/dL", "mmol/L", "0.0555", "1", "", "", "1", "1", "1",
               ""});
    for (const Perfil& p : Perfiles()) {
      std::string items;
      std::stringstream ss(p.componentes);
      std::string c;
      while (ss >> c) items += c + "\r\n";
      // Profiles continue the numbering after the last test. Their ITEMS list one member code per
      // CRLF line.
      pru.Anade({p.codigo, kT3000, p.descripcion, std::string(p.descripcion) + "||", "", "#", "", "", "", "", "S",
                 vw::sndx(p.descripcion), "0", items, "", "", "", "1", "2", "", "", "1", "0", N(++orden), ""});
    }
    // Each DATOS entry is a name=value line with an "x" prefix.
    Insercion cat(s_, pg_, "CATALOGO", Cols("CODIGO,ESTADO,DATOS"));
    cat.Anade({"GLU", "S", "xPREPARACION=Ayuno de 8 horas\r\nxCONSERVACION=Refrigerada 24 horas"});
    cat.Anade({"HBA1C", "S", "xPREPARACION=No requiere ayuno"});
    cat.Anade({"UROC", "S", "xPREPARACION=Primera orina de la mañana, micción media, frasco estéril"});
    cat.Anade({"PSA", "S", "xPREPARACION=Evitar ejercicio intenso 48 horas antes"});
  }

  // The bracketed names are placeholders for the report to fill. DEMO0..DEMO2 match the ADATOS
  // columns of the same name that Analisis writes.
  std::string CabeceraGeneral() const {
    return "<TABLE WIDTH=\"100%\" CELLPADDING=\"2\">\r\n"
           "<TR><TD WIDTH=\"55%\"><B>[LABORATORIO]</B><BR>Análisis Clínicos</TD>\r\n"
           "<TD WIDTH=\"45%\" ALIGN=\"RIGHT\">Análisis: <B>[ANALISIS]</B><BR>Fecha: [FECHA]</TD></TR>\r\n"
           "</TABLE>\r\n<HR>\r\n"
           "<TABLE WIDTH=\"100%\" CELLPADDING=\"2\">\r\n"
           "<TR><TD WIDTH=\"55%\">Paciente: <B>[APELLIDOS], [NOMBRE]</B></TD>"
           "<TD WIDTH=\"45%\">Historia: [HISTORIA]</TD></TR>\r\n"
           "<TR><TD>Sexo: [SEXO] &nbsp; Edad: [EDAD]</TD><TD>Nacimiento: [NACIMIENTO]</TD></TR>\r\n"
           "<TR><TD>Procedencia: [DEMO0] [DEMO1]</TD><TD>Médico: [DEMO2]</TD></TR>\r\n"
           "</TABLE>\r\n<HR>\r\n[COMENTARIO_ANALISIS]\r\n";
  }
  std::string PieGeneral() const {
    return "<BR><HR>\r\n[EXTERNO]\r\n"
           "<TABLE WIDTH=\"100%\"><TR><TD WIDTH=\"50%\">[INCOMPLETO] [MODO_INFORME]</TD>\r\n"
           "<TD WIDTH=\"50%\" ALIGN=\"RIGHT\">Validado por: [FIRMA_NOMBRE]</TD></TR></TABLE>\r\n"
           "<!--FIRMAPDF-->\r\n";
  }

  // The DEMO0 to DEMO3 code blocks give names to the codes Analisis writes in ADATOS DEMO0 to
  // DEMO3. The set writes each centre code only once.
  void Codigos() {
    Insercion c(s_, pg_, "CODIGOS", Cols("BLOQUE,CODIGO,DESCRIPCION"));
    std::set<std::string> vistos;
    for (const Centro& ce : kCentros)
      if (vistos.insert(ce.codigo).second) c.Anade({"DEMO0", ce.codigo, ce.descripcion});
    for (const auto& [k, v] : kServicios) c.Anade({"DEMO1", k, v});
    for (const Medico& m : kMedicos) c.Anade({"DEMO2", m.codigo, m.nombre});
    c.Anade({"DEMO3", "N", "Normal"});
    c.Anade({"DEMO3", "U", "Urgente"});
  }

  // One "key=value\r\n" line per pair, in the order given.
  static std::string Parametros(const std::vector<std::pair<const char*, std::string>>& p) {
    std::string r;
    for (const auto& [k, v] : p) r += std::string(k) + "=" + v + "\r\n";
    return r;
  }

  void Web() {
    Insercion g(s_, pg_, "WEBGRUPOS", Cols("CODIGO,DESCRIPCION,CLAVE,INTENTOS,PARAMETROS,COMENTARIO"));
    g.Anade({"LAB", "Laboratorio", kNulo, "0",
             Parametros({{"CONSULTA", "S"}, {"ESTADO", "S"}, {"MONITOR", "S"}, {"PETICIONES", "N"},
                         {"IMPPDF", "N"}, {"CATALOGO", "S"}, {"DEMOSL", "DEMO0,DEMO1"}}),
             "Personal del laboratorio"});
    // CS01 is the only group here with a key of its own. It becomes the "CS01 / acacias" login
    // listed below.
    g.Anade({"CS01", "Centro de Salud Las Acacias", Clave("CS01", "acacias"), "0",
             Parametros({{"CONDICION", "DEMO0=\"CS01\""}, {"SQLWHERE", "DEMO0='CS01'"},
                         {"FILTRO0", "Urgentes=DEMO3=\"U\"\\DEMO3='U'"}, {"IMPPDF", "S"}, {"CONSULTA", "S"},
                         {"ESTADO", "S"}, {"MONITOR", "S"}, {"PETICIONES", "N"}, {"DEMOSL", "DEMO2"},
                         {"CATALOGO", "S"}, {"DEMO0", "CS01"}, {"DEMO1", "AP"}}),
             "Centro de atención primaria"});
    g.Anade({"HUNMIN", "Hospital Universitario del Norte - Medicina Interna", kNulo, "0",
             Parametros({{"CONDICION", "DEMO0=\"HUN\" & DEMO1=\"MIN\""},
                         {"SQLWHERE", "DEMO0='HUN' AND DEMO1='MIN'"},
                         {"FILTRO0", "Urgentes=DEMO3=\"U\"\\DEMO3='U'"}, {"IMPPDF", "N"}, {"CONSULTA", "S"},
                         {"ESTADO", "S"}, {"MONITOR", "S"}, {"PETICIONES", "N"}, {"DEMOSL", "DEMO1,DEMO2"},
                         {"CATALOGO", "S"}, {"DEMO0", "HUN"}, {"DEMO1", "MIN"}}),
             "Servicio hospitalario; ve también resultados validados aún no impresos"});
    struct Usuario {
      const char* codigo;
      const char* clave;
      const char* grupo;
      const char* nombre;
    };
    const Usuario usuarios[] = {
        {"ADMIN", "admin", "LAB", "Administrador del portal"},
        {"DRAGARCIA", "garcia", "CS01", "Dra. Elena García Moreno"},
        {"ENFACACIAS", "acacias1", "CS01", "Enfermería C.S. Las Acacias"},
        {"DRRUIZ", "ruiz", "HUNMIN", "Dr. Pablo Ruiz Ortega"},
    };
    Insercion u(s_, pg_, "WEBUSR",
                Cols("CODIGO,ORDEN,CLAVE,GRUPO,DESCRIPCION,QUIEN,ALTA,INTENTOS,CADUCIDAD,TERMINAL,LOGIN"));
    Insercion id(s_, pg_, "CONSTS", Cols("BLOQUE,ITEMS,DESCRIPCION,VALORT,VALORN,LIBRE"));
    int orden = 0;
    for (const Usuario& us : usuarios) {
      ++orden;
      // The accounts are created 700 days before now and never expire.
      u.Anade({us.codigo, N(orden), Clave(us.codigo, us.clave), us.grupo, us.nombre, "ADMIN", DT(ahora_ - 700),
               "0", "30000101", "", kT3000});
      char item[16];
      // The same nine-digit item form as in CuentasAcceso; orders 1 to 4 here, 101 onward there.
      std::snprintf(item, sizeof item, "%09d", orden);
      id.Anade({"IDUSR", item, us.nombre, "WEB", N(orden), kNulo});
    }
    logins_ += "  Administrador del portal      ADMIN / admin\n";
    logins_ += "  Medica de centro de salud     DRAGARCIA / garcia   (grupo CS01)\n";
    logins_ += "  Centro de salud (cuenta)      CS01 / acacias\n";
    logins_ += "  Medico de hospital            DRRUIZ / ruiz        (grupo HUNMIN)\n";
  }

  static std::string Clave(const std::string& codigo, const std::string& clave) {
    // The password is lowercased before the digest, as in CuentasAcceso.
    return vw::DigestoClave(codigo, vw::MinusculasAnsi(clave), false);
  }

  struct Paciente {
    std::string pid, ape1, ape2, nombre, sexo;
    int fnac;
    // Name search key as the laboratory stores it: of "ape1 ape2, nombre".
    std::string Selector() const { return vw::selector(ape1 + " " + ape2 + ", " + nombre); }
  };

  // The patient count is max(120, analyses/6): 3000 analyses give 500 patients, and 300 give 120.
  void Pacientes() {
    long n = std::max<long>(120, o_.analisis / 6);
    Insercion p(s_, pg_, "PACIENTE",
                Cols("PID,BAJA,COMPAC,XPID,FNAC,SEXO,APE1,APE2,NOMBRE,EXTRAS,EXTRA0,EXTRA1,EXTRA2,EXTRA3,EXTRA4,"
                     "PWD,SELECTOR"));
    std::set<std::string> usados;
    for (long i = 0; i < n; ++i) {
      Paciente pa;
      // Draws numbers from 10000000 to 89999999 and retries until Dni gives an identifier not yet
      // used.
      do pa.pid = Dni(static_cast<uint32_t>(10000000 + azar_.Entero(79999999)));
      while (!usados.insert(pa.pid).second);
      bool mujer = azar_.Probabilidad(0.53);
      pa.sexo = mujer ? "M" : "H";
      pa.nombre = mujer ? azar_.Elige(NombresMujer()) : azar_.Elige(NombresHombre());
      pa.ape1 = azar_.Elige(Apellidos());
      pa.ape2 = azar_.Elige(Apellidos());
      // Birth years lie 1 to 92 years before this year, and days 1 to 28 so that every month is
      // valid.
      int anio = (hoy_ / 10000) - 1 - azar_.Entero(92);
      pa.fnac = vw::ComponeFecha(1 + azar_.Entero(28), 1 + azar_.Entero(12), anio);
      // The fixed values replace ones already drawn, so patient 0 uses the same random draws as
      // any other patient. The patients after it stay the same.
      if (i == 0) {  // the patient followed for years (more than 45 analyses)
        pa.pid = "50123456" + std::string(1, "TRWAGMYFPDXBNJZSQVHLCKE"[50123456 % 23]);
        pa.sexo = "M", pa.nombre = "María Dolores", pa.ape1 = "Sánchez", pa.ape2 = "Gil";
        pa.fnac = vw::ComponeFecha(14, 3, hoy_ / 10000 - 67);
      } else if (i == 2) {  // a name with particles, for the searches by name
        pa.sexo = "M", pa.nombre = "María de la O", pa.ape1 = "García", pa.ape2 = "López";
      }
      std::string codigo;
      // Six characters from an alphabet without I, O, 0 and 1.
      for (int k = 0; k < 6; ++k) codigo += "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"[azar_.Entero(32)];
      std::string comentario = i == 0 ? "Paciente diabética tipo 2 en seguimiento.\r\n*Avisar valores críticos al "
                                        "centro de salud."
                                      : (azar_.Probabilidad(0.05) ? "Paciente anticoagulado." : "");
      // Twelve digits from 100000000000 up to 999999999998, after "BBBB".
      std::string tarjeta = "BBBB" + N(100000000000LL + static_cast<long long>(azar_.Siguiente() % 899999999999ULL));
      std::string telefono = "6" + N(10000000 + azar_.Entero(89999999));
      // EXTRAS names slots 0, 2 and 4, filled with the phone, the card and the identifier.
      p.Anade({pa.pid, kT3000, comentario, tarjeta, N(pa.fnac), pa.sexo, pa.ape1, pa.ape2, pa.nombre,
               "0=Teléfono móvil\r\n2=Tarjeta sanitaria\r\n4=DNI", telefono, "", tarjeta, "", pa.pid, codigo, pa.Selector()});
      pacientes_.push_back(pa);
      codigos_.push_back(codigo);
    }
    // The followed patient has registered for the web; the second one has not yet.
    Insercion w(s_, pg_, "WEBDniAcceso", Cols("dni,alta,pwd,email,intentos,confirmante,publicidad"));
    w.Anade({pacientes_[0].pid, DT(ahora_ - 300), vw::DigestoClave(pacientes_[0].pid, "paciente", false),
             "maria.dolores@example.com", "0", "", ""});
    logins_ += "  Paciente registrada (DNI)     " + pacientes_[0].pid + " / paciente\n";
    logins_ += "  Paciente sin registrar        DNI " + pacientes_[1].pid + ", codigo de acceso " + codigos_[1] +
               "\n";
  }

  // Status of a result of an analysis `dias` old.
  char Estado(int dias, bool& validado, bool& impreso) {
    char e;
    if (dias > 7) {
      const char* impresos = "IIIIIIIIIHHHHYhiy";
      e = impresos[azar_.Entero(static_cast<int>(std::strlen(impresos)))];
    } else if (dias >= 2) {
      const char* c = "VVVVIIIIGGWJvw";
      e = c[azar_.Entero(static_cast<int>(std::strlen(c)))];
    } else {
      const char* c = "PPPPPdDFRrVVG";
      e = c[azar_.Entero(static_cast<int>(std::strlen(c)))];
    }
    validado = std::strchr("GHIJVWYhivwy", e) != nullptr;
    impreso = std::strchr("HIYhiy", e) != nullptr;
    return e;
  }

  // Expands profiles recursively into test codes. Any other code comes back as a single-element
  // list. Duplicates are possible, and Analisis drops them.
  std::vector<std::string> Componentes(const std::string& codigo) {
    for (const Perfil& p : Perfiles())
      if (codigo == p.codigo) {
        std::vector<std::string> r;
        std::stringstream ss(p.componentes);
        std::string c;
        while (ss >> c)
          for (const std::string& k : Componentes(c)) r.push_back(k);
        return r;
      }
    return {codigo};
  }

  std::vector<std::string> Peticion(const Paciente& pa, int edad, const Centro& ce) {
    std::vector<std::string> r;
    // Patient 0 is recognised by address, so pa must be an element of pacientes_.
    if (&pa == &pacientes_[0]) return {"PDIAB", "PBAS", azar_.Probabilidad(0.3) ? "PLIP" : "HEMO"};
    // Makes one to three draws; repeated codes are dropped, so a request can have fewer than
    // three.
    int n = 1 + azar_.Entero(3);
    std::vector<std::string> posibles = {"PBAS", "HEMO", "PLIP", "PHEP", "PREN", "PFE", "PTIR", "COAG",
                                         "ORINA", "UROC", "TSH", "PCR", "VITD", "VITB12", "HBA1C", "VSG"};
    // Emergency, endocrinology and nephrology services replace the general list before the
    // additions for sex and age.
    if (std::string(ce.servicio) == "URG") posibles = {"HEMO", "COAG", "PREN", "PCR", "GLU", "DD", "AMIL", "CK"};
    if (std::string(ce.servicio) == "END") posibles = {"PTIR", "T3L", "HBA1C", "CORT", "PRL", "INS", "PTH"};
    if (std::string(ce.servicio) == "NEF") posibles = {"PREN", "MALB", "ALBCRE", "PTH", "HEMO", "NAO"};
    if (pa.sexo == "H" && edad >= 45) posibles.push_back("PSA");
    if (pa.sexo == "M" && edad >= 18 && edad <= 42) posibles.push_back("PGEST");
    if (edad >= 50) posibles.push_back("PTUM"), posibles.push_back("SOH");
    for (int i = 0; i < n; ++i) {
      std::string c = azar_.Elige(posibles);
      if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
    }
    return r;
  }

  std::string ValorDe(const Prueba& p, int& desviado) {
    desviado = 0;
    if (p.desviacion > 0) {
      double v = azar_.Normal(p.media, p.desviacion);
      return Decimales(v, p.decimales);
    }
    std::vector<std::string> textos;
    std::stringstream ss(p.textos);
    std::string t;
    while (std::getline(ss, t, '|')) textos.push_back(t);
    // A text test with more than one text returns one of the others 12% of the time. OPROT gives
    // "Negativo" 88% of the time, otherwise "Trazas", "30" or "100" equally.
    if (textos.size() > 1 && azar_.Probabilidad(0.12)) return textos[1 + azar_.Entero(static_cast<int>(textos.size()) - 1)];
    return textos.empty() ? "" : textos[0];
  }

  void Analisis() {
    std::map<std::string, const Prueba*> porCodigo;
    for (const Prueba& p : Pruebas()) porCodigo[p.codigo] = &p;
    // Dates: the followed patient every two weeks or so; the rest spread over
    // two years (or the span asked for), more of them in the last days: as
    // many of those as two years of this size would have, so a longer span
    // keeps the daily volume of the recent days too.
    struct Hueco {
      int dias;
      size_t paciente;
    };
    std::vector<Hueco> huecos;
    // A span of 1460 days halves the chances of the last-days branches. Spans of 730 days or less
    // keep the factor at 1.
    const double escala = o_.dias > kDiasDemo ? static_cast<double>(kDiasDemo) / o_.dias : 1.0;
    // 3000 analyses give 60 follow-up slots spaced i*720/60 = 12 days apart. Fewer than 180
    // analyses give fewer slots, spread over the same 720 days.
    const long seguidas = std::min<long>(60, o_.analisis / 3);
    for (long i = 0; i < seguidas; ++i) huecos.push_back({static_cast<int>(i * 720 / std::max<long>(1, seguidas)), 0});
    for (long i = seguidas; i < o_.analisis; ++i) {
      // The last two days get 6% times the factor, days 2 to 7 get 8% of the rest, and everything
      // else is uniform over the whole span.
      int dias = azar_.Probabilidad(0.06 * escala) ? azar_.Entero(2)
                 : azar_.Probabilidad(0.08 * escala) ? 2 + azar_.Entero(6)
                                                     : azar_.Entero(o_.dias);
      // Other patients are drawn from index 1 up, so patient 0 gets only the follow-up slots.
      huecos.push_back({dias, 1 + static_cast<size_t>(azar_.Entero(static_cast<int>(pacientes_.size()) - 1))});
    }
    // Oldest first, so sid rises with the date. The stable sort keeps slots with the same day in
    // creation order.
    std::stable_sort(huecos.begin(), huecos.end(), [](const Hueco& a, const Hueco& b) { return a.dias > b.dias; });

    Insercion ad(s_, pg_, "ADATOS",
                 Cols("SID,FECHA,BAJA,ALTA,PID,COMANA,PRUEBAS,NFAC,FFACTURA,ITEMS,QUIEN,DEMOS,DEMO0,DEMO1,DEMO2,"
                      "DEMO3,DEMO4,DEMO5,DEMO6,DEMO7,DEMO8,DEMO9,BLOQUEADO,GLOBAL"));
    Insercion av(s_, pg_, "AVALOR",
                 Cols("SID,FECHA,BAJA,MUESTRA,PRUEBA,ALTA,ORDEN,STATUS,VALOR,COMENTARIO,BINARIO,TIPOBIN,MOD"),
                 {"BINARIO"});
    Insercion bv(s_, pg_, "BVALOR", Cols("SID,FECHA,BAJA,PRUEBA,MUESTRA,QMOD,FHMOD,QVAL,FHVAL,QINF,FHINF"));
    Insercion mct(s_, pg_, "MCT", Cols("sid,fecha,RECIBIDO"));
    long sid = 100000;
    size_t ciclo = 0;  // the newest analyses go through every status letter
    // After the sort, the last twelve slots are the newest analyses. Their results take the states
    // of kTodosEstados in turn, so every state letter appears. Estado is still called for them so
    // the random sequence does not change.
    const long ciclados = std::min<long>(12, o_.analisis);
    for (size_t h = 0; h < huecos.size(); ++h) {
      const Hueco& hu = huecos[h];
      const Paciente& pa = pacientes_[hu.paciente];
      double dia = std::floor(ahora_) - hu.dias;
      int fecha = vw::InstanteToFecha(dia);
      // Moving a Sunday back to Saturday makes the recomputed age one day more than the slot's.
      if (vw::DiaSemana(fecha) == 7) dia -= 1, fecha = vw::InstanteToFecha(dia);  // closed on Sundays
      int dias = static_cast<int>(std::floor(ahora_) - dia);
      ++sid;
      // Registered between 08:00 and 10:29, but kept 0.01 day before now for analyses from today.
      double alta = dia + (8 * 60 + azar_.Entero(150)) / 1440.0;
      if (alta > ahora_) alta = ahora_ - 0.01;
      // The yyyymmdd difference divided by 10000 gives whole years. A birthday on 0615 against an
      // analysis on 0614 forty years later gives 399999, which is 39.
      int edad = (fecha - pa.fnac) / 10000;
      // Patient 0 always comes from the first centre.
      const Centro& ce = hu.paciente == 0 ? kCentros[0] : kCentros[static_cast<size_t>(azar_.Entero(static_cast<int>(kCentros.size())))];
      const Medico& me = std::string(ce.codigo) == "CS01" && azar_.Probabilidad(0.6) ? kMedicos[0]
                         : kMedicos[static_cast<size_t>(azar_.Entero(static_cast<int>(kMedicos.size())))];
      bool urgente = std::string(ce.servicio) == "URG" || azar_.Probabilidad(0.04);
      std::vector<std::string> pedidas = Peticion(pa, edad, ce);
      std::string pruebas;
      std::vector<std::string> tests;
      for (const std::string& c : pedidas) {
        // Builds "+PBAS\+HEMO\" for PBAS and HEMO. The earlier-header branch below cuts this
        // string at the first "\".
        pruebas += "+" + c + "\\";
        for (const std::string& t : Componentes(c))
          if (std::find(tests.begin(), tests.end(), t) == tests.end()) tests.push_back(t);
      }
      std::sort(tests.begin(), tests.end(), [this](const std::string& a, const std::string& b) { return orden_[a] < orden_[b]; });
      bool todosImpresos = true, alguno = false;
      bool reciente = static_cast<long>(h) >= static_cast<long>(huecos.size()) - ciclados;
      for (const std::string& t : tests) {
        const Prueba* p = porCodigo[t];
        if (!p) continue;
        bool validado, impreso;
        char e = Estado(dias, validado, impreso);
        if (reciente) {
          e = kTodosEstados[ciclo++ % std::strlen(kTodosEstados)];
          validado = std::strchr("GHIJVWYhivwy", e) != nullptr;
          impreso = std::strchr("HIYhiy", e) != nullptr;
        }
        int desviado;
        // A pending result ('P') has no value.
        std::string valor = e == 'P' ? "" : ValorDe(*p, desviado);
        std::string muestra = std::string(p->seccion1) == "MIC" ? p->muestra : "";
        std::string comentario;
        if (t == "UROC" && valor.find("coli") != std::string::npos)
          comentario = "Sensible a fosfomicina y nitrofurantoína.\r\n*Antibiograma en el sistema.";
        if (t == "GLU" && !valor.empty() && std::atof(valor.c_str()) > 126) comentario = "Valor compatible con hiperglucemia.";
        // Entry 0.08 to 0.18 day after registration, validation 0.2 later, and printing 0.5 to 1.5
        // after that. Validation is capped just before now and printing at now.
        double fhmod = alta + 0.08 + azar_.Real() * 0.1;
        double fhval = validado ? std::min(fhmod + 0.2, ahora_ - 0.001) : 0;
        double fhinf = impreso ? std::min(fhval + 0.5 + azar_.Real(), ahora_) : 0;
        av.Anade({N(sid), N(fecha), kT3000, muestra, t, DT(alta), N(orden_[t] * 10), std::string(1, e), valor,
                  comentario, kNulo, "X", kNulo});
        bv.Anade({N(sid), N(fecha), kT3000, t, muestra, "TEC1", DT(fhmod), validado ? Valor("JMR") : Valor(""),
                  validado ? Valor(DT(fhval)) : kNulo, impreso ? Valor("000000002") : Valor(""),
                  impreso ? Valor(DT(fhinf)) : kNulo});
        // A result corrected after its first entry keeps its earlier version.
        if (validado && azar_.Probabilidad(0.01)) {
          av.Anade({N(sid), N(fecha), DT(fhmod), muestra, t, DT(alta), N(orden_[t] * 10), "V",
                    ValorDe(*p, desviado), "", kNulo, "X", kNulo});
        }
        todosImpresos = todosImpresos && impreso;
        alguno = true;
        ++resultados_;
      }
      // "A" unless every result was printed and at least one exists. Fully printed analyses are
      // "W" 20% of the time, otherwise "H".
      std::string global = alguno && todosImpresos ? (azar_.Probabilidad(0.2) ? "W" : "H") : "A";
      std::string demos = "0=" + std::string(ce.descripcion) + "\r\n1=" + kServicios.at(ce.servicio) + "\r\n2=" +
                          me.nombre + "\r\n3=" + (urgente ? "Urgente" : "Normal");
      std::string comana = azar_.Probabilidad(0.08) ? "Paciente en ayunas.\r\n*Muestra recibida a las 10:40." : "";
      // Exactly one analysis, the middle one in date order, is marked as locked.
      std::string bloqueado = h == huecos.size() / 2 ? "1" : "0";
      std::vector<Valor> fila = {N(sid), N(fecha), kT3000, DT(alta), pa.pid, comana, pruebas, "", "0", "",
                                 "TEC1", demos, ce.codigo, ce.servicio, me.codigo, urgente ? "U" : "N",
                                 "", "", "", "", "", "", bloqueado, global};
      // In 3% of analyses an earlier header with BAJA set to registration plus 0.02 keeps only the
      // first requested code, so "+PBAS\+HEMO\" becomes "+PBAS\". The current row's ALTA is set to
      // that same instant.
      if (azar_.Probabilidad(0.03)) {
        // An earlier version of the header: the request was changed later.
        std::vector<Valor> antes = fila;
        antes[2] = DT(alta + 0.02);
        antes[6] = pruebas.substr(0, pruebas.find('\\') + 1);
        ad.Anade(antes);
        fila[3] = DT(alta + 0.02);
      }
      ad.Anade(fila);
      // MCT gets only analyses under 30 days old.
      if (dias < 30) mct.Anade({N(sid), N(fecha), DT(alta + 0.02)});
    }
    analisis_ = sid - 100000;
  }

  void Buzon() {
    Insercion b(s_, pg_, "BUZON",
                Cols("FECHA,PID,APE1,APE2,NOMBRE,SELECTOR,LOC,LOCALIZADOR,PRUEBAS,DEMO0,DEMO1,DEMO2,DEMO3,DEMO4,"
                     "DEMO5,DEMO6,DEMO7,DEMO8,DEMO9,GLOBAL"));
    for (int i = 0; i < 20 && !pacientes_.empty(); ++i) {
      const Paciente& pa = pacientes_[static_cast<size_t>(azar_.Entero(static_cast<int>(pacientes_.size())))];
      int fecha = vw::InstanteToFecha(std::floor(ahora_) + azar_.Entero(10));
      b.Anade({N(fecha), pa.pid, pa.ape1, pa.ape2, pa.nombre, pa.Selector(), "*" + N(5000 + i), "P" + N(5000 + i),
               "+PBAS\\+HEMO\\", i % 2 ? "CS01" : "CS02", "AP", "M01", "N", "", "", "", "", "", "", "A"});
    }
  }

  soci::session& s_;
  bool pg_;
  const Opciones& o_;
  Azar azar_;
  int hoy_;
  double ahora_;
  std::map<std::string, int> orden_;
  std::vector<Paciente> pacientes_;
  std::vector<std::string> codigos_;
  std::string logins_;
  long resultados_ = 0;
  long analisis_ = 0;
};

// Splits a schema script into statements. Text from "--" to the end of a line is dropped. A
// statement ends at a line whose last non-blank character is ";", and that ";" is removed. Text
// left after the last ";" becomes one final statement.
std::vector<std::string> Sentencias(const std::string& texto) {
  std::vector<std::string> r;
  std::string actual;
  std::stringstream ss(texto);
  std::string linea;
  while (std::getline(ss, linea)) {
    size_t c = linea.find("--");
    if (c != std::string::npos) linea.erase(c);
    actual += linea + "\n";
    std::string_view t = vw::TrimRight(linea);
    if (!t.empty() && t.back() == ';') {
      std::string s(vw::Trim(actual));
      s.pop_back();
      if (!s.empty()) r.push_back(s);
      actual.clear();
    }
  }
  if (!vw::Trim(actual).empty()) r.emplace_back(vw::Trim(actual));
  return r;
}

// The connection string with its dbname item replaced.
std::string ConBase(const std::string& cadena, const std::string& nombre) {
  std::string r;
  std::stringstream ss(cadena.substr(cadena.find("://") + 3));
  std::string item;
  while (ss >> item)
    if (item.rfind("dbname=", 0) != 0) r += item + " ";
  return "postgresql://" + r + "dbname=" + nombre;
}

std::string FicheroSQLite(const std::string& cadena) {
  std::string resto = cadena.substr(cadena.find("://") + 3);
  size_t p = resto.find("db=");
  std::string f = p == std::string::npos ? resto : resto.substr(p + 3);
  return f.substr(0, f.find(' '));
}

int Uso() {
  std::fprintf(stderr,
               "uso: vornaweb-demodata --base CONEXION [--crea-base NOMBRE] [--esquema FICHERO]\n"
               "                       [--analyses N] [--semilla N] [--hoy aaaammdd] [--logins FICHERO]\n"
               "                       [--dias N] [--si-existe]\n");
  return 2;
}

}  // namespace
}  // namespace demo

int main(int argc, char** argv) {
  using namespace demo;
  Opciones o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value. A missing value throws, and the catch below turns it
    // into the usage message.
    auto valor = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("falta el valor de " + a);
      return argv[++i];
    };
    try {
      if (a == "--base") o.base = valor();
      else if (a == "--crea-base") o.creaBase = valor();
      else if (a == "--esquema") o.esquema = valor();
      else if (a == "--analyses" || a == "--analisis") o.analisis = std::stol(valor());
      else if (a == "--semilla" || a == "--seed") o.semilla = std::stoull(valor());
      else if (a == "--hoy") o.hoy = std::stoi(valor());
      else if (a == "--dias") o.dias = std::stoi(valor());
      else if (a == "--logins") o.logins = valor();
      else if (a == "--si-existe") o.siExiste = true;
      else return Uso();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vornaweb-demodata: %s\n", e.what());
      return Uso();
    }
  }
  // The connection string must name an engine with "://", and at least one analysis is needed.
  if (o.base.find("://") == std::string::npos || o.analisis < 1) return Uso();
  if (o.hoy == 0) o.hoy = vw::InstanteToFecha(vw::Ahora());
  if (vw::FechaToInstante(o.hoy) <= 0) return Uso();
  // The dates are kept as instants since 30 December 1899: none before it.
  if (o.dias < 8 || vw::FechaToInstante(o.hoy) - o.dias - 1 <= 0) {
    std::fprintf(stderr, "vornaweb-demodata: --dias %d no cabe: debe ser de 8 o más y no llegar antes de 1900\n", o.dias);
    return 2;
  }
  const std::string motor = o.base.substr(0, o.base.find("://"));
  const bool pg = motor == "postgresql";
  if (motor != "sqlite3" && !pg) {
    std::fprintf(stderr, "vornaweb-demodata: motor no admitido: %s\n", motor.c_str());
    return 2;
  }
  if (o.esquema.empty()) {
    // By default the schema is taken from the directory this source file was built from.
    std::string dir = vw::ExtraeDirectorio(__FILE__);
    o.esquema = dir + (pg ? "schema-postgres.sql" : "schema-sqlite.sql");
  }
  try {
    std::string cadena = o.base;
    if (!pg) {
      std::string fichero = FicheroSQLite(cadena);
      // Any error while reading the mark just falls through to rebuilding the database.
      if (o.siExiste && vw::ExisteFichero(fichero)) {
        try {
          soci::session s(cadena);
          std::string libre;
          s << "SELECT LIBRE FROM CONSTS WHERE BLOQUE='DEMO' AND ITEMS='GENERADO'", soci::into(libre);
          if (libre == Marca(o)) return 0;
        } catch (const std::exception&) {
        }
      }
      // Removes the database file together with its WAL, shared-memory and journal files, so the
      // new schema starts from an empty file.
      for (const char* suf : {"", "-wal", "-shm", "-journal"}) std::remove((fichero + suf).c_str());
    } else if (!o.creaBase.empty()) {
      // The name is spliced into SQL, so only letters, digits and underscores are accepted.
      for (char c : o.creaBase)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
          throw std::runtime_error("nombre de base no válido: " + o.creaBase);
      soci::session s(cadena);
      s << "DROP DATABASE IF EXISTS " + o.creaBase;
      // PostgreSQL requires template0 when the new database's encoding or locale differs from the
      // template's.
      s << "CREATE DATABASE " + o.creaBase + " ENCODING 'WIN1252' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0";
      cadena = ConBase(cadena, o.creaBase);
    }
    std::string esquema;
    if (!vw::LeeFichero(o.esquema, esquema)) throw std::runtime_error("no se puede leer " + o.esquema);
    soci::session s(cadena);
    if (pg) s << "SET client_encoding TO 'WIN1252'";
    for (const std::string& sql : Sentencias(esquema)) s << sql;
    // Syncing is off during the bulk load and set back to NORMAL afterwards.
    if (!pg) s << "PRAGMA synchronous=OFF";
    Generador g(s, pg, o);
    {
      soci::transaction t(s);
      g.Todo();
      t.commit();
    }
    if (!pg) s << "PRAGMA synchronous=NORMAL";
    if (pg) s << "ANALYZE";
    else s << "ANALYZE";
    if (!o.logins.empty()) {
      // The file is truncated and written in binary mode, so the "\n" line ends are kept as they
      // are.
      std::ofstream f(o.logins, std::ios::binary | std::ios::trunc);
      f << g.Logins();
      if (!f) throw std::runtime_error("no se puede escribir " + o.logins);
    }
    std::fprintf(stderr, "vornaweb-demodata: %ld analisis, %ld resultados\n", o.analisis, g.Resultados());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornaweb-demodata: %s\n", e.what());
    return 1;
  }
  return 0;
}

// The database session: settings, connection and query helpers.
#include "core/nucleus.h"

#include <cstdlib>
#include <stdexcept>

#include "access/esconde.h"
#include "core/basesoci.h"
#include "core/fechas.h"
#include "core/formato.h"
#include "core/plataforma.h"
#include "core/reloj.h"
#include "core/texto.h"
#include "core/traduccion.h"
#include "web/log.h"

namespace vw {

// These three are set by LeeLocal from the LIBRE text of Local; they keep these defaults when that
// read fails or no connection opens.
std::string DobleVal;
int FechaVal = 0;
bool ExternoFijo = false;

namespace {

// Points at the session being built or last built; the destructor clears it only while it still
// points at that same object.
Tnucleus* g_nucleo = nullptr;

// Used as `base` only when nucleus.ini is missing or cannot be loaded.
const char* const kBaseDefecto = "Provider=MSDASQL.1;Persist Security Info=False;User ID=AUTO;Data Source=Vorna";

// Columns that hold bytes. PostgreSQL hands bytea columns to SOCI as
// hexadecimal text ("\x4142..."); these are turned back into bytes.
bool EsColumnaBinaria(std::string_view nombre) {
  // Names are matched without case, and TextoCampo asks this only when the engine is PostgreSQL.
  static const char* const kBinarias[] = {"BINARIO", "ANAGRAMA", "FIRMA", "DATOS", "PDF"};
  for (const char* b : kBinarias)
    if (IgualesSinCaso(nombre, b)) return true;
  return false;
}

int ValorHex(char c) {
  // Returns -1 for anything that is not a hex digit, which DesdeHexBytea reads as "not in bytea
  // form".
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\x4142" -> "AB"; false when the text is not in that form.
bool DesdeHexBytea(const std::string& t, std::string& bytes) {
  // Needs the "\x" prefix and an even length, so that each pair after it is one byte; "\x4142" has
  // six characters and gives two bytes. On failure `bytes` is left untouched, so a caller may pass
  // the same string as input and output.
  if (t.size() < 2 || t[0] != '\\' || t[1] != 'x' || t.size() % 2) return false;
  std::string r;
  r.reserve((t.size() - 2) / 2);
  for (size_t i = 2; i < t.size(); i += 2) {
    int a = ValorHex(t[i]), b = ValorHex(t[i + 1]);
    if (a < 0 || b < 0) return false;
    r += static_cast<char>(a * 16 + b);
  }
  bytes = std::move(r);
  return true;
}

// Inverse of DesdeHexBytea: high nibble first, lowercase digits; an empty input gives just "\x".
std::string HexBytea(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string r = "\\x";
  r.reserve(2 + bytes.size() * 2);
  for (unsigned char c : bytes) {
    r += kHex[c >> 4];
    r += kHex[c & 15];
  }
  return r;
}

std::string Real(double v) {
  char buf[40];
  // At most 15 significant digits; very large or very small values switch to exponent form.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Text of one field of a row.
std::string TextoCampo(const soci::row& fila, size_t i, bool bytea) {
  // A NULL field gives empty text; Ejecuta reads the indicator separately to keep NULL apart from
  // empty.
  if (fila.get_indicator(i) == soci::i_null) return {};
  const soci::column_properties& p = fila.get_properties(i);
  switch (p.get_data_type()) {
    case soci::dt_string:
    case soci::dt_blob:
    case soci::dt_xml: {
      std::string t = fila.get<std::string>(i);
      // A value that is not in "\x" form is returned as it was read.
      if (bytea && EsColumnaBinaria(p.get_name())) DesdeHexBytea(t, t);
      return t;
    }
    case soci::dt_double: return Real(fila.get<double>(i));
    case soci::dt_integer: return std::to_string(fila.get<int>(i));
    case soci::dt_long_long: return std::to_string(fila.get<long long>(i));
    case soci::dt_unsigned_long_long: return std::to_string(fila.get<unsigned long long>(i));
    case soci::dt_date: {
      std::tm t = fila.get<std::tm>(i);
      char buf[40];
      // Dates always come out as yyyy-mm-dd hh:mm:ss, whatever `formato` says; tm_year counts from
      // 1900 and tm_mon from 0.
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                    t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
      return buf;
    }
  }
  // Any data type not listed above gives empty text.
  return {};
}

// The error of the engine, in the system's words. The engine's message alone
// (without SOCI's context, which may quote bound values).
std::runtime_error ErrorBase(const soci::soci_error& e) {
  return std::runtime_error("Error de base de datos: " + e.get_error_message());
}

std::string Recortado(const std::string& s) { return std::string(Trim(s)); }

}  // namespace

Tnucleus* Nucleo() { return g_nucleo; }

Tnucleus::Tnucleus() {
  // Registered first, so Nucleo() returns this object from the start of construction.
  g_nucleo = this;
  // 1.
  global = "GLOBAL";
  RegLOG().Registra("Directorio: " + DirectorioPrograma());
  // 2-4.
  LeeIni();
  // 5-7.
  Conecta();
  // 8-10: only on a connection that opened; an error skips the rest.
  if (Conectado()) {
    RegLOG().Registra("Ya iniciamos");
    // A failure reading Local is logged with the password masked and does not stop construction.
    try {
      LeeLocal();
    } catch (const std::exception& e) {
      RegLOG().Registra(SinClave(e.what()));
    }
  }
  // 11: the result collection is the member Resultados.
}

Tnucleus::~Tnucleus() {
  // The result members are emptied before the session closes; a failing close is swallowed, so the
  // destructor does not throw.
  Actual = nullptr;
  Resultados.clear();
  try {
    if (sesion_) sesion_->close();
  } catch (...) {
  }
  sesion_.reset();
  if (g_nucleo == this) g_nucleo = nullptr;
}

void Tnucleus::LeeIni() {
  const std::string ruta = DirectorioPrograma() + "nucleus.ini";
  // Without a loadable nucleus.ini the list is cleared and fixed defaults are used, so every later
  // Ini.Values read returns empty text.
  IniCargado = ExisteFichero(ruta) && Ini.LoadFromFile(ruta);
  if (IniCargado) {
    FIRMAPDF = Ini.Values("FIRMAPDF");
    QUITARPREFIJOS = Recortado(Ini.Values("QUITARPREFIJOS"));
    T3000 = Ini.Values("T3000");
    SQLTIPO = Ini.Values("SQLTIPO");
    SQLTOP = Ini.Values("SQLTOP");
    SQLLIMIT = Ini.Values("SQLLIMIT");
    SQLNULO = Ini.Values("SQLNULO");
    formato = Ini.Values("formato");
    std::string g = Recortado(Ini.Values("global"));
    if (!g.empty()) global = g;
    inicial = Ini.Values("inicial");
    for (int i = 0; i < 10; ++i) FijaTextoSexo(i, Trim(Ini.Values("SEXO" + std::to_string(i))));
    base = Ini.Values("base");
  } else {
    Ini.Clear();
    base = kBaseDefecto;
    T3000 = "'01/01/3000 00:00:00'";
    formato = "mm/dd/yyyy hh:nn:ss";
  }
  RegLOG().Registra("Conexión: " + OcultaClave(base));
  // These run with or without the ini; without it DEMO, EXTRA and the other texts end empty and
  // C_firmante falls to -1.
  for (int i = 0; i < 10; ++i) DEMO[i] = Ini.Values("DEMO" + std::to_string(i));
  for (int i = 0; i < 5; ++i) EXTRA[i] = Ini.Values("EXTRA" + std::to_string(i));
  C_firmante = StrToIntDef(Trim(Ini.Values("C_firmante")), -1);
  Labo_Nombre = Ini.Values("Labo_Nombre");
  version = Recortado(Ini.Values("version"));
  TipoWeb = Recortado(Ini.Values("TipoWeb"));
  condicion = Recortado(Ini.Values("condicion"));
  Tipo = MayusculasAnsi(Recortado(Ini.Values("Tipo")));
  // Only a trimmed version of exactly "2" adds the MOD='1' clause; any other value gives an empty
  // clause.
  ClausulaMod = version == "2" ? ",MOD='1'" : "";
  RegLOG().Registra("Modificación: " + ClausulaMod);
}

void Tnucleus::Conecta() {
  // The old session is dropped first, so a failed reconnection leaves Conectado() false; errors
  // are logged with the password masked, never thrown.
  sesion_.reset();
  try {
    Leeclaves();
    std::string cadena = CadenaSOCI(base, UsuarioBase, ClaveBase);
    motor_ = cadena.substr(0, cadena.find("://"));
    if (motor_ == "sqlite3") {
      // SQLite would make an empty database where the file is missing.
      std::string resto = cadena.substr(cadena.find("://") + 3);
      size_t p = resto.find("db=");
      std::string fichero = p == std::string::npos ? resto : resto.substr(p + 3);
      fichero = fichero.substr(0, fichero.find(' '));
      if (fichero.empty() || !ExisteFichero(fichero))
        throw std::runtime_error("No existe la base de datos " + fichero);
    }
    auto s = std::make_unique<soci::session>(cadena);
    // Stored before `inicial` runs, because EjecutaQuery reaches the session through Sesion(); if
    // `inicial` fails, the session stays open and only the error is logged.
    sesion_ = std::move(s);
    if (!inicial.empty()) {
      RegLOG().Registra("Inicial: " + inicial);
      EjecutaQuery(inicial);
    }
  } catch (const soci::soci_error& e) {
    RegLOG().Registra(SinClave("Error de conexión: " + e.get_error_message()));
  } catch (const std::exception& e) {
    RegLOG().Registra(SinClave(e.what()));
  }
}

bool Tnucleus::Reconecta() {
  Conecta();
  return Conectado();
}

void Tnucleus::LeeLocal() {
  TConsulta c = Consulta("select * from Local where bloque='SISTEMA' and ITEMS='GENERAL'", {}, 1);
  TListaTextos libre;
  libre.SetText(c.Texto(0, "LIBRE"));
  DobleVal = Recortado(libre.Values("DobleVal"));
  FechaVal = StrToIntDef(Trim(libre.Values("FechaVal")), 0);
  // Case matters: only a value starting with a capital "S" sets the flag.
  ExternoFijo = !libre.Values("ExternoFijo").empty() && libre.Values("ExternoFijo")[0] == 'S';
}

std::string Tnucleus::SinClave(std::string texto) const {
  // Only passwords of three characters or more are masked; shorter ones stay in the text.
  if (ClaveBase.size() >= 3) texto = CambiaCadena("****", texto, ClaveBase);
  return texto;
}

bool Tnucleus::Conectado() const { return sesion_ != nullptr; }

soci::session& Tnucleus::Sesion() {
  if (!sesion_) throw std::runtime_error("No hay conexión con la base de datos");
  return *sesion_;
}

TConsulta Tnucleus::Consulta(const std::string& sql, const TParametros& params, size_t maxFilas) {
  TConsulta r;
  Ejecuta(sql, params, &r, maxFilas);
  return r;
}

void Tnucleus::Ejecuta(const std::string& sql, const TParametros& params, TConsulta* salida, size_t maxFilas) {
  // Checked before the session is asked for, so this error comes first even when there is no
  // connection.
  if (sql.find('\0') != std::string::npos) throw std::runtime_error("Sentencia SQL con caracteres nulos");
  soci::session& s = Sesion();
  const bool bytea = motor_ == "postgresql";
  // Values as SOCI takes them; they must live until the statement is done.
  std::vector<std::string> textos(params.size());
  // Nulo and Binario parameters bind elements of these two vectors by reference. Both are sized
  // before binding and never resized, so those references stay valid.
  std::vector<soci::indicator> indicadores(params.size(), soci::i_ok);
  try {
    soci::row fila;
    soci::details::prepare_temp_type pt = (s.prepare << sql);
    // A row is bound only when the caller wants results; plain statements run with no output.
    if (salida) pt, soci::into(fila);
    for (size_t i = 0; i < params.size(); ++i) {
      const TParametro& p = params[i];
      switch (p.clase) {
        case TParametro::Clase::Texto:
          if (p.texto.find('\0') != std::string::npos)
            throw std::runtime_error("Valor con caracteres nulos en " + p.nombre);
          // Text parameters bind the caller's own string, which must outlive the call. Binary ones
          // bind a copy held in `textos`, written in "\x" hex under PostgreSQL.
          pt, soci::use(p.texto, p.nombre);
          break;
        case TParametro::Clase::Binario:
          textos[i] = bytea ? HexBytea(p.texto) : p.texto;
          pt, soci::use(textos[i], p.nombre);
          break;
        case TParametro::Clase::Entero: pt, soci::use(p.entero, p.nombre); break;
        case TParametro::Clase::Real: pt, soci::use(p.real, p.nombre); break;
        case TParametro::Clase::Nulo:
          indicadores[i] = soci::i_null;
          // A NULL binds the empty slot of `textos` with the null indicator.
          pt, soci::use(textos[i], indicadores[i], p.nombre);
          break;
      }
    }
    soci::statement st(pt);
    // execute(true) fetches the first row; when there is none, `salida` is left without columns or
    // rows.
    bool hay = st.execute(true);
    if (hay && salida) {
      TConsulta& r = *salida;
      std::vector<std::string> nombres;
      for (size_t i = 0; i < fila.size(); ++i) nombres.push_back(fila.get_properties(i).get_name());
      r.PonColumnas(std::move(nombres));
      do {
        std::vector<std::string> valores(fila.size());
        std::vector<bool> nulos(fila.size());
        for (size_t i = 0; i < fila.size(); ++i) {
          nulos[i] = fila.get_indicator(i) == soci::i_null;
          valores[i] = TextoCampo(fila, i, bytea);
        }
        r.AnadeFila(std::move(valores), std::move(nulos));
      } while ((maxFilas == 0 || r.Filas() < maxFilas) && st.fetch());
    }
  } catch (const soci::soci_error& e) {
    // Driver errors become std::runtime_error carrying only the engine message; other exceptions,
    // such as the NUL checks, pass unchanged.
    throw ErrorBase(e);
  }
}

void Tnucleus::EjecutaQuery(const std::string& sql, const TParametros& params) {
  Ejecuta(sql, params, nullptr, 0);
}

TListaTextos Tnucleus::LeeBase(const std::string& sql, bool vigentes, const TParametros& params) {
  TListaTextos lineas;
  std::string texto = sql;
  // The live-row filter goes just before the first lowercase " order ", or else on a new line at
  // the end; both need the statement to have a WHERE already. With the default T3000, "... where
  // x=1 order by a" becomes "... where x=1 and baja='01/01/3000 00:00:00' order by a".
  if (vigentes) {
    size_t p = texto.find(" order ");
    if (p != std::string::npos)
      texto.insert(p, " and baja=" + T3000);
    else
      texto += "\nand baja=" + T3000;
  }
  try {
    TConsulta c = Consulta(texto, params);
    for (size_t f = 0; f < c.Filas(); ++f) {
      // Live rows become one line each, with every field followed by "|"; otherwise each field
      // becomes its own name=value line, so the rows run on in one list.
      if (vigentes) {
        std::string linea;
        for (size_t i = 0; i < c.Columnas(); ++i) linea += c.Texto(f, i) + "|";
        if (!linea.empty()) lineas.Add(linea);
      } else {
        for (size_t i = 0; i < c.Columnas(); ++i) lineas.Add(c.Nombre(i) + "=" + c.Texto(f, i));
      }
    }
  } catch (const std::exception& e) {
    // Errors are logged together with the full statement, and the lines collected so far are
    // returned.
    RegLOG().Registra(std::string(e.what()) + "\r\n" + texto);
  }
  return lineas;
}

std::string Tnucleus::Leetexto(const std::string& sql, const TParametros& params) {
  TConsulta c = Consulta(sql, params, 1);
  std::string r;
  // Fields are joined by "|" with no trailing separator, unlike LeeBase and LeeTabla.
  for (size_t i = 0; i < c.Columnas(); ++i) r += (i ? "|" : "") + c.Texto(0, i);
  return r;
}

std::string Tnucleus::LeeDato(const std::string& sql, const TParametros& params) {
  return Consulta(sql, params, 1).Texto(0, 0);
}

TListaTextos Tnucleus::LeeTabla(const std::string& sql, char separador, const TParametros& params) {
  TConsulta c = Consulta(sql, params);
  TListaTextos lineas;
  for (size_t f = 0; f < c.Filas(); ++f) {
    std::string linea;
    for (size_t i = 0; i < c.Columnas(); ++i) linea += c.Texto(f, i) + separador;
    if (!linea.empty()) lineas.Add(linea);
  }
  return lineas;
}

std::string Tnucleus::LeeVarios(const std::string& sql, const TParametros& params) {
  TConsulta c = Consulta(sql, params);
  std::string r;
  // Each value is followed by a comma, so the result ends with one; no rows give empty text.
  for (size_t f = 0; f < c.Filas(); ++f) r += c.Texto(f, 0) + ",";
  return r;
}

std::string Tnucleus::LeeBinario(const std::string& sql, const TParametros& params) {
  std::string r = Consulta(sql, params, 1).Texto(0, 0);
  // A bytea column under another name still arrives as hexadecimal text.
  if (motor_ == "postgresql") DesdeHexBytea(r, r);
  return r;
}

std::string Tnucleus::CargaGrafico(const std::string& sql, const TParametros& params) {
  // A leading "#" is dropped before the query runs.
  return LeeBinario(!sql.empty() && sql[0] == '#' ? sql.substr(1) : sql, params);
}

// SQLTOP goes after the leading SELECT and SQLLIMIT on a new line at the end; either, both or
// neither may be set. If SQLTOP formats to "TOP 5", "select a from T" becomes "select TOP 5 a from
// T". A pattern that FormateaSeguro rejects is logged and its part skipped.
std::string Tnucleus::Limita(const std::string& sql, int n) const {
  std::string r = sql;
  if (!SQLTOP.empty()) {
    std::string top;
    if (!FormateaSeguro(top, SQLTOP, {n})) {
      RegLOG().Registra("SQLTOP no válido: " + SQLTOP);
    } else {
      size_t i = 0;
      while (i < r.size() && static_cast<unsigned char>(r[i]) <= ' ') ++i;
      // Leading blanks are skipped and case is ignored; a statement that does not start with
      // "SELECT " gets no TOP clause.
      if (IgualesSinCaso(std::string_view(r).substr(i, 7), "SELECT ")) r.insert(i + 7, top + " ");
    }
  }
  if (!SQLLIMIT.empty()) {
    std::string limite;
    if (!FormateaSeguro(limite, SQLLIMIT, {n}))
      RegLOG().Registra("SQLLIMIT no válido: " + SQLLIMIT);
    else
      r += "\n" + limite;
  }
  return r;
}

std::string Tnucleus::FechaSQL(double instante) const { return FormateaInstante(formato, instante); }

void Tnucleus::InsertLopd2(const std::string& quien, const std::string& modulo) {
  // The person is the patient pid, or the sid when the pid is longer than ten characters; a
  // non-blank `quien` overrides both.
  std::string persona = Paciente.pid;
  if (persona.size() > 10) persona = Adatos.sid;
  if (!Trim(quien).empty()) persona = quien;
  char* fin = nullptr;
  long long sid = std::strtoll(Adatos.sid.c_str(), &fin, 10);
  bool sidBien = !Adatos.sid.empty() && *fin == '\0';
  long long fecha = std::strtoll(Adatos.fecha.c_str(), &fin, 10);
  bool fechaBien = !Adatos.fecha.empty() && *fin == '\0';
  // Both sid and fecha must be whole integers with nothing after them; otherwise nothing is
  // written and only a log line remains.
  if (!sidBien || !fechaBien) {
    RegLOG().Registra("LOPD2 sin análisis cargado");
    return;
  }
  try {
    EjecutaQuery("INSERT INTO LOPD2 (CUANDO,QUIEN,FECHA,SID,MODULO)  VALUES (:CUANDO,:QUIEN,:FECHA,:SID,:MODULO)",
                 {TParametro::Texto("CUANDO", FechaSQL(Ahora())), TParametro::Texto("QUIEN", persona),
                  TParametro::Entero("FECHA", fecha), TParametro::Entero("SID", sid),
                  TParametro::Texto("MODULO", modulo)});
  } catch (const std::exception&) {
    // An access record that cannot be written never stops the request.
  }
}

}  // namespace vw

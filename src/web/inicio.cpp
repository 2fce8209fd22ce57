// Start-up of the web data module: folders of the installation, the program's
// ini file, "sac.txt" and the database session.
#include <unistd.h>

#include "core/nucleus.h"
#include "core/plataforma.h"
#include "core/texto.h"
#include "web/log.h"
#include "web/oxcomun.h"

namespace vw {

namespace {

// Sections and keys of an ini file, names matched without regard to case.
class FicheroIni {
 public:
  explicit FicheroIni(const std::string& ruta) {
    std::string texto;
    if (!LeeFichero(ruta, texto)) return;
    TListaTextos l;
    l.SetText(texto);
    std::string seccion;
    for (const std::string& linea : l.Lineas()) {
      std::string_view t = Trim(linea);
      if (t.empty() || t[0] == ';') continue;
      if (t.front() == '[' && t.back() == ']') {
        seccion = MayusculasAnsi(Trim(t.substr(1, t.size() - 2)));
        continue;
      }
      size_t p = t.find('=');
      if (p == std::string_view::npos) continue;
      claves_.Add(seccion + "\x01" + MayusculasAnsi(Trim(t.substr(0, p))) + "=" + std::string(Trim(t.substr(p + 1))));
    }
  }
  std::string Lee(std::string_view seccion, std::string_view clave, std::string_view defecto = {}) const {
    int i = claves_.IndexOfName(MayusculasAnsi(seccion) + "\x01" + MayusculasAnsi(clave));
    return i < 0 ? std::string(defecto) : claves_.ValueFromIndex(static_cast<size_t>(i));
  }
  int LeeEntero(std::string_view seccion, std::string_view clave, int defecto) const {
    return StrToIntDef(Lee(seccion, clave), defecto);
  }

 private:
  TListaTextos claves_;
};

// The ini file is the program's own path with the extension ".ini".
std::string RutaIni() {
  std::string ruta = RutaPrograma();
  std::string nombre = ExtraeNombre(ruta);
  size_t punto = nombre.rfind('.');
  if (punto != std::string::npos && punto > 0) ruta.erase(ruta.size() - (nombre.size() - punto));
  return ruta + ".ini";
}

}  // namespace

void TDMVORNAWEB::LeeIni() {
  FicheroIni ini(RutaIni());
  Ajustes.Tiempo = ini.LeeEntero("ACCESO", "TIEMPO", 15);
  Ajustes.Intentos = ini.LeeEntero("ACCESO", "INTENTOS", 5);
  Ajustes.Principal = ini.Lee("ACCESO", "PRINCIPAL", "vornaweb.htm");
  Ajustes.Menu = ini.Lee("ACCESO", "MENU");
  Ajustes.Salir = ini.Lee("ACCESO", "SALIR");
  Ajustes.CatalogoAnonimo = PrimoChar(ini.Lee("ACCESO", "CATALOGO", "S")) == 'S';
  Ajustes.Documentos = ini.Lee("ACCESO", "DOCUMENTOS");
  Ajustes.ClaveLegada = PrimoChar(ini.Lee("ACCESO", "CLAVELEGADA", "N")) == 'S';
  for (int i = 0; i < 10; ++i) Ajustes.Demos[static_cast<size_t>(i)] = ini.Lee("DEMOS", std::to_string(i));
}

void TDMVORNAWEB::Inicializa(bool) {
  // 1. Program folder and the translation list.
  DirPrograma = DirectorioPrograma();
  if (!Traduccion) {
    Traduccion = std::make_unique<TListaTextos>();
    Traduccion->LoadFromFile(DirPrograma + "sac.txt");
  }
  // 2. It is the working folder.
  if (chdir(DirPrograma.c_str()) == 0) RegLOG().Registra("Directorio actual: " + DirPrograma);
  // 3. Templates, temporary and PDF folders.
  DirPlantillas = DirPrograma;
  DirTemporal = DirPrograma + "tmp/";
  CreaDirectorio(DirTemporal);
  DirPDF = DirPrograma + "pdf/";
  RegLOG().Registra(DirPrograma);
  // 4. Sessions lie beside the program's folder.
  std::string arriba = DirPrograma.substr(0, DirPrograma.size() - 1);
  DirSesion = ExtraeDirectorio(arriba) + "sesion/";
  PrefijoPDF = "pdf/";
  // 5. Settings.
  LeeIni();
  // 6. The database session and the row formats of the latest analyses.
  Nucleus = std::make_unique<Tnucleus>();
  if (Nucleus->TipoWeb == "NoPruebas") {
    FmtCabUltimos = cambiaidioma(
        "<tr class=\"%s\" align=\"center\"><td>E</td><td>Analisis</td><td>Fecha</td><td>&nbsp;</td>"
        "<td>&nbsp;</td></tr>");
    FmtFilaUltimos = cambiaidioma(
        "<tr class=\"%s\" valign=\"top\"><td align=\"center\">%s</td><td align=\"right\">%d</td>"
        "<td align=\"right\">%s</td><td><!-- %s --></td>%s</tr>\r\n");
  } else {
    FmtCabUltimos = cambiaidioma(
        "<tr class=\"%s\" align=\"center\"><td>E</td><td>Analisis</td><td>Fecha</td><td>Pruebas</td>"
        "<td>&nbsp;</td></tr>");
    FmtFilaUltimos = cambiaidioma(
        "<tr class=\"%s\" valign=\"top\"><td align=\"center\">%s</td><td align=\"right\">%d</td>"
        "<td align=\"right\">%s</td><td>%s</td>%s</tr>\r\n");
  }
  // 7. The report objects are made by the report units when they need them.
  // 9. Empty demographic labels take the database session's.
  for (size_t i = 0; i < 10; ++i)
    if (Ajustes.Demos[i].empty()) Ajustes.Demos[i] = Nucleus->DEMO[i];
}

}  // namespace vw

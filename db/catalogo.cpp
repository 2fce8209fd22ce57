// The demo laboratory's sections, tests and profiles: common Spanish practice
// in units, decimals and reference ranges.
#include "demodatos.h"

namespace demo {

// Each entry gives a first and a second section code, the section name and a group number.
// Catalogo writes one SECCION row per entry. It also maps "first/second" to the group, and that
// group becomes the GRUPO column of every test in the section. The vector is a function-local
// static: it is built once, on the first call, with initialisation the language makes race-free.
// The returned reference stays valid for the rest of the program.
const std::vector<Seccion>& Secciones() {
  // An empty second code marks a top-level section; BIO/ORI and HEM/COA are subsections. Catalogo
  // looks the group up with map operator[]. A test whose pair is missing here would silently get
  // group 0, and a pair listed twice would keep the later group. For example, MALB sits in
  // BIO/ORI, so its GRUPO is 2, while TP in HEM/COA gets 5.
  static const std::vector<Seccion> s = {
      {"BIO", "", "Bioquímica", 1},
      {"BIO", "ORI", "Bioquímica en orina", 2},
      {"MT", "", "Marcadores tumorales", 3},
      {"HEM", "", "Hematología", 4},
      {"HEM", "COA", "Coagulación", 5},
      {"ORI", "", "Orina", 6},
      {"HOR", "", "Hormonas", 7},
      {"INM", "", "Inmunología y serología", 8},
      {"MIC", "", "Microbiología", 9},
  };
  // A reference to the static, never a copy. Callers such as Catalogo may keep pointers to
  // elements across calls.
  return s;
}

// Each row gives, in order: code, description, first and second section, sample code, units,
// decimals, the reference ranges, a mean and a spread, the allowed result texts, and a response
// number. Some rows add a second unit with its conversion factor and decimals. In
// Generador::ValorDe, a positive spread means values are drawn from a normal distribution and
// printed with the row's decimals. A zero spread means the result is taken from the texts.
// Catalogo writes every row to PRUEBAS, formatting the factor with four decimals.
const std::vector<Prueba>& Pruebas() {
  // Ranges are separated by ';' and their fields by '|'. The fields are a letter H, M or X (H and
  // M are the sexes the patients carry), two age limits such as "18a" or "0d", the low and high
  // limits, a text value, a class letter N, R or P, and an optional label. Rangos turns the '|'
  // into '\' and puts each range on its own line. GLU has an N range of 70–110 and a wider R range
  // of 40–400. Text tests leave the limits empty and give the text, with commas between accepted
  // texts.
  static const std::vector<Prueba> p = {
      // Biochemistry
      {"GLU", "Glucosa", "BIO", "", "SUE", "mg/dL", 0, "X|||70|110||N;X|||40|400||R", 98, 22, "", 1, "mmol/L", 0.0555, 1},
      {"UREA", "Urea", "BIO", "", "SUE", "mg/dL", 0, "X|||10|50||N", 36, 12, "", 1},
      {"CREA", "Creatinina", "BIO", "", "SUE", "mg/dL", 2, "H|||0.70|1.20||N;M|||0.50|0.90||N", 0.9, 0.25, "", 1, "µmol/L", 88.4, 0},
      {"FG", "Filtrado glomerular (CKD-EPI)", "BIO", "", "SUE", "mL/min/1,73m²", 0, "X|||60|||N", 88, 20, "", 1},
      {"URICO", "Ácido úrico", "BIO", "", "SUE", "mg/dL", 1, "H|||3.4|7.0||N;M|||2.4|5.7||N", 5.2, 1.4, "", 1},
      {"COL", "Colesterol total", "BIO", "", "SUE", "mg/dL", 0, "X||||200||N|Deseable", 195, 38, "", 1, "mmol/L", 0.0259, 2},
      {"HDL", "Colesterol HDL", "BIO", "", "SUE", "mg/dL", 0, "H|||40|||N;M|||50|||N", 52, 12, "", 1},
      {"LDL", "Colesterol LDL", "BIO", "", "SUE", "mg/dL", 0, "X||||130||N|Óptimo < 100", 118, 32, "", 1},
      {"TRIG", "Triglicéridos", "BIO", "", "SUE", "mg/dL", 0, "X||||150||N", 125, 55, "", 1},
      {"GOT", "GOT (AST)", "BIO", "", "SUE", "U/L", 0, "X|||5|40||N", 24, 10, "", 1},
      {"GPT", "GPT (ALT)", "BIO", "", "SUE", "U/L", 0, "X|||5|41||N", 26, 14, "", 1},
      {"GGT", "Gamma-glutamil transferasa", "BIO", "", "SUE", "U/L", 0, "H|||8|61||N;M|||5|36||N", 32, 22, "", 1},
      {"FA", "Fosfatasa alcalina", "BIO", "", "SUE", "U/L", 0, "X||18a|40|129||N;X|0d|18a|100|390||N", 80, 25, "", 1},
      {"BILT", "Bilirrubina total", "BIO", "", "SUE", "mg/dL", 2, "X|||0.10|1.20||N", 0.7, 0.3, "", 1},
      {"BILD", "Bilirrubina directa", "BIO", "", "SUE", "mg/dL", 2, "X|||0|0.30||N", 0.18, 0.08, "", 1},
      {"PROT", "Proteínas totales", "BIO", "", "SUE", "g/dL", 1, "X|||6.4|8.3||N", 7.1, 0.5, "", 1},
      {"ALB", "Albúmina", "BIO", "", "SUE", "g/dL", 1, "X|||3.5|5.2||N", 4.3, 0.4, "", 1},
      {"NA", "Sodio", "BIO", "", "SUE", "mmol/L", 0, "X|||135|145||N;X|||120|160||R", 140, 3, "", 1},
      {"K", "Potasio", "BIO", "", "SUE", "mmol/L", 1, "X|||3.5|5.1||N;X|||2.8|6.2||R", 4.3, 0.45, "", 1},
      {"CL", "Cloro", "BIO", "", "SUE", "mmol/L", 0, "X|||98|107||N", 102, 3, "", 1},
      {"CA", "Calcio", "BIO", "", "SUE", "mg/dL", 1, "X|||8.6|10.2||N", 9.4, 0.5, "", 1},
      {"P", "Fósforo", "BIO", "", "SUE", "mg/dL", 1, "X|||2.5|4.5||N", 3.5, 0.6, "", 1},
      {"MG", "Magnesio", "BIO", "", "SUE", "mg/dL", 1, "X|||1.6|2.6||N", 2.1, 0.25, "", 1},
      {"FE", "Hierro", "BIO", "", "SUE", "µg/dL", 0, "H|||65|175||N;M|||50|170||N", 95, 35, "", 1},
      {"FERR", "Ferritina", "BIO", "", "SUE", "ng/mL", 0, "H|||30|400||N;M|||13|150||N", 110, 80, "", 1},
      {"TRANSF", "Transferrina", "BIO", "", "SUE", "mg/dL", 0, "X|||200|360||N", 270, 45, "", 1},
      {"IST", "Índice de saturación de transferrina", "BIO", "", "SUE", "%", 0, "X|||20|50||N", 29, 10, "", 1},
      {"PCR", "Proteína C reactiva", "BIO", "", "SUE", "mg/L", 1, "X|||0|5.0||N", 4, 6, "", 1},
      {"LDH", "Lactato deshidrogenasa", "BIO", "", "SUE", "U/L", 0, "X|||135|225||N", 180, 40, "", 1},
      {"CK", "Creatina quinasa", "BIO", "", "SUE", "U/L", 0, "H|||39|308||N;M|||26|192||N", 120, 70, "", 1},
      {"AMIL", "Amilasa", "BIO", "", "SUE", "U/L", 0, "X|||28|100||N", 62, 22, "", 1},
      {"LIPASA", "Lipasa", "BIO", "", "SUE", "U/L", 0, "X|||13|60||N", 35, 14, "", 1},
      {"HBA1C", "Hemoglobina glicosilada (HbA1c)", "BIO", "", "SAN", "%", 1, "X|||4.0|6.0||N|No diabético;X|||6.5|||P|Diabetes", 5.8, 0.9, "", 2, "mmol/mol", 10.93, 0},
      {"VITB12", "Vitamina B12", "BIO", "", "SUE", "pg/mL", 0, "X|||197|771||N", 420, 160, "", 3},
      {"FOLATO", "Ácido fólico", "BIO", "", "SUE", "ng/mL", 1, "X|||3.9|26.8||N", 9.5, 4, "", 3},
      {"VITD", "25-hidroxivitamina D", "BIO", "", "SUE", "ng/mL", 1, "X|||30|100||N|Suficiencia;X||||20||P|Deficiencia", 26, 11, "", 5},
      {"HOMOC", "Homocisteína", "BIO", "", "SUE", "µmol/L", 1, "X|||5|15||N", 11, 4, "", 7},
      // Biochemistry in urine
      {"MALB", "Microalbuminuria", "BIO", "ORI", "ORI", "mg/L", 1, "X|||0|30||N", 14, 18, "", 2},
      {"CREAO", "Creatinina en orina", "BIO", "ORI", "ORI", "mg/dL", 0, "X|||20|300||N", 120, 60, "", 2},
      {"ALBCRE", "Cociente albúmina/creatinina", "BIO", "ORI", "ORI", "mg/g", 1, "X|||0|30||N", 15, 20, "", 2},
      {"NAO", "Sodio en orina", "BIO", "ORI", "ORI", "mmol/L", 0, "X|||40|220||N", 110, 45, "", 2},
      // Tumour markers
      {"PSA", "Antígeno prostático específico (PSA)", "MT", "", "SUE", "ng/mL", 2, "H||40a|0|2.50||N;H|40a||0|4.00||N", 1.6, 1.3, "", 3},
      {"CEA", "Antígeno carcinoembrionario (CEA)", "MT", "", "SUE", "ng/mL", 1, "X|||0|5.0||N", 2.2, 1.6, "", 3},
      {"CA125", "CA 125", "MT", "", "SUE", "U/mL", 1, "M|||0|35||N", 17, 12, "", 3},
      {"CA199", "CA 19.9", "MT", "", "SUE", "U/mL", 1, "X|||0|37||N", 14, 11, "", 3},
      {"AFP", "Alfa-fetoproteína", "MT", "", "SUE", "ng/mL", 1, "X|||0|7.0||N", 3, 2, "", 3},
      // Haematology
      {"HEMA", "Hematíes", "HEM", "", "SAN", "x10^6/µL", 2, "H|||4.50|5.90||N;M|||4.00|5.20||N", 4.75, 0.45, "", 1},
      {"HB", "Hemoglobina", "HEM", "", "SAN", "g/dL", 1, "H|||13.0|17.0||N;M|||12.0|16.0||N;X|||7.0|20.0||R", 14.1, 1.5, "", 1},
      {"HTO", "Hematocrito", "HEM", "", "SAN", "%", 1, "H|||40.0|52.0||N;M|||36.0|48.0||N", 42, 4, "", 1},
      {"VCM", "Volumen corpuscular medio", "HEM", "", "SAN", "fL", 1, "X|||80.0|100.0||N", 89, 6, "", 1},
      {"HCM", "Hemoglobina corpuscular media", "HEM", "", "SAN", "pg", 1, "X|||27.0|33.0||N", 29.8, 2, "", 1},
      {"CHCM", "Concentración de hemoglobina corpuscular media", "HEM", "", "SAN", "g/dL", 1, "X|||32.0|36.0||N", 33.6, 1, "", 1},
      {"ADE", "Amplitud de distribución eritrocitaria", "HEM", "", "SAN", "%", 1, "X|||11.5|14.5||N", 13.2, 1.1, "", 1},
      {"LEUCO", "Leucocitos", "HEM", "", "SAN", "x10^3/µL", 2, "X|||4.00|11.00||N;X|||1.00|30.00||R", 7.2, 2.2, "", 1},
      {"NEUTP", "Neutrófilos %", "HEM", "", "SAN", "%", 1, "X|||40.0|75.0||N", 58, 9, "", 1},
      {"LINFP", "Linfocitos %", "HEM", "", "SAN", "%", 1, "X|||20.0|45.0||N", 31, 8, "", 1},
      {"MONOP", "Monocitos %", "HEM", "", "SAN", "%", 1, "X|||2.0|10.0||N", 6.5, 2, "", 1},
      {"EOSP", "Eosinófilos %", "HEM", "", "SAN", "%", 1, "X|||0.0|6.0||N", 2.6, 1.8, "", 1},
      {"BASOP", "Basófilos %", "HEM", "", "SAN", "%", 1, "X|||0.0|2.0||N", 0.6, 0.4, "", 1},
      {"NEUT", "Neutrófilos", "HEM", "", "SAN", "x10^3/µL", 2, "X|||2.00|7.50||N", 4.2, 1.6, "", 1},
      {"LINF", "Linfocitos", "HEM", "", "SAN", "x10^3/µL", 2, "X|||1.00|4.00||N", 2.2, 0.7, "", 1},
      {"PLAQ", "Plaquetas", "HEM", "", "SAN", "x10^3/µL", 0, "X|||150|400||N;X|||50|1000||R", 245, 70, "", 1},
      {"VPM", "Volumen plaquetar medio", "HEM", "", "SAN", "fL", 1, "X|||7.4|10.4||N", 9, 1, "", 1},
      {"VSG", "Velocidad de sedimentación globular", "HEM", "", "SAN", "mm/h", 0, "H|||0|15||N;M|||0|20||N", 12, 9, "", 1},
      {"RETIC", "Reticulocitos", "HEM", "", "SAN", "%", 2, "X|||0.50|2.50||N", 1.2, 0.5, "", 1},
      // Coagulation
      {"TP", "Tiempo de protrombina", "HEM", "COA", "CIT", "s", 1, "X|||10.0|13.0||N", 11.8, 1.5, "", 1},
      {"AP", "Actividad de protrombina", "HEM", "COA", "CIT", "%", 0, "X|||70|120||N", 92, 15, "", 1},
      {"INR", "INR", "HEM", "COA", "CIT", "", 2, "X|||0.80|1.20||N", 1.1, 0.35, "", 1},
      {"TTPA", "Tiempo de tromboplastina parcial activado", "HEM", "COA", "CIT", "s", 1, "X|||25.0|37.0||N", 30, 4, "", 1},
      {"FIB", "Fibrinógeno", "HEM", "COA", "CIT", "mg/dL", 0, "X|||200|400||N", 320, 70, "", 1},
      {"DD", "Dímero D", "HEM", "COA", "CIT", "ng/mL", 0, "X|||0|500||N", 380, 300, "", 1},
      // Urine
      {"ODEN", "Densidad", "ORI", "", "ORI", "", 0, "X|||1005|1030||N", 1018, 7, "", 1},
      {"OPH", "pH", "ORI", "", "ORI", "", 1, "X|||5.0|8.0||N", 6, 0.8, "", 1},
      {"OPROT", "Proteínas", "ORI", "", "ORI", "mg/dL", 0, "X|||||Negativo|N", 0, 0, "Negativo|Trazas|30|100", 1},
      {"OGLU", "Glucosa", "ORI", "", "ORI", "mg/dL", 0, "X|||||Negativo|N", 0, 0, "Negativo|50|250", 1},
      {"OCET", "Cuerpos cetónicos", "ORI", "", "ORI", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo +", 1},
      {"OBIL", "Bilirrubina", "ORI", "", "ORI", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo +", 1},
      {"OURO", "Urobilinógeno", "ORI", "", "ORI", "", 0, "X|||||Normal|N", 0, 0, "Normal|Aumentado", 1},
      {"ONIT", "Nitritos", "ORI", "", "ORI", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo", 1},
      {"OLEU", "Leucocitos (tira)", "ORI", "", "ORI", "/µL", 0, "X|||||Negativo|N", 0, 0, "Negativo|25|75|500", 1},
      {"OHEM", "Hematíes (tira)", "ORI", "", "ORI", "/µL", 0, "X|||||Negativo|N", 0, 0, "Negativo|10|50|250", 1},
      {"SEDLEU", "Leucocitos en sedimento", "ORI", "", "ORI", "/campo", 0, "X|||||0-2,2-5|N", 0, 0, "0-2|2-5|5-10|10-20|Incontables", 1},
      {"SEDHEM", "Hematíes en sedimento", "ORI", "", "ORI", "/campo", 0, "X|||||0-2,2-5|N", 0, 0, "0-2|2-5|5-10|>20", 1},
      // Hormones
      {"TSH", "Tirotropina (TSH)", "HOR", "", "SUE", "µUI/mL", 2, "X|||0.27|4.20||N", 2.1, 1.3, "", 2},
      {"T4L", "Tiroxina libre (T4L)", "HOR", "", "SUE", "ng/dL", 2, "X|||0.93|1.70||N", 1.25, 0.2, "", 2},
      {"T3L", "Triyodotironina libre (T3L)", "HOR", "", "SUE", "pg/mL", 2, "X|||2.00|4.40||N", 3.1, 0.5, "", 2},
      {"CORT", "Cortisol basal", "HOR", "", "SUE", "µg/dL", 1, "X|||6.2|19.4||N", 12, 4, "", 2},
      {"INS", "Insulina", "HOR", "", "SUE", "µUI/mL", 1, "X|||2.6|24.9||N", 10, 6, "", 3},
      {"PRL", "Prolactina", "HOR", "", "SUE", "ng/mL", 1, "H|||4.0|15.2||N;M|||4.8|23.3||N", 12, 6, "", 3},
      {"FSH", "Hormona foliculoestimulante (FSH)", "HOR", "", "SUE", "mUI/mL", 1, "H|||1.5|12.4||N;M|||3.5|12.5||N|Fase folicular", 7, 4, "", 3},
      {"LH", "Hormona luteinizante (LH)", "HOR", "", "SUE", "mUI/mL", 1, "H|||1.7|8.6||N;M|||2.4|12.6||N|Fase folicular", 6, 3, "", 3},
      {"ESTRAD", "Estradiol", "HOR", "", "SUE", "pg/mL", 0, "M|||12|166||N|Fase folicular", 80, 45, "", 3},
      {"TESTO", "Testosterona total", "HOR", "", "SUE", "ng/mL", 2, "H|||2.49|8.36||N;M|||0.08|0.48||N", 4, 2.5, "", 3},
      {"PTH", "Parathormona intacta (PTH)", "HOR", "", "SUE", "pg/mL", 1, "X|||15.0|65.0||N", 45, 18, "", 3},
      {"BHCG", "Gonadotropina coriónica (beta-hCG)", "HOR", "", "SUE", "mUI/mL", 1, "X||||5.0||N|No gestante", 1.5, 1.2, "", 1},
      // Immunology and serology
      {"FR", "Factor reumatoide", "INM", "", "SUE", "UI/mL", 0, "X|||0|14||N", 8, 6, "", 2},
      {"ASLO", "Antiestreptolisina O (ASLO)", "INM", "", "SUE", "UI/mL", 0, "X|||0|200||N", 110, 80, "", 2},
      {"IGG", "Inmunoglobulina G", "INM", "", "SUE", "mg/dL", 0, "X|||700|1600||N", 1100, 230, "", 3},
      {"IGA", "Inmunoglobulina A", "INM", "", "SUE", "mg/dL", 0, "X|||70|400||N", 220, 80, "", 3},
      {"IGM", "Inmunoglobulina M", "INM", "", "SUE", "mg/dL", 0, "X|||40|230||N", 120, 45, "", 3},
      {"HBSAG", "Antígeno de superficie de la hepatitis B (HBsAg)", "INM", "", "SUE", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo", 3},
      {"VHC", "Anticuerpos frente al virus de la hepatitis C", "INM", "", "SUE", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo", 3},
      {"VIH", "Anticuerpos frente al VIH 1 y 2 y antígeno p24", "INM", "", "SUE", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Indeterminado", 3},
      {"TOXOG", "Toxoplasma IgG", "INM", "", "SUE", "", 0, "X|||||Negativo,Positivo|N", 0, 0, "Negativo|Positivo", 3},
      {"RUBG", "Rubéola IgG", "INM", "", "SUE", "", 0, "X|||||Positivo|N|Inmune", 0, 0, "Positivo|Negativo", 3},
      // Microbiology
      {"UROC", "Urocultivo", "MIC", "", "ORI", "", 0, "X|||||No se observa crecimiento bacteriano|N", 0, 0,
       "No se observa crecimiento bacteriano|Escherichia coli > 100.000 ufc/mL|Flora mixta, probable contaminación|Enterococcus faecalis 50.000 ufc/mL", 3},
      {"COPRO", "Coprocultivo", "MIC", "", "HEC", "", 0, "X|||||No se aíslan enteropatógenos|N", 0, 0,
       "No se aíslan enteropatógenos|Campylobacter jejuni|Salmonella enteritidis", 4},
      {"SOH", "Sangre oculta en heces", "MIC", "", "HEC", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo", 2},
      {"HPYL", "Antígeno de Helicobacter pylori en heces", "MIC", "", "HEC", "", 0, "X|||||Negativo|N", 0, 0, "Negativo|Positivo", 2},
      {"PARAS", "Parásitos en heces", "MIC", "", "HEC", "", 0, "X|||||No se observan|N", 0, 0, "No se observan|Quistes de Giardia lamblia", 4},
  };
  // The position in this vector is the test's order. Catalogo stores it in orden_, and Analisis
  // sorts each analysis's results by it and writes ten times it as AVALOR ORDEN. Moving a row
  // therefore reorders reports and shifts every later test's number. Codes must be unique, because
  // porCodigo and orden_ are keyed by code and a later duplicate would replace the earlier one.
  // The last five texts hold several results; ValorDe returns the first one 88% of the time.
  return p;
}

// Each profile has a code, a name and its members as codes separated by spaces. Catalogo writes a
// profile as a PRUEBAS row of class "#" with one member per line in ITEMS. Generador::Peticion
// requests profiles by code, and Componentes expands them into single tests.
const std::vector<Perfil>& Perfiles() {
  // A member may itself be a profile: PGEST lists HEMO, and Componentes expands it recursively
  // into HEMO's seventeen tests. Members that are neither a test nor a profile come back from
  // Componentes unchanged, and Analisis then skips them because porCodigo has no entry for them.
  static const std::vector<Perfil> p = {
      {"PBAS", "Perfil básico", "GLU UREA CREA FG URICO COL TRIG GOT GPT GGT NA K"},
      {"PLIP", "Perfil lipídico", "COL HDL LDL TRIG"},
      {"PHEP", "Perfil hepático", "GOT GPT GGT FA BILT BILD PROT ALB"},
      {"PREN", "Perfil renal", "UREA CREA FG NA K CL CA P"},
      {"PFE", "Perfil férrico", "FE FERR TRANSF IST"},
      {"PTIR", "Perfil tiroideo", "TSH T4L"},
      {"HEMO", "Hemograma completo", "HEMA HB HTO VCM HCM CHCM ADE LEUCO NEUTP LINFP MONOP EOSP BASOP NEUT LINF PLAQ VPM"},
      {"COAG", "Estudio de coagulación", "TP AP INR TTPA FIB"},
      {"ORINA", "Orina elemental y sedimento", "ODEN OPH OPROT OGLU OCET OBIL OURO ONIT OLEU OHEM SEDLEU SEDHEM"},
      {"PDIAB", "Control de diabetes", "GLU HBA1C MALB CREAO ALBCRE"},
      {"PGEST", "Control de embarazo (1er trimestre)", "HEMO GLU TOXOG RUBG HBSAG VIH"},
      {"PTUM", "Marcadores tumorales", "CEA CA199 AFP"},
  };
  // Same function-local static pattern as Secciones and Pruebas.
  return p;
}

}  // namespace demo

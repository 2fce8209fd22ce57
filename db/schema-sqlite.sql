-- Laboratory database for SQLite: every table and column the portal reads or
-- writes. Settings that go with it in nucleus.ini: see db/nucleus-sqlite.ini.
-- Date-times (BAJA, ALTA, ...) are TEXT written 'yyyy-mm-dd hh:nn:ss', so they
-- compare correctly as text; integer dates are yyyymmdd. A row is current when
-- BAJA = '3000-01-01 00:00:00'. Parallel request processes share the file:
-- write-ahead logging lets readers go on while one process writes.
PRAGMA journal_mode=WAL;


-- Connection probe: a query over it must succeed.
CREATE TABLE accesos (
  ID INTEGER
);

-- Configuration rows and counters, found by BLOQUE and ITEMS.
CREATE TABLE CONSTS (
  BLOQUE      TEXT NOT NULL DEFAULT '',
  ITEMS       TEXT NOT NULL DEFAULT '',
  DESCRIPCION TEXT,
  VALORT      TEXT,
  VALORN      INTEGER,
  LIBRE       TEXT,
  PRIMARY KEY (BLOQUE,ITEMS)
);

-- Laboratory switches, report model scripts and backgrounds.
CREATE TABLE LOCAL (
  BLOQUE TEXT NOT NULL DEFAULT '',
  ITEMS  TEXT NOT NULL DEFAULT '',
  LIBRE  TEXT,
  PRIMARY KEY (BLOQUE,ITEMS)
);

-- Web users. CLAVE holds a salted digest ($scrypt$...) or a legacy 8-character one.
CREATE TABLE WEBUSR (
  CODIGO      TEXT NOT NULL DEFAULT '',
  ORDEN       INTEGER,
  CLAVE       TEXT,
  GRUPO       TEXT,
  DESCRIPCION TEXT,
  QUIEN       TEXT,
  ALTA        TEXT,
  INTENTOS    INTEGER NOT NULL DEFAULT 0,
  CADUCIDAD   INTEGER NOT NULL DEFAULT 0,
  TERMINAL    TEXT,
  LOGIN       TEXT,
  PRIMARY KEY (CODIGO),
  UNIQUE (ORDEN)
);

-- Web groups; PARAMETROS holds the group's rights as name=value lines.
CREATE TABLE WEBGRUPOS (
  CODIGO      TEXT NOT NULL DEFAULT '',
  DESCRIPCION TEXT,
  CLAVE       TEXT,
  INTENTOS    INTEGER NOT NULL DEFAULT 0,
  PARAMETROS  TEXT,
  COMENTARIO  TEXT,
  PRIMARY KEY (CODIGO)
);

-- The laboratory system's own users (signers).
CREATE TABLE USUARIOS (
  CODIGO    TEXT NOT NULL DEFAULT '',
  JERARQUIA INTEGER NOT NULL DEFAULT 0,
  NOMBRE    TEXT,
  INICIALES TEXT,
  FIRMA     BLOB,
  PRIMARY KEY (CODIGO)
);

-- Patients registered for the web by identity number.
CREATE TABLE WEBDniAcceso (
  dni         TEXT NOT NULL DEFAULT '',
  alta        TEXT,
  pwd         TEXT,
  email       TEXT,
  intentos    INTEGER,
  confirmante TEXT,
  publicidad  TEXT,
  PRIMARY KEY (dni)
);

-- Patient events.
CREATE TABLE WEBDNILOG (
  dni   TEXT,
  alta  TEXT,
  tipo  TEXT,
  sid   INTEGER,
  fecha INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX WEBDNILOG_DNI ON WEBDNILOG (dni);

-- Log-in attempts.
CREATE TABLE LOPD1 (
  CUANDO   TEXT,
  QUIEN    TEXT,
  TERMINAL TEXT,
  STATUS   INTEGER
);
CREATE INDEX LOPD1_CUANDO ON LOPD1 (CUANDO);

-- Reports handed out.
CREATE TABLE LOPD2 (
  CUANDO TEXT,
  QUIEN  TEXT,
  FECHA  INTEGER NOT NULL DEFAULT 0,
  SID    INTEGER,
  MODULO TEXT
);
CREATE INDEX LOPD2_SID_FECHA ON LOPD2 (SID,FECHA);

-- Patients; PID is the history number (the identity number for patient access).
CREATE TABLE PACIENTE (
  PID      TEXT NOT NULL DEFAULT '',
  BAJA     TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  COMPAC   TEXT,
  XPID     TEXT,
  FNAC     INTEGER NOT NULL DEFAULT 0,
  SEXO     TEXT,
  APE1     TEXT,
  APE2     TEXT,
  NOMBRE   TEXT,
  EXTRAS   TEXT,
  EXTRA0   TEXT,
  EXTRA1   TEXT,
  EXTRA2   TEXT,
  EXTRA3   TEXT,
  EXTRA4   TEXT,
  PWD      TEXT,
  SELECTOR TEXT,
  PRIMARY KEY (PID,BAJA)
);
CREATE INDEX PACIENTE_SELECTOR ON PACIENTE (SELECTOR);
CREATE INDEX PACIENTE_EXTRA4 ON PACIENTE (EXTRA4);

-- Analysis headers, one current version (BAJA = the open date) per SID and FECHA.
CREATE TABLE ADATOS (
  SID       INTEGER,
  FECHA     INTEGER NOT NULL DEFAULT 0,
  BAJA      TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  ALTA      TEXT,
  PID       TEXT,
  COMANA    TEXT,
  PRUEBAS   TEXT,
  NFAC      TEXT,
  FFACTURA  INTEGER NOT NULL DEFAULT 0,
  ITEMS     TEXT,
  QUIEN     TEXT,
  DEMOS     TEXT,
  DEMO0     TEXT,
  DEMO1     TEXT,
  DEMO2     TEXT,
  DEMO3     TEXT,
  DEMO4     TEXT,
  DEMO5     TEXT,
  DEMO6     TEXT,
  DEMO7     TEXT,
  DEMO8     TEXT,
  DEMO9     TEXT,
  BLOQUEADO TEXT,
  GLOBAL    TEXT,
  PRIMARY KEY (SID,FECHA,BAJA)
);
CREATE INDEX ADATOS_PID ON ADATOS (PID);
CREATE INDEX ADATOS_FECHA ON ADATOS (FECHA);
CREATE INDEX ADATOS_ALTA ON ADATOS (ALTA);
CREATE INDEX ADATOS_DEMO0 ON ADATOS (DEMO0);

-- Second validation of analyses.
CREATE TABLE ADATOSVAL (
  SID        INTEGER,
  FECHA      INTEGER NOT NULL DEFAULT 0,
  BAJA       TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  QUIEN      TEXT,
  ALTA       TEXT,
  COMENTARIO TEXT,
  PRIMARY KEY (SID,FECHA,BAJA)
);

-- Results: one row per test and sample of an analysis.
CREATE TABLE AVALOR (
  SID        INTEGER,
  FECHA      INTEGER NOT NULL DEFAULT 0,
  BAJA       TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  MUESTRA    TEXT NOT NULL DEFAULT '',
  PRUEBA     TEXT NOT NULL DEFAULT '',
  ALTA       TEXT,
  ORDEN      INTEGER,
  STATUS     TEXT,
  VALOR      TEXT,
  COMENTARIO TEXT,
  BINARIO    BLOB,
  TIPOBIN    TEXT,
  MOD        TEXT,
  PRIMARY KEY (SID,FECHA,PRUEBA,MUESTRA,BAJA)
);
CREATE INDEX AVALOR_SID_FECHA_BAJA ON AVALOR (SID,FECHA,BAJA);

-- Who and when modified, validated and reported each result.
CREATE TABLE BVALOR (
  SID     INTEGER,
  FECHA   INTEGER NOT NULL DEFAULT 0,
  BAJA    TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  PRUEBA  TEXT NOT NULL DEFAULT '',
  MUESTRA TEXT NOT NULL DEFAULT '',
  QMOD    TEXT,
  FHMOD   TEXT,
  QVAL    TEXT,
  FHVAL   TEXT,
  QINF    TEXT,
  FHINF   TEXT,
  PRIMARY KEY (SID,FECHA,PRUEBA,MUESTRA,BAJA)
);

-- Test catalogue; ITEMS holds a test's reference ranges or a profile's components.
CREATE TABLE PRUEBAS (
  CODIGO        TEXT NOT NULL DEFAULT '',
  BAJA          TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  DESCRIPCION   TEXT,
  TITULO        TEXT,
  OPCIONAL      TEXT,
  CLASE         TEXT,
  MUESTRA       TEXT,
  SECCION1      TEXT NOT NULL DEFAULT '',
  SECCION2      TEXT NOT NULL DEFAULT '',
  SECCION3      TEXT NOT NULL DEFAULT '',
  SELECCIONABLE TEXT,
  SOUNDEX       TEXT,
  RESPUESTA     INTEGER NOT NULL DEFAULT 0,
  ITEMS         TEXT,
  TUBO          TEXT,
  UNIDADES      TEXT,
  UI            TEXT,
  FACTORUI      REAL,
  DECIMALESUI   INTEGER,
  ASOCIADA      TEXT,
  IMPRESION     TEXT,
  IMPRESO       TEXT,
  GRUPO         INTEGER NOT NULL DEFAULT 0,
  ORDEN         INTEGER NOT NULL DEFAULT 0,
  LABEXTERNO    TEXT,
  PRIMARY KEY (CODIGO,BAJA)
);
CREATE INDEX PRUEBAS_CLASE ON PRUEBAS (CLASE);
CREATE INDEX PRUEBAS_SOUNDEX ON PRUEBAS (SOUNDEX);

-- Test texts by language; BAJA equals the catalogue version's BAJA.
CREATE TABLE IPRUEBAS (
  CODIGO    TEXT NOT NULL DEFAULT '',
  IDIOMA    TEXT NOT NULL DEFAULT '',
  BAJA      TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  TITULO    TEXT,
  UNIDADES  TEXT,
  FACTOR    REAL,
  DECIMALES INTEGER,
  TEXTO     TEXT,
  IMPRESO   TEXT,
  PRIMARY KEY (CODIGO,IDIOMA,BAJA)
);

-- Report texts by language (name=value lines).
CREATE TABLE IDIOMAS (
  CODIGO TEXT NOT NULL DEFAULT '',
  TEXTOS TEXT,
  PRIMARY KEY (CODIGO)
);

-- Report sections; the one with three empty codes holds the report head and foot.
CREATE TABLE SECCION (
  SECCION1    TEXT NOT NULL DEFAULT '',
  SECCION2    TEXT NOT NULL DEFAULT '',
  SECCION3    TEXT NOT NULL DEFAULT '',
  BAJA        TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  DESCRIPCION TEXT,
  GRUPO       INTEGER NOT NULL DEFAULT 0,
  CABECERA    TEXT,
  PIE         TEXT,
  IMPRESION   TEXT,
  PARAMS      TEXT,
  PRIMARY KEY (SECCION1,SECCION2,SECCION3,BAJA)
);

-- Section head and foot by language.
CREATE TABLE ISECCION (
  SECCION1 TEXT NOT NULL DEFAULT '',
  SECCION2 TEXT NOT NULL DEFAULT '',
  SECCION3 TEXT NOT NULL DEFAULT '',
  IDIOMA   TEXT NOT NULL DEFAULT '',
  CABECERA TEXT,
  PIE      TEXT,
  PRIMARY KEY (SECCION1,SECCION2,SECCION3,IDIOMA)
);

-- Report models chosen by condition.
CREATE TABLE destinos (
  modelo     TEXT,
  parametros TEXT,
  orden      INTEGER NOT NULL DEFAULT 0,
  codigo     TEXT
);

-- Heads, feet and parameters of report models.
CREATE TABLE cabeceras (
  codigo     TEXT NOT NULL DEFAULT '',
  cabecera   TEXT,
  pie        TEXT,
  parametros TEXT,
  PRIMARY KEY (codigo)
);

-- Centres by analysis-number range.
CREATE TABLE Centros (
  centro TEXT,
  desde  INTEGER,
  hasta  INTEGER
);

-- Stored PDF documents of analyses.
CREATE TABLE documentos (
  sid    INTEGER,
  fecha  INTEGER NOT NULL DEFAULT 0,
  baja   TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  prueba TEXT NOT NULL DEFAULT '',
  datos  BLOB,
  PRIMARY KEY (sid,fecha,prueba,baja)
);

-- Images: logos, signs.
CREATE TABLE ANAGRAMAS (
  CODIGO      TEXT NOT NULL DEFAULT '',
  TIPO        TEXT NOT NULL DEFAULT '',
  DESCRIPCION TEXT,
  ANAGRAMA    BLOB,
  ANCHO       INTEGER NOT NULL DEFAULT 0,
  ALTO        INTEGER NOT NULL DEFAULT 0,
  ESCALA      INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (CODIGO,TIPO)
);

-- Organisms.
CREATE TABLE BACTERIA (
  CODIGO      TEXT NOT NULL DEFAULT '',
  CLASE       TEXT,
  FAMILIA     TEXT,
  DESCRIPCION TEXT,
  BAJA        TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  PRIMARY KEY (CODIGO,BAJA)
);

-- Comments on organisms.
CREATE TABLE XBACTERIA (
  descriptor TEXT,
  comenta    TEXT
);
CREATE INDEX XBACTERIA_DESCRIPTOR ON XBACTERIA (descriptor);

-- Sample reception.
CREATE TABLE MCT (
  sid      INTEGER,
  fecha    INTEGER NOT NULL DEFAULT 0,
  RECIBIDO TEXT
);
CREATE INDEX MCT_SID_FECHA ON MCT (sid,fecha);

-- Genomic results.
CREATE TABLE GENVALOR (
  sid     INTEGER,
  fecha   INTEGER NOT NULL DEFAULT 0,
  prueba  TEXT NOT NULL DEFAULT '',
  estado  INTEGER NOT NULL DEFAULT 0,
  baja    TEXT NOT NULL DEFAULT '3000-01-01 00:00:00',
  cabeza  TEXT,
  pie     TEXT,
  valor   TEXT,
  paginas TEXT,
  Muestra TEXT,
  PRIMARY KEY (sid,fecha,prueba,baja)
);

-- Layout models of genomic reports.
CREATE TABLE GENMODELO (
  idmod  INTEGER,
  Cabeza TEXT,
  Pie    TEXT
);

-- Published catalogue data of tests.
CREATE TABLE CATALOGO (
  CODIGO TEXT NOT NULL DEFAULT '',
  ESTADO TEXT,
  DATOS  TEXT,
  PRIMARY KEY (CODIGO)
);

-- Sample tubes.
CREATE TABLE TUBOS (
  CODIGO      TEXT NOT NULL DEFAULT '',
  DESCRIPCION TEXT,
  PARAMETROS  TEXT,
  PRIMARY KEY (CODIGO)
);

-- Codes of the demographic fields.
CREATE TABLE CODIGOS (
  BLOQUE      TEXT NOT NULL DEFAULT '',
  CODIGO      TEXT NOT NULL DEFAULT '',
  DESCRIPCION TEXT,
  PRIMARY KEY (BLOQUE,CODIGO)
);

-- Request sheet models.
CREATE TABLE SCANDEF (
  CODIGO      TEXT NOT NULL DEFAULT '',
  DESCRIPCION TEXT,
  DEFINICION  TEXT,
  PRIMARY KEY (CODIGO)
);

-- Request mailbox.
CREATE TABLE BUZON (
  FECHA       INTEGER NOT NULL DEFAULT 0,
  PID         TEXT,
  APE1        TEXT,
  APE2        TEXT,
  NOMBRE      TEXT,
  SELECTOR    TEXT,
  LOC         TEXT,
  LOCALIZADOR TEXT,
  PRUEBAS     TEXT,
  DEMO0       TEXT,
  DEMO1       TEXT,
  DEMO2       TEXT,
  DEMO3       TEXT,
  DEMO4       TEXT,
  DEMO5       TEXT,
  DEMO6       TEXT,
  DEMO7       TEXT,
  DEMO8       TEXT,
  DEMO9       TEXT,
  GLOBAL      TEXT
);
CREATE INDEX BUZON_FECHA ON BUZON (FECHA);
CREATE INDEX BUZON_PID ON BUZON (PID);
CREATE INDEX BUZON_SELECTOR ON BUZON (SELECTOR);

-- Dispatch table of report batches by centre.
CREATE TABLE ENVIOSWEB (
  CENTRO   TEXT NOT NULL DEFAULT '',
  FECHA    INTEGER NOT NULL DEFAULT 0,
  SID      INTEGER,
  COMPLETO INTEGER NOT NULL DEFAULT 0,
  ENVIADO  INTEGER NOT NULL DEFAULT 0,
  QUIEN    TEXT,
  CUANDO   TEXT,
  PRIMARY KEY (CENTRO,FECHA,SID)
);

-- Stored PDFs of electronic requests.
CREATE TABLE pdfcinsert (
  id  TEXT NOT NULL DEFAULT '',
  pdf BLOB,
  PRIMARY KEY (id)
);

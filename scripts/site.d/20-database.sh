# Demo laboratory database, nucleus.ini and the credentials file.
# Sourced by scripts/make-site with SRC, DIR, CGI, ENGINE, PG, BUILD, QUIET set.
#   sqlite:   DIR/data/vornaweb.db, its absolute path in nucleus.ini's base.
#   postgres: a database made anew on the server $PG (a libpq connection
#             string, with or without the "postgresql://" prefix); its name is
#             vw_ followed by a digest of DIR, so two sites on one server
#             never share a database.
# The demo log-ins go to DIR/data/logins.txt.
DEMODATA="$BUILD/vornaweb-demodata"
CREDENCIALES="$BUILD/vornaweb-credenciales"
for t in "$DEMODATA" "$CREDENCIALES"; do
  [ -x "$t" ] || { echo "make-site: $t not built (cmake --build $BUILD)" >&2; exit 1; }
done

case "$ENGINE" in
  sqlite)
    DB="$DIR/data/vornaweb.db"
    "$DEMODATA" --base "sqlite3://db=$DB" --esquema "$SRC/db/schema-sqlite.sql" \
      --logins "$DIR/data/logins.txt" >/dev/null 2>"$DIR/data/demodata.log" \
      || { cat "$DIR/data/demodata.log" >&2; exit 1; }
    BASE_INI="$DB"
    USUARIO_BD=vornaweb
    ;;
  postgres)
    [ -n "$PG" ] || { echo "make-site: --engine postgres needs --pg CONNECTION (or VW_TEST_PG)" >&2; exit 1; }
    PGCONN="${PG#postgresql://}"
    PGNAME="vw_$(printf '%s' "$DIR" | sha1sum | cut -c1-12)"
    "$DEMODATA" --base "postgresql://$PGCONN" --crea-base "$PGNAME" --esquema "$SRC/db/schema-postgres.sql" \
      --logins "$DIR/data/logins.txt" >/dev/null 2>"$DIR/data/demodata.log" \
      || { cat "$DIR/data/demodata.log" >&2; exit 1; }
    # The user and password go to the credentials file, not to nucleus.ini.
    USUARIO_BD="$(printf '%s\n' $PGCONN | sed -n 's/^user=//p' | tail -1)"
    [ -n "$USUARIO_BD" ] || USUARIO_BD="${PGUSER:-$(id -un)}"
    CLAVE_PG="$(printf '%s\n' $PGCONN | sed -n 's/^password=//p' | tail -1)"
    BASE_INI="$(printf '%s\n' $PGCONN | grep -v -e '^dbname=' -e '^user=' -e '^password=' | tr '\n' ' ')dbname=$PGNAME"
    ;;
esac

# nucleus.ini in the program's character set, base filled in.
iconv -f UTF-8 -t CP1252 "$SRC/db/nucleus-$ENGINE.ini" | awk -v b="$BASE_INI" '{ gsub(/@BASE@/, b); print }' \
  | sed 's/$/\r/' > "$CGI/nucleus.ini"
# Credentials file: the password travels on standard input, never on a command line.
printf '%s\n' "${CLAVE_PG:-}" | "$CREDENCIALES" "$CGI/Vorna.cft" --usuario "$USUARIO_BD" --clave-stdin
chmod 0640 "$CGI/Vorna.cft" "$CGI/nucleus.ini"

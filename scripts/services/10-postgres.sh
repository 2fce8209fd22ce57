# Private PostgreSQL cluster on a loopback port, owned by an unprivileged user.
PGBIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
PGUSER_OS=postgres
PGPORT_TEST="${VW_PG_PORT:-55432}"
PGDATA_TEST="$RUN/pgdata"
mkdir -p "$PGDATA_TEST"
if [ "$(id -u)" -eq 0 ]; then
  chown "$PGUSER_OS" "$PGDATA_TEST"
  AS_PG=(runuser -u "$PGUSER_OS" --)
else
  AS_PG=()
fi
"${AS_PG[@]}" "$PGBIN/initdb" -D "$PGDATA_TEST" -U vornaweb --auth=trust -E WIN1252 --locale=C >/dev/null
"${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGDATA_TEST" -o "-p $PGPORT_TEST -k $PGDATA_TEST -c listen_addresses=127.0.0.1 -c fsync=off" \
  -l "$PGDATA_TEST/server.log" -w start >/dev/null
STOPS+=("${AS_PG[*]} $PGBIN/pg_ctl -D $PGDATA_TEST -m immediate stop")
export VW_TEST_PG="postgresql://host=127.0.0.1 port=$PGPORT_TEST user=vornaweb dbname=postgres"
export VW_TEST_PG_PORT="$PGPORT_TEST"

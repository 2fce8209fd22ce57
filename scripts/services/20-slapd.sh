# Private OpenLDAP directory on a loopback port, with a small directory of our
# own: LDAPSOLO exists only there, DRLDAP is also a web user of the demo data
# (with another password there). Sourced by scripts/test with RUN and STOPS set.
SLAPD_PORT="${VW_LDAP_PORT:-53389}"
SLAPD_DIR="$RUN/slapd"
SLAPD_SUFFIX="dc=vornaweb,dc=test"
mkdir -p "$SLAPD_DIR/data"
SLAPD_ROOTPW="$(head -c 18 /dev/urandom | base64)"
cat > "$SLAPD_DIR/slapd.conf" <<CONF
include /etc/ldap/schema/core.schema
include /etc/ldap/schema/cosine.schema
include /etc/ldap/schema/inetorgperson.schema
modulepath /usr/lib/ldap
moduleload back_mdb
pidfile $SLAPD_DIR/slapd.pid
argsfile $SLAPD_DIR/slapd.args
database mdb
maxsize 10485760
suffix "$SLAPD_SUFFIX"
rootdn "cn=admin,$SLAPD_SUFFIX"
rootpw $SLAPD_ROOTPW
directory $SLAPD_DIR/data
access to attrs=userPassword by anonymous auth by * none
access to * by * read
CONF
persona() {  # uid, cn, password
  printf 'dn: uid=%s,ou=people,%s\nobjectClass: inetOrgPerson\nuid: %s\ncn: %s\nsn: %s\nuserPassword: %s\n\n' \
    "$1" "$SLAPD_SUFFIX" "$1" "$2" "$2" "$(/usr/sbin/slappasswd -s "$3")"
}
{
  printf 'dn: %s\nobjectClass: dcObject\nobjectClass: organization\ndc: vornaweb\no: Vornaweb pruebas\n\n' "$SLAPD_SUFFIX"
  printf 'dn: ou=people,%s\nobjectClass: organizationalUnit\nou: people\n\n' "$SLAPD_SUFFIX"
  persona LDAPSOLO "Dr. Directorio Solo" "solo-ldap"
  persona DRLDAP "Dra. Marta Lorenzo Vega" "directorio"
} > "$SLAPD_DIR/directorio.ldif"
/usr/sbin/slapadd -q -f "$SLAPD_DIR/slapd.conf" -l "$SLAPD_DIR/directorio.ldif" >/dev/null
/usr/sbin/slapd -f "$SLAPD_DIR/slapd.conf" -h "ldap://127.0.0.1:$SLAPD_PORT/" >/dev/null 2>&1
SLAPD_LISTO=0
for _ in $(seq 1 50); do
  if ldapsearch -x -LLL -H "ldap://127.0.0.1:$SLAPD_PORT/" -b "" -s base namingContexts >/dev/null 2>&1; then
    SLAPD_LISTO=1
    break
  fi
  sleep 0.1
done
[ -f "$SLAPD_DIR/slapd.pid" ] && STOPS+=("kill \$(cat $SLAPD_DIR/slapd.pid)")
if [ "$SLAPD_LISTO" -eq 1 ]; then
  export VW_TEST_LDAP="127.0.0.1:$SLAPD_PORT"
  export VW_TEST_LDAP_DN="uid=%s,ou=people,$SLAPD_SUFFIX"
else
  echo "scripts/test: slapd did not start on port $SLAPD_PORT; the directory tests will be skipped" >&2
fi

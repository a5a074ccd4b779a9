#!/usr/bin/env bash
# A Firebird 3 server on 127.0.0.1 for the tests and CI only: never a production setup.
#
#   scripts/firebird-server.sh start     install, configure, start, wait, create the fixtures
#   scripts/firebird-server.sh stop      stop the server started here
#   scripts/firebird-server.sh status    exit 0 when the server answers with the test password
#   scripts/firebird-server.sh fixtures  recreate the fixture databases (server running)
#   scripts/firebird-server.sh demo-db FILE [ROWS.sql]
#                                        a local database file for the embedded default
#                                        (no server): the booked table, plus the INSERTs
#                                        of ROWS.sql; any user, no password
#
# The database tests read the same variables, with the same defaults:
#   TESSARIN_FB_SERVIDOR  host the tests attach to                (127.0.0.1)
#   TESSARIN_FB_PORTA     its TCP port                             (3050)
#   TESSARIN_FB_SENHA     SYSDBA password of this test server      (tessarin-teste)
#   TESSARIN_FB_DADOS     folder of the fixture databases, as the server sees it
#                         (/var/lib/firebird/3.0/data/tessarin)
# Runs as root, without systemd; idempotent.
set -euo pipefail

AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SERVIDOR="${TESSARIN_FB_SERVIDOR:-127.0.0.1}"
PORTA="${TESSARIN_FB_PORTA:-3050}"
SENHA="${TESSARIN_FB_SENHA:-tessarin-teste}"
DADOS="${TESSARIN_FB_DADOS:-/var/lib/firebird/3.0/data/tessarin}"

ETC=/etc/firebird/3.0
RUN=/run/firebird3.0
PIDFILE=$RUN/firebird.pid
SECDB=/var/lib/firebird/3.0/system/security3.fdb
FB_USER=firebird

log() { echo "firebird-server: $*" >&2; }
morre() { log "$*"; exit 1; }

exige_root() { [[ $(id -u) -eq 0 ]] || morre "run as root"; }

# isql over TCP as SYSDBA; the password travels in the environment, not on a command line.
isql_tcp() { ISC_USER=SYSDBA ISC_PASSWORD="$SENHA" isql-fb -q -b "$@"; }

responde() {
  ISC_USER=SYSDBA ISC_PASSWORD="$SENHA" \
    fbsvcmgr "$SERVIDOR/$PORTA:service_mgr" -info_server_version >/dev/null 2>&1
}

pid_servidor() {
  [[ -s $PIDFILE ]] || return 1
  local pid
  pid=$(cat "$PIDFILE")
  kill -0 "$pid" 2>/dev/null || return 1
  echo "$pid"
}

configura() {
  local conf=$ETC/firebird.conf
  if ! grep -qx 'RemoteBindAddress = 127.0.0.1' "$conf"; then
    sed -i '/^[[:space:]]*RemoteBindAddress[[:space:]]*=/d' "$conf"
    echo 'RemoteBindAddress = 127.0.0.1' >>"$conf"
  fi
  if ! grep -qx "RemoteServicePort = $PORTA" "$conf"; then
    sed -i '/^[[:space:]]*RemoteServicePort[[:space:]]*=/d' "$conf"
    echo "RemoteServicePort = $PORTA" >>"$conf"
  fi
  install -d -o $FB_USER -g $FB_USER -m 0770 $RUN /tmp/firebird /var/log/firebird
  # Files that a root process left in the lock folder would lock the server out.
  chown -R $FB_USER:$FB_USER /tmp/firebird /var/lib/firebird/3.0
}

# Embedded access to the security database, as the server's own user, while no server runs.
define_senha() {
  local sql
  sql="CREATE OR ALTER USER SYSDBA PASSWORD '${SENHA//\'/\'\'}' USING PLUGIN Srp; COMMIT;"
  echo "$sql" | su -s /bin/sh $FB_USER -c "isql-fb -q -b -user SYSDBA $SECDB" >/dev/null
  # Debian's maintenance scripts read the SYSDBA password from here.
  printf 'ISC_USER=sysdba\nISC_PASSWORD="%s"\n' "$SENHA" >$ETC/SYSDBA.password
  chmod 0600 $ETC/SYSDBA.password
}

inicia_guarda() {
  su -s /bin/sh $FB_USER -c "/usr/sbin/fbguard -daemon -forever -pidfile $PIDFILE"
  local i
  for i in $(seq 1 60); do
    responde && return 0
    sleep 0.5
  done
  morre "the server did not answer on $SERVIDOR/$PORTA"
}

para() {
  local pid guarda i
  pid=$(pid_servidor) || { log "not running"; return 0; }
  # The guard that restarts the server is its parent; stop it first.
  guarda=$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null || true)
  if [[ -n $guarda && $guarda != 1 && $(cat "/proc/$guarda/comm" 2>/dev/null) == fbguard ]]; then
    kill "$guarda"
  fi
  kill "$pid" 2>/dev/null || true
  for i in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$PIDFILE"; log "stopped"; return 0; }
    sleep 0.5
  done
  morre "the server (pid $pid) did not stop"
}

# One row list, one total per numeric type (name:type:A:B:C:D:E:F:G:I:J:K).
# Rows: prefix "NFe"; bare; spaces around; separators between the digits; text around;
# the same digits twice; null total; null key; negative; type-specific value; 60 digits.
TIPOS=(
  "numeric152:NUMERIC(15,2):10.50:20.25:30.00:40.40:50.05:60.00:61.00:5.00:-7.35:1234567890123.45:70.70"
  "numeric184:NUMERIC(18,4):10.5000:20.2500:30.0000:40.4000:50.0500:60.0000:61.0000:5.0000:-7.3500:12345678901234.5678:70.7000"
  "numeric186:NUMERIC(18,6):10.5:20.25:30:40.4:50.05:60:61:5:-7.35:-1.234450:70.7"
  "decimal93:DECIMAL(9,3):10.5:20.25:30:40.4:50.05:60:61:5:-7.35:123456.789:70.7"
  "double:DOUBLE PRECISION:10.5:20.25:30:40.4:50.05:60:61:5:-7.35:0.03125:70.7"
  "float:FLOAT:10.5:20.25:30:40.5:50.25:60:61:5:-7.5:0.03125:70.75"
  "smallint:SMALLINT:10:20:30:40:50:60:61:5:-7:32767:70"
  "integer:INTEGER:10:20:30:40:50:60:61:5:-7:2147483647:70"
  "bigint:BIGINT:10:20:30:40:50:60:61:5:-7:922337203685477:70"
)

sql_fixture() {
  local tipo=$1 a=$2 b=$3 c=$4 d=$5 e=$6 f=$7 g=$8 i=$9 j=${10} k=${11} l=${12}
  cat <<SQL
CREATE TABLE NOTASENTRADASESAIDAS (
  SEQUENCIAL INTEGER NOT NULL PRIMARY KEY,
  DATA DATE,
  NUMERONOTAFISCAL INTEGER,
  CHAVENFE VARCHAR(60),
  TOTALGERALNOTA $tipo);
COMMIT;
INSERT INTO NOTASENTRADASESAIDAS VALUES (1, '2024-01-10', 1, 'NFe35240112345678000190650010000000011000000019', $a);
INSERT INTO NOTASENTRADASESAIDAS VALUES (2, '2024-01-10', 2, '35240112345678000190650010000000021000000028', $b);
INSERT INTO NOTASENTRADASESAIDAS VALUES (3, '2024-01-11', 3, '  35240112345678000190650010000000031000000037  ', $c);
INSERT INTO NOTASENTRADASESAIDAS VALUES (4, '2024-01-11', 4, '3524-0112-3456-7800-0190-6500-1000-0000-0410-0000-0046', $d);
INSERT INTO NOTASENTRADASESAIDAS VALUES (5, '2024-01-12', 5, 'chave: 35240112345678000190650010000000051000000055;', $e);
INSERT INTO NOTASENTRADASESAIDAS VALUES (6, '2024-01-12', 6, '35240112345678000190650010000000061000000064', $f);
INSERT INTO NOTASENTRADASESAIDAS VALUES (7, '2024-01-13', 7, 'NFe35240112345678000190650010000000061000000064', $g);
INSERT INTO NOTASENTRADASESAIDAS VALUES (8, '2024-01-13', 8, '35240112345678000190650010000000071000000073', NULL);
INSERT INTO NOTASENTRADASESAIDAS VALUES (9, '2024-01-14', 9, NULL, $i);
INSERT INTO NOTASENTRADASESAIDAS VALUES (10, '2024-01-14', 10, '35240112345678000190650010000000081000000082', $j);
INSERT INTO NOTASENTRADASESAIDAS VALUES (11, '2024-01-15', 11, '35240112345678000190650010000000091000000091', $k);
INSERT INTO NOTASENTRADASESAIDAS VALUES (12, '2024-01-15', 12, '352401123456780001906500100000001010000001011234567890123456', $l);
COMMIT;
SQL
}

cria_base() {
  local arquivo=$1
  if [[ -e $arquivo ]]; then
    echo "DROP DATABASE;" | isql_tcp "$SERVIDOR/$PORTA:$arquivo" >/dev/null
  fi
  echo "CREATE DATABASE '$SERVIDOR/$PORTA:$arquivo' DEFAULT CHARACTER SET ISO8859_1;" |
    isql_tcp >/dev/null
}

fixtures_presentes() {
  local linha
  for linha in "${TIPOS[@]}"; do
    [[ -f $DADOS/fixture_${linha%%:*}.fdb ]] || return 1
  done
}

fixtures() {
  install -d -o $FB_USER -g $FB_USER -m 0770 "$DADOS"
  # Scratch databases of earlier test runs.
  find "$DADOS" -maxdepth 1 -name 'tmp_*.fdb' -delete
  local assinatura marca=$DADOS/.fixtures
  assinatura=$( (declare -f sql_fixture; printf '%s\n' "${TIPOS[@]}") | sha256sum | cut -c1-16)
  local linha nome tipo valores
  # The mark alone is not enough: purging the server package removes the
  # databases and leaves the mark behind.
  if [[ -f $marca && $(cat "$marca") == "$assinatura" ]] && fixtures_presentes; then
    log "fixtures up to date in $DADOS"
    return 0
  fi
  for linha in "${TIPOS[@]}"; do
    IFS=: read -r nome tipo valores <<<"$linha"
    local arquivo=$DADOS/fixture_$nome.fdb
    cria_base "$arquivo"
    IFS=: read -ra v <<<"$valores"
    sql_fixture "$tipo" "${v[@]}" | isql_tcp "$SERVIDOR/$PORTA:$arquivo" >/dev/null
  done
  echo "$assinatura" >"$marca"
  log "fixtures created in $DADOS"
}

inicia() {
  bash "$AQUI/install-deps.sh" >/dev/null
  exige_root
  if pid_servidor >/dev/null; then
    if responde; then
      log "already running"
      fixtures
      return 0
    fi
    log "running with another SYSDBA password or port: restarting"
    para
  fi
  configura
  define_senha
  configura
  inicia_guarda
  log "running on $SERVIDOR/$PORTA"
  fixtures
}

# Embedded access as the calling user; a user outside the firebird group
# gets a lock folder of its own, as the program itself does.
demo_db() {
  local arquivo=${1:-} linhas=${2:-}
  [[ -n $arquivo ]] || morre "usage: $0 demo-db FILE [ROWS.sql]"
  [[ ! -e $arquivo ]] || morre "$arquivo already exists"
  if [[ -z ${FIREBIRD_LOCK:-} && -d /tmp/firebird && ! -w /tmp/firebird ]]; then
    export FIREBIRD_LOCK="${TMPDIR:-/tmp}/tessarin-firebird-$(id -u)"
    install -d -m 0700 "$FIREBIRD_LOCK"
  fi
  {
    echo "CREATE DATABASE '${arquivo//\'/\'\'}' USER 'SYSDBA' DEFAULT CHARACTER SET ISO8859_1;"
    echo "CREATE TABLE NOTASENTRADASESAIDAS (SEQUENCIAL INTEGER NOT NULL PRIMARY KEY, DATA DATE,"
    echo "  NUMERONOTAFISCAL INTEGER, CHAVENFE VARCHAR(60), TOTALGERALNOTA NUMERIC(15,2));"
    echo "COMMIT;"
    [[ -z $linhas ]] || cat "$linhas"
    echo "COMMIT;"
  } | isql-fb -q -b >/dev/null
  log "created $arquivo"
}

case "${1:-}" in
  start) inicia ;;
  stop) exige_root; para ;;
  status) if responde; then log "running"; else log "not answering"; exit 1; fi ;;
  fixtures) exige_root; fixtures ;;
  demo-db) demo_db "${2:-}" "${3:-}" ;;
  *) echo "usage: $0 start|stop|status|fixtures|demo-db FILE [ROWS.sql]" >&2; exit 2 ;;
esac

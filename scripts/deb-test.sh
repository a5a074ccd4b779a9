#!/usr/bin/env bash
# The Debian package as a user gets it: builds the .deb from the build folder,
# checks it with lintian, installs it with apt-get (so its Depends are
# resolved), runs the installed /usr/bin/tessarin-cli against the Firebird
# test server with its settings in /etc/tessarin and the password in the
# environment, upgrades it (the edited settings must survive), then purges it
# and puts back any /etc/tessarin that was there before.
# Usage (root, test server running): scripts/deb-test.sh
# Env: BUILD_DIR (build), TESSARIN_FB_SERVIDOR, TESSARIN_FB_PORTA, TESSARIN_FB_SENHA, TESSARIN_FB_DADOS.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD_DIR:-$ROOT/build}
SERVIDOR=${TESSARIN_FB_SERVIDOR:-127.0.0.1}
PORTA=${TESSARIN_FB_PORTA:-3050}
SENHA=${TESSARIN_FB_SENHA:-tessarin-teste}
DADOS=${TESSARIN_FB_DADOS:-/var/lib/firebird/3.0/data/tessarin}
CONF=/etc/tessarin
export DEBIAN_FRONTEND=noninteractive

step() { printf '\n== deb: %s ==\n' "$*"; }
fail() { printf 'deb-test: FAIL: %s\n' "$*" >&2; exit 1; }
instalado() { dpkg-query -W -f='${Status}' tessarin 2>/dev/null | grep -q 'install ok installed'; }

[[ $(id -u) -eq 0 ]] || fail "run as root (it installs and removes the package)"
instalado && fail "tessarin is already installed here; remove it first (apt-get purge tessarin)"

WORK=$(mktemp -d /tmp/tessarin-deb.XXXXXX)
chmod 0755 "$WORK"
BASE=$DADOS/debtest_$$.fdb
sql() { ISC_USER=SYSDBA ISC_PASSWORD="$SENHA" isql-fb -q -b "$@"; }
limpar() {
  if instalado; then apt-get purge -y -qq tessarin >/dev/null || true; fi
  rm -rf "$CONF"
  if [[ -e $WORK/etc-tessarin ]]; then mv "$WORK/etc-tessarin" "$CONF"; fi
  echo 'DROP DATABASE;' | sql "$SERVIDOR/$PORTA:$BASE" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap limpar EXIT
# Settings an administrator left here are kept aside, not overwritten.
if [[ -e $CONF ]]; then mv "$CONF" "$WORK/etc-tessarin"; fi

step "build the package"
rm -f "$BUILD"/tessarin_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
debs=("$BUILD"/tessarin_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single tessarin_*.deb in $BUILD"
DEB=${debs[0]}
dpkg-deb -I "$DEB" control | sed -n '/^Depends:/p'

step "lintian"
rc=0
lintian --fail-on error --tag-display-limit 0 "$DEB" >"$WORK/lintian.log" 2>&1 || rc=$?
grep -v 'root privileges' "$WORK/lintian.log" || true
[[ $rc -eq 0 ]] || fail "lintian reports errors"

step "install with apt-get"
(cd "$(dirname "$DEB")" && apt-get install -y -qq "./$(basename "$DEB")" >/dev/null) ||
  fail "apt-get could not install $(basename "$DEB")"
[[ -x /usr/bin/tessarin-cli && -x /usr/bin/tessarin ]] || fail "the programs are not in /usr/bin"
dpkg-query -W -f='${Conffiles}\n' tessarin | grep -q " $CONF/quorvel.ini " ||
  fail "$CONF/quorvel.ini is not a configuration file of the package"
# The example sets nothing: every key is commented out.
if grep -vE '^[[:space:]]*(;.*)?$|^\[Quorvel\]' "$CONF/quorvel.ini"; then
  fail "the example quorvel.ini sets keys"
fi

# As a user without settings of their own, from a folder of their own.
mkdir -p "$WORK/casa"
chown nobody "$WORK/casa"
usuario() {
  (cd "$WORK/casa" && runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$WORK/casa" \
    LANG=C.UTF-8 QUORVEL_SENHA="$SENHA" "$@")
}

step "tessarin-cli --versao"
out=$(usuario /usr/bin/tessarin-cli --versao) || fail "--versao failed"
printf '%s\n' "$out"
grep -qx "Tessarin [0-9.]*" <<<"$out" || fail "no version line"
grep -qx "Configurações: $CONF/quorvel.ini" <<<"$out" || fail "the installed settings are not found"
cliente=$(sed -n 's/^Cliente do Firebird: //p' <<<"$out")
[[ -f $cliente && $(basename "$cliente") == libfbclient.so* ]] || fail "client library not loaded"

step "reconcile against the test server"
echo "CREATE DATABASE '$SERVIDOR/$PORTA:$BASE' DEFAULT CHARACTER SET ISO8859_1;" | sql >/dev/null
sql "$SERVIDOR/$PORTA:$BASE" >/dev/null <<'SQL'
CREATE TABLE NOTASENTRADASESAIDAS (
  SEQUENCIAL INTEGER NOT NULL PRIMARY KEY,
  DATA DATE,
  NUMERONOTAFISCAL INTEGER,
  CHAVENFE VARCHAR(60),
  TOTALGERALNOTA NUMERIC(18,4));
COMMIT;
INSERT INTO NOTASENTRADASESAIDAS VALUES (1, '2024-06-01', 101, 'NFe35240611222333000181650010000001011000001010', 10.50);
INSERT INTO NOTASENTRADASESAIDAS VALUES (2, '2024-06-01', 102, '35240611222333000181650010000001021000001026', 20.25);
COMMIT;
SQL
mkdir -p "$WORK/notas"
cp tests/run/fixtures/nfce/{101_confere,102_diferenca,103_sem_lancamento}.xml "$WORK/notas/"
printf '[Quorvel]\nServidor=%s/%s\nCaminho=%s\n' "$SERVIDOR" "$PORTA" "$BASE" >"$CONF/quorvel.ini"
esperado='arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem
101_confere.xml;101;1;NFe35240611222333000181650010000001011000001010;10.5000;10.5000;SIM;
102_diferenca.xml;102;1;NFe35240611222333000181650010000001021000001026;20.2501;20.2500;NÃO;
103_sem_lancamento.xml;103;1;NFe35240611222333000181650010000001031000001031;5.0000;0.0000;NÃO;'
reconciliar() {
  local rc=0
  out=$(usuario /usr/bin/tessarin-cli --formato csv --tipo nfce "$WORK/notas") || rc=$?
  printf '%s\n' "$out"
  [[ $rc -eq 0 ]] || fail "the installed tessarin-cli ended with $rc ($1)"
  [[ $out == "$esperado" ]] || fail "unexpected reconciliation ($1)"
}
reconciliar "installed"

step "a PDF through the installed writer"
rc=0
usuario /usr/bin/tessarin-cli --tipo nfce --saida "$WORK/casa/conciliacao.pdf" "$WORK/notas" >/dev/null || rc=$?
[[ $rc -eq 0 ]] || fail "the installed tessarin-cli could not write a PDF ($rc)"
pdftotext "$WORK/casa/conciliacao.pdf" - | grep -q 102_diferenca.xml || fail "the PDF lacks the rows"

step "upgrade keeps the edited settings"
VERSAO=$(dpkg-deb -f "$DEB" Version)
mkdir -p "$WORK/nova"
(cd "$BUILD" && cpack -G DEB -D CPACK_PACKAGE_VERSION="$VERSAO+1" -B "$WORK/nova" >/dev/null)
novos=("$WORK"/nova/tessarin_*.deb)
(cd "$WORK/nova" && apt-get install -y -qq "./$(basename "${novos[0]}")" >/dev/null) ||
  fail "the upgrade did not install"
[[ $(dpkg-query -W -f='${Version}' tessarin) == "$VERSAO+1" ]] || fail "not upgraded"
grep -qx "Caminho=$BASE" "$CONF/quorvel.ini" || fail "the upgrade replaced the edited settings"
reconciliar "upgraded"

step "purge"
apt-get purge -y -qq tessarin >/dev/null || fail "apt-get purge failed"
instalado && fail "still installed after the purge"
[[ ! -e /usr/bin/tessarin-cli && ! -e $CONF/quorvel.ini ]] || fail "files left after the purge"
echo "deb: all checks passed"

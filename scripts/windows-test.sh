#!/usr/bin/env bash
# Cross-builds Tessarin for 64-bit Windows (MinGW-w64) on the Windows Qt,
# libxlsxwriter and libzip of scripts/windows-deps.sh, runs the tests that need
# no database under Wine, packs the zip users get and checks that it holds
# exactly its list and imports nothing else, then runs the unpacked zip on an X
# server (Xvfb): tessarin.exe draws its first screen (kept as a screenshot),
# and tessarin-cli.exe reconciles and audits folders with accented names,
# writing XLSX and PDF that are read back.
# Needs: scripts/install-deps.sh --windows.  Env: WINDOWS_BUILD_DIR, JOBS,
# TESSARIN_WINDOWS_DEPS (see scripts/windows-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${WINDOWS_BUILD_DIR:-$ROOT/build-windows}
JOBS=${JOBS:-2}

step() { printf '\n== windows: %s ==\n' "$*"; }
fail() { printf 'windows-test: FAIL: %s\n' "$*" >&2; exit 1; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump cmake ninja Xvfb xwininfo xdotool \
  pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool missing: run scripts/install-deps.sh --windows"
done
import -version 2>/dev/null | grep -q ImageMagick || fail "ImageMagick's import missing: run scripts/install-deps.sh --windows"
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || fail "python3-openpyxl missing: run scripts/install-deps.sh"
# Debian keeps the 64-bit loader out of PATH when wine32 is not installed.
WINE=$(command -v wine64 || true)
[[ -n $WINE ]] || WINE=/usr/lib/wine/wine64
[[ -x $WINE ]] || fail "wine64 missing: run scripts/install-deps.sh --windows"
WINESERVER=$(command -v wineserver || true)
[[ -n $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver64

# A prefix of our own, without Mono/Gecko prompts. A UTF-8 Unix
# locale lets Wine map accented Windows names to the Unix file names.
export WINEPREFIX=$BUILD/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

step "Windows libraries"
t0=$(now)
DEPS=$(JOBS=$JOBS scripts/windows-deps.sh | tail -1)
[[ -f $DEPS/lib/cmake/Qt6/Qt6Config.cmake ]] || fail "scripts/windows-deps.sh gave no Qt prefix"
deps_time=$(elapsed "$t0")

step "configure and build ($BUILD)"
t0=$(now)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DTESSARIN_WINDOWS_DEPS_PREFIX="$DEPS" \
  -DTESSARIN_GUI=ON -DTESSARIN_BENCH=OFF -DTESSARIN_FUZZ=OFF -DTESSARIN_SANITIZE=OFF \
  -DTESSARIN_TESTS=ON >/dev/null
ninja -C "$BUILD" -j"$JOBS"
build_time=$(elapsed "$t0")

step "X server and wine prefix"
t0=$(now)
# Qt's programs open windows (the offscreen tests too: Qt's event loop on
# Windows has a hidden one), and Wine draws them on an X server of our own.
XVFB_PID=
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
[[ -s $display_file ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$display_file")
rm -f "$display_file"
mkdir -p "$WINEPREFIX"
# The server and Wine's system processes are started here, once, with their
# output away from any pipe: started by a test instead, they would inherit
# its output pipe and hold CTest waiting. Stopped on exit (this prefix only).
"$WINESERVER" -p
"$WINE" wineboot --init >/dev/null 2>&1 </dev/null || true
[[ -d $WINEPREFIX/drive_c/windows/system32 ]] || fail "wine prefix not created in $WINEPREFIX"
# A program that crashes ends at once instead of waiting on Wine's crash dialog.
"$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 </dev/null || fail "could not turn off Wine's crash dialog"
prefix_time=$(elapsed "$t0")

step "tests under Wine"
t0=$(now)
# The database, run and command-line tests are not built here: they need the
# Linux Firebird test server (see tests/CMakeLists.txt, TessarinHelpers.cmake);
# the window's tests run on Qt's offscreen platform.
no_tests=ignore
if compgen -G "tests/*/*_test.cpp" >/dev/null; then no_tests=error; fi
rm -f "$BUILD"/tests/app/app_*.txt
# Now and then a test program under Wine ends at once, before a line of its
# own and with no message (Wine failing to start it, a different test each time): what
# failed runs once more, one at a time, and only a second failure counts.
if ! ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300 --no-tests=$no_tests </dev/null &&
  ! { echo "windows-test: running the failed tests again, one at a time"; \
      ctest --test-dir "$BUILD" --rerun-failed --output-on-failure --timeout 300 </dev/null; }; then
  # The Qt tests write their report to a file (see tests/app/CMakeLists.txt).
  for relatorio in "$BUILD"/tests/app/app_*.txt; do
    if [[ -f $relatorio ]] && grep -q '^FAIL!' "$relatorio"; then cat "$relatorio"; fi
  done
  fail "tests under Wine"
fi
test_time=$(elapsed "$t0")

step "the zip"
t0=$(now)
WORK=$BUILD/zip-wine
rm -rf "$WORK"
mkdir -p "$WORK"
ZIP_NAME=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
[[ $ZIP_NAME =~ ^tessarin-[0-9]+\.[0-9]+\.[0-9]+-windows-x64$ ]] || fail "the zip is named $ZIP_NAME"
rm -f "$BUILD/$ZIP_NAME.zip"
(cd "$BUILD" && cpack -G ZIP >/dev/null) || fail "cpack could not make the zip"
[[ -f $BUILD/$ZIP_NAME.zip ]] || fail "no $ZIP_NAME.zip in $BUILD"
conteudo=$(cd "$WORK" && cmake -E tar tf "$BUILD/$ZIP_NAME.zip" | grep -v '/$' | LC_ALL=C sort)
esperado=$(printf "$ZIP_NAME/%s\n" LEIA-ME.txt quorvel.ini tessarin.exe tessarin-cli.exe \
  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll | LC_ALL=C sort)
[[ $conteudo == "$esperado" ]] || fail "the zip holds:
$conteudo
expected:
$esperado"
(cd "$WORK" && cmake -E tar xf "$BUILD/$ZIP_NAME.zip")
BIN=$WORK/$ZIP_NAME
# Every program and DLL imports only DLLs of the zip (found beside the
# program) or Windows' own.
WINDOWS_DLLS='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|msvcrt|bcrypt|ws2_32'
WINDOWS_DLLS+='|d3d9|d3d11|dxgi|dwrite|dwmapi|imm32|shcore|shlwapi|winmm|wtsapi32|uxtheme|authz|mpr'
WINDOWS_DLLS+='|netapi32|userenv|version|winspool\.drv|api-ms-win-[a-z0-9-]+)(\.dll)?$'
no_zip=$(cd "$BIN" && ls | tr 'A-Z' 'a-z')
while IFS= read -r modulo; do
  while IFS= read -r dll; do
    minusculo=$(tr 'A-Z' 'a-z' <<<"$dll")
    grep -qxF "$minusculo" <<<"$no_zip" && continue
    grep -qiE "$WINDOWS_DLLS" <<<"$minusculo" && continue
    fail "${modulo#"$BIN"/} imports $dll, which is neither in the zip nor Windows' own"
  done < <(x86_64-w64-mingw32-objdump -p "$modulo" | awk '/DLL Name:/ { print $3 }')
done < <(find "$BIN" -type f \( -iname '*.exe' -o -iname '*.dll' \))
for texto in tessarin.exe fbclient.dll QUORVEL_SENHA QUORVEL_SENHA_ALTERNATIVA setx; do
  grep -qF "$texto" "$BIN/LEIA-ME.txt" || fail "LEIA-ME.txt does not mention $texto"
done
zip_time=$(elapsed "$t0")

step "tessarin.exe from the zip"
t0=$(now)
# Without fbclient.dll the first screen is the message naming the missing
# Firebird client; once it is answered, the window itself.
SHOT=$BUILD/tessarin-wine.png JANELA_SHOT=$BUILD/tessarin-wine-janela.png
rm -f "$SHOT" "$JANELA_SHOT"
(cd "$WORK" && exec timeout 300 "$WINE" "$BIN/tessarin.exe") >"$BUILD/tessarin-wine.log" 2>&1 </dev/null &
GUI_PID=$!
# Sets id and lugar (WxH+X+Y) of the viewable window of tessarin.exe whose
# title matches the pattern.
achar_janela() {
  id= lugar=
  local w
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    id=$w
    lugar=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
    return 0
  done
  return 1
}
esperar_janela() {
  for _ in $(seq 240); do
    achar_janela "$1" && return 0
    kill -0 "$GUI_PID" 2>/dev/null || fail "tessarin.exe ended before drawing: $(cat "$BUILD/tessarin-wine.log")"
    sleep 0.5
  done
  fail "no window \"$1\" of tessarin.exe on the screen"
}
# A screenshot whose region of the window is painted (text, icon and
# controls: many shades), not a blank or black rectangle.
verificar_desenho() { # screenshot region what
  local cores claro
  cores=$(convert "$1" -crop "$2" +repage -format '%k' info:)
  claro=$(convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:)
  ((cores >= 16)) || fail "$3 ($2) shows $cores colours: not drawn"
  awk -v c="$claro" 'BEGIN { exit !(c > 0.5) }' || fail "$3 ($2) is dark ($claro): not drawn"
  echo "$3: $2, $cores colours"
}
esperar_janela "^Tessarin$"
caixa=$lugar
sleep 2 # Qt paints after the window is mapped
import -window root "$SHOT" || fail "no screenshot"
verificar_desenho "$SHOT" "$caixa" "the message box"
# Only the message box is up: the window waits behind it.
! achar_janela "^Contabiliza.* de Arquivos XML$" || fail "the window is up before the message is answered"
xdotool key --window "$id" Return
esperar_janela "^Contabiliza.* de Arquivos XML$"
sleep 2
! achar_janela "^Tessarin$" || fail "the message box is still up after Return"
achar_janela "^Contabiliza.* de Arquivos XML$"
import -window root "$JANELA_SHOT" || fail "no screenshot of the window"
[[ $lugar == 780x430+* ]] || fail "the window is $lugar, not 780x430"
verificar_desenho "$JANELA_SHOT" "$lugar" "the window"
kill "$GUI_PID" 2>/dev/null || true
wait "$GUI_PID" 2>/dev/null || true
echo "screenshots: $SHOT $JANELA_SHOT"
gui_time=$(elapsed "$t0")

step "tessarin-cli.exe from the zip"
t0=$(now)
NOTAS="$WORK/Notas de Março"
# A name outside every single-byte code page: only a wide command line and
# wide paths reach it.
LONGE="$NOTAS/Filial 東京 – Łódź"
mkdir -p "$BIN" "$NOTAS/SAT vendas" "$NOTAS/SAT cancelamentos" "$NOTAS/Sem notas" "$LONGE"
cp tests/windows/nfce-4.00.xml "$NOTAS/NFC-e 123 – emissão de março.xml"
cp tests/windows/nfce-4.00.xml "$LONGE/NFC-e 123 – 東京.xml"
cp tests/windows/sat-venda.xml "$NOTAS/SAT vendas/CF-e 457 – padaria São João.xml"
cp tests/windows/sat-cancelamento.xml "$NOTAS/SAT cancelamentos/CF-e 458 – cancelamento.xml"
printf '[quorvel]\r\nservidor=127.0.0.1/1\r\ncaminho=C:\\Dados\\Configuração\\QUORVEL.FDB\r\n' \
  >"$NOTAS/configuração.ini"
export QUORVEL_SENHA=nao-serve QUORVEL_SENHA_ALTERNATIVA=tambem-nao
# As on the users' machines: a Brazilian Windows, comma as decimal mark.
cli_locale=C.UTF-8 decimal=.
if locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then cli_locale=pt_BR.UTF-8 decimal=,; fi
listing() { find "$WORK" -printf '%P %s %T@\n' | sort; }

# Runs the exe from another folder, so quorvel.ini is found beside the exe,
# never in the working directory. Sets out and rc.
run_cli() {
  local log=$BUILD/cli-wine.log
  rc=0
  (cd "$WORK" && LANG=$cli_locale LC_ALL=$cli_locale timeout 180 "$WINE" "$BIN/tessarin-cli.exe" "$@") \
    >"$log" 2>&1 </dev/null || rc=$?
  out=$(cat "$log")
  printf '$ tessarin-cli %s -> %s\n%s\n' "$*" "$rc" "$out"
  # abort() and std::terminate also exit with 3 under the Windows C runtime.
  if grep -qE 'terminate called|unusual way|Unhandled exception|page fault|^wine: ' <<<"$out"; then
    fail "tessarin-cli crashed ($*)"
  fi
}
expect_no_connection() {
  run_cli "$@"
  [[ $rc == 3 ]] || fail "exit status $rc, expected 3 ($*)"
  grep -qF 'Falha na conexão!!!' <<<"$out" || fail "no \"Falha na conexão!!!\" ($*)"
}
expect_one_file_read() {
  grep -qE '"arquivos": ?1,' <<<"$out" || fail "the JSON output does not count the one file ($*)"
  grep -qF "$1" <<<"$out" || fail "the JSON output does not name \"$1\""
}

# From the unpacked zip: the example settings beside the program are read,
# and the missing client library is named.
run_cli --versao
[[ $rc == 0 ]] || fail "--versao ended with $rc"
grep -qE '^Tessarin [0-9]+\.[0-9]+\.[0-9]+' <<<"$out" || fail "--versao gives no version"
grep -qE '^Configurações: .*\\'"$ZIP_NAME"'\\quorvel\.ini' <<<"$out" ||
  fail "--versao does not name the zip's quorvel.ini"
grep -qE '^Cliente do Firebird: nenhum carregado.*fbclient\.dll' <<<"$out" ||
  fail "--versao does not say that fbclient.dll is missing"
# Port 1 of this machine refuses at once; there is no fbclient.dll either.
printf '[Quorvel]\r\nServidor=127.0.0.1/1\r\nCaminho=C:\\Quorvel\\QUORVEL.FDB\r\n' >"$BIN/quorvel.ini"
before=$(listing)

expect_no_connection --tipo nfce "$NOTAS"
# No client library here: the tool names the one to install.
grep -qF 'fbclient.dll' <<<"$out" || fail "the missing fbclient.dll is not named"
grep -qF "Valor Total: R\$ 0${decimal}00" <<<"$out" || fail "no \"Valor Total: R\$ 0${decimal}00\""
expect_no_connection --tipo sat-vendas "$NOTAS/SAT vendas"
expect_no_connection --tipo sat-cancelamentos --ini "$NOTAS/configuração.ini" "$NOTAS/SAT cancelamentos"
expect_no_connection --tipo nfce --formato json "$NOTAS"
expect_one_file_read "NFC-e 123 – emissão de março.xml"
expect_no_connection --tipo nfce --formato json "$LONGE"
expect_one_file_read "NFC-e 123 – 東京.xml"
# The folder is found (exit 4, not a missing-folder error) and lists no file.
run_cli --tipo nfce "$NOTAS/Sem notas"
[[ $rc == 4 ]] || fail "exit status $rc for a folder without xml files, expected 4"
grep -qF 'Não foi encontrado nenhum arquivo xml!!!' <<<"$out" || fail "no empty-folder message"
[[ $(listing) == "$before" ]] || fail "tessarin-cli wrote into its folders"

# The audit of a folder holding a zip archive of documents, without the
# database, written as XLSX and as PDF and read back by Linux's readers.
AUDITADA="$WORK/Auditoria de Março"
mkdir -p "$AUDITADA"
cp tests/windows/nfce-4.00.xml "$AUDITADA/NFC-e 123 – emissão.xml"
/usr/bin/python3 - "$AUDITADA/Notas de março – açúcar.zip" tests/windows <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.write(sys.argv[2] + "/sat-venda.xml", "junho/CF-e 457 – padaria São João.xml")
    z.write(sys.argv[2] + "/sat-cancelamento.xml", "junho/CF-e 458 – cancelamento.xml")
PY
SAIDA="$BUILD/saída-wine"
rm -rf "$SAIDA"
mkdir -p "$SAIDA"
before=$(listing)
run_cli --auditoria --sem-banco --saida "$SAIDA/auditoria de março.xlsx" "$AUDITADA"
[[ $rc == 0 ]] || fail "the audit to XLSX ended with $rc"
celulas=$(/usr/bin/python3 tests/exportacao/apoio/ler_xlsx.py "$SAIDA/auditoria de março.xlsx") ||
  fail "the audit's XLSX cannot be read"
for esperado in '|A1|s|Arquivo|' '|s|autorizada|' '|s|cancelada|' '|s|sem banco|' '|n|12.5|' '|n|8.9|' \
  'Auditoria de Março/NFC-e 123 – emissão.xml|' 'açúcar.zip/junho/CF-e 457 – padaria São João.xml|'; do
  grep -qF -- "$esperado" <<<"$celulas" || fail "the audit's XLSX lacks $esperado:
$celulas"
done
# A folder outside the ANSI code page: libxlsxwriter's fopen reaches it by its short name.
mkdir -p "$SAIDA/Filial 東京"
run_cli --auditoria --sem-banco --saida "$SAIDA/Filial 東京/auditoria 東京.xlsx" "$AUDITADA"
[[ $rc == 0 ]] || fail "the audit to XLSX in a folder outside the code page ended with $rc"
[[ $(ls "$SAIDA/Filial 東京") == "auditoria 東京.xlsx" ]] || fail "the XLSX is not named as asked: $(ls "$SAIDA/Filial 東京")"
run_cli --auditoria --sem-banco --saida "$SAIDA/Filial 東京/auditoria 東京.csv" "$AUDITADA"
[[ $rc == 0 ]] || fail "the audit to CSV in a folder outside the code page ended with $rc"
csv=$(cat "$SAIDA/Filial 東京/auditoria 東京.csv") || fail "no CSV in the folder outside the code page"
[[ $csv == $'\xef\xbb\xbf'Arquivo\;Número\;* ]] || fail "the CSV does not start with its BOM and titles"
grep -qF 'açúcar.zip/junho/CF-e 457 – padaria São João.xml;457;' <<<"$csv" || fail "the CSV lacks the zip's member:
$csv"
celulas=$(/usr/bin/python3 tests/exportacao/apoio/ler_xlsx.py "$SAIDA/Filial 東京/auditoria 東京.xlsx") ||
  fail "the XLSX in a folder outside the code page cannot be read back"
grep -qF '|n|8.9|' <<<"$celulas" || fail "the XLSX in a folder outside the code page lacks 8.9"
run_cli --auditoria --sem-banco --saida "$SAIDA/auditoria de março.pdf" "$AUDITADA"
[[ $rc == 0 ]] || fail "the audit to PDF ended with $rc"
texto=$(pdftotext -layout "$SAIDA/auditoria de março.pdf" -) || fail "the audit's PDF cannot be read"
for esperado in 'Auditoria da pasta' 'Auditoria de Março' 'emissão.xml' 'sem banco' 'cancelada' '12,50' \
  '8,90' 'Página 1 de 1'; do
  grep -qF -- "$esperado" <<<"$texto" || fail "the audit's PDF lacks $esperado:
$texto"
done
[[ $(listing) == "$before" ]] || fail "the audit wrote into its folders"
cli_time=$(elapsed "$t0")

printf '\nwindows: libraries %ss, build %ss, wine prefix %ss, tests %ss, zip %ss, tessarin %ss, tessarin-cli %ss\n' \
  "$deps_time" "$build_time" "$prefix_time" "$test_time" "$zip_time" "$gui_time" "$cli_time"
echo "windows: all checks passed"

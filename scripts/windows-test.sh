#!/usr/bin/env bash
# Cross-builds the core, its tests and tessarin-cli.exe for 64-bit Windows
# (MinGW-w64, static), runs the tests under Wine, packs the zip users get
# (tessarin-cli.exe, quorvel.ini, LEIA-ME.txt), then runs tessarin-cli.exe from
# the unpacked zip on folders with accented names against a server that
# cannot be reached.
# Needs: scripts/install-deps.sh --windows.  Env: WINDOWS_BUILD_DIR, JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${WINDOWS_BUILD_DIR:-$ROOT/build-windows}
JOBS=${JOBS:-2}

step() { printf '\n== windows: %s ==\n' "$*"; }
fail() { printf 'windows-test: FAIL: %s\n' "$*" >&2; exit 1; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump cmake ninja; do
  command -v "$tool" >/dev/null || fail "$tool missing: run scripts/install-deps.sh --windows"
done
# Debian keeps the 64-bit loader out of PATH when wine32 is not installed.
WINE=$(command -v wine64 || true)
[[ -n $WINE ]] || WINE=/usr/lib/wine/wine64
[[ -x $WINE ]] || fail "wine64 missing: run scripts/install-deps.sh --windows"
WINESERVER=$(command -v wineserver || true)
[[ -n $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver64

# A prefix of our own, console only, no Mono/Gecko prompts. A UTF-8 Unix
# locale lets Wine map accented Windows names to the Unix file names.
export WINEPREFIX=$BUILD/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

step "configure and build ($BUILD)"
t0=$(now)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DTESSARIN_GUI=OFF -DTESSARIN_BENCH=OFF -DTESSARIN_FUZZ=OFF -DTESSARIN_SANITIZE=OFF \
  -DTESSARIN_TESTS=ON >/dev/null
ninja -C "$BUILD" -j"$JOBS"
build_time=$(elapsed "$t0")

# A bare Windows has the system DLLs only: nothing of MinGW may be imported.
while IFS= read -r exe; do
  extra=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' |
    grep -viE '^(kernel32|msvcrt|user32|advapi32|shell32|ws2_32|ole32|oleaut32|gdi32|bcrypt|api-ms-win-.*)\.dll$' || true)
  [[ -z $extra ]] || fail "$(basename "$exe") needs DLLs a bare Windows lacks: $extra"
done < <(find "$BUILD" -name '*.exe' -type f -not -path "$BUILD/wineprefix/*" -not -path "$BUILD/cli-wine/*")

step "wine prefix"
t0=$(now)
mkdir -p "$WINEPREFIX"
# The server and Wine's system processes are started here, once, with their
# output away from any pipe: started by a test instead, they would inherit
# its output pipe and hold CTest waiting. Stopped on exit (this prefix only).
"$WINESERVER" -p
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT
"$WINE" wineboot --init >/dev/null 2>&1 </dev/null || true
[[ -d $WINEPREFIX/drive_c/windows/system32 ]] || fail "wine prefix not created in $WINEPREFIX"
prefix_time=$(elapsed "$t0")

step "core tests under Wine"
t0=$(now)
# The database, run and command-line tests are not built here: they need the
# Linux Firebird test server (see tests/CMakeLists.txt, TessarinHelpers.cmake).
no_tests=ignore
if compgen -G "tests/*/*_test.cpp" >/dev/null; then no_tests=error; fi
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300 --no-tests=$no_tests </dev/null
test_time=$(elapsed "$t0")

step "tessarin-cli.exe under Wine"
t0=$(now)
CLI=$BUILD/src/cli/tessarin-cli.exe
if [[ ! -f $CLI ]]; then
  if compgen -G "src/cli/*.cpp" >/dev/null; then fail "src/cli has sources but $CLI was not built"; fi
  echo "tessarin-cli has no sources yet: skipped"
  cli_time=skipped
else
  WORK=$BUILD/cli-wine
  rm -rf "$WORK"
  mkdir -p "$WORK"
  # The zip as users get it, unpacked: the program runs from there.
  ZIP_NAME=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
  rm -f "$BUILD/$ZIP_NAME.zip"
  (cd "$BUILD" && cpack -G ZIP >/dev/null) || fail "cpack could not make the zip"
  [[ -f $BUILD/$ZIP_NAME.zip ]] || fail "no $ZIP_NAME.zip in $BUILD"
  conteudo=$(cd "$WORK" && cmake -E tar tf "$BUILD/$ZIP_NAME.zip" | grep -v '/$' | sort)
  [[ $conteudo == "$(printf '%s\n' "$ZIP_NAME"/{LEIA-ME.txt,quorvel.ini,tessarin-cli.exe})" ]] ||
    fail "the zip holds: $conteudo"
  (cd "$WORK" && cmake -E tar xf "$BUILD/$ZIP_NAME.zip")
  BIN=$WORK/$ZIP_NAME
  for texto in fbclient.dll QUORVEL_SENHA QUORVEL_SENHA_ALTERNATIVA setx; do
    grep -qF "$texto" "$BIN/LEIA-ME.txt" || fail "LEIA-ME.txt does not mention $texto"
  done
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
  cli_time=$(elapsed "$t0")
fi

printf '\nwindows: build %ss, wine prefix %ss, tests %ss, tessarin-cli %ss\n' \
  "$build_time" "$prefix_time" "$test_time" "$cli_time"
echo "windows: all checks passed"

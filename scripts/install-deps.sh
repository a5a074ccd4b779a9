#!/usr/bin/env bash
# Installs every package the project needs (build, tests, database, cross build).
# Idempotent and non-interactive; fast when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  qt6-translations-l10n  # Qt's own buttons and dialogs in Portuguese
  firebird3.0-server firebird3.0-server-core firebird-dev libfbclient2 firebird3.0-utils
  libinih-dev libzip-dev libxlsxwriter-dev
  poppler-utils python3-openpyxl
  libreoffice-calc-nogui  # tests only: the CSV export imported by Calc as a person does
  lintian file
  libpugixml-dev  # benchmarks only: the DOM reference of bench_leitura_paralela
  locales
)
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  wine64 wine fonts-wine
  xvfb x11-utils xdotool imagemagick  # the window under Wine on an X server, its screenshots
)

want=("${PACKAGES[@]}")
if [[ "${1:-}" == "--windows" || "${TESSARIN_WINDOWS:-0}" == "1" ]]; then
  want+=("${WINDOWS_PACKAGES[@]}")
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: run as root to install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # The Firebird server package asks for a SYSDBA password; answer it without a prompt.
  echo "firebird3.0-server shared/firebird/enabled boolean false" | debconf-set-selections || true
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A pt_BR locale lets the tests check the comma decimal separator.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR.utf8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen 2>/dev/null || true
    grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'pt_BR.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  fi
fi
echo "install-deps: all packages present"

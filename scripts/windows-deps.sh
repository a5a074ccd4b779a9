#!/usr/bin/env bash
# Makes the prefix of Windows libraries the cross build links (Qt 6.4.2
# qtbase as DLLs, libxlsxwriter 1.1.4 and libzip 1.7.3 static) and prints its
# path on the last line of standard output.
#
# The prefix lives outside the tree, in $TESSARIN_WINDOWS_DEPS (default
# ~/.cache/tessarin/windows-deps-1). It is unpacked from the prebuilt archive
# (../shared/windows-deps/, or $TESSARIN_WINDOWS_DEPS_ARCHIVE) when its SHA-256
# is the one below; otherwise it is built from Debian's source packages of the
# pinned versions, fetched through an APT sources file of this script's own.
# Needs: scripts/install-deps.sh --windows.  Env: JOBS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

DEPS_VERSION=1
ARCHIVE_NAME=tessarin-windows-deps-$DEPS_VERSION.tar.xz
ARCHIVE_SHA256=6ff463c27ecb2efa1c55fe9c8f34bcde6dc85a79911f095a7f50cbe3117eb51f
QT_SOURCE=qt6-base=6.4.2+dfsg-10
XLSXWRITER_SOURCE=libxlsxwriter=1.1.4-2
LIBZIP_SOURCE=libzip=1.7.3-1

CACHE=${TESSARIN_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarin/windows-deps-$DEPS_VERSION}
ARCHIVE=${TESSARIN_WINDOWS_DEPS_ARCHIVE:-$ROOT/../shared/windows-deps/$ARCHIVE_NAME}
PREFIX=$CACHE/tessarin-windows-deps
STAMP=$PREFIX/.tessarin-windows-deps
JOBS=${JOBS:-2}
TRIPLE=x86_64-w64-mingw32

say() { printf 'windows-deps: %s\n' "$*" >&2; }
fail() { printf 'windows-deps: FAIL: %s\n' "$*" >&2; exit 1; }

if [[ -f $STAMP ]]; then
  say "ready in $PREFIX ($(cat "$STAMP"))"
  echo "$PREFIX"
  exit 0
fi

for tool in $TRIPLE-g++-posix $TRIPLE-gcc-posix cmake ninja; do
  command -v "$tool" >/dev/null || fail "$tool missing: run scripts/install-deps.sh --windows"
done
[[ -f /usr/$TRIPLE/include/zlib.h ]] || fail "zlib for Windows missing: run scripts/install-deps.sh --windows"

mkdir -p "$CACHE"
# Another copy of this script may be filling the same cache.
exec 9>"$CACHE/.lock"
flock 9
if [[ -f $STAMP ]]; then
  say "ready in $PREFIX ($(cat "$STAMP"))"
  echo "$PREFIX"
  exit 0
fi
rm -rf "$PREFIX"
started=$(date +%s)

unpack_archive() {
  [[ -f $ARCHIVE ]] || return 1
  local sum
  sum=$(sha256sum "$ARCHIVE" | awk '{ print $1 }')
  if [[ $sum != "$ARCHIVE_SHA256" ]]; then
    say "$ARCHIVE has checksum $sum, expected $ARCHIVE_SHA256: building from source instead"
    return 1
  fi
  say "unpacking $ARCHIVE into $CACHE"
  tar -xJf "$ARCHIVE" -C "$CACHE"
  [[ -f $PREFIX/lib/cmake/Qt6/Qt6Config.cmake ]] || fail "$ARCHIVE holds no Qt6 prefix"
  echo "archive $ARCHIVE_NAME, sha256 $ARCHIVE_SHA256" >"$STAMP"
}

# APT indexes of our own: the system's deb sources turned into deb-src, so the
# mirror and keys the machine already trusts are used, and nothing of the
# system's APT state is changed.
apt_own() {
  local dir=$WORK/apt
  apt-get -q -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/sources.list.d" \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1 "$@"
}

prepare_apt_sources() {
  local dir=$WORK/apt f
  rm -rf "$dir"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/sources.list"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$dir/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$dir/sources.list.d/tessarin-src.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  grep -rqE 'deb-src' "$dir" || fail "no Debian APT sources on this machine to fetch source packages from"
}

fetch_sources() {
  prepare_apt_sources
  say "fetching $QT_SOURCE $XLSXWRITER_SOURCE $LIBZIP_SOURCE"
  apt_own update >"$WORK/apt-update.log" 2>&1 || { cat "$WORK/apt-update.log" >&2; fail "apt-get update of the deb-src indexes failed"; }
  mkdir -p "$WORK/src"
  (cd "$WORK/src" && apt_own source "$QT_SOURCE" "$XLSXWRITER_SOURCE" "$LIBZIP_SOURCE") \
    >"$WORK/apt-source.log" 2>&1 || { tail -20 "$WORK/apt-source.log" >&2; fail "apt-get source failed"; }
}

write_toolchain() {
  cat >"$WORK/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $TRIPLE-gcc-posix)
set(CMAKE_CXX_COMPILER $TRIPLE-g++-posix)
set(CMAKE_RC_COMPILER $TRIPLE-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLE $PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

cmake_build() { # name source-dir cmake-args...
  local name=$1 src=$2 t
  shift 2
  t=$(date +%s)
  say "building $name"
  cmake -S "$src" -B "$WORK/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >"$WORK/$name-configure.log" 2>&1 ||
    { tail -30 "$WORK/$name-configure.log" >&2; fail "$name: configure failed (log: $WORK/$name-configure.log)"; }
  ninja -C "$WORK/build-$name" -j"$JOBS" >"$WORK/$name-build.log" 2>&1 ||
    { tail -30 "$WORK/$name-build.log" >&2; fail "$name: build failed (log: $WORK/$name-build.log)"; }
  ninja -C "$WORK/build-$name" install >"$WORK/$name-install.log" 2>&1 ||
    { tail -30 "$WORK/$name-install.log" >&2; fail "$name: install failed"; }
  say "$name built in $(($(date +%s) - t)) s"
}

source_dir() { # Debian source package name
  local d
  d=$(find "$WORK/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -1)
  [[ -n $d ]] || fail "no unpacked source of $1 in $WORK/src"
  echo "$d"
}

build_from_source() {
  command -v dpkg-source >/dev/null || fail "dpkg-source missing (dpkg-dev): needed to unpack Debian source packages"
  [[ -x /usr/lib/qt6/libexec/moc ]] || fail "Qt host tools missing: install qt6-base-dev-tools"
  WORK=$CACHE/build-from-source
  rm -rf "$WORK"
  mkdir -p "$WORK"
  fetch_sources
  write_toolchain
  # Qt's host tools come from Debian's qt6-base-dev-tools of the same version.
  cmake_build qtbase "$(source_dir qt6-base)" \
    -DBUILD_SHARED_LIBS=ON -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DINPUT_opengl=desktop -DFEATURE_opengl=ON -DFEATURE_opengl_desktop=ON -DFEATURE_tabletevent=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_fontconfig=OFF -DINPUT_openssl=no \
    -DFEATURE_testlib=ON -DFEATURE_printsupport=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake_build libxlsxwriter "$(source_dir libxlsxwriter)" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  cmake_build libzip "$(source_dir libzip)" \
    -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  [[ -f $PREFIX/lib/cmake/Qt6/Qt6Config.cmake ]] || fail "the Qt build installed no Qt6Config.cmake"
  echo "built from Debian sources $QT_SOURCE $XLSXWRITER_SOURCE $LIBZIP_SOURCE" >"$STAMP"
  rm -rf "$WORK"
}

unpack_archive || build_from_source
say "prefix ready in $PREFIX after $(($(date +%s) - started)) s ($(cat "$STAMP"))"
echo "$PREFIX"

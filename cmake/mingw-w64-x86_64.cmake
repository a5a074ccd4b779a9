# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# variant, for std::thread and std::mutex) and Wine to run what it builds.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSARIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSARIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSARIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSARIN_MINGW_TRIPLE}-windres)

# TESSARIN_WINDOWS_DEPS_PREFIX: the Windows Qt, libxlsxwriter and libzip
# (scripts/windows-deps.sh prints it); Qt's host tools are Debian's own.
set(CMAKE_FIND_ROOT_PATH /usr/${TESSARIN_MINGW_TRIPLE} ${TESSARIN_WINDOWS_DEPS_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSARIN_WINDOWS_DEPS_PREFIX)
if(TESSARIN_WINDOWS_DEPS_PREFIX)
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Looks only at Windows .pc files (mingw-w64-tools), never at the host's.
set(PKG_CONFIG_EXECUTABLE ${TESSARIN_MINGW_TRIPLE}-pkg-config CACHE FILEPATH "")

# The runtime DLLs (libstdc++, libgcc, winpthread) are shipped beside the
# programs: the Qt DLLs import them, and one copy serves the program and Qt.

# Debian puts the 64-bit loader outside PATH when wine32 is absent.
find_program(TESSARIN_WINE64 NAMES wine64 wine
  PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_CMAKE_FIND_ROOT_PATH)
if(TESSARIN_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARIN_WINE64})
endif()
# Tests are listed when CTest runs, not at build time, so building needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

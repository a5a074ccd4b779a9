# The Windows cross build: the DLLs its programs import at run time, in one
# folder, for the tests under Wine and for the zip.
if(NOT TESSARIN_WINDOWS_DEPS_PREFIX)
  message(FATAL_ERROR "TESSARIN_WINDOWS_DEPS_PREFIX not set: run scripts/windows-deps.sh and pass the "
                      "prefix it prints as -DTESSARIN_WINDOWS_DEPS_PREFIX=...")
endif()

# The MinGW runtime that the Qt DLLs and the programs import.
set(TESSARIN_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE caminho OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${caminho}" OR NOT EXISTS "${caminho}")
    find_file(caminho_${dll} ${dll} PATHS /usr/${TESSARIN_MINGW_TRIPLE}/lib NO_CMAKE_FIND_ROOT_PATH
              NO_DEFAULT_PATH)
    set(caminho ${caminho_${dll}})
  endif()
  if(NOT EXISTS "${caminho}")
    message(FATAL_ERROR "${dll} not found beside ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND TESSARIN_RUNTIME_DLLS ${caminho})
endforeach()

set(TESSARIN_QT_DLL_DIR ${TESSARIN_WINDOWS_DEPS_PREFIX}/bin)
set(TESSARIN_QT_PLUGIN_DIR ${TESSARIN_WINDOWS_DEPS_PREFIX}/plugins)

# Wine looks for DLLs beside the program and in WINEPATH: one folder holds the
# runtime and the Qt DLLs, so the tests need no list separator, and Qt finds
# its plugins in plugins/ beside that folder, as in its own prefix.
set(TESSARIN_WINE_QT ${CMAKE_BINARY_DIR}/wine-qt)
file(GLOB qt_dlls ${TESSARIN_QT_DLL_DIR}/Qt6*.dll)
file(COPY ${TESSARIN_RUNTIME_DLLS} ${qt_dlls} DESTINATION ${TESSARIN_WINE_QT}/bin)
file(CREATE_LINK ${TESSARIN_QT_PLUGIN_DIR} ${TESSARIN_WINE_QT}/plugins SYMBOLIC)
# Wine hands no QT_ variable of the host to a Windows program: the Qt tests
# get the platform on their command line instead.
set(TESSARIN_WINE_ENVIRONMENT "WINEPATH=Z:${TESSARIN_WINE_QT}/bin")
set(TESSARIN_QT_TEST_ARGUMENTS -platform offscreen)

# zlib (under libxlsxwriter and libzip) goes into the programs: no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

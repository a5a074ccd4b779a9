# Installs the build into PREFIXO, checks the files of the desktop entry and
# starts the installed program, which must still be running after a while.
# cmake -DBUILD_DIR=... -DPREFIXO=... -P instalacao.cmake
file(REMOVE_RECURSE ${PREFIXO})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIXO}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(arquivo bin/tessarin share/applications/tessarin.desktop
                share/icons/hicolor/256x256/apps/tessarin.png)
  if(NOT EXISTS ${PREFIXO}/${arquivo})
    message(FATAL_ERROR "not installed: ${arquivo}")
  endif()
endforeach()
file(READ ${PREFIXO}/share/applications/tessarin.desktop entrada)
foreach(linha "Exec=tessarin" "Icon=tessarin" "Type=Application")
  string(FIND "${entrada}" "${linha}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "tessarin.desktop lacks ${linha}")
  endif()
endforeach()
# No settings beside it: the window opens with its connection message and waits.
file(MAKE_DIRECTORY ${PREFIXO}/notas)
execute_process(COMMAND ${PREFIXO}/bin/tessarin WORKING_DIRECTORY ${PREFIXO}/notas
                TIMEOUT 5 RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE erros)
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "the installed tessarin ended (${rc}): ${saida}${erros}")
endif()

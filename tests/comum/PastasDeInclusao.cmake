# Fails when a library hands the programs that link it an include folder
# other than its own: "/" or the project root would let any header of the
# machine or the tree be found by a short name.
#   -DALVO=<target> -DPASTAS=<folders joined by |> -DRAIZ=<project root>
string(REPLACE "|" ";" pastas "${PASTAS}")
foreach(pasta IN LISTS pastas)
  cmake_path(NORMAL_PATH pasta OUTPUT_VARIABLE normal)
  cmake_path(NORMAL_PATH RAIZ OUTPUT_VARIABLE raiz)
  string(REGEX REPLACE "/$" "" normal "${normal}")
  string(REGEX REPLACE "/$" "" raiz "${raiz}")
  if(normal STREQUAL "" OR normal STREQUAL raiz OR NOT IS_ABSOLUTE "${pasta}")
    message(FATAL_ERROR "${ALVO} passes the include folder \"${pasta}\" to what links it")
  endif()
endforeach()
message(STATUS "${ALVO}: ${PASTAS}")

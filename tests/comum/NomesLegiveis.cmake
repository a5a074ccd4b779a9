# Fails when ctest lists a case by the raw bytes of its parameter (GoogleTest's
# "40-byte object <E8-F6 ...>", which change on every build) or by a name too
# long to read: every value-parameterised suite names its cases.
#   -DCTEST=<ctest> -DBUILD=<build folder>
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD} OUTPUT_VARIABLE lista RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "ctest -N failed")
endif()
string(REPLACE "\n" ";" linhas "${lista}")
set(ruins 0)
foreach(linha IN LISTS linhas)
  if(NOT linha MATCHES "^ *Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(nome "${CMAKE_MATCH_1}")
  string(LENGTH "${nome}" comprimento)
  if(nome MATCHES "byte object <" OR nome MATCHES "GetParam\\(\\)" OR comprimento GREATER 160)
    math(EXPR ruins "${ruins} + 1")
    message(STATUS "unreadable: ${nome}")
  endif()
endforeach()
if(ruins GREATER 0)
  message(FATAL_ERROR "${ruins} test names print raw values or are too long")
endif()

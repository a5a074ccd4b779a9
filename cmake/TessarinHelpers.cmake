# A core library made of every .cpp file of its folder.
function(tessarin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A folder whose sources have not arrived yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per *_test.cpp file of the calling folder.
# LABELS lets CTest select groups (the database tests carry "db").
function(tessarin_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  if(CMAKE_CROSSCOMPILING AND "db" IN_LIST ARG_LABELS)
    # They need the Linux Firebird test server and its client library.
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    get_filename_component(dir_name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(target ${dir_name}_${test_name})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      TESSARIN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/samples"
      TESSARIN_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    if(CMAKE_CROSSCOMPILING)
      # One emulator start per executable, not one per test case.
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}"
                           ENVIRONMENT "${TESSARIN_WINE_ENVIRONMENT}")
    else()
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
endfunction()

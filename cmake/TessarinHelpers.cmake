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

# One GoogleTest executable per *_test.cpp file of the calling folder, its
# cases named by their suites' name generators without the printed values.
# LABELS lets CTest select groups. DB names the programs (file names without
# .cpp) that need the Firebird test server: their cases carry the label "db",
# except those matched by SEM_DB (GoogleTest filter patterns), which need none.
# SO_LINUX names the programs left out of the Windows build.
function(tessarin_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;DB;SEM_DB;SO_LINUX" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    get_filename_component(dir_name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(target ${dir_name}_${test_name})
    set(labels ${ARG_LABELS})
    set(needs_server OFF)
    if(test_name IN_LIST ARG_DB)
      set(needs_server ON)
      list(APPEND labels db)
    endif()
    if(CMAKE_CROSSCOMPILING AND (needs_server OR test_name IN_LIST ARG_SO_LINUX))
      # The Linux Firebird test server and its client library, or POSIX calls.
      continue()
    endif()
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      TESSARIN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/samples"
      TESSARIN_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    if(CMAKE_CROSSCOMPILING)
      # One emulator start per executable, not one per test case.
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES LABELS "${labels}"
                           ENVIRONMENT "${TESSARIN_WINE_ENVIRONMENT}")
    elseif(needs_server AND ARG_SEM_DB)
      list(JOIN ARG_SEM_DB ":" sem_db)
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "-${sem_db}"
                                     PROPERTIES LABELS "${labels}")
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${sem_db}"
                                     PROPERTIES LABELS "${ARG_LABELS}")
    else()
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()

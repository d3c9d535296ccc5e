# bq_library(NAME [DEPS lib...] [EXCLUDE regex])
# One static library per folder; its sources are every .cpp below the folder,
# so adding a file needs no edit here.
function(bq_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# bq_test(NAME SOURCES... LIBS... [LABELS label...])
# A GoogleTest executable whose cases ctest lists one by one.
function(bq_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    BRASQUELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BRASQUELL_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(test_env "")
  if(BRASQUELL_SANITIZE AND "render" IN_LIST ARG_LABELS)
    # The GL driver keeps allocations until exit, in a module it unloads before the leak
    # report: its frames have no name a suppression could match. Not ours to check.
    set(test_env "ASAN_OPTIONS=detect_leaks=0")
  elseif(BRASQUELL_SANITIZE)
    # Leak checks on; only the third-party libraries in lsan.supp are let off.
    set(test_env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${test_env}"
                       DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

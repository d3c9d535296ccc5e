include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The library target of a folder of the layer table: engine/base -> engine_base.
function(bq_layer_target folder out)
  string(REPLACE "/" "_" t "${folder}")
  set(${out} ${t} PARENT_SCOPE)
endfunction()

# bq_library(NAME [DEPS external...] [EXCLUDE regex])
# One library per folder of the layer table; its sources are every .cpp below
# the folder except those of a sub-folder with a library of its own, so adding
# a file needs no edit here. It links the folders the table lists for it (those
# that exist yet) and the external libraries given as DEPS.
function(bq_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT "${folder}" IN_LIST BQ_LAYER_FOLDERS)
    message(FATAL_ERROR "bq_library: src/${folder} is not in cmake/Layers.cmake")
  endif()
  bq_layer_target(${folder} expected)
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "bq_library: the library of src/${folder} is named ${expected}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  foreach(other IN LISTS BQ_LAYER_FOLDERS)
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${other}/")
    endif()
  endforeach()
  set(deps "")
  foreach(dep IN LISTS BQ_LAYER_DEPS_${folder})
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${dep}/CMakeLists.txt)
      bq_layer_target(${dep} t)
      list(APPEND deps ${t})
    endif()
  endforeach()
  foreach(dep IN LISTS ARG_DEPS)
    if("${dep}" IN_LIST BQ_LAYER_FOLDERS AND NOT "${dep}" IN_LIST BQ_LAYER_DEPS_${folder})
      message(FATAL_ERROR "bq_library: ${name} links ${dep}; list it for ${folder} in cmake/Layers.cmake")
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${deps} ${ARG_DEPS})
    # No fused multiply-add: the match then computes the same bits on every x86-64
    # machine, whatever the compiler's target, and a seeded demo replays exactly.
    target_compile_options(${name} PRIVATE -ffp-contract=off)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${deps} ${ARG_DEPS})
  endif()
endfunction()

# bq_test(NAME SOURCES... LIBS... [LABELS label...])
# A GoogleTest executable whose cases ctest lists one by one.
function(bq_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  # The shared fixture (GameTestFixture.h) and other helpers of every suite.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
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

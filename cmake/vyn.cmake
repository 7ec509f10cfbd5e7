# vyn_add_library(<name> [SOURCES ...] [DEPENDS ...] [PACKAGES ...])
#   The static target vyn_<name> of the current folder, a row of the floor table, named in
#   the folder's property VYN_LIBRARY. Without SOURCES it takes every .cpp and .c file of the
#   folder. Headers sit beside the sources; the tree's root is on the include path so that
#   folders include one another as "framework/kernel/x.h".
function(vyn_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PACKAGES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  add_library(vyn_${name} STATIC ${ARG_SOURCES})
  target_include_directories(vyn_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(vyn_${name} PUBLIC ${ARG_DEPENDS} ${ARG_PACKAGES})
  set_property(DIRECTORY PROPERTY VYN_LIBRARY vyn_${name})
endfunction()

# vyn_add_test(<name> [SOURCES ...] [DEPENDS ...] [LABELS ...] [TIMEOUT s])
#   The test program vyn_<name>_tests from the folder's tests/ (every .cpp there without
#   SOURCES), linked with vyn_<name>, the shared test support and GoogleTest, each test
#   registered with CTest.
function(vyn_add_test name)
  if(VYN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(exe vyn_${name}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE vyn_${name} ${ARG_DEPENDS} vyn_testsupport GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    VYN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    VYN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# vyn_add_fuzzer(<name> SOURCES ... DEPENDS ... [SECONDS s])
#   A libFuzzer program vyn_fuzz_<name>, built only in the fuzz preset (clang), part of the
#   target vyn_fuzzers, and run by CTest (label fuzz) for a bounded time from the seed
#   inputs in the folder's fuzz/<name>/ when there are any. It runs in the build folder,
#   where the compiler ran, so a source's own path leads back to the tree whether it is
#   absolute or relative (as ccache's base folder makes it); failing inputs land there.
function(vyn_add_fuzzer name)
  if(NOT VYN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  set(exe vyn_fuzz_${name})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPENDS})
  target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  add_dependencies(vyn_fuzzers ${exe})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${exe}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  # A fixed seed: a run finds the same inputs on every machine, so a failure can be replayed.
  set(args -seed=1 -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus})
  if(EXISTS ${seeds})
    list(APPEND args ${seeds})
  endif()
  add_test(NAME fuzz.${name} COMMAND ${exe} ${args} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# vyn_system_leak_suppressions(<target>)
#   Builds the suppressions of cmake/lsan-system-libraries.supp into a test program whose
#   code calls the font, toolkit or display libraries (their own leaks are not ours).
function(vyn_system_leak_suppressions target)
  set(supp ${PROJECT_SOURCE_DIR}/cmake/lsan-system-libraries.supp)
  set(source ${PROJECT_BINARY_DIR}/lsan_suppressions.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${supp})
  file(STRINGS ${supp} lines REGEX "^leak:")
  list(JOIN lines "\\n" VYN_LSAN_SUPPRESSIONS)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()

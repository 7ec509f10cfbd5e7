# vyn_add_library(<name> [SOURCES ...] [DEPENDS ...] [PACKAGES ...])
#   The static target vyn_<name> of the current folder, a row of the floor table, named in
#   the folder's property VYN_LIBRARY. Without SOURCES it takes every .cpp and .c file of the
#   folder; a folder without any is a header-only (INTERFACE) target. Headers sit beside the sources; the tree's root is on the include path so that
#   folders include one another as "framework/kernel/x.h".
function(vyn_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PACKAGES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  if(ARG_SOURCES)
    add_library(vyn_${name} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(vyn_${name} INTERFACE)  # a folder of headers only
    set(scope INTERFACE)
  endif()
  target_include_directories(vyn_${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(vyn_${name} ${scope} ${ARG_DEPENDS} ${ARG_PACKAGES})
  set_property(DIRECTORY PROPERTY VYN_LIBRARY vyn_${name})
  if(VYN_HEADER_CHECK)
    vyn_check_headers(${name})
  endif()
endfunction()

# vyn_check_headers(<name>)
#   The target vyn_<name>_headers compiles each header of the current folder alone, as the
#   first include of a source of its own, so that a header that leans on what its includers
#   happen to include first fails the build. A list that is expanded where it is included
#   (no #pragma once) is no header of its own.
function(vyn_check_headers name)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(sources)
  foreach(header IN LISTS headers)
    file(STRINGS ${header} once REGEX "^#pragma once" LIMIT_COUNT 1)
    if(NOT once)
      continue()
    endif()
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER ${path} id)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/headers/${id}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${path}\"\n")
    list(APPEND sources ${source})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(vyn_${name}_headers OBJECT ${sources})
  target_link_libraries(vyn_${name}_headers PRIVATE vyn_${name})
  add_dependencies(vyn_${name}_headers vyn_${name})  # the headers it generates come first
endfunction()

# vyn_add_test(<name> [SOURCES ...] [DEPENDS ...] [LABELS ...] [TIMEOUT s])
#   The test program vyn_<name>_tests from the folder's tests/ (every .cpp there without
#   SOURCES), linked with vyn_<name>, the shared test support and GoogleTest, each test
#   registered with CTest, and the program run whole (vyn_test_whole_program).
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
  vyn_test_whole_program(${exe})
endfunction()

# vyn_add_testkit(<name> [SOURCES ...] [PROGRAM_SOURCES ...] [DEPENDS ...])
#   The shared test kit vyn_kit_<name> of a folder of testsupport/: its headers, and what the
#   test programs that use it link (the libraries it drives, other kits). SOURCES are compiled
#   once into the kit; PROGRAM_SOURCES are compiled into each program that links it, with the
#   program's VYN_TEST_DATA (its own reference pictures). A kit sits on the floor of the
#   highest library it links, so a low program links no more than it tests.
function(vyn_add_testkit name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PROGRAM_SOURCES;DEPENDS" ${ARGN})
  set(kit vyn_kit_${name})
  if(ARG_SOURCES)
    add_library(${kit} STATIC ${ARG_SOURCES})
    target_link_libraries(${kit} PUBLIC vyn_testsupport ${ARG_DEPENDS})
    target_compile_definitions(${kit} PRIVATE VYN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  else()
    add_library(${kit} INTERFACE)
    target_link_libraries(${kit} INTERFACE vyn_testsupport ${ARG_DEPENDS})
  endif()
  if(ARG_PROGRAM_SOURCES)
    list(TRANSFORM ARG_PROGRAM_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    target_sources(${kit} INTERFACE ${ARG_PROGRAM_SOURCES})
  endif()
endfunction()

# vyn_test_whole_program(<target>)
#   The test program run whole, as one process, as the CTest test program.<target> (label
#   program): what one test leaves behind for the next shows there, which the runs of single
#   tests, each in a process of its own, hide.
function(vyn_test_whole_program exe)
  add_test(NAME program.${exe} COMMAND ${exe} --gtest_brief=1)
  set_tests_properties(program.${exe} PROPERTIES LABELS program TIMEOUT 1800)
endfunction()

# vyn_add_fuzzer(<name> SOURCES ... DEPENDS ... [SECONDS s] [ARGS ...])
#   A libFuzzer program vyn_fuzz_<name>, built only in the fuzz preset (clang), part of the
#   target vyn_fuzzers, and run by CTest (label fuzz) for a bounded time from the seed
#   inputs in the folder's fuzz/<name>/ when there are any. It runs in the build folder,
#   where the compiler ran, so a source's own path leads back to the tree whether it is
#   absolute or relative (as ccache's base folder makes it); failing inputs land there. ARGS
#   are libFuzzer's options of that program.
function(vyn_add_fuzzer name)
  if(NOT VYN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;DEPENDS;ARGS" ${ARGN})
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
  set(args -seed=1 -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10 ${ARG_ARGS} ${corpus})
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

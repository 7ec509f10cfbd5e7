# vyn_add_library(<name> [SOURCES ...] [DEPENDS ...] [PACKAGES ...])
#   The static target vyn_<name> of the current folder. Without SOURCES it takes every
#   .cpp and .c file of the folder. Headers sit beside the sources; the tree's root is
#   on the include path so that folders include one another as "framework/kernel/x.h".
function(vyn_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PACKAGES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  add_library(vyn_${name} STATIC ${ARG_SOURCES})
  target_include_directories(vyn_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(vyn_${name} PUBLIC ${ARG_DEPENDS} ${ARG_PACKAGES})
endfunction()

# vyn_add_test(<name> [SOURCES ...] [DEPENDS ...] [LABELS ...] [TIMEOUT s])
#   The test program vyn_<name>_tests from the folder's tests/ (every .cpp there without
#   SOURCES), linked with vyn_<name> and GoogleTest, each test registered with CTest.
function(vyn_add_test name)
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
  target_link_libraries(${exe} PRIVATE vyn_${name} ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    VYN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    VYN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

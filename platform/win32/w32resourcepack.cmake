# Packing of resource archives at build time.
#   include(${PROJECT_SOURCE_DIR}/platform/win32/w32resourcepack.cmake)
#   vyn_pack_resources(<target> OUTPUT <file> ENTRIES <type> <id> <blob file> ...)
# makes <file> (relative paths are in the current binary folder) from the blobs, and the
# custom target <target> that builds it. Numbers are decimal or 0x-prefixed.
set(VYN_RESPACK_DIR ${CMAKE_CURRENT_LIST_DIR})

if(NOT TARGET vyn_respack)
  add_executable(vyn_respack
    ${VYN_RESPACK_DIR}/w32resourcepack_tool.cc ${VYN_RESPACK_DIR}/w32resourcepack.cpp)
  target_include_directories(vyn_respack PRIVATE ${VYN_RESPACK_DIR}/../..)
endif()

function(vyn_pack_resources target)
  cmake_parse_arguments(ARG "" "OUTPUT" "ENTRIES" ${ARGN})
  list(LENGTH ARG_ENTRIES n)
  math(EXPR rest "${n} % 3")
  if(NOT ARG_OUTPUT OR n EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "vyn_pack_resources(${target}): OUTPUT and ENTRIES type id file ... needed")
  endif()
  set(args)
  set(deps)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET ARG_ENTRIES ${i} type)
    list(GET ARG_ENTRIES ${j} id)
    list(GET ARG_ENTRIES ${k} file)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args ${type} ${id} ${file})
    list(APPEND deps ${file})
  endforeach()
  get_filename_component(out ${ARG_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(OUTPUT ${out}
    COMMAND vyn_respack ${out} ${args}
    DEPENDS vyn_respack ${deps}
    COMMENT "Packing resources ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out})
endfunction()

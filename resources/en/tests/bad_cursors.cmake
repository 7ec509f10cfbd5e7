# A cursor line or picture that does not hold together stops the compilation, which names the
# file (and the line); a sound one compiles and names its id in the header. Run as
# cmake -DSTRC=<compiler> -DSCRATCH=<folder> -P bad_cursors.cmake; the scratch folder goes again.
# Each case: the strings file's text, the picture's text (\n for new lines) and the message.
string(REPEAT "." 65 wide)
set(cases
  "@cursor 7 c.cursor|hotspot 0 0\\n.X\\n.XX\\n|c.cursor:3: the rows differ in width"
  "@cursor 7 c.cursor|hotspot 2 0\\n.X\\n|c.cursor: the hot spot lies outside the picture"
  "@cursor 7 c.cursor|hotspot 0 0\\n.X\\n.x\\n|c.cursor:3: a pixel is none of . X o -"
  "@cursor 7 c.cursor|hotspot 0 0\\n${wide}\\n|c.cursor:2: a cursor has 1 to 64 rows of 1 to 64 pixels"
  "@cursor 7 c.cursor|# nothing\\nhotspot 0 0\\n|c.cursor: a cursor has 1 to 64 rows of 1 to 64 pixels"
  "@cursor 7 c.cursor|.X\\n|c.cursor: one \"hotspot X Y\" line is needed"
  "@cursor 7 c.cursor|hotspot 0 0\\nhotspot 1 0\\n.X\\n|c.cursor:2: one \"hotspot X Y\" line is needed"
  "@cursor 0x10000 c.cursor|hotspot 0 0\\n.X\\n|t.strings:1: @cursor needs a name or none"
  "@cursor 7|hotspot 0 0\\n.X\\n|t.strings:1: @cursor needs a name or none"
  "@cursor 7 c.cursor\\n@cursor 7 c.cursor|hotspot 0 0\\n.X\\n|t.strings:2: a cursor of this id is already there"
  "@cursor 7 none.cursor|hotspot 0 0\\n.X\\n|t.strings:1: the cursor cannot be read")
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(failed "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 text)
  list(GET parts 1 picture)
  list(GET parts 2 expected)
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\n" "\n" picture "${picture}")
  file(WRITE ${SCRATCH}/t.strings "${text}\n")
  file(WRITE ${SCRATCH}/c.cursor "${picture}")
  execute_process(COMMAND ${STRC} ${SCRATCH}/out.dll ${SCRATCH}/out.h ${SCRATCH}/t.strings
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(result EQUAL 0)
    string(APPEND failed "${text}: compiled\n")
  else()
    string(FIND "${errors}" "${SCRATCH}/${expected}" at)
    if(at EQUAL -1)
      string(APPEND failed "${text}: said \"${errors}\"\n")
    endif()
  endif()
endforeach()
file(WRITE ${SCRATCH}/t.strings "@cursor kHand 7 c.cursor\n")
file(WRITE ${SCRATCH}/c.cursor "# a hand\nhotspot 1 0\n.Xo-\n")
execute_process(COMMAND ${STRC} ${SCRATCH}/out.dll ${SCRATCH}/out.h ${SCRATCH}/t.strings
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
  string(APPEND failed "a sound cursor: said \"${errors}\"\n")
else()
  file(READ ${SCRATCH}/out.h header)
  string(FIND "${header}" "kHand = 7u;" at)
  if(at EQUAL -1)
    string(APPEND failed "a sound cursor: its name is not in the header\n")
  endif()
endif()
file(REMOVE_RECURSE ${SCRATCH})
if(failed)
  message(FATAL_ERROR "${failed}")
endif()

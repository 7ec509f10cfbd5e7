# A dialogs line the compiler cannot read stops the compilation, which names the file and the
# line. Run as cmake -DSTRC=<compiler> -DSCRATCH=<folder> -P bad_dialogs.cmake; the scratch
# folder goes again.
set(good "dialog 5000 0x80C80080 0 0 100 50 \"Good\"\nitem 1 button 0x50010001 6 6 40 14 \"OK\"\nend\n")
# Each case: the name of the file, its text and the message expected for its bad line.
set(cases
  "header|dialog 5000 0x80C80080 0 0 100\\nend\\n|header.dialogs:1: dialog ID STYLE"
  "number|dialog 5000 0x80C80080 0 0 100 xx \"T\"\\nend\\n|number.dialogs:1: a number is missing"
  "class|${good}dialog 5001 0x80C80080 0 0 100 50 \"T\"\\nitem 1 knob 0 0 0 9 9 \"\"\\nend\\n|class.dialogs:5: unknown control class"
  "text|${good}dialog 5001 0x80C80080 0 0 100 50 \"T\\nend\\n|text.dialogs:4: an unterminated text"
  "outside|item 1 button 0x50010001 6 6 40 14 \"OK\"\\n|outside.dialogs:1: an item outside a dialog"
  "unended|dialog 5000 0x80C80080 0 0 100 50 \"A\"\\ndialog 5001 0x80C80080 0 0 100 50 \"B\"\\n|unended.dialogs:2: the dialog before has no end")
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(failed "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  list(GET parts 2 expected)
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE ${SCRATCH}/${name}.dialogs "${text}")
  execute_process(COMMAND ${STRC} ${SCRATCH}/out.dll ${SCRATCH}/out.h ${SCRATCH}/${name}.dialogs
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(result EQUAL 0)
    string(APPEND failed "${name}: compiled\n")
  elseif(NOT errors MATCHES "${SCRATCH}/${expected}")
    string(APPEND failed "${name}: said \"${errors}\"\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failed)
  message(FATAL_ERROR "${failed}")
endif()

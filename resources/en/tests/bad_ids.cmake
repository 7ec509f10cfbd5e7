# A menu or template line that names an item or entry by a bare number stops the compilation,
# which names the file and the line: the id registry is the one place of those ids. Run as
# cmake -DSTRC=<compiler> -DSCRATCH=<folder> -P bad_ids.cmake; the scratch folder goes again.
# Each case: the file's name, its text and the message expected for its bad line.
set(cases
  "item.menus|@menus 1 32\\nitem 0x8020 call=kVRDCmdNewDocument\\n|item.menus:2: an item starts with its id"
  "entry.menus|@menus 1 32\\nitem kVRDMenuFile entries=kVRDItemNew,-,0x8021\\n|entry.menus:2: an entry is a menu of the id registry"
  "unknown.menus|@menus 1 32\\nitem kVRDItemNoSuchItem call=kVRDCmdNewDocument\\n|unknown.menus:2: an item starts with its id"
  "step.templates|@templates 1\\ntemplate 0x0200 enable=kVRDItemNew,0x8021\\n|step.templates:2: a command id is the name"
  "handle.templates|@templates 1\\ntemplate 0x0200 run=kVRDItemNew\\n|handle.templates:2: run= takes template handles")
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(failed "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  list(GET parts 2 expected)
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE ${SCRATCH}/${name} "${text}")
  execute_process(COMMAND ${STRC} ${SCRATCH}/out.dll ${SCRATCH}/out.h ${SCRATCH}/${name}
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

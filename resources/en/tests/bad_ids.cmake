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
include(${CMAKE_CURRENT_LIST_DIR}/refused_files.cmake)
expect_refused_files(${cases})

# A dialogs line the compiler cannot read stops the compilation, which names the file and the
# line. Run as cmake -DSTRC=<compiler> -DSCRATCH=<folder> -P bad_dialogs.cmake; the scratch
# folder goes again.
set(good "dialog 5000 0x80C80080 0 0 100 50 \"Good\"\nitem 1 button 0x50010001 6 6 40 14 \"OK\"\nend\n")
# Each case: the name of the file, its text and the message expected for its bad line.
set(cases
  "header.dialogs|dialog 5000 0x80C80080 0 0 100\\nend\\n|header.dialogs:1: dialog ID STYLE"
  "number.dialogs|dialog 5000 0x80C80080 0 0 100 xx \"T\"\\nend\\n|number.dialogs:1: a number is missing"
  "class.dialogs|${good}dialog 5001 0x80C80080 0 0 100 50 \"T\"\\nitem 1 knob 0 0 0 9 9 \"\"\\nend\\n|class.dialogs:5: unknown control class"
  "text.dialogs|${good}dialog 5001 0x80C80080 0 0 100 50 \"T\\nend\\n|text.dialogs:4: an unterminated text"
  "outside.dialogs|item 1 button 0x50010001 6 6 40 14 \"OK\"\\n|outside.dialogs:1: an item outside a dialog"
  "unended.dialogs|dialog 5000 0x80C80080 0 0 100 50 \"A\"\\ndialog 5001 0x80C80080 0 0 100 50 \"B\"\\n|unended.dialogs:2: the dialog before has no end")
include(${CMAKE_CURRENT_LIST_DIR}/refused_files.cmake)
expect_refused_files(${cases})

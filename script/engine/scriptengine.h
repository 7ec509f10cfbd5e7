// The script engine's components: the script-file library ZEPKUR6.DLL (10 makes a script
// instance, 11 frees it), the runtime (component 1002: 212 opens it on an instance, 211 closes
// it) and the debugger (component 1001: 100 answers that there is none). The main library's
// launch registers them as built-in modules.
#pragma once

void SERegisterEngine();

// The loaded files as the shell's FMEM object asks about them: their documents, sheets and
// link names, from the cell store and the engine's open-file records.
#pragma once

#include "shell/base/vrdfmemservices.h"

// The table the engine's start-up registers (FMEMSetFileServices).
const FMEMFileServices* CEFileServices();

// What the information @functions ask of the tools above the cell engine (ATInfoServices):
// worksheet ranges over cells of any open document, the workbook documents' properties, and the
// application's named values.
#pragma once

#include "core/atfunc/atinfoservices.h"

// The table that the ranges' start-up lends the @functions; it lives as long as the process.
const ATInfoServices* SHInfoServices();

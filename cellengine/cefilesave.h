// The store's part of an engine document in the workbook's archive: the file's cells, formulas,
// names and sheet names written as the store's save records, and read back into the file.
#pragma once

#include "framework/kernel/tkarchive.h"

#include <cstdint>

class CLcFolder;

uint32_t CESaveFileCells(CLcFolder* doc, TKcArchive* archive);  // 0 or the store's error
uint32_t CELoadFileCells(CLcFolder* doc, TKcArchive* archive);

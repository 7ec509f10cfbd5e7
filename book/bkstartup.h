// The workbook's start-up: the engine's sheet-change event of a file is told to the file's
// engine document, whose workbook keeps its pages' names in step with the sheets.
#pragma once

void BKStartup();
void BKShutdown();

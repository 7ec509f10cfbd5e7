// The workbook's start-up: the engine's sheet-change event of a file is told to the file's
// engine document, whose workbook keeps its pages' names in step with the sheets; the
// dispatcher learns the tool's commands and properties.
#pragma once

void BKStartup();
void BKShutdown();

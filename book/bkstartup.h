// The workbook's start-up: the engine's sheet-change event of a file is told to the file's
// engine document, whose workbook keeps its pages' names in step with the sheets; the
// dispatcher learns the tool's commands and properties; the shell's new documents get an engine
// document with a workbook, shown in their frames.
#pragma once

void BKStartup();
void BKShutdown();

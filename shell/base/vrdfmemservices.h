// What the shell's FMEM object (vrdsmalltools.h) asks of the cell store and the cell engine: a
// loaded file's document, a document's file (-1: none), a file's sheets, the file of a sheet (-1
// past the used ones), a link's stored name (kFMEMNameRoom bytes: its length + 1, or 0). The
// engine's start-up registers the table; it is kept here, below the engine, so that the engine
// need not link the shell.
#pragma once

#include <cstdint>

class TKcObject;

inline constexpr uint32_t kFMEMNameRoom = 262;
struct FMEMFileServices {
    TKcObject* (*documentOfFile)(int16_t file) = nullptr;
    int16_t (*fileOfDocument)(TKcObject* document) = nullptr;
    int32_t (*sheetCount)(int16_t file) = nullptr;
    int32_t (*firstSheet)(int16_t file) = nullptr;
    int32_t (*fileOfSheet)(int32_t sheet) = nullptr;
    uint32_t (*linkName)(int16_t link, char* out) = nullptr;
};
void FMEMSetFileServices(const FMEMFileServices* services);  // null: none (no file is known)
const FMEMFileServices* FMEMGetFileServices();

// What the file-record fuzzers start with: the store with the formula engine's hooks and its
// English texts, one file of three sheets, and a folder of their own for the files they write.
#pragma once

#include "core/formula/fmrecalc.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/scratchfolder.h"

#include <cstdlib>
#include <string>

// Once per fuzzing process; a set-up that fails stops it. The folder's Linux path: the
// program's scratch folder, removed when the process ends.
inline std::string StartFuzzStore(const char* sourceFile)
{
    static std::string folder;
    if (!folder.empty()) return folder;
    if (!StartFormulaEngine(SourceRootOf(sourceFile, "/core/filter/"))) std::abort();
    FMEngineStartup();
    folder = ScratchRoot();
    if (folder.empty()) std::abort();
    return folder;
}

// The files that links name, in a folder of the test's own: mapped as drive D: and made the
// current directory until the test ends, when the old current directory comes back; and the
// store's hook that names the documents of the loaded files.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <cstdio>
#include <string>

// The document of file 1 (and later files), unnamed while null; file 0 is the document "BOOK.WK4".
inline const char* gSecondDocument = nullptr;
inline int32_t LinkedDocumentName(uint16_t file, char* out, uint32_t room)
{
    if (file != 0 && !gSecondDocument) return -1;
    return std::snprintf(out, room, "%s", file == 0 ? "BOOK.WK4" : gSecondDocument);
}
// Store hooks with only the document names.
inline const CMStoreHooks kLinkedDocuments = {
    .fileName = LinkedDocumentName,
};

class LinkedFiles {
public:
    LinkedFiles() : old_(Current()), drive_() {}
    ~LinkedFiles() { SetCurrentDirectoryA(old_.c_str()); }
    LinkedFiles(const LinkedFiles&) = delete;
    LinkedFiles& operator=(const LinkedFiles&) = delete;

    // A file or a folder under the folder (Linux names, "/" between folders).
    void File(const std::string& name, const std::string& bytes = "cells") const { drive_.File(name, bytes); }
    void Folder(const std::string& name) const { drive_.Folder(name); }
    const std::string& Root() const { return drive_.Root(); }

private:
    static std::string Current()
    {
        char path[kCMLinkPathRoom] = {};
        GetCurrentDirectoryA(sizeof path, path);
        return path;
    }
    std::string old_;
    W32TestDrive drive_;
};

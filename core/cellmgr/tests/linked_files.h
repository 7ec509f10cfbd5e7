// The files that links name, in a folder of the test's own: mapped as drive D: and made the
// current directory until the test ends, when the old current directory comes back.
#pragma once

#include "core/cellmgr/cmlinks.h"
#include "platform/win32/tests/w32file_testdir.h"

#include <string>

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

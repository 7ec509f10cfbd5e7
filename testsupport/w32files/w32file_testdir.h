// A fresh folder for one test, mapped as drive D: and made the current directory.
#pragma once

#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <sys/stat.h>
#include <fstream>
#include <string>

class W32TestDrive {
public:
    W32TestDrive()
    {
        root_ = folder_.Path();
        W32SetDrive('D', root_);
        SetCurrentDirectoryA("D:\\");
    }
    ~W32TestDrive() { W32SetDrive('D', {}); }
    const std::string& Root() const { return root_; }
    // Makes a folder or a file with the given bytes under the root (Linux names).
    void Folder(const std::string& rel) const { mkdir((root_ + "/" + rel).c_str(), 0755); }
    void File(const std::string& rel, const std::string& bytes = {}) const
    {
        std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(root_ + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    ScratchFolder folder_{"w32"};
    std::string root_;
};

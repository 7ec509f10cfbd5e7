// A per-user and machine registry in a temporary folder of its own, for tests of what saves
// preferences there.
#pragma once

#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Set up for the life of the object; the old settings come back after it.
class PrivateRegistry {
public:
    PrivateRegistry()
    {
        root_ = folder_.Path();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome_ = old != nullptr;
        oldHome_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        W32RegSetMachineDir(root_ + "/machine");
        W32RegReload();
    }
    ~PrivateRegistry()
    {
        if (hadHome_)
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        W32RegSetMachineDir("");
        W32RegReload();
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    ScratchFolder folder_{"registry"};
    std::string root_, oldHome_;
    bool hadHome_ = false;
};

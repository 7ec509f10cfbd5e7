// A per-user and machine registry in a temporary folder of its own, for tests of what saves
// preferences there.
#pragma once

#include "platform/win32/w32registry.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Set up for the life of the object; the old settings come back after it.
class PrivateRegistry {
public:
    PrivateRegistry()
    {
        char pattern[] = "/tmp/vyn_registry_XXXXXX";
        root_ = mkdtemp(pattern);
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
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    std::string root_, oldHome_;
    bool hadHome_ = false;
};

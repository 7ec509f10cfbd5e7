// The configuration folders of a fuzzer: fresh temporary ones for the whole process, gone
// when it exits.
#pragma once

#include "platform/win32/w32registry.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The user's configuration folder (made on first call) under a new temporary folder, with
// the machine-wide roots beside it.
inline const std::string& FuzzConfigFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/vyn-fuzz-config-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        static std::string top = pattern;
        std::atexit([] { std::filesystem::remove_all(top); });
        setenv("XDG_CONFIG_HOME", top.c_str(), 1);
        W32RegSetMachineDir(top + "/machine");
        std::filesystem::create_directories(top + "/vyn");
        return top + "/vyn";
    }();
    return folder;
}

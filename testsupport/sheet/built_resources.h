// The build's language resources, beside the test programs' folders.
#pragma once

#include <unistd.h>

#include <string>

inline std::string BuiltResourceFolder()
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../../resources";
}

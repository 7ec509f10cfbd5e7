// A module's resource archive as the layer keeps it in memory.
#pragma once

#include "platform/win32/w32types.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class W32ResourceArchive {
public:
    // Reads and checks a whole archive file (every entry inside the file, no pair twice);
    // null with the last error: the file's own, or 11 when it is not a sound archive.
    static std::shared_ptr<W32ResourceArchive> Load(const std::string& linuxPath);
    // The same over bytes in memory; null with 11.
    static std::shared_ptr<W32ResourceArchive> FromBytes(std::vector<uint8_t> bytes);
    // True when the file starts with the archive's magic.
    static bool IsArchiveFile(const std::string& linuxPath);

    ~W32ResourceArchive();

    // The handle of a resource (the same on every call), or 0 with 1813 or 1814.
    HRSRC Find(uint32_t type, uint32_t id);

private:
    struct Entry {
        uint32_t type, id, offset, size;
        HRSRC handle;
    };
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
    std::mutex mutex_;
    std::weak_ptr<W32ResourceArchive> self_;
};

// The resources of a module (null when it has none); defined with the modules.
std::shared_ptr<W32ResourceArchive> W32ModuleResources(HMODULE module);

// The registry's trees and their text files, shared by the registry's and the profiles' sources.
#pragma once

#include "platform/win32/w32registry.h"

#include <string>
#include <vector>

// One value; data holds the bytes a query answers (texts with their terminators).
struct W32RegValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};

struct W32RegKey {
    std::string name;
    std::vector<W32RegValue> values;
    std::vector<W32RegKey> keys;
};

// Key and value names match without regard to case.
bool W32RegSameName(const std::string& a, const std::string& b);

// The names of a "A\\B\\C" path; empty names are left out.
std::vector<std::string> W32RegSplitPath(const std::string& path);

// The key at a path below key, made with its missing parents when make is set (else null).
W32RegKey* W32RegFindKey(W32RegKey& key, const std::vector<std::string>& path, bool make);

// The text form of a tree; the first line names the format and the last is "end", so a
// cut or foreign file is recognised. Each key is written once, with its depth, so the
// text grows with the number of keys, not with their depth.
std::string W32RegFormat(const W32RegKey& tree);

// Reads the text form, or the older one that names every key by its whole path, into
// tree; lines may end with CR LF. False when the text is not a whole registry file or a
// key lies deeper than W32_REG_MAX_DEPTH.
bool W32RegParse(const std::string& text, W32RegKey& tree);

// Reads a file: 0 with its text, 2 when it does not exist, else the error of the read.
DWORD W32RegReadFile(const std::string& path, std::string& text);

// Replaces a file by writing a temporary beside it, syncing it and renaming it over the
// old one, so a failure leaves the old file whole (the profile files use it too).
// 0 or the error (5 when refused).
DWORD W32RegReplaceFile(const std::string& path, const std::string& text, unsigned mode);

// The layer's error for a failed system call on the registry's files.
DWORD W32RegErrorFromErrno(int err);

// Held while a file is changed by reading it, changing its text and replacing it: a lock
// on "<path>.lock" beside it keeps the changes of other processes and threads out from
// the read to the replace, so none of them is lost. The profile files use it too.
class W32RegFileLock {
public:
    explicit W32RegFileLock(const std::string& path);
    ~W32RegFileLock();
    W32RegFileLock(const W32RegFileLock&) = delete;
    W32RegFileLock& operator=(const W32RegFileLock&) = delete;

    // 0 when the lock is held, else why it could not be taken.
    DWORD Error() const { return error_; }

private:
    int fd_ = -1;
    DWORD error_ = 0;
};

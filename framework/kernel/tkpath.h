// The path record that file-name objects build on: directory, name and full path in
// fixed fields, an alternate name made on first use, four length counts and a kind byte.
// A text that does not fit its field, or a name with "/", is refused with kTKErrBadFileName
// (raised) instead of being cut, so a cut name can never stand for another file.
#pragma once

#include <cstdint>

inline constexpr uint32_t kTKPathDirectorySize = 260;
inline constexpr uint32_t kTKPathNameSize = 256;
inline constexpr uint32_t kTKPathFullSize = 260;
inline constexpr uint32_t kTKPathAltNameSize = 259;  // 258 characters and the terminator

class TKPathRecord {
public:
    TKPathRecord() = default;
    virtual ~TKPathRecord();  // frees the alternate-name block
    TKPathRecord(const TKPathRecord&) = delete;
    TKPathRecord& operator=(const TKPathRecord&) = delete;

    // The operations of the file-name class, in its table order, as this level does them.
    virtual int CompleteFromTemplate(const TKPathRecord* pattern);  // answers 1
    virtual char* GetBuffer();  // the directory field
    virtual void SetDirectoryFrom(const char* text);
    virtual char* GetName();  // the name field
    virtual void SetNameFrom(const char* text);
    virtual char* GetPath();  // the full-path field
    virtual void SetPath(const char* text);
    virtual uint8_t GetKind();
    virtual void SetKind(uint8_t kind);
    virtual uint32_t CopyPath(char* buffer, uint32_t size);  // TKPathBuildFull
    virtual int SameText(const TKPathRecord* other);  // TKPathCompare
    virtual uint32_t DriveLength();  // first count
    virtual uint32_t ExtensionLength();  // fourth count
    virtual uint32_t DirectoryLength();  // second count
    virtual uint32_t NameAndExtensionLength();  // third plus fourth
    virtual uint32_t NameLength();  // third count
    virtual uint32_t PathLength();  // all four counts
    virtual uint32_t ShortNameLength();  // all four counts

    char directory[kTKPathDirectorySize] = {};
    char name[kTKPathNameSize] = {};
    char fullPath[kTKPathFullSize] = {};
    char* altName = nullptr;  // kTKPathAltNameSize bytes of the general pool, or null
    uint32_t counts[4] = {};  // drive, directory, name, extension (kept by the derived class)
    uint8_t kind = 0;
};

// Directory (followed by "\" unless empty or already ending with one) and name, upper-
// cased, into buffer; returns the length. Raises kTKErrBadFileName when it does not fit in size.
uint32_t TKPathBuildFull(const TKPathRecord* record, char* buffer, uint32_t size);

// 1 when directory and name are equal without regard to case and accents (code page 1).
int TKPathCompare(const TKPathRecord* record, const TKPathRecord* other);

// Stores at most 258 characters of text as the alternate name (the block is made on
// first use); TKPathGetAltName answers it, or "" when none was set.
void TKPathSetAltName(TKPathRecord* record, const char* text);
const char* TKPathGetAltName(const TKPathRecord* record);

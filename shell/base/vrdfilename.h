// File-name objects: one path split into drive (or UNC server), directory, name and extension,
// with the file type code its extension selects, completed against the preferences' folders,
// compared part by part, and the questions the file system answers about the file.
// Texts are in the interface code page; every text the object builds is checked against the
// 259-character limit and refused (0x8000C10F, or 0x8000C10E for an extension), never cut.
#pragma once

#include "framework/kernel/tkpath.h"

#include <cstdint>

inline constexpr uint32_t kVRDPathMaxChars = 259;
inline constexpr uint32_t kVRDPathBuffer = 260;

// File type codes beyond the extension tables.
inline constexpr int32_t kVRDTypeNone = 255;  // unknown or no extension
inline constexpr int32_t kVRDTypePlaceholder = 240;  // a document without a file
inline constexpr int32_t kVRDTypeNative = 3;

// Parse flags: parts taken in a completion, and where the template comes from.
enum : uint16_t {
    kVRDParseDrive = 0x0001,
    kVRDParseDirectory = 0x0002,  // in parsing: a bare name is completed
    kVRDParseName = 0x0004,
    kVRDParseExtension = 0x0008,  // in parsing: a name without one gets the default extension
    kVRDParseUnique = 0x0010,  // in parsing: a unique new name is made
    kVRDParseFolder = 0x0020,  // in parsing: the text is a folder (a backslash is appended)
    kVRDParseAddinFolder = 0x0100,
    kVRDParseTemplateFolder = 0x0200,
    kVRDParseTempFile = 0x1000,
    kVRDParseWorkingFolder = 0x2000,
    kVRDParseCurrentDir = 0x4000,
    kVRDParseCompletion = 0x8000,
    kVRDParseAll = 0xA00F,  // all parts, missing ones from the working folder
};

// Groups of file type codes.
enum class VRDFileTypeGroup : uint8_t {
    Native,  // a workbook kept in a container
    ContainerFile,  // the native codes and 7
    OlderWorksheet,  // a worksheet of an older release
    FormattingCompanion,
    ScriptOrAddin,
    ExchangeWorkbook,
};
bool VRDFileTypeIn(VRDFileTypeGroup group, int32_t code);

struct VRDFileDate {
    uint16_t year, month, day;
};
struct VRDFileClock {
    uint16_t hour, minute, second;
};
// File information: the times as {year, month, day, hour, minute, second}, in local time.
struct VRDFileInfo {
    uint32_t attributes;
    uint16_t creation[6];
    uint16_t lastAccess[6];
    uint16_t lastWrite[6];
    uint32_t sizeLow;
    uint32_t sizeHigh;
};

class VRDFileName : public TKPathRecord {
public:
    // A part of the path: where it starts in the path, its length, whether the parsed text
    // held it and whether it is there at all.
    struct Part {
        uint32_t offset = 0;
        uint32_t length = 0;
        uint32_t given = 0;
        bool present = false;
    };

    explicit VRDFileName(uint8_t kind = 0);  // VRDFileNameCtorEmpty
    VRDFileName(const char* text, uint8_t kind, uint16_t flags);  // VRDFileNameCtor
    // VRDFileNameCtorDirFile: the two texts joined by a backslash.
    VRDFileName(const char* directory, const char* file, uint8_t kind, uint16_t flags);
    VRDFileName(const VRDFileName& other);  // VRDFileNameCtorCopy

    // The path rebuilt from the template's parts that flags choose (drive 1, directory 2, name
    // 4, extension 8) and its own; the template is the text, or a folder that flags choose.
    using TKPathRecord::CompleteFromTemplate;
    virtual int CompleteFromTemplate(const char* templateText, uint16_t flags);
    void SetDirectoryFrom(const char* text) override;  // drive and directory
    char* GetName() override;  // the name without extension, in the name buffer
    void SetNameFrom(const char* text) override;
    void SetPath(const char* text) override;  // parsed with kVRDParseAll
    void SetKind(uint8_t kind) override;  // kind 2 removes the extension
    virtual int32_t GetTypeCode() { return typeCode; }
    virtual void SetTypeCode(int32_t code) { typeCode = code; }
    uint32_t CopyPath(char* buffer, uint32_t size) override;  // the path; its length
    virtual uint32_t GetExtension(char* buffer, uint32_t size);  // 0, or 2 and "" without one
    virtual uint32_t GetDrive(char* buffer, uint32_t size);  // 0, or 1 and "" without one
    virtual void GetNameAndExtension(char* buffer, uint32_t size);  // from the name to the end
    virtual uint32_t GetShortName(char* buffer, uint32_t size);  // 0, or 1 when no file is found
    virtual uint32_t GetFileSystemKind();  // 1 HPFS, 2 FAT, 3 VFAT, 4 NTFS (long names), 0
    virtual bool IsUnc();
    virtual bool IsRemovable();
    virtual bool IsCdRom();
    virtual bool IsRemote();
    virtual bool IsPlaceholder() { return typeCode == kVRDTypePlaceholder; }
    virtual bool IsEmptyFile();
    virtual bool Exists();  // a kind other than 0, or a file that is not a folder
    // The file's times as calendar dates in universal time: 0, or 1 when the file is missing or
    // the time is zero.
    virtual uint32_t GetCreationTime(VRDFileDate* date, VRDFileClock* time);
    virtual uint32_t GetLastWriteTime(VRDFileDate* date, VRDFileClock* time);
    virtual uint32_t GetLastAccessTime(VRDFileDate* date, VRDFileClock* time);
    virtual uint32_t GetSize(uint32_t* size);  // the low 32 bits; 0, or 1 when not found
    uint32_t NameAndExtensionLength() override;  // name + extension + 1
    uint32_t PathLength() override;
    uint32_t ShortNameLength() override;
    virtual void CopyFrom(const VRDFileName* other);
    virtual bool IsReadOnly();
    virtual bool IsLocked();  // the existing file cannot be opened for reading and writing
    virtual bool CanCreate();  // leaves no file behind and an existing one as it was
    virtual uint32_t GetFileInfo(VRDFileInfo* info);  // 0, or 1 when not found
    virtual void ParseDrive(uint16_t flags);
    virtual void ParseDirectory(uint16_t flags);
    virtual void ParseName(uint16_t flags);
    virtual void ParseExtension(uint16_t flags);
    virtual char* GetDirectoryPath(bool keepSeparator);  // drive and directory, scratch buffer
    virtual char* GetDirectory();  // the directory part, scratch buffer
    virtual void SetDirectoryPartFrom(const char* text);
    virtual void MarkNative() { typeCode = kVRDTypeNative; }
    virtual int Compare(const VRDFileName* other, uint32_t flags);  // 1 when equal
    // Equal as absolute paths, when at least one of the two had its directory completed.
    virtual int CompareFurther(const VRDFileName* other);  // also SameAbsolutePath
    virtual int32_t LookupTypeCode();
    virtual void SetExtension(const char* text);  // null removes it, keeping the type code
    virtual int32_t AddExtension(const char* text);  // the new type code
    virtual void SetDriveFrom(const char* text);
    virtual char* GetNameWithExtension();  // name, "." and extension in the name buffer
    virtual uint32_t GetTitle(char* buffer, uint32_t size);  // as VRDFileTitle
    virtual void SetNameAndExtensionFrom(const char* text);
    virtual VRDFileName* Identity() { return this; }
    virtual char* CopyNameTo(char* buffer, uint32_t size);  // null buffer: null
    virtual void GetDisplayText(char* buffer, uint32_t size);
    // The opening mark, the name (kind 1), the full path (2) or the path (0), the closing mark;
    // any other kind gives "".
    virtual void DecoratedName(char* buffer, uint32_t size, uint32_t kind);
    virtual bool IsAccessible();  // not removable, or removable and ready

    Part drive, directory, name, extension;
    uint32_t rootOffset = 0;
    int32_t typeCode = 0;

private:
    void Parse(const char* text, uint8_t kind, uint16_t flags);
    void Split();  // the parts of the path as it stands, nothing completed
    const char* Start(const Part& part) const { return fullPath + part.offset; }
    void Replace(const char* text);  // a new path, checked against the limit
    void KeepCounts();
    uint32_t FileTime(int which, VRDFileDate* date, VRDFileClock* time);
};

// A new file-name object of the objects pool, parsed with kVRDParseAll; null when no memory
// is left. A text that does not fit raises 0x8000C10F.
VRDFileName* VRDNewFileName(const char* text);
// Destroys a file-name object; flag bit 0 frees its memory too. Null is ignored.
void VRDFileNameDtor(VRDFileName* name, uint32_t flags);
void VRDFileNameDelete(void* name);  // the clean-up routine: destroys and frees

int32_t VRDFileNameAddExtension(VRDFileName* name, const char* extension);
void VRDFileNameSetName(VRDFileName* name, const char* text);
char* VRDFileNameGetNameExt(VRDFileName* name);  // "" when there is no name
uint32_t VRDFileNameParts(const VRDFileName* name);  // bits 0-3: drive, directory, name, extension
// Comparison flags derived from a name: the parts it was given, and 8 with an extension.
uint32_t VRDFileNameCompareFlags(const VRDFileName* name);
int VRDFileNameCompare(VRDFileName* name, const VRDFileName* other, uint32_t flags);
const char* VRDFileNameGetText(VRDFileName* name);
// Appends text to the path in buffer (kVRDPathBuffer bytes); a result over 259 characters
// raises 0x8000C10F and leaves the buffer as it was.
void VRDFileNameAppendText(char* buffer, const char* text);
// Whether a format chosen in the file dialogs fits the name: 1 to 3 for a native name, 16 to 19
// for a spreadsheet-exchange workbook.
bool VRDFormatChoiceFits(const VRDFileName* name, uint32_t choice);
bool TKIsNativeFileType(const VRDFileName* name);
bool VRDIsCompoundTypeCode(const VRDFileName* name);
// The type code of an extension (255 for none or an unknown one).
int32_t VRDTypeCodeOfExtension(const char* extension);

// The last component of a path into buffer: 0; 0xFFFC for a control character, 0xFFFE for a
// wildcard or bracket, 0xFFFD for an empty last component; the size needed when it does not
// fit.
uint32_t VRDFileTitle(const char* path, char* buffer, uint32_t size);

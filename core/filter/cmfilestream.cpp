// The worksheet record stream of a file: opened by the file's type (a container's value or the
// whole file), its header, its records run through the handler table of its format, and the
// file-name services the readers of linked files use.
#include "core/filter/cmfilestream.h"
#include "core/filter/cmfile_internal.h"

#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstorage.h"
#include "framework/kernel/tkundo.h"
#include "shell/base/vrdfilename.h"

#include <strings.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint16_t kTagHeader = 0;
constexpr uint16_t kTagPassword = 2;  // the check block of a protected workbook
constexpr uint16_t kTagGroupBegin = 260;
constexpr uint16_t kTagStoreBlock = 1797;  // the engine's store records, in block pieces
constexpr uint32_t kRecordHead = 4;
constexpr uint16_t kNoExtensionAdded = 0xA007;  // all parts but the default extension

// The archive of a worksheet stream with the storage that holds its stream and the file's type.
class CMcFileArchive final : public TKcStreamArchive {
public:
    explicit CMcFileArchive(uint16_t mode) : TKcStreamArchive(mode) {}
    ~CMcFileArchive() override { delete storage; }
    TKcRootStorage* storage = nullptr;
    uint8_t fileType = kCMFileTypeNone;
};

struct Entry {
    uint16_t type;
    CMFileRecordHandler handler;
};
// WK1 files; the first two are the name records that a range-name search reads.
const Entry kWk1Table[] = {
    {11, CMFileNameRecord},  {71, CMFileNameFlagRecord}, {13, CMFileIntegerRecord}, {14, CMFileNumberRecord},
    {15, CMFileLabelRecord}, {16, CMFileFormulaRecord},  {51, CMFileStringRecord},
};
int32_t CellRecord(const uint8_t* record, uint32_t size, CMLoadContext* context)
{
    return CMFileCellRecord(record, size, context);
}
// Every other file; the first is the name record of a range-name search.
const Entry kGeneralTable[] = {
    {9, CMFileNamedRangeRecord},
    {22, CellRecord},
    {23, CellRecord},
    {39, CellRecord},
    {37, CellRecord},
    {25, CellRecord},
    {40, CellRecord},
    {27, CMFileLinkDataRecord},
    {24, CellRecord},
    {20, CellRecord},
    {21, CellRecord},
    {26, CellRecord},
    {19, CMFileLinkStopRecord},
    {35, CMFileLinkDataRecord},
};

const Entry* TableOf(uint8_t fileType, uint32_t* count)
{
    if (fileType == kCMFileTypeWK1) {
        *count = std::size(kWk1Table);
        return kWk1Table;
    }
    *count = std::size(kGeneralTable);
    return kGeneralTable;
}

bool IsNative(uint8_t type) { return type == 1 || type == 2 || type == 3 || type == 6 || type == 36; }

CMcFileArchive* FileArchive(TKcArchive* archive) { return static_cast<CMcFileArchive*>(archive); }

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The named file's object parsed with the flags (objects pool); null when the path is not a file
// name or no memory is left.
struct NameDeleter {
    void operator()(VRDFileName* name) const { VRDFileNameDtor(name, 1); }
};
using OwnedName = std::unique_ptr<VRDFileName, NameDeleter>;
OwnedName NameOf(const char* path, uint16_t flags)
{
    if (!path || !*path) return nullptr;
    void* memory = TKMemAlloc(kTKObjectsPool, sizeof(VRDFileName), 0, kTKCleanupNone);
    if (!memory) return nullptr;
    VRDFileName* name = nullptr;
    if (TKCatch([&] { name = ::new (memory) VRDFileName(path, 0, flags); })) {
        TKMemFree(memory);
        return nullptr;
    }
    return OwnedName(name);
}
// The file's name as every part of it, or, when no file has that name, as given without a
// default extension.
OwnedName ExistingNameOf(const char* path)
{
    OwnedName name = NameOf(path, kVRDParseAll);
    if (name && name->Exists()) return name;
    name = NameOf(path, kNoExtensionAdded);
    return name && name->Exists() ? std::move(name) : nullptr;
}

// One record's body through its handler: the buffer holds the record's type and length first.
int32_t RunRecord(uint8_t* buffer, uint16_t type, uint16_t length, const Entry* table, uint32_t index,
                  CMLoadContext* context)
{
    buffer[0] = uint8_t(type);
    buffer[1] = uint8_t(type >> 8);
    buffer[2] = uint8_t(length);
    buffer[3] = uint8_t(length >> 8);
    return table[index - 1].handler(buffer, kRecordHead + length, context);
}

// The records of the engine's store block (its pieces gathered in memory) through the table;
// the block is a record stream of its own.
int32_t ReadStoreBlock(TKcArchive* a, uint8_t fileType, CMLoadContext* context, uint8_t* buffer)
{
    a->BeginRecord(kTagStoreBlock);
    TKArchiveGetWord(a);
    const uint32_t length = TKArchiveGetWord(a);
    a->EndRecord();
    std::vector<uint8_t> bytes;
    const uint32_t piece = a->PieceSize();
    for (uint32_t done = 0;; done += piece) {
        const uint32_t n = std::min(piece, length - done);
        bytes.resize(done + n);
        TKArchiveReadPiece(a, bytes.data() + done, n);
        if (n < piece) break;
    }
    uint32_t count;
    const Entry* table = TableOf(fileType, &count);
    for (size_t at = 0; at + kRecordHead <= bytes.size();) {
        const uint16_t type = Read16(&bytes[at]), body = Read16(&bytes[at + 2]);
        if (at + kRecordHead + body > bytes.size()) return int32_t(kCMErrBadRecord);
        if (type == kCMFileRecordEnd || type == kCMFileRecordStop) return 0;
        if (uint32_t index = CMFileRecordHandlerFind(type, fileType, context->mode)) {
            if (body > kCMFileBodyRoom) return int32_t(kCMErrBadRecord);
            std::memcpy(buffer + kRecordHead, &bytes[at + kRecordHead], body);
            if (int32_t rc = RunRecord(buffer, type, body, table, index, context)) return rc;
        }
        at += kRecordHead + body;
    }
    return 0;
}

void SkipToEngine(TKcArchive* a)
{
    uint16_t type = 0, length = 0;
    while (a->Peek(&type, &length) && type != kCMFileRecordEnd) {
        a->BeginRecord(type);
        const uint32_t first = length >= 4 ? TKArchiveGetWord(a) : 0;
        a->EndRecord();
        if (type == kTagGroupBegin && first == kCLcFolderId) return;
    }
}

}  // namespace

TKcArchive* CMFileStreamOpen(const char* path)
{
    OwnedName name = ExistingNameOf(path);
    if (!name) return nullptr;
    const int32_t code = name->GetTypeCode();
    const uint8_t type = code >= 0 && code < kCMFileTypeNone ? uint8_t(code) : uint8_t(kCMFileTypeNone);
    const char* value = nullptr;
    const char* valueType = nullptr;
    TKcRootStorage* storage = nullptr;
    if (IsNative(type) && type != kCMFileTypeTemplate && type != kCMFileTypeAddin) {
        value = "Vyn Property", valueType = "Vyn";
    } else if (type == kCMFileTypeWK4) {
        value = "WK3 Property", valueType = "WK3";
    } else if (type == kCMFileTypeWK3 || type == kCMFileTypeWK1) {
        value = valueType = "Not Used";
    } else {
        return nullptr;
    }
    std::unique_ptr<CMcFileArchive, void (*)(CMcFileArchive*)> archive(
        new (kTKAllocUnmanaged, kTKGeneralPool) CMcFileArchive(0), [](CMcFileArchive* a) { delete a; });
    TKUndoSavepoint();
    if (value == valueType)
        storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamRootStorage(0);
    else
        storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
    archive->storage = storage;
    archive->fileType = type;
    TKcStorageRoot* root = storage->Attach(name.get(), kTKAccessRead);
    storage->Open(false, true);
    TKcStream* stream = root->OpenStream(value, valueType);
    if (!stream) return nullptr;
    archive->Open(stream, kTKArchiveReading);
    CMFileAddinReset();
    return archive.release();
}

void CMFileStreamClose(TKcArchive* archive)
{
    if (!archive) return;
    TKCatch([archive] { archive->Close(); });
    delete FileArchive(archive);
}

uint32_t CMFileStreamReadHeader(TKcArchive* archive, uint8_t* header, uint32_t* kind, uint32_t* version,
                                uint32_t skip)
{
    *kind = 0;
    *version = 0;
    if (!archive || !archive->stream) return 0;
    uint16_t type = 0, length = 0;
    if (!archive->Peek(&type, &length) || type != kTagHeader) return 1;
    std::memset(header, 0, kCMFileHeaderSize);
    archive->BeginRecord(kTagHeader);
    TKMemStreamRead(archive, header, std::min<uint32_t>(length, kCMFileHeaderSize));
    archive->EndRecord();
    const uint32_t v = Read16(header);
    *version = v;
    if (v >= 1028 && v <= 1030) {
        // WK1 holds one sheet of 256 columns and 8192 rows and no character set.
        std::memset(header + 2, 0, kCMFileHeaderSize - 2);
        const CMCellAddr last = CMAddrMake(255, 8191, 0);
        std::memcpy(header + 8, &last, sizeof last);
        header[17] = 2;
        *kind = 1;
        return 1;
    }
    const uint16_t word = Read16(header + 2);
    if ((v == 4096 || (v >= 4098 && v <= 4101)) && word == 4)
        *kind = 1;
    else if (v == 5122 || v == 8192)
        *kind = 2;
    if (v >= 4099 && word == 4) {
        // A protected workbook's records are enciphered: the store cannot read it by itself.
        uint16_t next = 0;
        if (archive->Peek(&next, nullptr) && next == kTagPassword) {
            *kind = 0;
            return 1;
        }
        if (skip) SkipToEngine(archive);
    }
    return 1;
}

uint32_t CMFileRecordHandlerFind(uint16_t type, uint8_t fileType, uint8_t mode)
{
    uint32_t count;
    const Entry* table = TableOf(fileType, &count);
    if (mode == kCMLoadNameSearch) count = fileType == kCMFileTypeWK1 ? 2 : 1;
    for (uint32_t i = 0; i < count; ++i)
        if (table[i].type == type) return i + 1;
    return 0;
}

int32_t CMFileStreamReadRecords(TKcArchive* archive, CMLoadContext* context)
{
    if (!archive || !archive->stream) return 0;
    const uint8_t fileType = FileArchive(archive)->fileType;
    uint32_t count;
    const Entry* table = TableOf(fileType, &count);
    static uint8_t buffer[kRecordHead + kCMFileBodyRoom];
    uint16_t type = 0, length = 0;
    while (archive->Peek(&type, &length)) {
        if (type == kCMFileRecordEnd || type == kCMFileRecordStop) return 0;
        if (type == kTagStoreBlock && IsNative(fileType)) {
            if (int32_t rc = ReadStoreBlock(archive, fileType, context, buffer)) return rc;
            continue;
        }
        archive->BeginRecord(type);
        const uint32_t index = CMFileRecordHandlerFind(type, fileType, context->mode);
        if (!index) {
            archive->EndRecord();
            continue;
        }
        // The archive holds no record longer than the body buffer; a shorter one is refused.
        TKMemStreamRead(archive, buffer + kRecordHead, length);
        if (int32_t rc = RunRecord(buffer, type, length, table, index, context)) return rc;
        archive->EndRecord();
    }
    return 0;
}

TKcArchive* CMFileStreamRewind(TKcArchive* archive)
{
    TKcStream* stream = archive->stream;
    archive->Close();
    stream->Seek(0, kTKSeekStart);
    archive->Open(stream, kTKArchiveReading);
    if (IsNative(FileArchive(archive)->fileType)) SkipToEngine(archive);
    return archive;
}

uint32_t CMFileFind(const char* path, char* out)
{
    if (!ExistingNameOf(path)) return 0;
    CMStrCopyLen(out, path);
    return 1;
}

uint32_t CMFileSameFile(const char* a, const char* b)
{
    OwnedName first = NameOf(a, kVRDParseAll), second = NameOf(b, kVRDParseAll);
    return first && second && first->Compare(second.get(), 0) == 1 ? 1 : 0;
}

uint32_t CMFileGetStatus(const char* path, VRDFileInfo* status)
{
    OwnedName name = NameOf(path, kVRDParseAll);
    if (!name || !name->Exists()) name = NameOf(path, kNoExtensionAdded);
    return name && name->GetFileInfo(status) == 0 ? 1 : 0;
}

uint32_t CMStrCopyLen(char* destination, const char* source)
{
    const size_t n = std::strlen(source) + 1;
    std::memmove(destination, source, n);
    return uint32_t(n);
}

uint32_t CMFileSplitPathAs(const char* path, uint16_t flags, char* full, char* name, char* extension)
{
    OwnedName object = NameOf(path, flags);
    if (!object) return 0;
    const char* text = VRDFileNameGetText(object.get());
    if (std::strlen(text) >= kCMLinkPathRoom) return 0;
    std::strcpy(full, text);
    object->CopyNameTo(name, kCMLinkNameRoom);
    object->GetExtension(extension, kCMLinkNameRoom);
    return 1;
}

uint32_t CMFileSplitPath(const char* path, char* full, char* name, char* extension)
{
    return CMFileSplitPathAs(path, kVRDParseAll, full, name, extension);
}

// The file layer's request for a database file: the driver named by the file's kind, the folder
// as the database and the file's name as the table, the range name it is known by, and the
// target or source range of the view record; the driver layer's result reported.
#include "query/dqdbfile.h"

#include "query/dqtool.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cmref.h"
#include "core/dbase/dbase.h"
#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "resources/querystringids.h"
#include "shell/vrddbfile.h"
#include "shell/vrdframeworktool.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kDbaseFormat = 13;
constexpr uint32_t kRangeNameRoom = 81;
constexpr uint32_t kTextSeparators = 8;
static_assert(kDQDatabaseFileTextRoom - kTextSeparators < kRangeNameRoom);
// The driver's message, and a driver library that could not be loaded, were shown already.
[[noreturn]] void Report(uint32_t code)
{
    if (code != kDXErrMessageShown && code != kTKErrLibraryLoad)
        TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    return text ? std::string(text, strnlen(text, length)) : std::string();
}

// The folder of a DOS path: all before its last backslash, which stays after a drive alone.
std::string FolderOf(const char* path)
{
    const char* last = std::strrchr(path, '\\');
    if (!last) return {};
    std::string folder(path, size_t(last - path));
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

// The block of the record's target range, or false when it has none.
bool TargetBlock(const VRDArchiveRecord* view, CMRefRecord* block)
{
    RGcRange* range = view && view->target ? RGRangeOf(view->target) : nullptr;
    return range && DQRangeCells(range, block);
}

// The document the driver layer names its range names in: the request's, while the request runs.
class ActiveFor {
public:
    explicit ActiveFor(CEDocument* doc) : previous_(CEGetActiveDoc()) { CESetActiveDoc(doc); }
    ~ActiveFor() { CESetActiveDoc(previous_); }
    ActiveFor(const ActiveFor&) = delete;
    ActiveFor& operator=(const ActiveFor&) = delete;

private:
    CEDocument* previous_;
};

uint32_t Entry(VRDcCNVardle* doc, uint32_t kind, TKPathRecord* file, bool reading,
               const VRDArchiveRecord* record)
{
    return DQDatabaseFileRequest(doc, kind, file, reading, record);
}

}  // namespace

uint32_t DQDatabaseFileRequest(TKcObject* document, uint32_t format, TKPathRecord* file, bool open,
                               const VRDArchiveRecord* view)
{
    auto* container = TKCastTo<VRDcCNVardle>(document, kVRDcCNVardleId);
    auto* folder = TKCastTo<CLcFolder>(container ? container->GetDocument() : document, kCLcFolderId);
    if (!folder || folder->fileId < 0 || !file) Report(kDXErrMissingText);
    const char* path = file->GetPath();
    const std::string driver = Text(format == kDbaseFormat ? kDQTextDbaseDriver : kDQTextDatabaseDriver);
    const std::string database = FolderOf(path);
    const std::string table = file->GetName();
    // The texts travel as the words of one connect text: they are refused, never cut, and a
    // blank would split a word in two.
    if (database.size() + driver.size() + table.size() + kTextSeparators > kDQDatabaseFileTextRoom)
        Report(kDXErrTextTooLong);
    if (database.empty() || table.empty() || (database + table).find_first_of(" \t") != std::string::npos)
        Report(kTKErrBadFileName);
    // Within the room checked above, the table text fits the range-name buffer.
    char rangeName[kRangeNameRoom] = {};
    std::memcpy(rangeName, table.c_str(), table.size());
    CMRefRecord block{};
    const bool ranged = TargetBlock(view, &block);
    DXFileRequest request{
        path,      folder->fileId,           format, 0, driver.c_str(), database.c_str(), table.c_str(),
        rangeName, ranged ? &block : nullptr};
    const ActiveFor active(folder->record);
    uint32_t rc = 0;
    if (open) {
        request.mode = view && (view->mode & kVRDArchivePart) ? 1 : 0;
        if (request.mode == 1 && !ranged) Report(kDXErrMissingText);
        rc = DXOpenDatabaseFile(&request, &folder->stateWord);
    } else {
        // A new table is known under a name of its own while it is made.
        if (ranged && DXCheckNewName(table.c_str()) == 0)
            if (uint32_t made = DXMakeUniqueName(rangeName, 0, 0)) Report(made);
        rc = DXSaveDatabaseFile(&request, ranged);
    }
    if (rc == kDBWarnOutputFull) rc = kDBErrOutputFull;
    if (rc) Report(rc);
    return 0;
}

void DQLendDatabaseFileEntry(bool lend) { VRDSetDatabaseFileEntry(lend ? Entry : nullptr); }

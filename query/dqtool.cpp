// The DATABASE tool object, its class factory, the document services of its context over the
// cell store's files, and the range commands' way into a query table's context.
#include "query/dqtool.h"

#include "query/dcl_internal.h"
#include "query/dqclassic.h"
#include "query/dqconnect.h"
#include "query/dqdbfile.h"

#include "cellengine/cedoc.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwview.h"

#include <cstdio>
#include <cstring>

namespace {

// The value the tool keeps in its context (the find state's word beside the services).
constexpr uint32_t kContextValue = 10;

// Gives null for an object that is not a query table. Otherwise Select also switches the tool's
// current file to that of the query's document, so asking for the context changes shared state.
void* QueryContextOf(void* object)
{
    auto* query = TKCastTo<DQcQuery>(static_cast<TKcObject*>(object), kDQcQueryId);
    return query ? query->Select() : nullptr;
}

const DBQueryToolHooks kQueryToolHooks = {QueryContextOf, DCLFieldCallback};

}  // namespace

// The form and mode are ignored. A file named A.123 gives <<A.123>> and the answer 9; an unknown
// file or a buffer of size 0 gives 0 and leaves the buffer untouched.
uint32_t DQDocFiles::FileName(uint16_t file, uint32_t, uint32_t, char* buffer, uint32_t size)
{
    const CEDocument* doc = CEFindFileByNumber(int16_t(file));
    const char* name = doc ? CEDocFileName(doc) : nullptr;
    if (!name || !size) return 0;
    int written = std::snprintf(buffer, size, "<<%s>>", name);
    return written > 0 ? uint32_t(written) : 0;
}

// The output cells announce their own changes to the views that show them.
void DQDocFiles::RefreshViews(uint16_t, uint32_t) {}

// The document counts the saved definitions as part of its own save.
void DQDocFiles::Saved(uint16_t) {}

uint32_t DQDocFiles::DefaultSheet(uint16_t file)
{
    int32_t sheet = CMFileFirstSheet(file);
    return sheet < 0 ? 0 : uint32_t(sheet);
}

// Takes the first document in list order with a greater id. With ids 1, 2 and 5 listed in that
// order, 2 leads to 5, and 5 to 0xFFFF, which ends the walk. As the comparison is signed, 0xFFFF
// passed in counts as -1 and starts the walk at the first id from 0 up.
uint16_t DQDocFiles::NextFile(uint16_t file)
{
    for (CEDocument* doc = CEDocFirst(); doc; doc = doc->next)
        if (doc->fileId > int16_t(file)) return uint16_t(doc->fileId);
    return 0xFFFF;
}

// A sheet without a file answers 0, which a caller cannot tell from file number 0.
uint16_t DQDocFiles::FileOfSheet(uint32_t sheet)
{
    int32_t file = CMSheetFileIndex(sheet);
    return file < 0 ? 0 : uint16_t(file);
}

uint32_t DQDocFiles::FileCount()
{
    uint32_t count = 0;
    for (CEDocument* doc = CEDocFirst(); doc; doc = doc->next) ++count;
    return count;
}

// When there is no range, or its reference does not resolve, out is left as it was.
bool DQDocFiles::CurrentCell(CMCellAddr* out)
{
    RGcRange* range = RGRangeOf(TKGetActiveView());
    const CMRefRecord* reference = range ? range->holder.Reference() : nullptr;
    CMRefRecord block{};
    if (!reference || CMRefResolve(reference, &block, 0)) return false;
    *out = block.first;
    return true;
}

DatabaseTool::DatabaseTool(uint32_t module, uint16_t mode) : TKcTool(module, kTKModeBase)
{
    classTag = "DQTl";
    // Opened in a statement of its own, so that context is already set when it is passed to the
    // check on the next line.
    const uint32_t opened = DQAOpenContext(&context, kContextValue, &files);
    DQACheck(context, opened);
    options = DQAReadOptions();
    DQRegisterMembers();
    DBSetQueryToolHooks(&kQueryToolHooks);
    DQLendDatabaseFileEntry(true);
    TKConstructed(this, mode);
}

// Undoes the constructor's steps in reverse. The hooks and member tables go first, so nothing
// reaches the context through them once it is closed; files is a member and outlives this body, so
// it is still there for the closing call.
DatabaseTool::~DatabaseTool()
{
    DQLendDatabaseFileEntry(false);
    DBSetQueryToolHooks(nullptr);
    DQWithdrawMembers();
    DQACloseContext(&context);
}

// The attach object is not used. The name index and the connection are made without a pointer to
// this tool, unlike the other three classes.
TKcObject* DatabaseTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    TKcNRoot* named = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    if (classId == kDQcDBMgrId) return new (kTKAllocTracked, kTKGeneralPool) DQcDBMgr(this, named, mode);
    if (classId == kDQcQueryId) return new (kTKAllocTracked, kTKGeneralPool) DQcQuery(this, named, mode);
    if (classId == kDQcQryNameIndexId)
        return new (kTKAllocTracked, kTKGeneralPool) DQcQryNameIndex(named, mode);
    if (classId == kDQcDataClassicId)
        return new (kTKAllocTracked, kTKGeneralPool) DQcDataClassic(this, named, mode);
    if (classId == kDQcDatabaseConnectionId)
        return new (kTKAllocTracked, kTKGeneralPool) DQcDatabaseConnection(named, mode);
    return nullptr;
}

// An error raised while the tool is being built ends in TKCatch. The assignment happens only after
// the constructor has finished, so the caller then gets null, not a half-made tool.
TKcTool* DATABASEToolCt(uint32_t module)
{
    TKcTool* tool = nullptr;
    TKCatch([&] { tool = new (kTKAllocTracked, kTKGeneralPool) DatabaseTool(module, 0); });
    return tool;
}

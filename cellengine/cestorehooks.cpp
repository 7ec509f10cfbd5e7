// The engine's answers to the cell store's and the recalculation's hooks.
#include "cellengine/cestorehooks.h"

#include "cellengine/cecalc.h"
#include "cellengine/cedoc.h"
#include "cellengine/ceformattool.h"
#include "cellengine/celabel.h"
#include "cellengine/cenotify.h"
#include "cellengine/cesheet.h"
#include "cellengine/cetasks.h"
#include "core/formula/fmsheetset.h"
#include "platform/win32/w32message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The store hands global sheets; the document's block is of its file.
CMRefRecord FileBlock(CMCellAddr first, CMCellAddr last, int16_t file)
{
    CMRefRecord block;
    CMRefOrderedMark(CMRefMakeRange(&block, first, last));
    CMRangeMakeFileRelative(&block, file);
    return block;
}

void ReadyTask(uint32_t task) { CEActivateTask(task); }

uint32_t AllowChange(CMCellAddr first, CMCellAddr last, uint16_t file)
{
    CMRefRecord block;
    CMRefMakeRange(&block, first, last);
    block.fileId = int16_t(file);
    return CEAllowRangeChange(CMRefOrderedMark(&block));
}

// Every sheet of the range is marked in both changed-sheet sets, then each file's part of the
// range reaches its document as one contents event.
// Each file's part of a range of global sheets goes to its document as one event.
void NotifyByFile(CMCellAddr first, CMCellAddr last, uint32_t kind)
{
    uint32_t s1 = CMAddrSheet(first), s2 = CMAddrSheet(last);
    for (uint32_t s = s1; s <= s2;) {
        int32_t file = CMSheetFileIndex(s);
        if (file < 0) break;
        uint32_t end = std::min(s2, uint32_t(CMFileLastSheet(uint32_t(file))));
        CMRefRecord block = FileBlock(CMAddrMake(CMAddrColumn(first), CMAddrRow(first), s),
                                      CMAddrMake(CMAddrColumn(last), CMAddrRow(last), end), int16_t(file));
        CENotifyCellsChanged(&block, int16_t(file), kind);
        s = end + 1;
    }
}

void ContentsChanged(CMCellAddr first, CMCellAddr last)
{
    for (uint32_t s = CMAddrSheet(first); s <= CMAddrSheet(last); ++s) CMSheetMarkChanged(s);
    NotifyByFile(first, last, 1);
}

void ValuesChanged(CMCellAddr first, CMCellAddr last) { NotifyByFile(first, last, 0); }

void AppSetMode(uint32_t mode, bool on) { CESetAppMode(mode, on); }

void PeekQueue()
{
    MSG msg;
    PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
}

// The name as it fits the room with its NUL; -1 for a file whose document gives none.
int32_t FileName(uint16_t file, char* out, uint32_t room)
{
    const char* name = CEDocFileName(CEFindFileByNumber(int16_t(file)));
    if (!name || room == 0) return -1;
    size_t length = std::min(std::strlen(name), size_t(room - 1));
    std::memcpy(out, name, length);
    out[length] = '\0';
    return int32_t(length);
}

// The label as stored gives the text after the prefix that the alignment reads.
void LabelAlign(CMCellAddr a, uint16_t file, uint8_t prefix, uint32_t flag)
{
    const CEFileCellAddr cell{a, file};
    CMCellAddr global;
    if (CEAddrToGlobal(cell, &global)) return;
    const char* label = CMLabelText(global);
    if (!label || !label[0]) return;
    char text[kCMLabelMax + 1];
    std::snprintf(text, sizeof text, "%s", label + 1);
    CESetAlignmentFromPrefix(cell, text, true, char(prefix), flag != 0);
}

void* Document(uint16_t file) { return CEFindFileByNumber(int16_t(file)); }

uint32_t DocumentNotice(uint16_t file, uint32_t notice, const void* data)
{
    return CENotifyDocument(int16_t(file), notice, data);
}

const CMStoreHooks kHooks = {
    .readyTask = ReadyTask,
    .allowChange = AllowChange,
    .contentsChanged = ContentsChanged,
    .appSetMode = AppSetMode,
    .peekQueue = PeekQueue,
    .fileName = FileName,
    .visibleRows = CEVisibleSheetRows,
    .repaintRow = CERepaintRow,
    .labelAlign = LabelAlign,
    .document = Document,
    .documentNotice = DocumentNotice,
    .namesChanged = CENotifyNamesChanged,
};

}  // namespace

const CMStoreHooks* CEStoreHooks() { return &kHooks; }

const FMCellEngineHooks* CERecalcHooks()
{
    static const FMCellEngineHooks hooks = {
        .valuesChanged = ValuesChanged,
        .setBarrier = CEWaitBarrierSet,
        .checkBreak = CETaskCheckBreak,
        .yield = CERecalcYield,
        .recalcDone = CMRecalcDone,
    };
    return &hooks;
}

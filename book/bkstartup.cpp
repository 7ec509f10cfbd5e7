// The workbook's start-up and shutdown: the formula engine's sheet-change hook and the
// content of the shell's documents.
#include "book/bkstartup.h"

#include "book/bkcommands.h"
#include "book/bkdocument.h"
#include "book/bkmenustates.h"
#include "book/bktool.h"
#include "cellengine/cedoc.h"
#include "core/formula/fmsheets.h"
#include "framework/kernel/tklink.h"
#include "shell/vrddoccontent.h"

namespace {

// The sheets of a file changed: the listeners of its engine document hear of it.
void SheetsChanged(uint32_t event, int32_t file)
{
    CEDocument* doc = CEFindFileByNumber(int16_t(file));
    if (doc && doc->events) doc->events->PostNotice(event, uintptr_t(file));
}

constexpr VRDDocumentContent kContent{.make = BKMakeDocumentContent,
                                      .show = BKShowDocument,
                                      .lastClosed = BKDetachMenus,
                                      .menuStates = BKUpdateMenuStates};

}  // namespace

void BKStartup()
{
    FMSetSheetEventHook(SheetsChanged);
    BKRegisterMembers();
    VRDSetDocumentContent(&kContent);
}

void BKShutdown()
{
    BKUnregisterMembers();
    VRDSetDocumentContent(nullptr);
    FMSetSheetEventHook(nullptr);
}

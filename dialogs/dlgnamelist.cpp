// The open documents a dialog lists by name.
#include "dialogs/dlgnamelist.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"

#include <cstring>
#include <memory>

namespace {

// Copies the terminator too. The block comes from the general pool, so it goes back through
// TKMemFree, not delete.
char* CopyOf(const char* text)
{
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(length + 1), 0, 0));
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

void DLGFillNameList(DLGNameListRecord* record, uint32_t flags)
{
    if (record->list) return;
    // Created before the exits below, so a fill without an application or iterator leaves an empty
    // list, and later calls do nothing until DLGFreeHolder clears the record.
    record->list = new TKCollection(0, 0);
    VRDcAppl* app = VRDGetApp();
    if (!app) return;
    TKcObject* active = TKAppGetActiveDocument(app);
    std::unique_ptr<VRDcFileIndexIter> documents(VRDFileIndexIter(
        VRDAppGetFileIndex(app), flags & kDLGNamesAllWindows ? kVRDFileIterAll : kVRDFileIterCurrentWindow));
    if (!documents) return;
    for (TKcObject* doc = documents->First(); doc; doc = documents->Next()) {
        VRDFileName* file = VRDDocGetFileName(doc);
        // This comes before the active test, so an active document without a file is neither
        // listed nor recorded.
        if (!file) continue;
        char text[kTKPathFullSize] = {};
        file->CopyPath(text, sizeof text);
        VRDFileName scratch(text, 0, kVRDParseAll);
        char name[kTKPathFullSize] = {};
        if (flags & kDLGNamesVersioned)
            scratch.CopyPath(name, sizeof name);
        else
            scratch.GetNameAndExtension(name, sizeof name);
        if (doc == active) {
            // Recorded before the flag can skip the entry, so the caller learns the active
            // document even when it is not listed.
            if (!record->activeName) record->activeName = CopyOf(name);
            record->active = doc;
            if (flags & kDLGNamesWithoutActive) continue;
        } else if (flags & kDLGNamesVersioned) {
            continue;  // no document has versions without a version manager
        }
        // The value is the count before the addition, so listed entries run 0, 1, 2 without gaps
        // for skipped documents.
        TKCollectionItem* item =
            TKCollectionAdd(record->list, name, int32_t(record->list->Count()), kTKItemOwnsName, 0);
        TKValueSet(&item->extra, reinterpret_cast<uintptr_t>(doc), kTKValObject);
    }
}

// Clearing the record makes list null again, which lets DLGFillNameList build a new one. Entries
// hold document pointers, and no document is deleted here directly.
void DLGFreeHolder(DLGNameListRecord* record)
{
    delete record->list;
    TKMemFree(record->activeName);
    *record = DLGNameListRecord{};
}

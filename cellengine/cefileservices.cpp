// The FMEM object's file services: a file's document is the container of the engine document
// that opened it; a document's file the one whose engine document it contains.
#include "cellengine/cefileservices.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"

namespace {

TKcObject* ContainerOf(const CEDocument* record)
{
    CLcFolder* folder = record ? CEFolderOf(record) : nullptr;
    TKcNRoot* container = folder ? folder->GetContainer() : nullptr;
    return container ? static_cast<TKcObject*>(container) : nullptr;
}

TKcObject* DocumentOfFile(int16_t file) { return ContainerOf(CEFindFileByNumber(file)); }

int16_t FileOfDocument(TKcObject* document)
{
    for (const CEDocument* record = CEDocFirst(); record; record = record->next)
        if (ContainerOf(record) == document) return record->fileId;
    return -1;
}

int32_t SheetCount(int16_t file) { return file < 0 ? 0 : CMFileSheetCount(uint32_t(file)); }

int32_t FirstSheet(int16_t file) { return file < 0 ? -1 : CMFileFirstSheet(uint32_t(file)); }

int32_t FileOfSheet(int32_t sheet) { return sheet < 0 ? -1 : CMSheetFileIndex(uint32_t(sheet)); }

uint32_t LinkName(int16_t link, char* out) { return CMLinkName(out, link); }

const FMEMFileServices kServices = {
    .documentOfFile = DocumentOfFile,
    .fileOfDocument = FileOfDocument,
    .sheetCount = SheetCount,
    .firstSheet = FirstSheet,
    .fileOfSheet = FileOfSheet,
    .linkName = LinkName,
};

}  // namespace

const FMEMFileServices* CEFileServices() { return &kServices; }

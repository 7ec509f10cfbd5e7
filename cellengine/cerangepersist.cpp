// Saving and loading a range object: its document, and its reference by kind: a plain range as
// its six corner words in the order they were given, a name by its text, another reference by
// its text, so that a loaded range refers to the same cells or names as before.
#include "cellengine/cearchive.h"
#include "cellengine/cedocnames.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cereport.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

enum : uint16_t {
    kTagExtent = 1600,  // a plain range: six words
    kTagDefinedName = 1601,  // a name that stands for the range: its text
    kTagDocument = 1602,  // the document's number
    kTagReferenceText = 1603,  // an external or indirect reference: its text
    kTagIndirectName = 1604,  // an indirect reference kept by name: the name's text
    kTagAnalysisName = 1605,  // a name of the data-analysis tool: its text
};
constexpr uint32_t kFlagWithDocument = 0x02;
constexpr uint32_t kFlagOriginSheets = 0x08;

// Which second record a reference writes, 0 for none.
uint16_t TagOf(const RGcRange* range)
{
    const CMRefRecord* r = range->holder.Reference();
    if (!r) return 0;
    switch (r->kind & 0x0F) {
    case kCMRefPlainRange:
        return kTagExtent;
    case kCMRefName:
    case kCMRefDefinedName:
        return kTagDefinedName;
    case kCMRefGenerated:
        return kTagReferenceText;
    case kCMRefIndirectName:
        return (r->flags & 1) ? kTagIndirectName : kTagReferenceText;
    case kCMRefAnalysisName:
        return kTagAnalysisName;
    default:
        return 0;
    }
}

CLcFolder* AsFolder(TKcObject* object) { return TKCastTo<CLcFolder>(object, kCLcFolderId); }

// The document the record named, else the range's owner. A record that names an object of
// another class is damage.
CLcFolder* DocumentOf(RGcRange* range)
{
    TKcObject* named = range->documentCell.object;
    if (!named) return AsFolder(range->owner);
    CLcFolder* doc = AsFolder(named);
    if (!doc) CEReportError(kTKErrTruncateFailed);
    return doc;
}

}  // namespace

void RGcRange::Save(TKArchiveRecord* record)
{
    TKcArchive* archive = record->saving;
    if (record->flags & kFlagWithDocument) TKPtrSave(&documentCell, record);
    TKcNRoot::Save(record);
    if (!(record->flags & kTKPersistDeep)) return;
    archive->BeginRecord(kTagDocument);
    TKPtrSave(&documentCell, record);
    archive->EndRecord();
    uint16_t tag = TagOf(this);
    if (!tag) return;
    archive->BeginRecord(tag);
    if (tag == kTagExtent) {
        uint16_t e[6];
        if (holder.GetExtent(e, kRGFlagAsGiven)) std::fill(e, e + 6, uint16_t(0));
        if (record->flags & kFlagOriginSheets) e[5] = uint16_t(e[5] - e[2]), e[2] = 0;
        for (uint16_t word : e) CEArchivePutShort(archive, word);
    } else if (tag == kTagReferenceText) {
        char text[kCERefTextRoom];
        holder.GetText(text, 0, sizeof text, 1);
        TKArchivePutBytes(archive, text, uint32_t(std::strlen(text) + 1));
    } else {
        const char* name = CENameTextOf(holder.Shared());
        CEArchivePutText(archive, name ? name : "");
    }
    archive->EndRecord();
}

void RGcRange::Load(TKArchiveRecord* record)
{
    TKcArchive* archive = record->loading;
    if (record->flags & kFlagWithDocument) {
        TKPtrReadPlain(&documentCell, record);
        SetDocument(DocumentOf(this));
    }
    TKcNRoot::Load(record);
    uint16_t tag = 0;
    if (!(record->flags & kTKPersistDeep) || !archive->Peek(&tag, nullptr) || tag != kTagDocument) return;
    archive->BeginRecord(kTagDocument);
    TKPtrReadPlain(&documentCell, record);
    archive->EndRecord();
    CLcFolder* doc = DocumentOf(this);
    SetDocument(doc);
    // Until its record is read the range stands on the first cell of its document's file.
    const uint16_t placeholder[6] = {};
    if (doc && doc->record) holder.CEcRefHolder::SetFromExtent(placeholder, doc->record);
    if (!archive->Peek(&tag, nullptr) || tag < kTagExtent || tag > kTagAnalysisName || tag == kTagDocument)
        return;
    archive->BeginRecord(tag);
    if (tag == kTagExtent) {
        uint16_t e[6];
        for (uint16_t& word : e) word = CEArchiveGetShort(archive);
        archive->EndRecord();
        SetDocument(doc);
        SetExtent(e);
        return;
    }
    char text[kCERefTextRoom];
    TKArchiveGetText(archive, text, sizeof text);
    archive->EndRecord();
    SwitchZone(kTKUndoMode);
    CEDocument* file = doc ? doc->record : nullptr;
    if (tag == kTagReferenceText) {
        CEcRefHolder parsed;
        if (CERefHolderSetText(&parsed, text, file, 0, 0)) CEReportError(kTKErrOutOfMemory);
        holder.CopyFrom(&parsed);
    } else {
        CEcRefHolder named;
        if (CERefHolderParseRef(&named, text, file)) holder.CopyFrom(&named);
    }
    if (const CMRefRecord* r = holder.Reference()) {
        int16_t other = CMRefTargetFileId(CMRefDeref(r));
        if (other != (doc ? doc->fileId : -1)) SetDocument(CEFindFolderByNumber(other));
    }
    RefreshExtent();
}

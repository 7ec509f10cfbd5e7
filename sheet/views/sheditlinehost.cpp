// The SHEET tool's edit-line host part: the name of the active worksheet selection for the
// navigator, the marks of the edit line's other boxes, the range names the name popup offers,
// the texts the popups and lists hand to the entry, and the edit target of an entry.
#include "sheet/views/shtool.h"

#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shentryfield.h"

namespace {

bool AddName(const char* text, CMRefHandle, void* list)
{
    TKCollectionAdd(static_cast<TKCollection*>(list), text, 0, kTKItemOwnsName, kTKAllocUnmanaged);
    return false;
}

// The range names of the document of the active selection, in the name table's order.
TKCollection* NameList()
{
    auto* list = new TKCollection(0, 0);
    TDcRange* range = SHRangeOf(SHActiveItem());
    if (CEDocument* doc = range ? range->Record() : nullptr) CEForEachName(doc->fileId, AddName, list);
    for (int32_t i = 0; i < int32_t(list->Count()); ++i) list->Item(i)->value = i;
    return list;
}

}  // namespace

void* SHcEditLineHost::CastTo(TKClassId id) { return tool_->CastTo(id); }

TKcObject* SHcEditLineHost::EditTarget() { return tool_->editTarget; }

void SHcEditLineHost::Access(uintptr_t, TKValue* value, uint32_t id, uint32_t kind)
{
    if (kind == kSHLineList) {
        if (id != kSHTraitEditLineHost) return;
        TKValueClear(value);
        TKValueSet(value, uintptr_t(static_cast<TKcPtrArrayBase*>(NameList())),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
        return;
    }
    if (kind == kSHLineWrite) {
        if (id == kSHLinePropPendingText) {
            listFromPopup = value && value->payload ? 1 : 0;
            return;
        }
        if (id != kSHTraitEditLineHost && id != kSHLinePropFunctionList && id != kSHLinePropFunctionText)
            return;
        // A chosen name, @function or keyword goes where the entry's caret stands; an empty
        // text (a list closed without a choice) only gives the entry its focus back.
        auto* field = dynamic_cast<TDcEntryField*>(tool_->editTarget);
        if (!field) return;
        const char* text = value && value->type == kTKValText ? TKValueText(value) : nullptr;
        if (text && *text) field->ReplaceSelection(text);
        TKSetFocus(field, 0);
        return;
    }
    if (kind != kSHLineRead) return;
    if (id == kSHLinePropPendingText) {
        TKValueSet(value, listFromPopup, kTKValBool);
        return;
    }
    if (id == kSHLinePropFunctionList || id == kSHLinePropFunctionText) {
        value->flags = kTKValMixed;
        return;
    }
    if (id != kSHTraitEditLineHost) return;
    TKcObject* view = TKGetActiveView();
    TKcNRoot* named = view && view->CastTo(kSHTraitRange) ? TKCastTo<TKcNRoot>(view, kTKcNRootId) : nullptr;
    if (!named) {
        value->flags = kTKValMixed;
        return;
    }
    char text[kSHNameTextBytes] = {};
    named->GetName(text, sizeof text);
    TKValueSetString(value, text, 0);
}

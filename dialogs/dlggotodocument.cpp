// The go-to-document dialog: the list built once; the destination qualified when it names an
// object of another document and handed to the edit line after an undo savepoint.
#include "dialogs/dlggotodocument.h"

#include "dialogs/dlgfunctions.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdlgiface.h"
#include "shell/vrddesktop.h"

#include <cstring>
#include <string>

namespace {

// The longest qualified name the destination takes; a longer one goes as typed.
constexpr size_t kQualifiedBytes = 844;

TKcObject* DocumentAt(TKCollection* list, intptr_t value)
{
    if (!list || value < 0 || value >= intptr_t(list->Count())) return nullptr;
    const TKValue& extra = list->Item(int32_t(value))->extra;
    return extra.type == kTKValObject ? reinterpret_cast<TKcObject*>(extra.payload) : nullptr;
}

int32_t PositionOf(TKCollection* list, TKcObject* doc)
{
    for (int32_t i = 0; list && i < int32_t(list->Count()); ++i)
        if (DocumentAt(list, i) == doc) return i;
    return -1;
}

}  // namespace

DLGcGoToDocumentDlg::DLGcGoToDocumentDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                         uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal | kTKDlgDeleteAtOnce, kTKModeBase), context(context)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcGoToDocumentDlg::~DLGcGoToDocumentDlg() { DLGFreeHolder(&documents); }

uint32_t DLGcGoToDocumentDlg::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGGoToDocumentList) return UIMScDialog::NotifyItem(item);
    DLGFillNameList(&documents, 0);
    if (item->WantsList())
        DLGAnswerList(item, documents.list);
    else
        DLGAnswerLong(this, item, PositionOf(documents.list, documents.active));
    return 1;
}

uint32_t DLGcGoToDocumentDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() == kDLGGoToDocumentList) {
        DLGFillNameList(&documents, 0);
        chosen = DocumentAt(documents.list, item->Integer());
        const char* name = chosen ? TKCollectionGetName(documents.list, int32_t(item->Integer())) : nullptr;
        chosenName = name ? name : "";
        return 1;
    }
    if (item->ItemId() != kSHTraitEditLineHost) return UIMScDialog::CommandItem(item);
    const char* buffer = item->Buffer();
    std::string destination = buffer ? buffer : "";
    // A name of the chosen document, when that is not the current one, is written as seen
    // from the current one: qualified with the chosen document's file.
    if (!destination.empty() && chosen && chosen != documents.active &&
        VRDFindDocumentByName(chosen, destination.c_str(), nullptr)) {
        const std::string qualified = "<<" + chosenName + ">>" + destination;
        if (qualified.size() < kQualifiedBytes) destination = qualified;
    }
    // The field keeps what was typed; what the entry does with the text is undone to here on
    // a failure.
    TKUndoSavepoint();
    DLGEditLineSet(context, kSHTraitEditLineHost, destination.c_str());
    return 1;
}

// The mail provider's send dialog: three texts over the caller's record.
#include "dialogs/dlgmailsend.h"

#include "framework/kernel/tknew.h"

#include <iterator>

namespace {

constexpr TKDlgValueEntry kEntries[] = {{1, 0}, {1, 0}, {1, 0}};
constexpr uint16_t kIds[] = {kDLGMailSendRecipients, kDLGMailSendSubject, kDLGMailSendNote};

// The texts of the record as the dialog's item values (no record: empty fields); the table
// points into the object, which lives as long as the expression that makes the dialog.
struct Values {
    explicit Values(const DLGMailSendRecord* record)
        : texts{record ? record->recipients.c_str() : "", record ? record->subject.c_str() : "",
                record ? record->note.c_str() : ""}
    {
    }
    const char* texts[3];
    TKDlgValueTable Table() const { return {uint16_t(std::size(kEntries)), kEntries, texts, kIds}; }
};

const char* Text(TKValue* value)
{
    const char* text = value && value->type == kTKValText ? TKValueText(value) : nullptr;
    return text ? text : "";
}

}  // namespace

DLGcMailSendDlg::DLGcMailSendDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                 DLGMailSendRecord* given, uint16_t mode)
    : UIMScDialog(owner, context, 0, 0, Values(given).Table(), kTKDlgModal, kTKModeBase), record(given)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

uint32_t DLGcMailSendDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1 || !record) return 1;
    record->recipients = Text(ItemValue(kDLGMailSendRecipients));
    record->subject = Text(ItemValue(kDLGMailSendSubject));
    record->note = Text(ItemValue(kDLGMailSendNote));
    return 1;
}

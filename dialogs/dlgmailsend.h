// The mail provider's send dialog (10375): the recipients, the subject and the note of a mail,
// edited over the caller's record, which OK fills with what the dialog shows.
#pragma once

#include "framework/windows/tkwdialog.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kDLGMailSendDialog = 10375;
inline constexpr uint16_t kDLGMailSendRecipients = 101;
inline constexpr uint16_t kDLGMailSendSubject = 102;
inline constexpr uint16_t kDLGMailSendNote = 103;

// What the dialog shows and, after OK, what it showed last.
struct DLGMailSendRecord {
    std::string recipients;  // "Name <address>" or addresses, separated by commas
    std::string subject;
    std::string note;
};

class DLGcMailSendDlg final : public UIMScDialog {
public:
    // The record comes as the factory's extra argument and stays the caller's.
    DLGcMailSendDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                    DLGMailSendRecord* record, uint16_t mode);
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;  // OK: the texts into the record

private:
    DLGMailSendRecord* record;
};

// The application's mail object (MlApcDSet, made by the CORVEX tool for the application): plain
// mail for scripts through the provider, with or without the active workbook, independent of
// any workbook's routing slip.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "mail/mlattach.h"
#include "mail/mlprovider.h"

class MailTool;
struct TKValue;

// The seventh SendMail9 argument: what goes with the mail.
enum : int32_t {
    kMLAttachSelection = 256,  // the active view's selection copied; the provider's set-up checked
    kMLAttachNothingChecked = 257,  // nothing, the set-up checked
    kMLAttachNothing = 258,
    kMLAttachWorkbookChecked = 259,  // the active workbook, the set-up checked
    kMLAttachWorkbook = 260,  // the active workbook
};

class MlApcDSet final : public TKcDSet {
public:
    MlApcDSet(MailTool* tool, TKcNRoot* owner, uint16_t mode);
    ~MlApcDSet() override;  // frees the message of a send that never ended
    void* CastTo(TKClassId id) override;  // its class and the %Mail part, then the data set's
    TKClassId GetClassId() override;

    // The texts that count go into the user record (name at 20, profile at 276, password at
    // 532, each cut to its field), then the log-in; a cancel clears the record quietly.
    void UserLogin(const TKValue* args, uint32_t count);
    // SendMail9 with the eight arguments and a ninth of true: no provider dialog when the
    // mail has recipients.
    void SendMail(const TKValue* args, uint32_t count);
    // The mail of the nine arguments sent: the set-up checked when asked, the log-in, the
    // provider's dialog unless the mail has recipients and the ninth is 1, the provider's
    // renames; a cancel ends quietly, a failure is reported. The temporary file and the
    // message are gone on every way out.
    void SendMail9(const TKValue* args, uint32_t count);
    // The provider's newest mail in its reader, when the check showed mail waiting.
    void ReadMail();
    // The provider message of the SendMail9 arguments (owned by the caller); *check tells
    // whether the provider's set-up is to be checked. Saves the workbook for 259 and 260.
    MailMessage* MessageFromArguments(const TKValue* args, uint32_t count, bool* check);

    MailTool* tool;
    MailMessage* message = nullptr;  // the one being sent, owned
    MailMessage* current = nullptr;  // the message or the provider dialog's result
    uint32_t dialogResultPending = 0;
    uint32_t useProviderDialog = 1;
    MailAttachmentTemp attachment;  // the workbook of 259 and 260

    class MailPart final : public TKcMemberIface {
    public:
        explicit MailPart(MlApcDSet* mail) : owner(mail) {}
        void Invoke(TKMemberCall& call) override;
        MlApcDSet* owner;
    };
    MailPart mail{this};

private:
    void FinishSend();  // releases the dialog's result, the temporary file and the message
    bool ConfigurationAllowsSending();  // false after the box that says it does not
};

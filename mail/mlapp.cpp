// The application's mail object: the log-in, plain mail from script arguments and the reader.
#include "mail/mlapp.h"

#include "mail/mlarguments.h"
#include "mail/mlerror.h"
#include "mail/mlmessage.h"
#include "mail/mltool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwmsgbox.h"
#include "framework/windows/tkwview.h"
#include "resources/mailstringids.h"
#include "shell/base/vrdappmode.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"

#include <cstring>
#include <string>

namespace {

// Sends mail for scripts through the entries of the provider library, with the provider session
// kept in the MailTool. MailPart::Invoke picks the method by command id; SendMail pads its
// arguments to nine and comes back through the command dispatch as SendMail9. That one builds the
// message, checks the set-up when asked, logs in, may show the provider's dialog, and sends. The
// message, the dialog's result and the temporary file live on the object between those steps, and
// FinishSend releases them together. Provider failures leave through ReportProviderError, which
// throws, so no code after such a call runs.
constexpr uint32_t kSendMailArguments = 9;
constexpr uint32_t kProfileOffset = 276;  // the user record's profile name
constexpr uint32_t kPasswordOffset = 532;  // and its password
constexpr uint32_t kNameBytes = 256, kProfileBytes = 256, kPasswordBytes = 56;

// A text cut to its field at a character boundary, with its terminating zero.
void CopyIntoField(char* field, uint32_t bytes, const std::string& text)
{
    // One byte is kept for the zero: a 60-byte password in its 56-byte field starts at length 55.
    // If text[55], the first byte left out, is a UTF-8 continuation byte, the loop backs up to the
    // start of that character. A text that fits whole skips the loop.
    size_t length = text.size() < bytes - 1 ? text.size() : bytes - 1;
    while (length > 0 && length < text.size() && (uint8_t(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}

// The document container of the active workbook, or null.
VRDcCNVardle* ActiveWorkbook()
{
    VRDcAppl* app = VRDGetApp();
    VRDcCNVDS* window = app ? VRDActiveDocumentWindow(app) : nullptr;
    // Climbs the owner chain from the active window; the first owner that casts to a container
    // wins, and no window means no steps and null.
    for (TKcNRoot* r = window; r; r = r->owner)
        if (auto* container = TKCastTo<VRDcCNVardle>(r, kVRDcCNVardleId)) return container;
    return nullptr;
}

}  // namespace

MlApcDSet::MlApcDSet(MailTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(owningTool), owner, kTKModeBase), tool(owningTool)
{
    TKConstructed(this, mode);
}

MlApcDSet::~MlApcDSet() { MLFreeMessage(message); }

void* MlApcDSet::CastTo(TKClassId id)
{
    if (id == kMlApcDSetId) return this;
    // The part is a member, not a base, so its own address is returned, converted to the interface
    // before the type is lost in void*.
    if (id == kMLTraitMail) return static_cast<TKcMemberIface*>(&mail);
    return TKcDSet::CastTo(id);
}

TKClassId MlApcDSet::GetClassId() { return kMlApcDSetId; }

void MlApcDSet::UserLogin(const TKValue* args, uint32_t count)
{
    if (!tool->registered) tool->OpenProvider();
    // OpenProvider returns without throwing when there is no active window, leaving failed at 1;
    // status 0 is then reported as the general kMLErrProvider.
    if (tool->failed) tool->ReportProviderError(0);
    auto* record = static_cast<char*>(tool->userRecord);
    if (!record) tool->ReportProviderError(0);
    // The script order is name, password, profile. A text that does not count leaves its field as
    // the record already has it.
    if (MLTextGiven(args, count, 0))
        CopyIntoField(record + kMLUserNameOffset, kNameBytes, MLTextOf(args, count, 0));
    if (MLTextGiven(args, count, 2))
        CopyIntoField(record + kProfileOffset, kProfileBytes, MLTextOf(args, count, 2));
    if (MLTextGiven(args, count, 1))
        CopyIntoField(record + kPasswordOffset, kPasswordBytes, MLTextOf(args, count, 1));
    const uint16_t status = tool->Login();
    if (status != 0) {
        // Cleared before the throw below, so that neither a cancel nor a failure leaves the
        // password in the record for a later log-in.
        std::memset(record, 0, kMLUserRecordBytes);
        if (status == kMLStatusCancelled) return;
        tool->ReportProviderError(status);
    }
    tool->loggedIn = 1;
}

void MlApcDSet::SendMail(const TKValue* args, uint32_t count)
{
    TKValue values[kSendMailArguments];
    for (uint32_t i = 0; i < kSendMailArguments; ++i) {
        TKValueInitRecord(&values[i]);
        // The ninth value is the one MessageFromArguments compares with 1 to turn the provider's
        // dialog off.
        if (i + 1 == kSendMailArguments)
            TKValueSet(&values[i], 1, kTKValBool);
        else if (!MLGiven(args, count, i))
            values[i].flags |= kTKValMissing;
        else if (i <= 3)
            TKValueSetString(&values[i], MLTextOf(args, count, i).c_str(), 0);
        else if (i == 4)
            TKValueSet(&values[i], MLNumberOf(args, count, i) != 0, kTKValBool);
        else
            TKValueSet(&values[i], uint32_t(MLNumberOf(args, count, i)), kTKValLong);
    }
    // The failure is held back until the nine values are cleared, then thrown on with its code.
    TKCaught failed = TKCatch([&] {
        TKExecuteCommand(this, nullptr, kMLCmdSendMail9, values, kSendMailArguments, kTKCallQuiet, 0);
    });
    for (TKValue& v : values) TKValueClear(&v);
    if (failed) TKThrow(failed.code);
}

MailMessage* MlApcDSet::MessageFromArguments(const TKValue* args, uint32_t count, bool* check)
{
    *check = false;
    MailMessage* m = MLNewMessage();
    // Until the return, the message belongs to this method alone, so a failure in any step is
    // caught to free it and remove the temporary file.
    TKCaught failed = TKCatch([&] {
        const std::string sender = MLPreferencesUserName();
        if (!sender.empty()) m->senderName = MLCopyText(sender.c_str());
        m->subject = MLCopyText(" ");
        m->originator = MLNewEntry();
        MLTakeFirstArguments(m, args, count);
        // A text that counts is copied; a given value that does not count, such as "0", becomes a
        // single blank; a missing one leaves the note as MLNewMessage made it.
        if (MLTextGiven(args, count, 2))
            m->note = MLCopyText(MLTextOf(args, count, 2).c_str());
        else if (MLGiven(args, count, 2))
            m->note = MLCopyText(" ");
        // A missing seventh argument gives 0 and lands in the default like 258: nothing attached,
        // no check.
        switch (MLGiven(args, count, 6) ? MLNumberOf(args, count, 6) : 0) {
        case kMLAttachSelection:
            if (TKcObject* view = TKGetActiveView()) {
                TKValue missing;
                TKValueInitRecord(&missing);
                missing.flags |= kTKValMissing;
                TKExecuteCommand(view, nullptr, kVRDCmdCopyToClipboard, &missing, 1, 0, 0);
            }
            *check = true;
            break;
        case kMLAttachNothingChecked:
            *check = true;
            break;
        case kMLAttachWorkbookChecked:
        case kMLAttachWorkbook: {
            *check = MLNumberOf(args, count, 6) == kMLAttachWorkbookChecked;
            // Has to come before DosPath, which is empty until the file is made. With no active
            // workbook this throws kTKErrWriteFailed.
            MLSaveWorkbookCopy(ActiveWorkbook(), attachment);
            const std::string name = MLToolText(kMLTextAttachmentFile);
            m->attachmentFileFlag = 1;
            m->attachmentFileTexts = 1;
            m->filePath = MLOneText(attachment.DosPath());
            m->fileName = MLOneText(name);
            m->fileTitle = MLOneText(name);
            break;
        }
        default:
            break;
        }
        m->wordB = MLGiven(args, count, 7) ? uint32_t(MLNumberOf(args, count, 7)) : 1;
        m->wordG = 1;
        useProviderDialog = MLGiven(args, count, 8) && MLNumberOf(args, count, 8) == 1 ? 0 : 1;
        // Tested after MLTakeFirstArguments has set the recipients: a mail without any needs the
        // dialog, even when the ninth argument is 1.
        if (m->recipientCount == 0) useProviderDialog = 1;
    });
    if (failed) {
        MLFreeMessage(m);
        attachment.Remove();
        TKThrow(failed.code);
    }
    return m;
}

bool MlApcDSet::ConfigurationAllowsSending()
{
    if (!tool->registered) tool->OpenProvider();
    // Status 2 is reported as 0x8025C108 + 1 = 0x8025C109, the code that also stands for a failed
    // registration.
    if (tool->failed) tool->ReportProviderError(2);
    uint32_t answer = 0;
    const auto status = uint16_t(tool->entries.mailQueryConfiguration(tool->providerHandle, 1, &answer));
    if (status != 0) tool->ReportProviderError(status);
    if (answer != 0) return true;
    TKMessageBox(kMLTextNotConfigured, kMLTextCaption, 0, nullptr, nullptr, nullptr, 0, 0, 0);
    return false;
}

void MlApcDSet::FinishSend()
{
    // The entry may be null when the library was never bound. Resetting the flag and the pointers
    // afterwards makes a second call, or the destructor, find nothing left to release.
    if (dialogResultPending && tool->entries.mailSendDlgFree)
        tool->entries.mailSendDlgFree(tool->providerHandle);
    dialogResultPending = 0;
    current = nullptr;
    attachment.Remove();
    MLFreeMessage(message);
    message = nullptr;
}

void MlApcDSet::SendMail9(const TKValue* args, uint32_t count)
{
    // Every way out of here leaves no temporary file and no message behind.
    struct Finish {
        MlApcDSet* mail;
        ~Finish() { mail->FinishSend(); }
    } finish{this};
    MLFreeMessage(message);
    // Nulled before MessageFromArguments can throw; otherwise FinishSend would free the old
    // message a second time.
    message = nullptr;
    bool check = false;
    message = MessageFromArguments(args, count, &check);
    if (check && !ConfigurationAllowsSending()) return;
    if (!tool->LogInForSend()) return;
    tool->NameOriginator(message);
    // From here on, current is what gets sent: the message itself or the dialog's result. False
    // ends the send quietly.
    if (!tool->SendDialog(message, useProviderDialog != 0, &current, &dialogResultPending)) return;
    MLNameAttachment(current, MLToolText(kMLTextAttachmentPrefix));
    tool->PrepareSend(current);
    // One mark per recipient slot, sized from current since the dialog may have put another
    // message there, and kept across the repeated sends.
    std::vector<bool> renamed(current->recipientCapacity, false);
    uint16_t status = 0;
    // Sends again as long as the provider reports a rename and TakeRename accepts it. A refused
    // rename leaves the status nonzero, so it is reported below.
    do status = uint16_t(tool->entries.mailSendEx(tool->providerHandle, current, tool->sendResult));
    while (status == kMLStatusRenamed && tool->TakeRename(current, renamed));
    if (status != 0) tool->ReportProviderError(status);
    std::string line = MLToolText(kMLTextSent);
    if (current->routeFlag && current->recipientCount && current->recipients[0].name)
        line = MLToolText(kMLTextSentOnTo) + current->recipients[0].name;
    tool->ShowMessage(line.c_str(), 0);
}

void MlApcDSet::ReadMail()
{
    if (!tool->mailWaitingShown) return;
    if (!tool->registered) tool->OpenProvider();
    if (tool->failed) tool->ReportProviderError(2);
    const uint32_t read = tool->entries.mailRead(tool->providerHandle);
    // The waiting mark goes off before the result is looked at, so a failed read does not leave it
    // showing.
    TKAppSetMode(kMLMailWaitingMode, false);
    tool->mailWaitingShown = 0;
    if (read == 0) {
        TKReportError(kMLErrNothingRead, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kMLErrNothingRead);
    }
}

void MlApcDSet::MailPart::Invoke(TKMemberCall& call)
{
    // Calls for any other reason are ignored silently; only an unknown command id throws.
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kMLCmdUserLogin:
        return owner->UserLogin(call.args, call.count);
    case kMLCmdSendMail:
        return owner->SendMail(call.args, call.count);
    case kMLCmdSendMail9:
        return owner->SendMail9(call.args, call.count);
    case kMLCmdReadMail:
        return owner->ReadMail();
    default:
        TKThrow(kTKErrBadCommand);
    }
}

// The steps of a send that the tool takes for every mail object: the log-in, the provider's
// send dialog and the provider's renames.
#include "mail/mlmessage.h"
#include "mail/mltool.h"

#include "framework/kernel/tkmemory.h"

#include <cstring>

// Readies the provider session and the message for a send, and judges the provider's answers. A
// failed tool is tested after OpenProvider, which can mark the tool failed without raising. Errors
// leave through ReportProviderError, which does not return, so false means a cancel, or in
// TakeRename a rename that is not taken. PrepareSend must run before TakeRename can find a result
// to read.
bool MailTool::LogInForSend()
{
    if (!registered) OpenProvider();
    if (failed) ReportProviderError(2);
    if (loggedIn) return true;
    const uint16_t status = Login();
    if (status != 0) {
        if (userRecord) std::memset(userRecord, 0, kMLUserRecordBytes);
        if (status == kMLStatusCancelled) return false;
        ReportProviderError(status);
    }
    loggedIn = 1;
    return true;
}

bool MailTool::SendDialog(MailMessage* message, bool useDialog, MailMessage** result, uint32_t* pending)
{
    if (!useDialog) {
        *result = message;
        return true;
    }
    // The pending mark is set before the status is judged, so it stands after a cancel or a
    // failure too.
    const auto status = uint16_t(entries.mailSendDlg(providerHandle, userRecord, message, result));
    *pending = 1;
    if (status == kMLStatusCancelled) return false;
    if (status != 0) ReportProviderError(status);
    if (!*result) ReportProviderError(kMLStatusReportDirect);
    return true;
}

void MailTool::NameOriginator(MailMessage* message)
{
    if (!message->originator || !userRecord) return;
    MailRecipientEntry* originator = message->originator;
    originator->inUse = 1;
    TKMemFree(originator->name);
    originator->name = MLCopyText(static_cast<const char*>(userRecord) + kMLUserNameOffset);
    message->originatorWord = 1;
    message->originatorOption = 1;
}

void MailTool::PrepareSend(MailMessage* message)
{
    entries.mailSetDate(message);
    if (!sendResult)
        sendResult = static_cast<MailSendResult*>(
            TKMemAlloc(kTKGeneralPool, sizeof(MailSendResult), kTKMemZeroFill, 0));
}

bool MailTool::TakeRename(MailMessage* message, std::vector<bool>& renamed)
{
    // With the statuses 33, 33 for one recipient, the first call marks it in renamed and the
    // second answers false.
    const uint16_t at = message->currentIndex;
    const MailRecipientEntry* named = sendResult ? sendResult->renamed : nullptr;
    if (at >= message->recipientCapacity || at >= renamed.size() || renamed[at] || !named || !named->name)
        return false;
    renamed[at] = true;
    // The name is copied first, because it is read through the result that mailSendExFree then
    // releases.
    MLReplaceText(&message->recipients[at].name, named->name);
    entries.mailSendExFree(sendResult);
    return true;
}

// Sending a workbook: the message of the send arguments, the log-in, the provider's dialog, the
// workbook in its temporary file and the provider's answers to the send.
#include "mail/mlarguments.h"
#include "mail/mlerror.h"
#include "mail/mlmessage.h"
#include "mail/mlroute.h"
#include "mail/mltool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "resources/mailstringids.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdframeworktool.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSendArguments = 15;

}  // namespace

MailcDSet::~MailcDSet() { MLFreeMessage(message); }

VRDcCNVardle* MailcDSet::Container()
{
    // Climbs the chain of owners and stops at the first one that is a document container.
    for (TKcNRoot* r = owner; r; r = r->owner)
        if (auto* container = TKCastTo<VRDcCNVardle>(r, kVRDcCNVardleId)) return container;
    return nullptr;
}

MailMessage* MailcDSet::MessageFromArguments(const TKValue* args, uint32_t count)
{
    MailMessage* m = MLNewMessage();
    // The message has no owner yet, so a failure while it is being filled must free it before the
    // error goes on.
    TKCaught failed = TKCatch([&] {
        m->wordG = 1;
        m->subject = MLCopyText(" ");
        m->senderName = MLCopyText(MLPreferencesUserName().c_str());
        m->originator = MLNewEntry();
        MLTakeFirstArguments(m, args, count);
        m->note = MLCopyText(MLTextGiven(args, count, 2) ? MLTextOf(args, count, 2).c_str() : " ");
        keepOption = MLNumberOf(args, count, 6) == 257 ? 1 : 0;
        // A given argument counts only if it is 257; any other number turns the route off. A
        // missing one follows rangeCopy, which Send15 has set to 0 by then.
        m->routeFlag = MLGiven(args, count, 7) ? MLNumberOf(args, count, 7) == 257 : rangeCopy != 0;
        m->returnFlag = MLGiven(args, count, 8) ? uint32_t(MLNumberOf(args, count, 8)) : rangeCopy != 0;
        if (m->routeFlag) m->wordC = MLGiven(args, count, 9) ? uint32_t(MLNumberOf(args, count, 9)) : 1;
        if (MLTextGiven(args, count, 10)) {
            m->replyFlag = 1;
            m->replyCount = 1;
            m->reply = MLNewEntry();
            m->reply->inUse = 1;
            m->reply->name = MLCopyText(MLTextOf(args, count, 10).c_str());
        }
        m->wordD = uint32_t(MLNumberOf(args, count, 11));
        // This is 0 only when the route flag is on and argument 12 is given and not zero. Without
        // a route it is 1 whatever the argument says.
        m->wordE = !MLGiven(args, count, 12) || !m->routeFlag || MLNumberOf(args, count, 12) == 0 ? 1 : 0;
        m->wordB = MLGiven(args, count, 13) ? uint32_t(MLNumberOf(args, count, 13)) : 1;
        // Send15 prepares the attachment before it builds the message, so that the path is known
        // here. With an empty path the three file texts stay null.
        const std::string& path = attachment.DosPath();
        if (!path.empty()) {
            m->attachmentFileFlag = 1;
            m->attachmentFileTexts = 1;
            const std::string name = MLToolText(kMLTextAttachmentFile);
            m->filePath = MLOneText(path);
            m->fileName = MLOneText(name);
            m->fileTitle = MLOneText(name);
        }
        // Without recipients the dialog is needed to name some, so this overrides the caller's
        // wish to skip it. dialogOption still holds that wish. Send15 must therefore set
        // useProviderDialog before it calls this method.
        if (m->recipientCount == 0) useProviderDialog = 1;
    });
    if (failed) {
        MLFreeMessage(m);
        TKThrow(failed.code);
    }
    return m;
}

void MailcDSet::Send(const TKValue* args, uint32_t count)
{
    TKValue values[kSendArguments];
    for (uint32_t i = 0; i < kSendArguments; ++i) {
        TKValueInitRecord(&values[i]);
        if (i + 1 == kSendArguments) {
            // The fifteenth value is fixed at 1, which Send15 reads as a send without the dialog.
            // Whatever the caller passed in that place is ignored.
            TKValueSet(&values[i], 1, kTKValLong);
        } else if (!MLGiven(args, count, i)) {
            values[i].flags |= kTKValMissing;
        } else if (i <= 3 || i == 10) {
            TKValueSetString(&values[i], MLTextOf(args, count, i).c_str(), 0);
        } else {
            TKValueSet(&values[i], uint32_t(MLNumberOf(args, count, i)), kTKValLong);
        }
    }
    // The send runs as a command and can throw; the error is held until the values are cleared.
    TKCaught failed =
        TKCatch([&] { TKExecuteCommand(this, nullptr, kMLCmdSend15, values, kSendArguments, 1, 0); });
    for (TKValue& v : values) TKValueClear(&v);
    if (failed) TKThrow(failed.code);
}

void MailcDSet::Send15(const TKValue* args, uint32_t count)
{
    Reset();
    if (VRDcCNVardle* container = Container()) {
        char name[kMLFileNameBytes] = "";
        container->GetName(name, sizeof name);
        fileName = name;
    }
    TKCaught failed = TKCatch([&] {
        attachment.Prepare();
        const bool noDialog = MLGiven(args, count, 14) && MLNumberOf(args, count, 14) == 1;
        dialogOption = useProviderDialog = noDialog ? 0 : 1;
        rangeCopy = 0;
        MLFreeMessage(message);
        message = MessageFromArguments(args, count);
        StartToSend(args, count);
    });
    // The sender's own workbook is not left with its route under way.
    routeUnderWay = 0;
    // Covers failures before StartToSend has set up its own clean-up. If StartToSend itself
    // failed, FinishSend has already run, and this second run finds no pending dialog result and a
    // null message.
    if (failed) {
        FinishSend();
        TKThrow(failed.code);
    }
}

void MailcDSet::FinishSend()
{
    // The provider's result is released first, while the message is still there. The fields are
    // cleared afterwards, so that a second call does not release the same things again.
    if (dialogResultPending && tool->entries.mailSendDlgFree)
        tool->entries.mailSendDlgFree(tool->providerHandle);
    dialogResultPending = 0;
    dialogResult = nullptr;  // the provider's, or the message itself
    attachment.Remove();
    MLFreeMessage(message);
    message = nullptr;
}

// Makes in memory the step back that SaveSlip otherwise makes for the file. With position 2 and
// current 1 the result is 1 and 0, and a later save writes them unchanged because passOnPending is
// set. The list is stepped first, as its test needs the old position.
void MailcDSet::StepRouteBack()
{
    MailRecipientList* list = slip ? slip->list.get() : nullptr;
    if (list && slip->position <= slip->count && list->current > 0) --list->current;
    if (slip && slip->position) --slip->position;
}

void MailcDSet::SaveAttachment() { MLSaveWorkbookCopy(Container(), attachment); }

void MailcDSet::StartToSend(const TKValue* args, uint32_t count)
{
    // Send15 brings its message along; when the command is called directly, it is built here.
    if (!message) message = MessageFromArguments(args, count);
    // Every way out of here leaves no temporary file and no message behind.
    struct Finish {
        MailcDSet* routing;
        ~Finish() { routing->FinishSend(); }
    } finish{this};

    if (!tool->LogInForSend()) {
        loginCancelled = 1;
        return;
    }
    // The first send of a workbook names its sender as the route's originator.
    if (!slip) tool->NameOriginator(message);
    // A new send lets the provider's dialog edit the message. With a slip the message goes on as
    // it stands, without a dialog. Send15 drops the slip at its start, so only a direct call can
    // arrive here with one.
    if (!slip) {
        if (!message->senderName || !*message->senderName)
            MLReplaceText(&message->senderName, MLPreferencesUserName());
        if (!tool->SendDialog(message, useProviderDialog != 0, &dialogResult, &dialogResultPending)) return;
    } else {
        dialogResult = message;
    }
    MailMessage* result = dialogResult;
    // What the recipients before the current one had stamped stays with them.
    if (slip && message->currentIndex != 0) slip->wordA = 1;
    // Only a separate message from the dialog needs the copy. With currentIndex 2, entries 0 and 1
    // get their stamps back; both capacities bound the loop, as the two arrays can differ in size.
    if (result != message && message->recipients && result->recipients)
        for (uint16_t i = 0;
             i < message->currentIndex && i < message->recipientCapacity && i < result->recipientCapacity;
             ++i)
            result->recipients[i].stamp = message->recipients[i].stamp;
    if (!slip) MLNameAttachment(result, MLToolText(kMLTextAttachmentPrefix));
    // The route's state has to be settled before SaveAttachment, because the copy that is sent
    // carries the routing records. Once the send is over, Send15 clears routeUnderWay in the
    // sender's own workbook.
    if (slip) {
        routeUnderWay = 1;
        if (slip->list) slip->list->active = true;
    } else if (result->routeFlag || result->returnFlag) {
        routeUnderWay = 1;
        slip = MLSlipFromMessage(nullptr, *result, rangeCopy != 0);
    } else {
        plainMailSent = 1;
    }
    SaveAttachment();
    tool->PrepareSend(result);
    std::vector<bool> renamed(result->recipientCapacity, false);
    uint16_t status = 0;
    // Only a renamed or a dropped recipient leads to another try. Each other status leaves the
    // loop, 0 as well as an error.
    for (;;) {
        status = uint16_t(tool->entries.mailSendEx(tool->providerHandle, result, tool->sendResult));
        const uint16_t at = result->currentIndex;
        if (status == kMLStatusRenamed) {
            // If the rename is not taken, status is still kMLStatusRenamed after the loop and is
            // reported there as a failure.
            if (!tool->TakeRename(result, renamed)) break;
        } else if (status == kMLStatusStopRoute ||
                   (status == kMLStatusDropped && result->recipientCount <= 1)) {
            // The route ends without a report, also when the dropped recipient was the last one
            // left. The guard still removes the file and the message.
            slip.reset();
            routeUnderWay = 0;
            return;
        } else if (status == kMLStatusDropped) {
            // The dropped recipient's place goes to the ones after it.
            for (uint16_t i = at; i + 1 < result->recipientCount; ++i) {
                MailRecipientEntry& entry = result->recipients[i];
                const MailRecipientEntry& next = result->recipients[i + 1];
                MLReplaceText(&entry.name, next.name ? next.name : "");
                if (next.address) MLReplaceText(&entry.address, *next.address ? next.address : " ");
            }
            // With recipients A, B, C and D and currentIndex 1, B's place gets C's texts and C's
            // place gets D's; the count falls from 4 to 3, which leaves the fourth entry out.
            --result->recipientCount;
        } else {
            break;
        }
        // The recipients have changed, so the slip is built again from the message, with the old
        // slip as its base, and the workbook is saved again. Otherwise the next try would send a
        // copy with the old route. A plain mail has no slip and only repeats the save.
        if (slip) slip = MLSlipFromMessage(slip.get(), *result, rangeCopy != 0);
        SaveAttachment();
    }
    // The step back comes before the report, because the report raises an error and nothing after
    // it would run. The lines below are therefore for a successful send.
    if (status != 0) {
        if (routeUnderWay && slip) {
            passOnPending = 1;
            StepRouteBack();
        }
        tool->ReportProviderError(status);
    }
    std::string line = MLToolText(kMLTextSent);
    // The slip's position serves as an index from 0 to the next recipient: with a count of 3,
    // position 1 names the second recipient and position 3 the originator. If no name is found,
    // the text ends without one.
    if (result->routeFlag) {
        const MailRecipientEntry* next = nullptr;
        if (!slip)
            next = result->recipientCount ? &result->recipients[0] : nullptr;
        else if (slip->position == slip->count)
            next = result->originator;
        else if (slip->position < result->recipientCapacity)
            next = &result->recipients[slip->position];
        line = MLToolText(kMLTextSentOnTo) + (next && next->name ? next->name : "");
    }
    tool->ShowMessage(line.c_str(), 0);
}

void MailcDSet::MailablePart::Invoke(TKMemberCall& call)
{
    // Calls for other reasons are passed over in silence, while an unknown command id is an error.
    // Send comes back through here for Send15, so kMLCmdSend15 must stay among the cases.
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kMLCmdSend:
        return owner->Send(call.args, call.count);
    case kMLCmdSend15:
        return owner->Send15(call.args, call.count);
    case kMLCmdStartToSend:
        return owner->StartToSend(call.args, call.count);
    default:
        TKThrow(kTKErrBadCommand);
    }
}

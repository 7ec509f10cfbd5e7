// Sending a workbook: the message of the send arguments, the log-in, the provider's dialog, the
// workbook in its temporary file and the provider's answers to the send.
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
constexpr uint8_t kNativeFileType = 3;

bool Given(const TKValue* args, uint32_t count, uint32_t i)
{
    return args && i < count && !(args[i].flags & (kTKValMissing | kTKValEmpty)) &&
           args[i].type != kTKValNone;
}

std::string TextOf(const TKValue* args, uint32_t count, uint32_t i)
{
    if (!Given(args, count, i) || args[i].type != kTKValText || !TKValueText(&args[i])) return {};
    return TKValueText(&args[i]);
}

// A text argument that is there: given, not empty and not "0".
bool TextGiven(const TKValue* args, uint32_t count, uint32_t i)
{
    const std::string text = TextOf(args, count, i);
    return !text.empty() && text != "0";
}

int32_t NumberOf(const TKValue* args, uint32_t count, uint32_t i)
{
    if (!Given(args, count, i)) return 0;
    const TKValue& v = args[i];
    if (v.type == kTKValReal) return int32_t(TKValueReal(&v));
    if (v.type == kTKValText) return TKValueText(&v) ? int32_t(std::strtol(TKValueText(&v), nullptr, 10)) : 0;
    return TKValueLong(&v);
}

// The elements of a list text, separated by commas or semicolons, without their blanks.
std::vector<std::string> Elements(const std::string& list)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of(",;", start);
        if (end == std::string::npos) end = list.size();
        std::string element = list.substr(start, end - start);
        const size_t first = element.find_first_not_of(" \t");
        const size_t last = element.find_last_not_of(" \t");
        if (first != std::string::npos) out.push_back(element.substr(first, last - first + 1));
        start = end + 1;
    }
    return out;
}

char** OneText(const std::string& text)
{
    auto** array = static_cast<char**>(TKMemAlloc(kTKGeneralPool, sizeof(char*), kTKMemZeroFill, 0));
    array[0] = MLCopyText(text.c_str());
    return array;
}

MailRecipientEntry* NewEntry()
{
    return static_cast<MailRecipientEntry*>(
        TKMemAlloc(kTKGeneralPool, sizeof(MailRecipientEntry), kTKMemZeroFill, 0));
}

std::string ToolText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string copy = text ? text : "";
    if (text) TKResourceRelease(text);
    return copy;
}

// The preferences' user name, or empty.
std::string PreferencesUserName()
{
    VRDcAppl* app = VRDGetApp();
    if (!app || !app->prefs) return {};
    TKValue value;
    TKValueInitRecord(&value);
    std::string name;
    TKCatch([&] {
        TKGetById(app->prefs, 0, kCEPrefUserName, &value);
        if (value.type == kTKValText && TKValueText(&value)) name = TKValueText(&value);
    });
    TKValueClear(&value);
    return name;
}

// The file type the workbook is saved in: its own file's when that is a container file, else
// the native one.
uint8_t DocumentFileType(const VRDcCNVardle* container)
{
    const auto type = uint8_t(container->fileType);
    return container->fileType >= 0 && VRDIsContainerFileType(type) ? type : kNativeFileType;
}

}  // namespace

MailcDSet::~MailcDSet() { MLFreeMessage(message); }

VRDcCNVardle* MailcDSet::Container()
{
    for (TKcNRoot* r = owner; r; r = r->owner)
        if (auto* container = TKCastTo<VRDcCNVardle>(r, kVRDcCNVardleId)) return container;
    return nullptr;
}

MailMessage* MailcDSet::MessageFromArguments(const TKValue* args, uint32_t count)
{
    MailMessage* m = MLNewMessage();
    TKCaught failed = TKCatch([&] {
        m->wordG = 1;
        m->subject = MLCopyText(" ");
        m->senderName = MLCopyText(PreferencesUserName().c_str());
        m->originator = NewEntry();
        if (TextGiven(args, count, 0)) {
            std::vector<MailNameAddress> to;
            for (const std::string& name : Elements(TextOf(args, count, 0))) to.push_back({name, {}});
            if (TextGiven(args, count, 1)) {
                const std::vector<std::string> addresses = Elements(TextOf(args, count, 1));
                for (size_t i = 0; i < to.size() && i < addresses.size(); ++i) to[i].address = addresses[i];
            }
            MLReplaceRecipients(m, to);
        }
        m->note = MLCopyText(TextGiven(args, count, 2) ? TextOf(args, count, 2).c_str() : " ");
        if (TextGiven(args, count, 3)) {
            m->attachmentsPresent = 1;
            m->attachmentCount = 1;
            m->attachmentNames = OneText(TextOf(args, count, 3));
        }
        m->wordF = uint32_t(NumberOf(args, count, 4));
        if (Given(args, count, 5)) {
            const int32_t choice = NumberOf(args, count, 5);
            m->wordH = choice == 256 ? 0 : choice == 257 ? 1 : 2;
        } else {
            m->wordH = 1;
        }
        keepOption = NumberOf(args, count, 6) == 257 ? 1 : 0;
        m->routeFlag = Given(args, count, 7) ? NumberOf(args, count, 7) == 257 : rangeCopy != 0;
        m->returnFlag = Given(args, count, 8) ? uint32_t(NumberOf(args, count, 8)) : rangeCopy != 0;
        if (m->routeFlag) m->wordC = Given(args, count, 9) ? uint32_t(NumberOf(args, count, 9)) : 1;
        if (TextGiven(args, count, 10)) {
            m->replyFlag = 1;
            m->replyCount = 1;
            m->reply = NewEntry();
            m->reply->inUse = 1;
            m->reply->name = MLCopyText(TextOf(args, count, 10).c_str());
        }
        m->wordD = uint32_t(NumberOf(args, count, 11));
        m->wordE = !Given(args, count, 12) || !m->routeFlag || NumberOf(args, count, 12) == 0 ? 1 : 0;
        m->wordB = Given(args, count, 13) ? uint32_t(NumberOf(args, count, 13)) : 1;
        const std::string& path = attachment.DosPath();
        if (!path.empty()) {
            m->attachmentFileFlag = 1;
            m->attachmentFileTexts = 1;
            const std::string name = ToolText(kMLTextAttachmentFile);
            m->filePath = OneText(path);
            m->fileName = OneText(name);
            m->fileTitle = OneText(name);
        }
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
            TKValueSet(&values[i], 1, kTKValLong);
        } else if (!Given(args, count, i)) {
            values[i].flags |= kTKValMissing;
        } else if (i <= 3 || i == 10) {
            TKValueSetString(&values[i], TextOf(args, count, i).c_str(), 0);
        } else {
            TKValueSet(&values[i], uint32_t(NumberOf(args, count, i)), kTKValLong);
        }
    }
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
        const bool noDialog = Given(args, count, 14) && NumberOf(args, count, 14) == 1;
        dialogOption = useProviderDialog = noDialog ? 0 : 1;
        rangeCopy = 0;
        MLFreeMessage(message);
        message = MessageFromArguments(args, count);
        StartToSend(args, count);
    });
    // The sender's own workbook is not left with its route under way.
    routeUnderWay = 0;
    if (failed) {
        FinishSend();
        TKThrow(failed.code);
    }
}

void MailcDSet::FinishSend()
{
    if (dialogResultPending && tool->entries.mailSendDlgFree)
        tool->entries.mailSendDlgFree(tool->providerHandle);
    dialogResultPending = 0;
    dialogResult = nullptr;  // the provider's, or the message itself
    attachment.Remove();
    MLFreeMessage(message);
    message = nullptr;
}

void MailcDSet::StepRouteBack()
{
    MailRecipientList* list = slip ? slip->list.get() : nullptr;
    if (list && slip->position <= slip->count && list->current > 0) --list->current;
    if (slip && slip->position) --slip->position;
}

void MailcDSet::SaveAttachment()
{
    VRDcCNVardle* container = Container();
    if (!container) TKThrow(kTKErrWriteFailed);
    // A copy of the workbook with its own password: the file it was saved to stays its file.
    attachment.Write([container](TKPathRecord* name) {
        VRDContainerWriteCopy(container, name, DocumentFileType(container), container->password);
    });
}

void MailcDSet::StartToSend(const TKValue* args, uint32_t count)
{
    if (!message) message = MessageFromArguments(args, count);
    // Every way out of here leaves no temporary file and no message behind.
    struct Finish {
        MailcDSet* routing;
        ~Finish() { routing->FinishSend(); }
    } finish{this};

    if (!tool->registered) tool->OpenProvider();
    if (tool->failed) tool->ReportProviderError(2);
    if (!tool->loggedIn) {
        const uint16_t status = tool->Login();
        if (status != 0) {
            if (tool->userRecord) std::memset(tool->userRecord, 0, kMLUserRecordBytes);
            if (status == kMLStatusCancelled) {
                loginCancelled = 1;
                return;
            }
            tool->ReportProviderError(status);
        }
        tool->loggedIn = 1;
    }
    // The first send of a workbook names its sender as the route's originator.
    if (!slip) {
        MailRecipientEntry* originator = message->originator;
        originator->inUse = 1;
        TKMemFree(originator->name);
        originator->name = MLCopyText(static_cast<const char*>(tool->userRecord) + kMLUserNameOffset);
        message->originatorWord = 1;
        message->originatorOption = 1;
    }
    if (!slip) {
        if (!message->senderName || !*message->senderName)
            MLReplaceText(&message->senderName, PreferencesUserName());
        uint16_t status = 0;
        if (useProviderDialog) {
            status = uint16_t(
                tool->entries.mailSendDlg(tool->providerHandle, tool->userRecord, message, &dialogResult));
            dialogResultPending = 1;
        } else {
            dialogResult = message;
        }
        if (status == kMLStatusReportDirect) tool->ReportProviderError(status);
        if (status == kMLStatusCancelled) return;
        if (status != 0) tool->ReportProviderError(status);
        if (!dialogResult) tool->ReportProviderError(kMLStatusReportDirect);
    } else {
        dialogResult = message;
    }
    MailMessage* result = dialogResult;
    // What the recipients before the current one had stamped stays with them.
    if (slip && message->currentIndex != 0) slip->wordA = 1;
    if (result != message && message->recipients && result->recipients)
        for (uint16_t i = 0;
             i < message->currentIndex && i < message->recipientCapacity && i < result->recipientCapacity;
             ++i)
            result->recipients[i].stamp = message->recipients[i].stamp;
    if (!slip) {
        const std::string prefix = ToolText(kMLTextAttachmentPrefix);
        if (result->attachmentNames && result->attachmentCount) {
            MLReplaceText(&result->attachmentNames[0], prefix + result->attachmentNames[0]);
        } else {
            result->attachmentNames = OneText(prefix);
            result->attachmentsPresent = 1;
            result->attachmentCount = 1;
        }
    }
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
    tool->entries.mailSetDate(result);
    if (!tool->sendResult)
        tool->sendResult = static_cast<MailSendResult*>(
            TKMemAlloc(kTKGeneralPool, sizeof(MailSendResult), kTKMemZeroFill, 0));

    // The provider may rename each recipient once: a second rename of the same one would go
    // on for ever, so it fails the send.
    std::vector<bool> renamed(result->recipientCapacity, false);
    uint16_t status = 0;
    for (;;) {
        status = uint16_t(tool->entries.mailSendEx(tool->providerHandle, result, tool->sendResult));
        const uint16_t at = result->currentIndex;
        if (status == kMLStatusRenamed) {
            MailRecipientEntry* named = tool->sendResult->renamed;
            if (at >= result->recipientCapacity || renamed[at] || !named || !named->name) break;
            renamed[at] = true;
            MLReplaceText(&result->recipients[at].name, named->name);
            tool->entries.mailSendExFree(tool->sendResult);
        } else if (status == kMLStatusStopRoute ||
                   (status == kMLStatusDropped && result->recipientCount <= 1)) {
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
            --result->recipientCount;
        } else {
            break;
        }
        if (slip) slip = MLSlipFromMessage(slip.get(), *result, rangeCopy != 0);
        SaveAttachment();
    }
    if (status != 0) {
        if (routeUnderWay && slip) {
            passOnPending = 1;
            StepRouteBack();
        }
        tool->ReportProviderError(status);
    }
    std::string line = ToolText(kMLTextSent);
    if (result->routeFlag) {
        const MailRecipientEntry* next = nullptr;
        if (!slip)
            next = result->recipientCount ? &result->recipients[0] : nullptr;
        else if (slip->position == slip->count)
            next = result->originator;
        else if (slip->position < result->recipientCapacity)
            next = &result->recipients[slip->position];
        line = ToolText(kMLTextSentOnTo) + (next && next->name ? next->name : "");
    }
    tool->ShowMessage(line.c_str(), 0);
}

void MailcDSet::MailablePart::Invoke(TKMemberCall& call)
{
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

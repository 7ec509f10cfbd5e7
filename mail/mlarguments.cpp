// The script arguments of the mail objects, the tool's texts and the workbook's copy for a send.
#include "mail/mlarguments.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "mail/mlattach.h"
#include "mail/mlmessage.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdframeworktool.h"

#include <cstdlib>

namespace {

// Turns raw script values into the texts, numbers and message fields that a send needs. The
// readers all rest on MLGiven, so an index past the count or a missing value reads as an empty
// text or 0 instead of failing. MLTakeFirstArguments combines them to fill a message, using arrays
// and entries from the general pool that pass to the message. The remaining helpers fetch the
// tool's texts and the user name as copies, and save the workbook for attaching.
constexpr uint8_t kNativeFileType = 3;

}  // namespace

bool MLGiven(const TKValue* args, uint32_t count, uint32_t i)
{
    // The null and range tests come first, since they guard the reads of args[i].
    return args && i < count && !(args[i].flags & (kTKValMissing | kTKValEmpty)) &&
           args[i].type != kTKValNone;
}

std::string MLTextOf(const TKValue* args, uint32_t count, uint32_t i)
{
    // A number gives an empty text, not its digits. The null test is needed because a std::string
    // cannot be built from a null pointer.
    if (!MLGiven(args, count, i) || args[i].type != kTKValText || !TKValueText(&args[i])) return {};
    return TKValueText(&args[i]);
}

bool MLTextGiven(const TKValue* args, uint32_t count, uint32_t i)
{
    const std::string text = MLTextOf(args, count, i);
    return !text.empty() && text != "0";
}

int32_t MLNumberOf(const TKValue* args, uint32_t count, uint32_t i)
{
    // Missing and a real 0 look the same to the caller, so a caller with another default asks
    // MLGiven first. A real loses its fraction (2.9 gives 2); a text is read up to its first
    // non-digit ("258 x" gives 258, "abc" gives 0).
    if (!MLGiven(args, count, i)) return 0;
    const TKValue& v = args[i];
    if (v.type == kTKValReal) return int32_t(TKValueReal(&v));
    if (v.type == kTKValText) return TKValueText(&v) ? int32_t(std::strtol(TKValueText(&v), nullptr, 10)) : 0;
    return TKValueLong(&v);
}

std::vector<std::string> MLElements(const std::string& list)
{
    std::vector<std::string> out;
    size_t start = 0;
    // Start may equal the size, which gives one last empty element and then ends the loop. For "a;
    // b,," the pieces are "a", " b" and two empty ones; blank pieces are dropped, leaving "a" and
    // "b".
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

void MLTakeFirstArguments(MailMessage* m, const TKValue* args, uint32_t count)
{
    // Without a recipients text the message keeps the recipients it has, and the addresses are not
    // read.
    if (MLTextGiven(args, count, 0)) {
        std::vector<MailNameAddress> to;
        for (const std::string& name : MLElements(MLTextOf(args, count, 0))) to.push_back({name, {}});
        if (MLTextGiven(args, count, 1)) {
            const std::vector<std::string> addresses = MLElements(MLTextOf(args, count, 1));
            // Paired by position: surplus addresses are ignored, and names beyond the last address
            // keep an empty one.
            for (size_t i = 0; i < to.size() && i < addresses.size(); ++i) to[i].address = addresses[i];
        }
        MLReplaceRecipients(m, to);
    }
    if (MLTextGiven(args, count, 3)) {
        m->attachmentsPresent = 1;
        m->attachmentCount = 1;
        m->attachmentNames = MLOneText(MLTextOf(args, count, 3));
    }
    m->wordF = uint32_t(MLNumberOf(args, count, 4));
    // MLNumberOf alone would give 0 for a missing argument, and that would end as 2 instead of 1.
    const int32_t choice = MLGiven(args, count, 5) ? MLNumberOf(args, count, 5) : 257;
    m->wordH = choice == 256 ? 0 : choice == 257 ? 1 : 2;
}

char** MLOneText(const std::string& text)
{
    auto** array = static_cast<char**>(TKMemAlloc(kTKGeneralPool, sizeof(char*), kTKMemZeroFill, 0));
    array[0] = MLCopyText(text.c_str());
    return array;
}

MailRecipientEntry* MLNewEntry()
{
    return static_cast<MailRecipientEntry*>(
        TKMemAlloc(kTKGeneralPool, sizeof(MailRecipientEntry), kTKMemZeroFill, 0));
}

std::string MLToolText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    // Copied before the resource is released, as the text may not be used after that.
    std::string copy = text ? text : "";
    if (text) TKResourceRelease(text);
    return copy;
}

std::string MLPreferencesUserName()
{
    VRDcAppl* app = VRDGetApp();
    if (!app || !app->prefs) return {};
    TKValue value;
    TKValueInitRecord(&value);
    std::string name;
    // A failed read is dropped on purpose of the result: the name stays empty, and the value is
    // cleared either way.
    TKCatch([&] {
        TKGetById(app->prefs, 0, kCEPrefUserName, &value);
        if (value.type == kTKValText && TKValueText(&value)) name = TKValueText(&value);
    });
    TKValueClear(&value);
    return name;
}

void MLNameAttachment(MailMessage* m, const std::string& prefix)
{
    if (m->attachmentNames && m->attachmentCount) {
        // The joined text is complete before MLReplaceText touches the old one it was built from.
        // Names after the first stay as they are.
        MLReplaceText(&m->attachmentNames[0], prefix + m->attachmentNames[0]);
    } else {
        m->attachmentNames = MLOneText(prefix);
        m->attachmentsPresent = 1;
        m->attachmentCount = 1;
    }
}

void MLSaveWorkbookCopy(VRDcCNVardle* container, MailAttachmentTemp& attachment)
{
    if (!container) TKThrow(kTKErrWriteFailed);
    const auto own = uint8_t(container->fileType);
    // The sign is tested on the original value because the cast hides it: -1 would become 255.
    // Whatever is not a container type is saved as type 3.
    const uint8_t type = container->fileType >= 0 && VRDIsContainerFileType(own) ? own : kNativeFileType;
    // A copy of the workbook with its own password: the file it was saved to stays its file.
    attachment.Write([container, type](TKPathRecord* name) {
        VRDContainerWriteCopy(container, name, type, container->password);
    });
}

// The provider message and the routing slip built from each other.
#include "mail/mlmessage.h"

#include "framework/kernel/tkmemory.h"

#include <cstring>

namespace {

// A null text reads as empty, because a std::string must not be built from a null pointer.
std::string Text(const char* text) { return text ? text : ""; }

// A text of the slip for the message: a copy, or none when it is empty.
char* CopyOrNone(const std::string& text) { return text.empty() ? nullptr : MLCopyText(text.c_str()); }
// Unlike CopyOrNone this never gives null: an empty text becomes a single space, which Send in the
// outbox treats as no note.
char* CopyOrSpace(const std::string& text) { return MLCopyText(text.empty() ? " " : text.c_str()); }

// The array holds exactly one pointer and has no end marker, so whoever frees it must know its
// length.
char** OneElement(const std::string& text)
{
    auto** array = static_cast<char**>(TKMemAlloc(kTKGeneralPool, sizeof(char*), kTKMemZeroFill, 0));
    array[0] = MLCopyText(text.c_str());
    return array;
}

// Frees the texts first, since their pointers live in the array. The count must match the pointers
// the array was made with.
void FreeArray(char** array, uint32_t count)
{
    if (!array) return;
    for (uint32_t i = 0; i < count; ++i) TKMemFree(array[i]);
    TKMemFree(array);
}

// Frees the texts but not the entry itself, which may lie inside an array. Clearing it leaves no
// pointer to freed memory.
void FreeEntry(MailRecipientEntry* entry)
{
    TKMemFree(entry->name);
    TKMemFree(entry->address);
    TKMemFree(entry->third);
    *entry = {};
}

// A count of 0 still gets room for one entry. The zero fill leaves the unset texts null and the
// stamps zero.
MailRecipientEntry* NewEntries(uint32_t count)
{
    return static_cast<MailRecipientEntry*>(TKMemAlloc(
        kTKGeneralPool, uint32_t(sizeof(MailRecipientEntry) * (count ? count : 1)), kTKMemZeroFill, 0));
}

// The year is stored in full but the month keeps tm_mon's count from 0, so March 2024 becomes 2024
// and 2. The outbox adds 1 to the month when it writes a route header.
MailStamp StampOf(time_t now)
{
    tm local{};
    localtime_r(&now, &local);
    return {uint16_t(local.tm_year + 1900),
            uint8_t(local.tm_mon),
            uint8_t(local.tm_mday),
            uint8_t(local.tm_hour),
            uint8_t(local.tm_min),
            uint8_t(local.tm_sec),
            0};
}

}  // namespace

char* MLCopyText(const char* text)
{
    if (!text) return nullptr;
    size_t n = std::strlen(text);
    // One byte more for the terminator: "abc" takes 4 bytes, and an empty text gives a block of 1
    // byte rather than null.
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n + 1), 0, 0));
    std::memcpy(copy, text, n + 1);
    return copy;
}

MailMessage* MLNewMessage()
{
    void* memory = TKMemAlloc(kTKGeneralPool, sizeof(MailMessage), kTKMemZeroFill, 0);
    // The object is constructed in pool memory, so it must go through MLFreeMessage and never
    // through delete.
    return new (memory) MailMessage();
}

void MLFreeMessage(MailMessage* m)
{
    if (!m) return;
    if (m->recipients) {
        // Goes by the capacity, not recipientCount, because the entry for the way back lies past
        // the count.
        for (uint16_t i = 0; i < m->recipientCapacity; ++i) FreeEntry(&m->recipients[i]);
        TKMemFree(m->recipients);
    }
    for (MailRecipientEntry* entry : {m->originator, m->reply}) {
        if (!entry) continue;
        FreeEntry(entry);
        TKMemFree(entry);
    }
    TKMemFree(m->note);
    TKMemFree(m->subject);
    TKMemFree(m->senderName);
    FreeArray(m->attachmentNames, m->attachmentCount ? m->attachmentCount : 1);
    for (char** array : {m->filePath, m->fileName, m->fileTitle}) FreeArray(array, 1);
    // Runs the destructor by hand to match the placement new, before the pool takes the memory
    // back.
    m->~MailMessage();
    TKMemFree(m);
}

void MLReplaceText(char** field, const std::string& text)
{
    TKMemFree(*field);
    *field = MLCopyText(text.c_str());
}

void MLReplaceRecipients(MailMessage* m, const std::vector<MailNameAddress>& recipients)
{
    if (m->recipients) {
        for (uint16_t i = 0; i < m->recipientCapacity; ++i) FreeEntry(&m->recipients[i]);
        TKMemFree(m->recipients);
    }
    // The count is narrowed to 16 bits once, and the allocation and the loop both use the narrowed
    // value, so they agree.
    const auto count = uint16_t(recipients.size());
    m->recipients = NewEntries(count);
    m->recipientCount = m->recipientCapacity = count;
    // Send skips the entries when this is 0, whatever the count says.
    m->recipientsPresent = count ? 1 : 0;
    m->currentIndex = 0;
    for (uint16_t i = 0; i < count; ++i) {
        m->recipients[i].inUse = 1;
        m->recipients[i].name = MLCopyText(recipients[i].name.c_str());
        m->recipients[i].address = CopyOrNone(recipients[i].address);
    }
}

MailMessage* MLMessageFromSlip(MailSlip* slip, const MailAttachmentFile& file, time_t now)
{
    MailMessage* m = MLNewMessage();
    m->fromSlip = 1;
    m->wordA = slip->wordA;
    m->wordB = slip->wordB;
    m->wordC = slip->wordC;
    m->wordD = slip->wordD;
    m->wordE = slip->wordE;
    m->wordF = slip->wordF;
    m->wordG = slip->wordG;
    m->routeFlag = slip->routeFlag;
    m->returnFlag = slip->returnFlag;
    m->originator = NewEntries(1);
    m->originator->inUse = 1;
    m->originator->name = MLCopyText(slip->originator.c_str());
    m->originatorOption = slip->originatorOption;
    m->originatorWord = uint16_t(slip->originatorWord);
    // With a count of 0 the entries stay null, and Send finds nobody to send to.
    if (slip->count != 0) {
        m->recipientsPresent = 1;
        m->recipientCount = uint16_t(slip->count);
        m->currentIndex = uint16_t(slip->position);
        // The way back to the originator takes an entry of its own.
        bool back = slip->returnFlag && slip->position >= slip->count;
        // With 3 recipients, position 3 and the return flag set, the capacity is 4. Send picks the
        // entry at currentIndex, here index 3, which would otherwise be out of range; it also
        // needs a name there.
        m->recipientCapacity = uint16_t(slip->count + (back ? 1 : 0));
        m->recipients = NewEntries(m->recipientCapacity);
        if (slip->list) {
            MailStamp stamp = StampOf(now);
            size_t n = slip->list->recipients.size();
            // The list may be shorter or longer than the slip's count, so both limits hold;
            // entries without a list recipient stay empty.
            for (size_t i = 0; i < n && i < m->recipientCapacity; ++i) {
                MailRecipient& r = slip->list->recipients[i];
                MailRecipientEntry& e = m->recipients[i];
                e.inUse = 1;
                e.name = MLCopyText(r.name.c_str());
                e.address = CopyOrNone(r.address);
                e.third = CopyOrNone(r.comment);
                // Sequences count from 1 but currentIndex from 0. At position 2 of 3, the
                // recipient with sequence 2 is stamped and the message goes to index 2, the third.
                // The stamp is also written to the slip's own list, so the next message built from
                // it still has it.
                if (r.sequence == slip->position) r.stamp = stamp;
                if (r.sequence <= slip->position) e.stamp = r.stamp;
            }
        }
    }
    m->note = CopyOrSpace(slip->note);
    m->subject = CopyOrSpace(slip->subject);
    m->attachmentsPresent = slip->attachmentFlag;
    m->attachmentCount = uint16_t(slip->attachmentCount);
    if (slip->attachmentFlag) m->attachmentNames = OneElement(slip->attachmentName);
    m->attachmentFileFlag = slip->attachmentFileFlag;
    m->attachmentFileTexts = uint16_t(slip->attachmentFileTexts);
    if (slip->attachmentFileFlag) {
        m->filePath = OneElement(file.path);
        m->fileName = OneElement(file.name);
        m->fileTitle = OneElement(file.name);
    }
    m->replyFlag = slip->replyFlag;
    m->replyCount = uint16_t(slip->replyCount);
    // The message takes the counter before it goes up: from 4, the message carries 4 and the slip
    // keeps 5.
    m->sendCounter = uint16_t(slip->sendCounter);
    ++slip->sendCounter;
    if (slip->replyFlag) {
        m->reply = NewEntries(1);
        m->reply->inUse = 1;
        m->reply->name = MLCopyText(slip->replyText.c_str());
    }
    m->wordH = uint16_t(slip->wordH);
    return m;
}

std::unique_ptr<MailSlip> MLSlipFromMessage(const MailSlip* previous, const MailMessage& m, bool rangeCopy)
{
    auto slip = std::make_unique<MailSlip>();
    // Plain mail is kind 1, or 2 in a range copy. A routed message is 3 in a range copy; otherwise
    // it keeps the previous slip's kind, or 4 when there is none.
    if (!m.routeFlag)
        slip->kind = rangeCopy ? 2 : 1;
    else
        slip->kind = rangeCopy ? 3 : previous ? previous->kind : 4;
    slip->originator = m.originator ? Text(m.originator->name) : std::string();
    slip->originatorShown = slip->originator;
    slip->originatorOption = m.originatorOption;
    slip->originatorWord = m.originatorWord;
    slip->wordA = m.wordA;
    slip->note = Text(m.note);
    slip->subject = m.subject && *m.subject ? m.subject : " ";
    slip->attachmentFlag = m.attachmentsPresent;
    slip->attachmentCount = m.attachmentCount;
    if (m.attachmentNames && m.attachmentCount) slip->attachmentName = Text(m.attachmentNames[0]);
    slip->attachmentFileFlag = m.attachmentFileFlag;
    slip->attachmentFileTexts = m.attachmentFileTexts;
    if (m.attachmentFileTexts) {
        slip->filePath = m.filePath ? Text(m.filePath[0]) : std::string();
        slip->fileName = m.fileName ? Text(m.fileName[0]) : std::string();
        slip->fileTitle = m.fileTitle ? Text(m.fileTitle[0]) : std::string();
    }
    slip->routeFlag = m.routeFlag;
    slip->returnFlag = m.returnFlag;
    slip->wordB = m.wordB;
    slip->wordC = m.wordC;
    slip->replyFlag = m.replyFlag;
    slip->replyCount = m.replyCount;
    slip->sendCounter = m.sendCounter;
    if (m.replyCount && m.reply) slip->replyText = Text(m.reply->name);
    slip->wordD = m.wordD;
    slip->wordE = m.wordE;
    slip->wordF = m.wordF;
    slip->wordG = m.wordG;
    slip->wordH = m.wordH;
    // Leaves only after the words, attachment and reply fields are copied, so a plain slip carries
    // those too.
    if (!m.routeFlag) {
        slip->count = 1;
        return slip;
    }
    slip->count = m.recipientCount;
    slip->position = m.currentIndex;
    slip->list = std::make_unique<MailRecipientList>();
    const MailRecipientList* before = previous ? previous->list.get() : nullptr;
    for (uint16_t i = 0; i < m.recipientCount && m.recipients; ++i) {
        const MailRecipientEntry& e = m.recipients[i];
        MailRecipient r;
        r.name = Text(e.name);
        r.nameShown = r.name;
        r.address = Text(e.address);
        r.comment = Text(e.third);
        r.stamp = e.stamp;
        r.sequence = i + 1u;
        // The message has no field for this text, so it comes from the previous slip, matched by
        // index and not by name. Recipients beyond the old list get a space.
        r.passedAt = before && i < before->recipients.size() ? before->recipients[i].passedAt : " ";
        slip->list->recipients.push_back(r);
        // The first recipient is the default, and a later match replaces it: currentIndex 2 gives
        // 1, while 0 or a value past the count leaves 0.
        if (i == 0 || r.sequence == m.currentIndex) slip->list->current = int32_t(i);
    }
    // Counts what was really listed, so a message without entries gives 0 even if its
    // recipientCount is higher.
    slip->count = uint32_t(slip->list->recipients.size());
    slip->list->active = slip->position != 0;
    return slip;
}

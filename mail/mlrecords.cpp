// The routing records: the routing state (2179), the slip (2176), its note (2181) and attachment
// (2183) with their blocks, and the recipient list (2177) with a record per recipient (2178).
// They come from files: every count is held to the record's bytes and to the route's size.
#include "mail/mlslip.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktext.h"

#include <cstring>
#include <vector>

namespace {

void PutByte(TKcArchive* a, uint8_t v) { TKArchivePutBytes(a, &v, 1); }
// Numbers go out low byte first, so 0x1234 is stored as 34 12, and bits above the sixteenth are
// cut off. GetHalf joins the two bytes in the same order.
void PutHalf(TKcArchive* a, uint32_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    TKArchivePutBytes(a, b, 2);
}
uint8_t GetByte(TKcArchive* a)
{
    uint8_t v = 0;
    TKMemStreamRead(a, &v, 1);
    return v;
}
uint32_t GetHalf(TKcArchive* a)
{
    uint8_t b[2] = {};
    TKMemStreamRead(a, b, 2);
    return uint32_t(b[0] | b[1] << 8);
}
// For words that are held in 32 bits but stored in 16. Extending the sign brings a negative one
// back whole: 0xFFFFFFFF is stored as FF FF and must not come back as 0x0000FFFF. Counts go
// through GetHalf and stay 0 to 65535.
uint32_t GetSigned(TKcArchive* a) { return uint32_t(int32_t(int16_t(GetHalf(a)))); }

void Refuse() { TKThrow(kTKErrReadFailed); }

// A counted text's bytes and terminator.
void PutCounted(TKcArchive* a, const std::string& s, uint32_t count)
{
    // An empty text is a zero count and nothing else, not even a terminator; the readers return on
    // a zero count without touching the cursor again. In all other cases the count leaves out the
    // terminator.
    PutHalf(a, s.empty() ? 0 : count);
    if (s.empty()) return;
    TKArchivePutBytes(a, s.data(), uint32_t(s.size()));
    PutByte(a, 0);
}
void PutByteText(TKcArchive* a, const std::string& s) { PutCounted(a, s, uint32_t(s.size())); }
// The count is in characters while the bytes are written whole: two characters of two bytes each
// give the count 2, four bytes and the terminator. A count of 0 for a text that is not empty is
// replaced by the byte length, since the reader would take 0 as no text at all.
void PutCharText(TKcArchive* a, const std::string& s)
{
    TKCharCountRecord count{s.c_str(), int32_t(s.size()), 0, 1};
    TKStrCharCount(&count);
    PutCounted(a, s, count.count ? count.count : uint32_t(s.size()));
}

// A counted text whose terminator must lie within bound bytes and inside the record; limit is
// what the text may take at most (0: no other limit).
std::string GetCounted(TKcArchive* a, uint32_t bound, uint32_t limit)
{
    const uint8_t* start = a->cursor;
    uint32_t left = uint32_t(a->recordEnd - a->cursor);
    const void* zero = std::memchr(start, 0, bound < left ? bound : left);
    if (!zero) Refuse();
    uint32_t bytes = uint32_t(static_cast<const uint8_t*>(zero) - start);
    // The limit includes the terminator, so limit - 1 bytes is the longest text accepted. The test
    // is repeated after ReadText because the conversion can lengthen the text.
    if (limit && bytes >= limit) Refuse();
    // The archive's read converts from the file's code page when it stores texts converted;
    // room for the longest characters.
    std::vector<char> buffer(size_t(bytes) * kTKMaxConvertedCharBytes + 1);
    a->ReadText(buffer.data(), uint32_t(buffer.size()));
    // Wherever ReadText left the cursor, the next field begins right after the terminator: for a
    // text of 5 bytes, at start + 6.
    if (a->cursor != start + bytes + 1) a->cursor = const_cast<uint8_t*>(start) + bytes + 1;
    std::string text = buffer.data();
    if (limit && text.size() >= limit) Refuse();
    return text;
}
std::string GetByteText(TKcArchive* a, uint32_t limit = 0)
{
    uint32_t n = GetHalf(a);
    return n ? GetCounted(a, n + 1, limit) : std::string();
}
std::string GetCharText(TKcArchive* a, uint32_t limit = 0)
{
    uint32_t n = GetHalf(a);
    // Each character may take up to 3 bytes, so for a count of 2 the terminator must come within 7
    // bytes. GetByteText, whose count is in bytes, allows just n + 1.
    return n ? GetCounted(a, 3 * n + 1, limit) : std::string();
}

std::string GetBlock(TKcArchive* a, uint32_t length)
{
    std::string s(length, '\0');
    TKArchiveReadBlock(a, s.data(), length);
    // The text ends at the first zero byte, so the result can be shorter than length.
    s.resize(std::strlen(s.c_str()));
    return s;
}

void SaveRecipient(TKcArchive* a, const MailRecipient& r)
{
    a->BeginRecord(kMLTagRecipient);
    PutHalf(a, r.sequence);
    PutHalf(a, r.stamp.year);
    // The last byte only fills the stamp up; LoadRecipient reads it and drops it.
    const uint8_t stamp[6] = {r.stamp.month, r.stamp.day, r.stamp.hour, r.stamp.minute, r.stamp.second, 0};
    TKArchivePutBytes(a, stamp, sizeof stamp);
    PutCharText(a, r.name);
    PutCharText(a, r.address);
    PutCharText(a, r.comment);
    PutCharText(a, r.passedAt);
    a->EndRecord();
}

MailRecipient LoadRecipient(TKcArchive* a, uint32_t listCount)
{
    MailRecipient r;
    a->BeginRecord(kMLTagRecipient);
    r.sequence = GetHalf(a);
    // Sequences run from 1 to the list's count. 0 is not a recipient: in the list record it stands
    // for a list that is not active.
    if (r.sequence == 0 || r.sequence > listCount) Refuse();
    r.stamp.year = uint16_t(GetHalf(a));
    r.stamp.month = GetByte(a);
    r.stamp.day = GetByte(a);
    r.stamp.hour = GetByte(a);
    r.stamp.minute = GetByte(a);
    r.stamp.second = GetByte(a);
    GetByte(a);
    r.name = GetCharText(a);
    r.nameShown = r.name;
    r.address = GetCharText(a);
    r.comment = GetCharText(a);
    r.passedAt = GetCharText(a);
    a->EndRecord();
    return r;
}

void SaveList(TKcArchive* a, const MailSlip& slip)
{
    const MailRecipientList& list = *slip.list;
    // At most one entry beyond slip.count is written, because LoadList refuses more: with
    // slip.count 3, a list of 6 entries is written as 4.
    size_t count = list.recipients.size() < slip.count + 1u ? list.recipients.size() : slip.count + 1u;
    a->BeginRecord(kMLTagRecipientList);
    uint32_t current = 0;
    // The sequence of the current entry is stored, not its index. A current that lies outside the
    // written entries is stored as the last entry's sequence.
    if (list.active && count)
        current = list.current >= 0 && size_t(list.current) < count ? list.recipients[list.current].sequence
                                                                    : list.recipients[count - 1].sequence;
    PutHalf(a, current);
    PutHalf(a, uint32_t(count));
    a->EndRecord();
    for (size_t i = 0; i < count; ++i) SaveRecipient(a, list.recipients[i]);
}

std::unique_ptr<MailRecipientList> LoadList(TKcArchive* a, const MailSlip& slip)
{
    auto list = std::make_unique<MailRecipientList>();
    a->BeginRecord(kMLTagRecipientList);
    uint32_t current = GetHalf(a);
    uint32_t count = GetHalf(a);
    a->EndRecord();
    // The list holds the route's recipients and at most the way back to the originator.
    if (count > slip.count + 1 || current > count) Refuse();
    for (uint32_t i = 0; i < count; ++i) {
        list->recipients.push_back(LoadRecipient(a, count));
        // The stored sequence is that of the recipient before the current one: 1 selects the entry
        // with sequence 2, wherever it stands, and 0 selects sequence 1. If the stored value
        // equals the count, no entry matches and current keeps its initial value.
        if (list->recipients.back().sequence == current + 1) list->current = int32_t(i);
    }
    return list;
}

}  // namespace

// Saver and loader both use this to decide on the list records, so it may look only at fields that
// the slip record has already brought in. Kinds 5, 6 and 8 have a list whatever routeFlag says,
// kinds 0 to 2 have none, and the others need routeFlag.
bool MLSlipHasList(const MailSlip& slip)
{
    if (slip.kind == 5 || slip.kind == 6 || slip.kind == 8) return true;
    return slip.routeFlag != 0 && slip.kind > 2;
}

void MLSaveRoutingState(TKcArchive* a, const MailRoutingState& state)
{
    a->BeginRecord(kMLTagRoutingState);
    PutByte(a, state.mode);
    if (state.mode != 0) {
        // A name too long for its place is written as empty, because the loader would refuse the
        // record for it.
        PutCharText(a, state.fileName.size() < kMLFileNameBytes ? state.fileName : std::string());
        PutCharText(a, state.rangeAddress);
    }
    // The loader does not read these two words; its EndRecord passes over them.
    PutHalf(a, 0);
    PutHalf(a, 0);
    a->EndRecord();
}

MailRoutingState MLLoadRoutingState(TKcArchive* a)
{
    MailRoutingState state;
    a->BeginRecord(kMLTagRoutingState);
    state.mode = GetByte(a);
    if (state.mode > 3) Refuse();
    if (state.mode == 1 || state.mode == 3) {
        // The file name has a fixed place in the routing object: a longer one is refused, not cut.
        state.fileName = GetCharText(a, kMLFileNameBytes);
        state.rangeAddress = GetCharText(a);
    }
    a->EndRecord();
    return state;
}

void MLSaveSlip(TKcArchive* a, const MailSlip& slip)
{
    a->BeginRecord(kMLTagSlip);
    PutByte(a, slip.kind);
    PutByteText(a, slip.originator);
    PutHalf(a, slip.originatorOption);
    PutHalf(a, slip.count);
    PutHalf(a, slip.position);
    PutHalf(a, slip.wordA);
    PutHalf(a, slip.attachmentFileFlag);
    PutHalf(a, slip.attachmentFileTexts);
    // All three texts have their place in the record even when attachmentFileTexts is 0; they are
    // then zero counts, so that MLLoadSlip can read them without a condition.
    for (const std::string* text : {&slip.filePath, &slip.fileName, &slip.fileTitle})
        PutByteText(a, slip.attachmentFileTexts ? *text : std::string());
    PutHalf(a, slip.routeFlag);
    PutHalf(a, slip.returnFlag);
    PutHalf(a, slip.wordB);
    PutHalf(a, slip.wordC);
    PutHalf(a, slip.replyFlag);
    PutHalf(a, slip.replyCount);
    PutHalf(a, slip.sendCounter);
    PutByteText(a, slip.replyCount ? slip.replyText : std::string());
    for (uint32_t word : {slip.wordD, slip.wordE, slip.wordF, slip.wordG}) PutHalf(a, word);
    PutHalf(a, slip.wordH);
    for (uint16_t r : slip.range) PutHalf(a, r);
    a->EndRecord();

    a->BeginRecord(kMLTagNote);
    // The record holds only the length, and the text follows it as a block. An empty note has no
    // block, and MLLoadSlip skips the read on the same condition.
    PutHalf(a, uint32_t(slip.note.size()));
    a->EndRecord();
    if (!slip.note.empty()) TKArchiveWriteBlock(a, slip.note.data(), uint32_t(slip.note.size()));

    a->BeginRecord(kMLTagAttachment);
    PutHalf(a, slip.attachmentFlag);
    PutHalf(a, slip.attachmentCount);
    PutHalf(a, slip.attachmentCount ? uint32_t(slip.attachmentName.size()) : 0);
    a->EndRecord();
    // The block depends on attachmentCount, not on the length of the name. The loader makes the
    // same test, so the two must change together.
    if (slip.attachmentCount)
        TKArchiveWriteBlock(a, slip.attachmentName.data(), uint32_t(slip.attachmentName.size()));

    if (MLSlipHasList(slip) && slip.list) SaveList(a, slip);
}

std::unique_ptr<MailSlip> MLLoadSlip(TKcArchive* a)
{
    auto slip = std::make_unique<MailSlip>();
    a->BeginRecord(kMLTagSlip);
    slip->kind = GetByte(a);
    slip->originator = GetByteText(a);
    slip->originatorShown = slip->originator;
    slip->originatorOption = GetSigned(a);
    slip->count = GetHalf(a);
    // The stored position is one step back: 0 becomes 1, the first recipient. With a count of 2, a
    // stored 2 becomes 3, the way back to the originator, and a stored 3 is refused.
    slip->position = GetHalf(a) + 1;
    // The workbook reaches each recipient and at most comes back to the originator.
    if (slip->position > slip->count + 1) Refuse();
    slip->wordA = GetSigned(a);
    slip->attachmentFileFlag = GetSigned(a);
    slip->attachmentFileTexts = GetHalf(a);
    slip->filePath = GetByteText(a);
    slip->fileName = GetByteText(a);
    slip->fileTitle = GetByteText(a);
    slip->routeFlag = GetSigned(a);
    slip->returnFlag = GetSigned(a);
    slip->wordB = GetSigned(a);
    slip->wordC = GetSigned(a);
    slip->replyFlag = GetSigned(a);
    slip->replyCount = GetHalf(a);
    slip->sendCounter = GetHalf(a);
    slip->replyText = GetByteText(a);
    slip->wordD = GetSigned(a);
    slip->wordE = GetSigned(a);
    slip->wordF = GetSigned(a);
    slip->wordG = GetSigned(a);
    slip->wordH = GetHalf(a);
    for (uint16_t& r : slip->range) r = uint16_t(GetHalf(a));
    a->EndRecord();
    slip->loaded = true;

    a->BeginRecord(kMLTagNote);
    uint32_t noteLength = GetHalf(a);
    a->EndRecord();
    if (noteLength) slip->note = GetBlock(a, noteLength);

    a->BeginRecord(kMLTagAttachment);
    slip->attachmentFlag = GetSigned(a);
    slip->attachmentCount = GetHalf(a);
    uint32_t nameLength = GetHalf(a);
    a->EndRecord();
    if (slip->attachmentCount) slip->attachmentName = GetBlock(a, nameLength);

    if (MLSlipHasList(*slip)) {
        slip->list = LoadList(a, *slip);
        // At position 1 the list stays inactive, which matches SaveSlip writing it as inactive
        // when current is 0.
        if (slip->position > 1) slip->list->active = true;
    }
    return slip;
}

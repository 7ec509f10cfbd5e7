// Editing texts in place, and appending to them, within the capacity of their buffers.
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"

#include <cstring>

namespace {

// The bytes of a text given by its length in characters or -1 (terminator not counted).
size_t TextBytes(const char* text, int32_t length, const TKCharsetRecord* record)
{
    // A count of characters says nothing about bytes once a code page has multi-byte characters,
    // so it is converted here. The other two branches look for the terminator and therefore need a
    // terminated text.
    if (length >= 0) return TKBytesOfChars(text, length, record, nullptr);
    if (!TKIsUnit16Id(record->id)) return std::strlen(text);
    // Steps by whole units, because strlen would stop at the zero byte inside a unit such as
    // 0x0041. Only a unit with both bytes zero ends the text.
    size_t n = 0;
    while (text[n] || text[n + 1]) n += 2;
    return n;
}

// Terminators take two bytes in code pages of 16-bit units.
size_t TerminatorOf(const TKCharsetRecord* record) { return TKIsUnit16Id(record->id) ? 2 : 1; }
void Terminate(char* at, const TKCharsetRecord* record) { std::memset(at, 0, TerminatorOf(record)); }

// Copies n bytes to dest even when src lies inside the text that was moved by shift bytes.
void CopyIn(char* dest, const char* src, size_t n, const char* movedFrom, size_t movedBytes, size_t shift)
{
    // Insertion shifts the old text before the new bytes are copied, so a source lying in that
    // text is now found shift bytes further on.
    if (src >= movedFrom && src < movedFrom + movedBytes) src += shift;
    std::memmove(dest, src, n);
}

// Takes *cursor at the start of the text and leaves it at the new end, on the terminator if one is
// written. With one-byte characters, "abc" plus "hello" in 8 bytes gives end 3, room 4 and
// "abchell" with kTKTextCut, the cursor at offset 7.
uint16_t Append(char** cursor, int32_t length, size_t capacity, const char* source, int32_t sourceLength,
                TKCodePage cp, bool terminate)
{
    const TKCharsetRecord* rec = TKRecordOf(cp);
    char* text = *cursor;
    size_t end = TextBytes(text, length, rec);
    const size_t term = terminate ? TerminatorOf(rec) : 0;
    // Must come before room is computed, since the unsigned subtraction would wrap to a huge
    // value. The cursor and the text stay unchanged on this return.
    if (end + term > capacity) return kTKTextBadArgument;
    size_t bytes = TextBytes(source, sourceLength, rec);
    size_t room = capacity - end - term;
    // A source that is too long is measured again with room as the limit in bytes, so that the cut
    // is made by characters.
    size_t fit = bytes <= room ? bytes : TKBytesOfChars(source, sourceLength, rec, nullptr, room);
    std::memmove(text + end, source, fit);
    if (terminate) Terminate(text + end + fit, rec);
    *cursor = text + end + fit;
    return fit < bytes ? kTKTextCut : kTKTextDone;
}

}  // namespace

// Adds the character whole or not at all. When it and the terminator don't fit, the text stays
// unchanged, but the cursor still moves to its end, as it does on success.
uint16_t TKStrAppendChar(char** cursor, int32_t length, size_t capacity, const char* character, TKCodePage cp)
{
    const TKCharsetRecord* rec = TKRecordOf(cp);
    size_t n = TKCharLengthAt(character, rec, false);
    char* text = *cursor;
    size_t end = TextBytes(text, length, rec);
    if (end + n + TerminatorOf(rec) > capacity) {
        *cursor = text + end;
        return kTKTextCut;
    }
    // An empty character has length 0 and is passed as a count of 0, so Append adds nothing and
    // just writes the terminator again.
    return Append(cursor, length, capacity, character, n ? 1 : 0, cp, true);
}

// No room is kept for a terminator, so the character may fill the last byte of the buffer. With a
// negative length the old terminator still marks the end and is then overwritten, so a following
// call needs a real length.
uint16_t TKStrAppendCharNoEnd(char** cursor, int32_t length, size_t capacity, const char* character,
                              TKCodePage cp)
{
    const TKCharsetRecord* rec = TKRecordOf(cp);
    size_t n = TKCharLengthAt(character, rec, false);
    char* text = *cursor;
    size_t end = TextBytes(text, length, rec);
    if (end + n > capacity) {
        *cursor = text + end;
        return kTKTextCut;
    }
    return Append(cursor, length, capacity, character, n ? 1 : 0, cp, false);
}

uint16_t TKStrAppend(char** cursor, int32_t length, size_t capacity, const char* source, int32_t sourceLength,
                     TKCodePage cp)
{
    return Append(cursor, length, capacity, source, sourceLength, cp, true);
}

// Positions count characters from 0 and last is included. Deleting 1 to 2 from "abcdef" gives from
// 1 and to 3, leaves "adef", reports 2 bytes and sets the cursor on the "d".
uint16_t TKStrDeleteChars(char** cursor, int32_t length, uint32_t first, uint32_t last, uint32_t* bytes,
                          TKCodePage cp)
{
    if (bytes) *bytes = 0;
    if (last < first) return kTKTextBadArgument;
    const TKCharsetRecord* rec = TKRecordOf(cp);
    char* text = *cursor;
    size_t total = TextBytes(text, length, rec);
    size_t chars;
    // chars receives how many characters were really passed. Fewer than first means the text is
    // too short: the cursor is then at its end and nothing is removed.
    size_t from = TKBytesOfChars(text, int32_t(first), rec, &chars, total);
    *cursor = text + from;
    if (chars < first) return kTKTextEnd;
    // Limited to the bytes left, so a range reaching past the end removes just what is there.
    size_t to = from + TKBytesOfChars(text + from, int32_t(last - first + 1), rec, nullptr, total - from);
    size_t tail =
        total - to + (length < 0 ? TerminatorOf(rec) : 0);  // with the terminator of a terminated text
    // The ranges overlap whenever the tail is longer than the gap, hence memmove. A counted text
    // gets no terminator, and its old last bytes stay behind the new end, so the caller has to
    // shorten its count.
    std::memmove(text + from, text + to, tail);
    if (bytes) *bytes = uint32_t(to - from);
    return kTKTextDone;
}

uint16_t TKStrDeleteFirstChar(char* text, int32_t length, uint32_t* bytes, TKCodePage cp)
{
    char* cursor = text;
    return TKStrDeleteChars(&cursor, length, 0, 0, bytes, cp);
}

// Inserts in front of text and keeps the old text whole: it is the source that gets cut. Putting
// "abxy" before "cd" in 6 bytes gives total 3, room 3 and "abxcd" with kTKTextCut.
uint16_t TKStrInsert(char* text, int32_t length, size_t capacity, const char* source, int32_t sourceLength,
                     TKCodePage cp)
{
    const TKCharsetRecord* rec = TKRecordOf(cp);
    size_t total = TextBytes(text, length, rec) + (length < 0 ? TerminatorOf(rec) : 0);
    if (total > capacity) return kTKTextBadArgument;
    size_t bytes = TextBytes(source, sourceLength, rec);
    size_t room = capacity - total;
    size_t fit = bytes <= room ? bytes : TKBytesOfChars(source, sourceLength, rec, nullptr, room);
    // Makes the gap first, as copying the source first would overwrite the start of the text. The
    // source was measured before this, while its bytes were still in their old place.
    std::memmove(text + fit, text, total);
    CopyIn(text, source, fit, text, total, fit);
    return fit < bytes ? kTKTextCut : kTKTextDone;
}

// Deletes first to last, then inserts the new text where the cursor was left. If the deletion
// doesn't succeed the text is still unchanged, and its status is returned.
uint16_t TKStrReplace(const TKReplaceRecord* record)
{
    char* at = record->text;
    uint16_t status = TKStrDeleteChars(&at, record->length, record->first, record->last, nullptr, record->cp);
    if (status != kTKTextDone) return status;
    const size_t offset = size_t(at - record->text);
    if (offset > record->capacity) return kTKTextBadArgument;
    int32_t rest = -1;
    if (record->length >= 0) {
        // The characters after the removed ones.
        int64_t left = int64_t(record->length) - record->last - 1;
        // With length 10 and last 4, 5 characters follow the removed ones. A last beyond the end
        // gives a negative number, which becomes 0, and the 64-bit arithmetic keeps a large last
        // from overflowing.
        rest = left < 0 ? 0 : int32_t(left);
    }
    return TKStrInsert(at, rest, record->capacity - offset, record->newText, record->newLength, record->cp);
}

uint16_t TKStrReplaceFirstChar(char** cursor, int32_t length, size_t capacity, const char* character,
                               TKCodePage cp)
{
    const TKCharsetRecord* rec = TKRecordOf(cp);
    size_t n = TKCharLengthAt(character, rec, false);
    TKReplaceRecord r = {*cursor, length, capacity, character, n ? 1 : 0, 0, 0, cp};
    uint16_t status = TKStrReplace(&r);
    // Steps over the new character so that repeated calls walk through the text. An empty
    // character makes n 0, which deletes the first character and leaves the cursor in place.
    if (status == kTKTextDone) *cursor += n;
    return status;
}

// Overwrites from a character position. In a terminated text the new end replaces the old one:
// "XY" at position 2 of "abcdef" leaves "abXY". With a limit given, no terminator is written and
// the bytes after the copy remain.
uint16_t TKStrCopyAt(const TKCopyAtRecord* record)
{
    const TKCharsetRecord* rec = TKRecordOf(record->cp);
    char* dest = record->destination;
    size_t total = TextBytes(dest, record->destinationLimit, rec);
    size_t at = TKBytesOfChars(dest, int32_t(record->position), rec, nullptr, total);
    const bool terminate = record->destinationLimit < 0;
    const size_t term = terminate ? TerminatorOf(rec) : 0;
    if (at + term > record->capacity) return kTKTextBadArgument;
    size_t bytes = TextBytes(record->source, record->sourceLength, rec);
    size_t room = record->capacity - at - term;
    size_t fit =
        bytes <= room ? bytes : TKBytesOfChars(record->source, record->sourceLength, rec, nullptr, room);
    std::memmove(dest + at, record->source, fit);
    if (terminate) Terminate(dest + at + fit, rec);
    return fit < bytes ? kTKTextCut : kTKTextDone;
}

// Here the source length is in bytes, not characters, and a negative one means up to the
// terminator. Bit 0 of flags leaves out the terminator. On return *out is just after the copied
// bytes, ready for another copy.
uint16_t TKStrCopyTruncated(const TKCopyTruncatedRecord* record)
{
    const TKCharsetRecord* rec = TKRecordOf(record->cp);
    const size_t bytes =
        record->sourceBytes < 0 ? TextBytes(record->source, -1, rec) : size_t(record->sourceBytes);
    const size_t term = record->flags & 1 ? 0 : TerminatorOf(rec);
    char* out = *record->out;
    if (record->capacity < term) return kTKTextCut;
    const size_t room = record->capacity - term;
    size_t n = bytes;
    uint16_t status = kTKTextDone;
    // As bytes exceeds room, source + room still lies inside the source. With two-byte characters
    // and room 5, the third one occupies bytes 4 and 5, so n goes back to 4.
    if (bytes > room) {
        // Cut back to the start of the character that would be split.
        n = TKStrCharStart(record->source + room, record->source, record->cp);
        status = kTKTextCut;
    }
    std::memmove(out, record->source, n);
    if (term) Terminate(out + n, rec);
    *record->out = out + n;
    return status;
}

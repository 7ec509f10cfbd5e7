// Character tests, classes, and the operations that step by them (runs, trailing blanks).
#include "framework/kernel/tktextclass.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"

namespace {

// Classifies characters in two numberings: the type bits here and the class word of table 13.
// One-byte ASCII gets its type bits by computation; other characters get them by translating their
// class, so TKCharTypeBits rests on TKCharClassOf and through it on the converter. The public
// tests turn one bit into a true or false status. Run and the search for trailing blanks step
// through text by these answers and write the cursor back once, at the end.
enum : uint32_t {
    kTypeUpper = 0x01,
    kTypeDigit = 0x02,
    kTypeLower = 0x04,
    kTypeSpace = 0x08,
    kTypePunct = 0x10,
    kTypeControl = 0x20,
    kTypeHex = 0x40,
    kTypeLetter = 0x100,
    kTypeKana = 0x800,
};
// The values differ from the type bits above: a letter is 0x01 here and 0x100 there, and 0x40 is
// upper case here but a hexadecimal digit there. A mask of one numbering must not meet a word of
// the other.
enum : uint16_t {
    kClassLetter = 0x01,
    kClassDigit = 0x02,
    kClassWord = 0x04,
    kClassSpace = 0x08,
    kClassPunct = 0x10,
    kClassUpper = 0x40,
    kClassLower = 0x80,
    kClassKana = 0x100,
};

// Bits add up: 'A' gives 0x141 (upper, letter, hexadecimal) and a tab gives 0x28 (space, control).
uint32_t AsciiType(uint8_t b)
{
    uint32_t t = 0;
    if (b >= 'A' && b <= 'Z') t |= kTypeUpper | kTypeLetter;
    if (b >= 'a' && b <= 'z') t |= kTypeLower | kTypeLetter;
    if (b >= '0' && b <= '9') t |= kTypeDigit | kTypeHex;
    if ((b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f')) t |= kTypeHex;
    if (b == ' ' || (b >= 9 && b <= 13)) t |= kTypeSpace;
    if (b < 32 || b == 127) t |= kTypeControl;
    // Must follow the letter and digit tests, since punctuation is whatever printable byte they
    // left unmarked.
    if (b > 32 && b < 127 && !(t & (kTypeLetter | kTypeDigit))) t |= kTypePunct;
    return t;
}

uint16_t TypeTest(const char* position, TKCodePage cp, uint32_t bit)
{
    if (!position) return kTKTextFalse;
    return TKCharTypeBits(position, TKRecordOf(cp)) & bit ? kTKTextDone : kTKTextFalse;
}

uint16_t ClassTest(const char* position, TKCodePage cp, uint16_t bit)
{
    if (!position) return kTKTextFalse;
    uint16_t cls;
    uint16_t status = TKCharClassOf(position, TKRecordOf(cp), &cls);
    // At a terminator the class word holds the status 4102 (0x1006), whose bits would pass for
    // digit and ideograph, so it must not reach the mask.
    if (status == kTKTextEmptyChar) return kTKTextFalse;
    // A missing table is passed on as its own status, so an answer other than true is not
    // necessarily false.
    if (status != kTKTextDone) return status;
    return cls & bit ? kTKTextDone : kTKTextFalse;
}

// A multi-byte character of class 0x04 (ideographs, kana, hangul). One-byte characters
// count only in a double-byte group, or when the byte is itself such a group byte.
bool IsWordChar(const char* p, size_t len, const TKCharsetRecord* record)
{
    const uint8_t b = uint8_t(p[0]);
    if (len == 1 && !(record->group >= 0x10 && record->group <= 0x17) && !(b >= 0x10 && b <= 0x17))
        return false;
    uint16_t cls;
    // This class bit covers kana too; Run takes them out with IsKana where it needs them apart.
    return TKCharClassOf(p, record, &cls) == kTKTextDone && (cls & kClassWord);
}

bool IsKana(const char* p, const TKCharsetRecord* record) { return TKCharTypeBits(p, record) & kTypeKana; }

// One step of a run: passes characters while the test holds, within the limit.
template <typename Test>
void PassWhile(const char** p, int32_t* left, const TKCharsetRecord* record, Test test)
{
    // A negative limit is never counted down, so then only the terminator or a failed test ends
    // the loop.
    while (*left != 0) {
        size_t len = TKCharLengthAt(*p, record, false);
        if (len == 0 || !test(*p, len)) return;
        *p += len;
        if (*left > 0) --*left;
    }
}

// Passes a word run and its kana together, or with tailFirst the kana before the word run. For two
// ideographs and one kana, the plain form passes all three; tailFirst passes the two ideographs
// and leaves the kana to open the next call.
uint16_t Run(const char** cursor, int32_t limit, uint32_t* bytes, TKCodePage cp, bool tailFirst)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const char* p = *cursor;
    int32_t left = limit;
    auto word = [&](const char* c, size_t len) {
        return len > 1 && IsWordChar(c, len, record) && !IsKana(c, record);
    };
    auto kana = [&](const char* c, size_t) { return IsKana(c, record); };
    if (tailFirst) PassWhile(&p, &left, record, kana);
    // The kana pass may have used up the limit; a length of 0 then keeps the next character from
    // being taken.
    size_t len = left == 0 ? 0 : TKCharLengthAt(p, record, false);
    if (len != 0) {
        // A character that cannot begin a word run is passed alone, which guarantees progress
        // until the end or the limit.
        if (!(len > 1 && IsWordChar(p, len, record))) {
            p += len;
            if (left > 0) --left;
        } else {
            PassWhile(&p, &left, record, word);
            if (!tailFirst) PassWhile(&p, &left, record, kana);
        }
    }
    // Set before the test below, so a run that passes nothing reports 0 bytes.
    if (bytes) *bytes = uint32_t(p - *cursor);
    if (p == *cursor) return kTKTextNotFound;
    *cursor = p;
    return kTKTextDone;
}

}  // namespace

uint16_t TKCharClassOf(const char* p, const TKCharsetRecord* record, uint16_t* cls)
{
    *cls = 0;
    if (TKCharLengthAt(p, record, false) == 0) {
        *cls = kTKTextEmptyChar;
        return kTKTextEmptyChar;
    }
    const uint8_t* table = TKTableOf(record, kTKTableClass);
    if (!table) return kTKTextNoTable;
    const char* cursor = p;
    char out[8];
    TKConvResult r;
    TKTableConvertChar(&cursor, -1, table, out, sizeof out, &r, record, 0);
    // The bytes 0x00 0x41 give class 0x41, an upper-case letter. Any other result leaves class 0,
    // and the status still reports success.
    if (r.result == kTKConvOk && r.length == 2) *cls = uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
    return kTKTextDone;
}

uint32_t TKCharTypeBits(const char* p, const TKCharsetRecord* record)
{
    const uint8_t b = uint8_t(p[0]);
    // The terminator has length 0 and counts as a control character. A byte below 128 that begins
    // a longer character goes to the table instead.
    if (b < 128 && TKCharLengthAt(p, record, false) <= 1) return AsciiType(b);
    uint16_t cls;
    // Without table 13 each type test on such a character answers false.
    if (TKCharClassOf(p, record, &cls) != kTKTextDone) return 0;
    // Class 0x41 becomes type 0x101. No class maps to the control or hexadecimal bit, so only
    // ASCII can have those.
    uint32_t t = 0;
    if (cls & kClassUpper) t |= kTypeUpper;
    if (cls & kClassLower) t |= kTypeLower;
    if (cls & kClassDigit) t |= kTypeDigit;
    if (cls & kClassSpace) t |= kTypeSpace;
    if (cls & kClassPunct) t |= kTypePunct;
    if (cls & kClassLetter) t |= kTypeLetter;
    if (cls & kClassKana) t |= kTypeKana;
    return t;
}

uint16_t TKCharTypeBit01(const char* position, TKCodePage cp) { return TypeTest(position, cp, 0x01); }
uint16_t TKCharTypeBit02(const char* position, TKCodePage cp) { return TypeTest(position, cp, 0x02); }
uint16_t TKCharIsSpace(const char* position, TKCodePage cp) { return TypeTest(position, cp, 0x08); }
uint16_t TKCharTypeBit40(const char* position, TKCodePage cp) { return TypeTest(position, cp, 0x40); }
uint16_t TKCharTypeBit100(const char* position, TKCodePage cp) { return TypeTest(position, cp, 0x100); }
uint16_t TKCharTypeBit800(const char* position, TKCodePage cp) { return TypeTest(position, cp, 0x800); }

uint16_t TKCharIsDouble(const char* position, TKCodePage cp)
{
    if (!position) return kTKTextFalse;
    const TKCharsetRecord* record = TKRecordOf(cp);
    const uint8_t b = uint8_t(position[0]);
    // A QMBCS character written with its group byte begins below 0x80 and so answers false.
    if (b < 0x80 || TKCharLengthAt(position, record, false) < 2) return kTKTextFalse;
    return TKIsLeadByte(record, b, record->id != kTKQmbcs) ? kTKTextDone : kTKTextFalse;
}

uint16_t TKCharGetClass(const char* position, uint16_t* cls, TKCodePage cp)
{
    *cls = 0;
    if (!position) return kTKTextBadArgument;
    return TKCharClassOf(position, TKRecordOf(cp), cls);
}

uint16_t TKCharHasClass(const char* position, uint16_t mask, bool* flag, TKCodePage cp)
{
    uint16_t cls;
    *flag = false;
    uint16_t status = TKCharGetClass(position, &cls, cp);
    // The flag stays false for a failure, including the terminator, whose class word is a status
    // and not a set of bits.
    if (status == kTKTextDone) *flag = (cls & mask) != 0;
    return status;
}

uint16_t TKCharClass80(const char* position, TKCodePage cp) { return ClassTest(position, cp, 0x80); }
uint16_t TKCharClass40(const char* position, TKCodePage cp) { return ClassTest(position, cp, 0x40); }

uint16_t TKStrSkipRun(const char** cursor, int32_t limit, uint32_t* bytes, TKCodePage cp)
{
    return Run(cursor, limit, bytes, cp, false);
}

uint16_t TKStrSkipRunTail(const char** cursor, int32_t limit, uint32_t* bytes, TKCodePage cp)
{
    return Run(cursor, limit, bytes, cp, true);
}

uint16_t TKStrFindTrailingBlanks(const char** cursor, TKCodePage cp)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const char* p = *cursor;
    // Marks the place after the last nonblank character: for "a b " it ends 3 bytes in, and for a
    // text of blanks alone it stays at the cursor.
    const char* end = p;
    for (size_t len; (len = TKCharLengthAt(p, record, false)) != 0; p += len)
        if (TKCharIsSpace(p, cp) != kTKTextDone) end = p + len;
    *cursor = end;
    return kTKTextDone;
}

// Currency symbols: the symbol codes of the code language (a literal before or after the number
// text), replaced by the user and read back by position and text.
#include "udf/udf_internal.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktext.h"

#include <cstring>

namespace {

// Shared by all answers of Copy: the next symbol text overwrites the last, so a caller that keeps
// one has to copy it.
char gSymbolBuffer[3 * kUFMaxSymbolChars + 1];  // the answers of the symbol text exports

const char* Copy(const uint8_t* symbol, uint32_t length)
{
    if (length >= sizeof gSymbolBuffer) length = sizeof gSymbolBuffer - 1;
    std::memcpy(gSymbolBuffer, symbol, length);
    gSymbolBuffer[length] = 0;
    return gSymbolBuffer;
}

bool SameCode(UFcCndFormat* section, const char* code)
{
    return std::strcmp(reinterpret_cast<const char*>(section->Code()), code) == 0;
}

// The code text a symbol makes for the section: a symbol code, or for an empty symbol the
// resource's code text. Null when the symbol is too long (*status -12).
char* CodeFor(UFcCndFormat* section, const char* symbol, uint32_t position, int* status)
{
    // The limit is on characters, not bytes, so a multi-byte symbol may be longer in bytes than
    // kUFMaxSymbolChars.
    uint32_t length = uint32_t(std::strlen(symbol));
    TKCharCountRecord count{symbol, int32_t(length), 0, 1};
    TKStrCharCount(&count);
    if (count.count > kUFMaxSymbolChars) {
        *status = kUFStatusLongSymbol;
        return nullptr;
    }
    *status = 0;
    // The answer can be null with status 0, when the section has no resource text. Callers
    // therefore go by the status and not by the pointer.
    if (length == 0) return section->codeId ? loadLocalizedText(section->codeId) : nullptr;
    return UFMakeSymbolCode(symbol, length, position);
}

// Takes the code into the section: 0, or -8 (the code is freed) when it may not be replaced.
int Apply(UFcCndFormat* section, char* code, bool replaced)
{
    // Apply disposes of the code either way: it is freed on refusal and otherwise belongs to the
    // section, so the caller must not touch it afterwards.
    if (!(section->flags & kUFSecReplaceable)) {
        UFFreeText(code);
        return kUFStatusFixedCode;
    }
    section->SetCode(code);
    // kUFSecReplaced is what UFMgrSavePreferences goes by, so going back to the resource's text
    // also takes the entry out of the saved symbols.
    section->flags = replaced ? section->flags | kUFSecReplaced : section->flags & ~kUFSecReplaced;
    return 0;
}

}  // namespace

// Recognizes exactly the two shapes UFMakeSymbolCode builds; other codes answer false with the
// outputs untouched. The symbol points into the code itself, without a terminator, and is good
// only as long as that code is.
bool UFSymbolOfCode(const uint8_t* code, const uint8_t** symbol, uint32_t* length, uint32_t* position)
{
    size_t n = std::strlen(reinterpret_cast<const char*>(code));
    // The length byte must account for the whole code. "kr" before the number is literal, 2, k, r,
    // rest: 5 bytes, which is 2 + 3. Further operations behind it would make the sum fail.
    if (n >= 3 && code[0] == kUFOpNumLiteral && size_t(code[1]) + 3 == n && code[n - 1] == kUFOpNumberRest) {
        *symbol = code + 2, *length = code[1], *position = kUFSymbolBefore;
        return true;
    }
    if (n >= 3 && code[0] == kUFOpNumberRest && code[1] == kUFOpNumLiteral && size_t(code[2]) + 3 == n) {
        *symbol = code + 3, *length = code[2], *position = kUFSymbolAfter;
        return true;
    }
    return false;
}

// Length goes into a single byte, so it must stay below 256. The 4 extra bytes are the two
// operations, the length byte and the terminator. A position other than kUFSymbolBefore puts the
// symbol after the number. Free the result with UFFreeText unless a section takes it.
char* UFMakeSymbolCode(const char* symbol, uint32_t length, uint32_t position)
{
    auto* code = static_cast<char*>(TKMemAlloc(kTKGeneralPool, length + 4, 0, 0));
    char* p = code;
    if (position != kUFSymbolBefore) *p++ = char(kUFOpNumberRest);
    *p++ = char(kUFOpNumLiteral);
    *p++ = char(length);
    std::memcpy(p, symbol, length);
    p += length;
    if (position == kUFSymbolBefore) *p++ = char(kUFOpNumberRest);
    *p = 0;
    return code;
}

int UFSetFormatText(UFcFmtMgr* manager, uint32_t number, const char* symbol, uint32_t position)
{
    UFcFormat* entry = UFMgrFormatAt(manager, number);
    UFcCndFormat* section = entry ? entry->Section(0) : nullptr;
    if (!section) return kUFStatusFixedCode;
    int status = 0;
    char* code = CodeFor(section, symbol, position, &status);
    if (status) return status;
    // Whole codes are compared, so the same symbol on the other side of the number is no
    // duplicate. The entry itself is left out, which lets its present symbol be set again.
    for (uint32_t n = 1; code && n <= kUFEntryCount; ++n) {
        UFcFormat* other = UFMgrFormatAt(manager, n);
        if (!other || other == entry || other->category != entry->category || !other->Section(0)) continue;
        if (SameCode(other->Section(0), code)) {
            // Apply is not reached on this path, so the code has to be freed here.
            UFFreeText(code);
            return kUFStatusDuplicate;
        }
    }
    // The notice goes out only after the section has the new code, so listeners that read the
    // symbol get the new one.
    if ((status = Apply(section, code, *symbol != 0)) != 0) return status;
    manager->PostNotice(kUFNoticeSymbolChanged, number);
    return 0;
}

// The same replacement for an entry at hand, but without the search for duplicates and without a
// notice; a caller that needs either uses UFSetFormatText.
int UFSetEntrySymbol(UFcFormat* entry, const char* symbol, uint32_t position)
{
    UFcCndFormat* section = entry->Section(0);
    if (!section) return kUFStatusFixedCode;
    int status = 0;
    char* code = CodeFor(section, symbol, position, &status);
    return status ? status : Apply(section, code, *symbol != 0);
}

uint32_t UFEntrySymbolPosition(UFcFormat* entry)
{
    UFcCndFormat* section = entry->Section(0);
    const uint8_t* symbol = nullptr;
    uint32_t length = 0, position = 0;
    return section && UFSymbolOfCode(section->Code(), &symbol, &length, &position) ? position : 0;
}

const char* UFEntrySymbolText(UFcFormat* entry)
{
    UFcCndFormat* section = entry->Section(0);
    if (!section) return nullptr;
    const uint8_t* symbol = nullptr;
    uint32_t length = 0, position = 0;
    // Null above means no section, while a code that is not a symbol code answers an empty string.
    if (!UFSymbolOfCode(section->Code(), &symbol, &length, &position)) length = 0;
    return Copy(symbol, length);
}

uint32_t UFMgrSymbolPosition(UFcFmtMgr* manager, uint32_t number)
{
    UFcFormat* entry = UFMgrFormatAt(manager, number);
    UFcCndFormat* section = entry ? entry->Section(0) : nullptr;
    // An entry whose symbol may not be replaced answers 0 even when its code has the shape of a
    // symbol code.
    return section && (section->flags & kUFSecReplaceable) ? UFEntrySymbolPosition(entry) : 0;
}

const char* UFMgrSymbolText(UFcFmtMgr* manager, uint32_t number)
{
    UFcFormat* entry = UFMgrFormatAt(manager, number);
    UFcCndFormat* section = entry ? entry->Section(0) : nullptr;
    // Null here also covers a fixed symbol. Other answers lie in the shared buffer and last until
    // the next symbol text is asked for.
    return section && (section->flags & kUFSecReplaceable) ? UFEntrySymbolText(entry) : nullptr;
}

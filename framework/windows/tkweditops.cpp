// The edit wrapper's operations: the selection counted in characters of the text while the
// field counts bytes of the system code page, the text read into the wrapper's buffer or a new
// block, set from a text or a number, inserted at the selection, and the window sized to its
// text.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwedit.h"
#include "platform/codepage/cplibrary.h"
#include "platform/gfx/gfxtext.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The wrapper's buffer starts at 512 bytes or the size needed, if larger; later growth adds 128
// spare bytes. A field length of 200 needs 601 bytes and gets exactly 601 the first time; growing
// to 250 needs 751 and allocates 879.
constexpr uint32_t kFirstCapacity = 512;
constexpr uint32_t kGrowth = 128;

// The code page of the field's byte positions: the system code page of the Win32 layer.
TKCodePage FieldCodePage()
{
    // Built once and kept static, because the code page is made from the record's address. A
    // system code page without a charset id falls back to 1252.
    static const CPLRecord record = [] {
        CPLRecord r{};
        r.id = CPLCharsetId(CPLSystemCodePage());
        if (!r.id) r.id = CPLCharsetId(1252);
        return r;
    }();
    return TKCodePageOf(&record);
}

// The field's text as two-byte characters, and where its characters begin: starts[i] is the
// unit of character i, bytes[i] the field's byte position of character i (one more entry each
// for the end).
struct FieldText {
    // A snapshot of the field: it goes stale as soon as the text changes, so each operation builds
    // its own.
    std::vector<uint16_t> units;
    std::vector<size_t> starts;
    std::vector<size_t> bytes;

    explicit FieldText(TKcEdit* edit)
    {
        size_t room =
            size_t(std::max<LRESULT>(SendMessageA(edit->nativeWindow, WM_GETTEXTLENGTH, 0, 0), 0)) + 1;
        units.assign(room, 0);
        LRESULT got = SendMessageA(edit->nativeWindow, KVEM_GETTEXT, WPARAM(room), LPARAM(units.data()));
        // The reply is clamped so that a negative or oversized count can neither wrap nor reach
        // past the units read.
        units.resize(size_t(std::clamp<LRESULT>(got, 0, LRESULT(room - 1))));
        size_t byte = 0;
        for (size_t i = 0; i < units.size();) {
            // A high surrogate with a unit after it counts as one character of two units; one at
            // the very end stands alone.
            size_t n = (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) ? 2 : 1;
            starts.push_back(i);
            bytes.push_back(byte);
            char out[8];
            uint32_t size = sizeof out;
            TKCharConvert(reinterpret_cast<const char*>(&units[i]), int32_t(2 * n), TKTwoByteCodePage(), out,
                          &size, 0x02, FieldCodePage(), nullptr);
            // Counting at least one byte keeps the positions strictly increasing, which the binary
            // search in CharOfByte relies on, even when a character converts to nothing.
            byte += std::max<uint32_t>(size, 1);
            i += n;
        }
        // The end entries mean the arrays are never empty, so an empty field has zero characters
        // and both lookups still have an entry to return.
        starts.push_back(units.size());
        bytes.push_back(byte);
    }
    int32_t Chars() const { return int32_t(starts.size() - 1); }
    // The character that holds a byte position (the end past the text).
    int32_t CharOfByte(size_t byte) const
    {
        // For characters of one, two and one bytes the positions are 0, 1, 3, 4. Byte 2 lies
        // inside the second character and gives 1; byte 4 or anything beyond gives 3, the end.
        return int32_t(std::upper_bound(bytes.begin(), bytes.end(), byte) - bytes.begin()) - 1;
    }
    size_t ByteOfChar(int32_t c) const { return bytes[size_t(std::clamp(c, 0, Chars()))]; }
    size_t UnitOfChar(int32_t c) const { return starts[size_t(std::clamp(c, 0, Chars()))]; }
};

// Characters of a text in the user-interface code page.
int32_t CharCount(const char* text)
{
    TKCharCountRecord r{text, -1, 0, 1};
    TKStrCharCount(&r);
    return int32_t(r.count);
}

// The text must not be null. An empty text, or an edit without style or context, measures zero by
// zero.
void Measure(TKcEdit* edit, const char* text, int32_t* w, int32_t* h)
{
    *w = *h = 0;
    if (edit->textStyle == kTKNoStyle || !edit->styleContext || !*text) return;
    WGLGetTextExtentPoint(edit->styleContext, text, -1, edit->textStyle, w, h);
}

}  // namespace

void TKEditGetSelectionRaw(TKcEdit* edit, int32_t* start, int32_t* end)
{
    // The positions come back through pointers because the message's return value packs them into
    // 16 bits each.
    DWORD s = 0, e = 0;
    SendMessageA(edit->nativeWindow, EM_GETSEL, WPARAM(&s), LPARAM(&e));
    *start = int32_t(s);
    *end = int32_t(e);
}

void TKEditGetSelection(TKcEdit* edit, int32_t* start, int32_t* end)
{
    FieldText field(edit);
    TKEditGetSelectionRaw(edit, start, end);
    *start = field.CharOfByte(size_t(*start));
    *end = field.CharOfByte(size_t(*end));
}

int32_t TKEditSelectionLength(TKcEdit* edit)
{
    int32_t start = 0, end = 0;
    TKEditGetSelection(edit, &start, &end);
    return end - start;
}

// Positions are clamped to the text, so -1 means the start here and does not select to the end.
void TKEditSetSelection(TKcEdit* edit, int32_t start, int32_t end)
{
    FieldText field(edit);
    TKEditSelect(edit, int32_t(field.ByteOfChar(start)), int32_t(field.ByteOfChar(end)), 0);
}

int32_t TKEditLineCount(TKcEdit* edit)
{
    return int32_t(SendMessageA(edit->nativeWindow, EM_GETLINECOUNT, 0, 0));
}

int32_t TKEditQueryPosition(TKcEdit* edit, bool atEnd)
{
    int32_t start = 0, end = 0;
    TKEditGetSelectionRaw(edit, &start, &end);
    FieldText field(edit);
    // The selection is in bytes but this message is given a unit index, so the position goes from
    // byte to character to unit.
    size_t unit = field.UnitOfChar(field.CharOfByte(size_t(atEnd ? end : start)));
    return int32_t(SendMessageA(edit->nativeWindow, KVEM_POSFROMCHAR, WPARAM(unit), 0));
}

// Returns characters, not bytes. The text stays in the edit's own buffer, and a call that grows
// the buffer invalidates pointers taken from it earlier.
int32_t TKEditReadText(TKcEdit* edit)
{
    uint32_t n = uint32_t(std::max<LRESULT>(SendMessageA(edit->nativeWindow, WM_GETTEXTLENGTH, 0, 0), 0));
    uint32_t needed = 3 * n + 1;
    if (edit->textCapacity < needed) {
        uint32_t capacity = edit->textCapacity == 0 ? std::max(kFirstCapacity, needed) : needed + kGrowth;
        TKMemFree(edit->textBuffer);
        edit->textBuffer = static_cast<char*>(TKMemAlloc(kTKGeneralPool, capacity, 0, 0));
        edit->textCapacity = capacity;
    }
    edit->ReadText(int32_t(n), KVEM_GETTEXT, edit->textBuffer, int32_t(edit->textCapacity));
    return CharCount(edit->textBuffer);
}

int32_t TKEditGetSelectedText(TKcEdit* edit, char* buffer, int32_t capacity)
{
    // With no room the buffer is left untouched, not even terminated.
    if (capacity <= 0) return 0;
    int32_t start = 0, end = 0;
    TKEditGetSelectionRaw(edit, &start, &end);
    edit->ReadText(std::max(end - start, 0), KVEM_GETSELTEXT, buffer, capacity);
    return CharCount(buffer);
}

// The block is new on each call and the edit keeps no reference to it, so releasing it falls to
// the caller. Kinds other than text give null.
char* TKEditGetTextBlock(TKcEdit* edit, uint16_t kind)
{
    if (kind != kTKEditDataText) return nullptr;
    int32_t n = int32_t(std::max<LRESULT>(SendMessageA(edit->nativeWindow, WM_GETTEXTLENGTH, 0, 0), 0));
    uint32_t size = uint32_t(3 * n + 1);
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size, 0, 0));
    edit->ReadText(n, KVEM_GETTEXT, block, int32_t(size));
    return block;
}

void TKEditSetData(TKcEdit* edit, uintptr_t data, uint16_t kind)
{
    if (kind == kTKEditDataText) {
        // A null text leaves the field as it is; it does not clear it.
        if (data) TKEditSetText(edit, reinterpret_cast<const char*>(data), 0);
    } else if (kind == kTKEditDataNumber || kind == kTKEditDataWord) {
        // Sixteen bytes hold the longest value, -2147483648, with its terminator.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", int32_t(data));
        TKEditSetText(edit, digits, 0);
    }
}

// Returns the character position where the insertion began, taken before the text changes. A null
// text counts as empty.
int32_t TKEditInsertText(TKcEdit* edit, const char* text)
{
    if (!text) text = "";
    int32_t start = 0, end = 0;
    TKEditGetSelection(edit, &start, &end);
    bool sizes = edit->editStyle & kTKEditFollowLines;
    // This must come before the replacement: the estimate subtracts the width of the text still
    // selected. The second call then measures the real result.
    if (sizes) TKEditSizeToText(edit, true, text);
    uint32_t length = uint32_t(std::strlen(text));
    std::vector<uint16_t> wide(length + 1);
    uint32_t size = uint32_t(wide.size() * 2);
    TKCharConvert(text, int32_t(length), 1, reinterpret_cast<char*>(wide.data()), &size, 0x02,
                  TKTwoByteCodePage(), nullptr);
    wide[std::min<size_t>(size / 2, length)] = 0;
    SendMessageA(edit->nativeWindow, KVEM_REPLACESEL, 0, LPARAM(wide.data()));
    if (sizes) TKEditSizeToText(edit, false, nullptr);
    return start;
}

void TKEditTextExtent(TKcEdit* edit, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    if (edit->textStyle == kTKNoStyle || !edit->styleContext) return;
    TKEditReadText(edit);
    if (!*edit->textBuffer) {
        // An empty field has no width but keeps the height of a line, measured on a digit.
        int32_t zero = 0;
        Measure(edit, "0", &zero, height);
        return;
    }
    Measure(edit, edit->textBuffer, width, height);
    WGLTEXTMETRICS metrics{};
    WGLGetTextMetrics(edit->styleContext, edit->textStyle, &metrics);
    // The font's line height with its leading replaces the measured height, which stays if the
    // metrics give none.
    if (metrics.height > 0) *height = metrics.height + metrics.externalLeading;
}

void TKEditSizeToText(TKcEdit* edit, bool forInsertion, const char* inserting)
{
    if (edit->textStyle == kTKNoStyle || !edit->styleContext) return;
    int32_t w = 0, h = 0;
    TKEditTextExtent(edit, &w, &h);
    if (forInsertion) {
        std::vector<char> selected(3 * size_t(std::max(TKEditSelectionLength(edit), 0)) + 8);
        TKEditGetSelectedText(edit, selected.data(), int32_t(selected.size()));
        int32_t sw = 0, sh = 0;
        Measure(edit, selected.data(), &sw, &sh);
        // Declared outside the block because inserting may point into it until it has been
        // measured.
        std::vector<char> pending;
        if (!inserting) {
            std::vector<uint16_t> units(kTKEditChunk + 1, 0);
            LRESULT got =
                SendMessageA(edit->nativeWindow, KVEM_GETPENDING, WPARAM(units.size()), LPARAM(units.data()));
            // The conversion below runs to the terminator, so one is set even when the reply fills
            // the chunk.
            units[size_t(std::clamp<LRESULT>(got, 0, kTKEditChunk))] = 0;
            pending.assign(3 * units.size() + 1, 0);
            uint32_t size = uint32_t(pending.size());
            TKCharConvert(reinterpret_cast<const char*>(units.data()), -1, TKTwoByteCodePage(),
                          pending.data(), &size, 0, 1, nullptr);
            inserting = pending.data();
        }
        int32_t iw = 0, ih = 0;
        Measure(edit, inserting, &iw, &ih);
        // Text 80 wide with 20 selected and 35 coming in gives 95.
        w = std::max(w - sw + iw, 0);
    }
    // Room for the caret after the last character.
    int32_t caretW = 0, caretH = 0;
    Measure(edit, "0", &caretW, &caretH);
    int32_t wanted = w + caretW;
    // The height can grow but does not shrink; the width follows the text both ways.
    int32_t wantedHeight = std::max(edit->height, h);
    if (wanted != edit->width || wantedHeight != edit->height) edit->Resize(wanted, wantedHeight, 0);
}

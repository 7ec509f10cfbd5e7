// Reading dialog templates.
#include "platform/win32/w32dialog_internal.h"

#include "platform/win32/w32ansi_internal.h"

#include <cstring>

namespace {

// A cursor over the template's bytes that refuses to read past their end.
class Reader {
public:
    Reader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Word(WORD* out)
    {
        // Written as a subtraction because at_ never passes size_, so it cannot wrap.
        if (size_ - at_ < 2) return false;
        *out = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }

    bool Bytes(void* out, size_t n)
    {
        // A refused read leaves the cursor where it was.
        if (size_ - at_ < n) return false;
        std::memcpy(out, bytes_ + at_, n);
        at_ += n;
        return true;
    }

    // A zero-terminated two-byte string, as the system code page's text.
    bool String(std::string* out)
    {
        std::u16string wide;
        for (;;) {
            WORD c = 0;
            if (!Word(&c)) return false;
            if (c == 0) break;
            wide.push_back(static_cast<char16_t>(c));
        }
        *out = W32WideToAnsi(wide);
        return true;
    }

    bool Name(W32TemplateName* out)
    {
        WORD first = 0;
        if (size_ - at_ < 2) return false;
        // Looks at the first word without moving past it, since for a text that word is already
        // its first character.
        std::memcpy(&first, bytes_ + at_, 2);
        if (first == 0x0000) {
            at_ += 2;
            return true;
        }
        out->present = true;
        if (first == 0xFFFF) {
            at_ += 2;
            // The ordinal follows the 0xFFFF marker: FF FF 80 00 gives 0x0080, the button class.
            return Word(&out->ordinal);
        }
        return String(&out->text);
    }

    bool AlignTo4()
    {
        // Offsets count from the template's first byte: 30 becomes 32, while 32 stays.
        size_t next = (at_ + 3) & ~static_cast<size_t>(3);
        if (next > size_) return false;
        at_ = next;
        return true;
    }

private:
    const BYTE* bytes_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

// Parses into a local and moves it to out only at the end, so a failed parse leaves out untouched.
bool W32ParseDialogTemplate(const BYTE* bytes, size_t size, W32DialogTemplate* out)
{
    if (!bytes || !out) return false;
    Reader r(bytes, size);
    W32DialogTemplate t;
    if (!r.Bytes(&t.header, sizeof t.header)) return false;
    if (!r.Name(&t.menu) || !r.Name(&t.className)) return false;
    if (!r.String(&t.title)) return false;
    // Point size and face are present only with DS_SETFONT; reading them without it would swallow
    // the first item's bytes.
    if (t.header.style & DS_SETFONT) {
        if (!r.Word(&t.pointSize) || !r.String(&t.face)) return false;
    }
    // A count larger than the bytes can hold ends in a failed read and rejects the whole template.
    for (WORD i = 0; i < t.header.cdit; ++i) {
        W32DialogItem item;
        if (!r.AlignTo4() || !r.Bytes(&item.header, sizeof item.header)) return false;
        if (!r.Name(&item.className) || !r.Name(&item.title)) return false;
        WORD extra = 0;
        if (!r.Word(&extra)) return false;
        // With a size of 0 the data stays empty, without even the size word.
        if (extra > 0) {
            // The creation data travels with its size word in front, as WM_CREATE gets it.
            item.data.resize(static_cast<size_t>(extra) + 2);
            item.data[0] = static_cast<BYTE>(extra & 0xFF);
            item.data[1] = static_cast<BYTE>(extra >> 8);
            if (!r.Bytes(item.data.data() + 2, extra)) return false;
        }
        t.items.push_back(std::move(item));
    }
    *out = std::move(t);
    return true;
}

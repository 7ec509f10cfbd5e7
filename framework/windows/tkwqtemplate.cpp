// The dialog component's reader of dialog resources: the header, the names, the font and the
// items with their bound ids, read through a cursor that never passes the resource's end.
#include "framework/windows/tkwqcomponent_internal.h"

#include <cstring>

namespace {

struct Reader {
    const BYTE* base;
    const BYTE* at;
    const BYTE* end;
    bool ok = true;

    size_t Left() const { return size_t(end - at); }
    WORD Word()
    {
        if (!ok || Left() < 2) {
            ok = false;
            return 0;
        }
        WORD w = WORD(at[0] | (at[1] << 8));
        at += 2;
        return w;
    }
    void Skip(size_t n)
    {
        if (!ok || Left() < n) {
            ok = false;
            return;
        }
        at += n;
    }
    template <typename T>
    void Read(T* out)
    {
        if (!ok || Left() < sizeof(T)) {
            ok = false;
            return;
        }
        std::memcpy(out, at, sizeof(T));
        at += sizeof(T);
    }
    // A 0x0000 word, 0xFFFF and an ordinal, or a two-byte string (kept as 8-bit text).
    std::string NameOrOrdinal(WORD* ordinal)
    {
        std::string text;
        *ordinal = 0;
        WORD w = Word();
        if (w == 0xFFFF) {
            *ordinal = Word();
            return text;
        }
        while (ok && w) {
            text += char(w < 0x100 ? w : '?');
            w = Word();
        }
        return text;
    }
    void Align() { Skip((4 - size_t(at - base) % 4) % 4); }
};

}  // namespace

const char* TKQClassOfOrdinal(WORD ordinal)
{
    switch (ordinal) {
    case 0x80:
        return "BUTTON";
    case 0x81:
        return "EDIT";
    case 0x82:
        return "STATIC";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        return nullptr;
    }
}

bool TKQReadTemplate(const BYTE* bytes, size_t size, TKQTemplate* out)
{
    out->items.clear();
    Reader r{bytes, bytes, bytes + size};
    r.Read(&out->header);
    WORD ordinal = 0;
    r.NameOrOrdinal(&ordinal);  // menu
    r.NameOrOrdinal(&ordinal);  // class
    out->title = r.NameOrOrdinal(&ordinal);
    if (out->header.style & DS_SETFONT) {
        r.Word();
        r.NameOrOrdinal(&ordinal);
    }
    for (WORD i = 0; i < out->header.cdit && r.ok; ++i) {
        TKQTemplateItem item{};
        r.Align();
        r.Read(&item.header);
        item.className = r.NameOrOrdinal(&item.classOrdinal);
        WORD titleOrdinal = 0;
        item.title = r.NameOrOrdinal(&titleOrdinal);
        // Creation data of four bytes: the command or property id the item is bound to.
        WORD extra = r.Word();
        if (r.ok && extra == 4 && r.Left() >= 4)
            item.bound = uint32_t(r.at[0] | (r.at[1] << 8) | (r.at[2] << 16)) | (uint32_t(r.at[3]) << 24);
        r.Skip(extra);
        if (!item.bound) item.bound = item.header.id;
        if (r.ok) out->items.push_back(std::move(item));
    }
    return r.ok;
}

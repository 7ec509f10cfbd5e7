// Dialog templates built in memory, in the layout that DialogBoxIndirectParamA reads: the
// layer's own dialogs (message boxes, file dialogs) and tests make theirs with it.
#pragma once

#include "platform/win32/w32dialog.h"

#include <cstddef>
#include <cstring>
#include <vector>

class W32DialogBuilder {
public:
    W32DialogBuilder(DWORD style, short x, short y, short cx, short cy, const char* title, WORD points = 0,
                     const char* face = nullptr)
    {
        DLGTEMPLATE t{style | (face ? DS_SETFONT : 0), 0, 0, x, y, cx, cy};
        Raw(&t, sizeof t);
        Word(0);  // no menu
        Word(0);  // the dialog class
        String(title);
        if (face) {
            Word(points);
            String(face);
        }
    }
    // An item of a predefined class (0x80 button .. 0x85 combo box) or a named one.
    W32DialogBuilder& Item(WORD classOrdinal, const char* className, DWORD style, short x, short y, short cx,
                           short cy, WORD id, const char* title)
    {
        while (bytes_.size() % 4) bytes_.push_back(0);
        DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
        Raw(&item, sizeof item);
        if (className) {
            String(className);
        } else {
            Word(0xFFFF);
            Word(classOrdinal);
        }
        String(title);
        Word(0);  // no creation data
        ++count_;
        std::memcpy(bytes_.data() + offsetof(DLGTEMPLATE, cdit), &count_, sizeof count_);
        return *this;
    }
    W32DialogBuilder& Button(DWORD style, short x, short y, WORD id, const char* title)
    {
        return Item(0x80, nullptr, style, x, y, 50, 14, id, title);
    }
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    void Raw(const void* p, size_t n)
    {
        auto b = static_cast<const BYTE*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    void Word(WORD w) { Raw(&w, sizeof w); }
    void String(const char* s)
    {
        for (; s && *s; ++s) Word(static_cast<WORD>(static_cast<unsigned char>(*s)));
        Word(0);
    }
    std::vector<BYTE> bytes_;
    WORD count_ = 0;
};

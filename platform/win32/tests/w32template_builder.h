// Test support: dialog and menu templates built in memory, in the layout the layer reads.
#pragma once

#include "platform/win32/w32dialogbuilder.h"
#include "platform/win32/w32shim.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// A menu template: items in order, popups opened by Popup and closed by End.
class W32MenuBuilder {
public:
    W32MenuBuilder()
    {
        Word(0);  // version
        Word(0);  // offset of the items
    }
    W32MenuBuilder& Popup(const char* text, bool last = false)
    {
        Word(static_cast<WORD>(MF_POPUP | (last ? MF_END : 0)));
        String(text);
        return *this;
    }
    W32MenuBuilder& Command(WORD id, const char* text, bool last = false, UINT flags = 0)
    {
        Word(static_cast<WORD>(flags | (last ? MF_END : 0)));
        Word(id);
        String(text);
        return *this;
    }
    W32MenuBuilder& Separator()
    {
        Word(0);
        Word(0);
        Word(0);
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    void Word(WORD w)
    {
        bytes_.push_back(static_cast<BYTE>(w & 0xFF));
        bytes_.push_back(static_cast<BYTE>(w >> 8));
    }
    void String(const char* s)
    {
        for (; s && *s; ++s) Word(static_cast<WORD>(static_cast<unsigned char>(*s)));
        Word(0);
    }
    std::vector<BYTE> bytes_;
};

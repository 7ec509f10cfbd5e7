// The text drop object: a named object that holds one line of text, takes text dropped on it
// (up to and including the text's first line break) and offers itself to the application's
// data-transfer manager.
#pragma once

#include "framework/kernel/tkdataexchange.h"
#include "framework/kernel/tkdatatransfer.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32types.h"

#include <cstdint>

inline constexpr uint16_t kDLGDropTextFormat = 8;  // the transfer format of plain text
inline constexpr int32_t kDLGDropTextOffer = 264;  // what the object is offered for

class DLGcDropText : public TKcNRoot {
public:
    // Its text in the interface's character set; in mode 8192 its changes are undone with the step.
    DLGcDropText(const char* text, uint16_t mode);
    // Its data-receiving part for 0x01FC4400 and 0x0100B400, then the named object's.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }

    void SetText(const char* text);
    const char* Text() const { return text.Text(); }
    // Text (format 8) in the system's character set: the part up to and including its first
    // carriage return or line feed, or all of it, read only within the block's size, as a NUL
    // may be absent. Other formats are ignored; an error unlocks the block and is raised again.
    void ReceiveData(uint32_t format, HGLOBAL block);
    // Offers the object to the data-transfer manager (request 264, six arguments left out),
    // then puts the prefix, when there is one, before the text.
    void Offer(const char* prefix);

    // Accepts plain text and offers nothing; the data of a format comes from the manager.
    class Receiver final : public TKcDataTransferPart {
    public:
        explicit Receiver(DLGcDropText* owner) : owner(owner) {}
        uint32_t GetItems(const TKListItem** items) override;
        uint32_t AcceptedFormats(const TKListItem** table) override;
        uint32_t FormatData(uintptr_t a, uintptr_t b) override { return TKDataTransferFormatData(a, b); }
        void WriteTransfer(TKArchiveRecord*) override {}
        void ReadTransfer(TKArchiveRecord*) override {}
        DLGcDropText* owner;
    };

    TKcHeapString text;
    Receiver receiver{this};
};

// The application's clipboard service as worksheet ranges use it: a copy puts the range's
// transfer stream on the system clipboard in the application's own format, with the cells'
// shown texts as plain text for other programs; a paste reads the application's format into a
// target range (the copied block placed at its first corner, then the range's own paste), or
// else enters plain text from other programs cell by cell.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// The application's format on the system clipboard: the transfer stream of a copied range.
inline constexpr char kSHClipboardFormatName[] = "Vyn Range Transfer";
// A paste's options for the cells it copies: their contents (0x08) and their display layers
// (0x10): formats, named styles and borders. Paste mode 1 takes the contents alone.
inline constexpr uint32_t kSHPasteContents = 0x08;
inline constexpr uint32_t kSHPasteContentsAndLayers = 0x18;

// The system clipboard opened for the length of a scope; refused with 0x803FC140 (reported)
// while another holds it open.
class SHClipboardScope {
public:
    SHClipboardScope();
    ~SHClipboardScope();
    SHClipboardScope(const SHClipboardScope&) = delete;
    SHClipboardScope& operator=(const SHClipboardScope&) = delete;
};

// The last used column and row of a sheet of the range's file; false for a sheet without a
// used cell.
bool SHSheetLastUsed(TDcRange* range, uint16_t sheet, uint16_t out[2]);
// Copy of a range (cut 1 for a cut, whose source the caller clears afterwards): its transfer
// stream, which carries its cells, formulas, formats, named styles and borders, and its shown
// texts. Refused with 0x803FC140 while another holds the clipboard open.
void SHClipboardCopy(TDcRange* range, TKValue* request, const TKValue* argument, uint32_t cut, uint32_t);
// Paste into a range, also after the copied range's file was closed; with paste mode 1 (the
// third argument) the cells' contents alone, their formats and borders left as they are. Refused
// before anything changes with 0x8006C106 for a block that does not fit and 0x8006C103 for a protected cell
// anywhere it writes; one undoable change, rows fitted and the change announced. Nothing on
// the clipboard that a range takes: nothing happens.
void SHClipboardPaste(TDcRange* range, TKValue* request, const TKValue* arguments, uint32_t count);

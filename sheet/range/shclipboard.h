// The %Clipboard part of a worksheet range (trait 0x01000400): copy, cut and paste hand the
// block to the application's clipboard service (shclipboardservice.h), a copy or cut of a block
// that reaches the sheet's far edge trimmed to the used cells first; a cut refuses protected
// cells and clears its source; Clear is the range's clearing by parts.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

inline constexpr uint32_t kSHTraitClipboard = 0x01000400;
// The paste mode that a locked document allows (the third argument of Paste).
inline constexpr uint32_t kSHPasteModePlain = 1;

class SHcRangeClipboard {
public:
    explicit SHcRangeClipboard(TDcRange* range) : range_(range) {}
    virtual ~SHcRangeClipboard() = default;
    SHcRangeClipboard(const SHcRangeClipboard&) = delete;
    SHcRangeClipboard& operator=(const SHcRangeClipboard&) = delete;

    virtual void CopyToClipboard(TKValue* request, const TKValue* argument);
    // Refused with 0x8006C103 for a protected cell of a protected sheet; the source keeps only
    // its formats in a locked document, else only the protection of its cells.
    virtual void Cut(TKValue* request, const TKValue* argument);
    // Arguments as the method's records; in a locked document a paste mode other than 1 is
    // refused with 0x8006C102 and a paste without one takes mode 1.
    virtual void Paste(TKValue* request, TKValue* arguments, uint32_t count);
    // ClearByParts with the options and the full-format flag.
    virtual void Clear(const TKValue* options, const TKValue* second);
    virtual void ExtEditClear() {}

private:
    TDcRange* range_;
};

// The item helpers the dialog classes share: the item event the dialog component hands a
// class (its arguments, refusal status and failing index), the answers to the component's
// item queries, and the ranges a dialog works on (a range named in an argument, the
// selection, a range a target holds in a property).
#pragma once

#include "framework/windows/tkwdialog.h"

#include <cstdint>
#include <string>
#include <vector>

class RGcRange;
class TKCollection;
class TKcObject;

// Refusal status of an item event: with a report the dialog stays on the failing argument;
// silently it only stays open.
inline constexpr uint32_t kDLGStatusRefused = 5;
inline constexpr uint32_t kDLGStatusSilent = 1;

// An argument of an item event: a number and a text, or omitted.
struct DLGItemArg {
    double number = 0;
    std::string text;
    bool omitted = true;
};

// An item event: argument 0 the action code, the others what the button passes.
struct DLGItemEvent {
    TKcObject* target = nullptr;
    TKcObject* context = nullptr;
    std::vector<DLGItemArg> args;
    uint32_t status = 0;
    uint32_t failedIndex = 0;
    uint32_t handled = 0;
    // Argument n; null when omitted or at or past the count, which reads as omitted.
    const DLGItemArg* Arg(uint32_t n) const;
    void Refuse(uint32_t how, uint32_t index);
};
DLGItemArg DLGTextArg(const char* text);
DLGItemArg DLGNumberArg(double number);

// A counted range that the holder lets go.
class DLGRangeRef {
public:
    DLGRangeRef() = default;
    explicit DLGRangeRef(RGcRange* range) { Reset(range); }
    ~DLGRangeRef() { Reset(nullptr); }
    DLGRangeRef(const DLGRangeRef&) = delete;
    DLGRangeRef& operator=(const DLGRangeRef&) = delete;
    void Reset(RGcRange* range);
    RGcRange* Get() const { return range_; }
    explicit operator bool() const { return range_ != nullptr; }

private:
    RGcRange* range_ = nullptr;
};

// DLGGetItemRange: the range the text of argument n names, seen from the document context;
// with requireResolvable its reference must resolve. Never raises: 0, kTKErrCoreUnusable (not
// a range) or kCMRefErrNotLoaded (not resolvable), reported without raising and marked on the
// event (status 5, failing index n).
uint32_t DLGGetItemRange(DLGItemEvent* event, uint32_t n, TKcObject* context, uint32_t requireResolvable,
                         DLGRangeRef* out);
// DLGMakeRange: a new range object over the extent of the active document.
RGcRange* DLGMakeRange(TKcObject* context, const uint16_t extent[6]);
// DLGSelectionRange: the active view's current selection as a new range, or null.
RGcRange* DLGSelectionRange(TKcObject* context);
// DLGGetTargetRange: the range the nearest object of the property's class holds in the
// property; errors are swallowed and out keeps what it held.
void DLGGetTargetRange(TKcObject* context, uint32_t property, DLGRangeRef* out);
// DLGGetDatabaseSelection: for a context whose document serves the query tool, a copy of the
// block of the active view's current range; errors are swallowed and out keeps what it held.
void DLGGetDatabaseSelection(TKcObject* context, DLGRangeRef* out);
// DLGApplyItem: the selection, or for a single cell on one sheet the property's range when
// there is one: 0 for a single cell (the property's range or the cell), 1 for a larger
// selection.
uint32_t DLGApplyItem(TKcObject* context, uint32_t property, DLGRangeRef* out);
// The address text of a range ("A1..C9"), empty without one.
std::string DLGRangeText(RGcRange* range);

// Answers to the component's item queries: a text (asking for a larger buffer when needed),
// a typed value, a collection as the list's entries.
void DLGAnswerText(TKDlgItemRequest* item, const char* text);
void DLGAnswerLong(UIMScDialog* dialog, TKDlgItemRequest* item, int32_t number, uint8_t type = 2);
void DLGAnswerNumber(UIMScDialog* dialog, TKDlgItemRequest* item, double number);
void DLGAnswerList(TKDlgItemRequest* item, TKCollection* list);
// A value of the type that the component shows by its flags alone (empty, no entry chosen,
// mixed), so that a list is still asked for its entries.
void DLGAnswerFlagged(UIMScDialog* dialog, TKDlgItemRequest* item, uint8_t type, uint8_t flags);

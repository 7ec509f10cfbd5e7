// The find dialog (10880) and the spell-check dialog (10881): each shows the range it works on
// (the selection, or for a single cell the range its document keeps for the dialog) and the
// target preference, checks a typed range, and on OK drives the SPELLFIND data set over the
// range or, while the target is not the selection, over the whole active document.
#pragma once

#include "dialogs/dlgitems.h"
#include "framework/ids/ids.h"

#include <cstdint>
#include <string>

class TKCollection;

// The spell-check dialog's range is the reserved name past the last one the document keeps, so
// only a range typed into the field is ever used.
inline constexpr uint32_t kDLGSpellRange = kCEReservedLast;
// A multi-cell selection in a worksheet view answers this as the target: the selection.
inline constexpr uint32_t kDLGTargetSelection = 259;

// Items of the find template: the text and the range fields, the kinds looked in, letter case.
enum : uint32_t {
    kDLGFindText = 101,
    kDLGFindRangeField = 102,
    kDLGFindLabels = 103,
    kDLGFindFormulas = 104,
    kDLGFindValues = 105,
    kDLGFindMatchCase = 106,
};
// Items of the spell-check template.
enum : uint32_t {
    kDLGSpellClosing = 100,  // the closing request
    kDLGSpellWords = 101,  // the words offered, empty until the speller fills it
};

// What the two dialogs share: the shown range, the target answer, the range check and the run
// of the data set at OK.
class DLGcFindSpellDlg : public UIMScDialog {
public:
    DLGcFindSpellDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode,
                     uint32_t rangeProperty, uint32_t targetProperty);
    ~DLGcFindSpellDlg() override;  // the data set goes
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the typed range checked (the dialog staying on a refusal), then the run.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // The range check: argument 0 the range property, argument 1 the range's text.
    void OnItemEvent(DLGItemEvent* event);
    // Whether the target is the selection: a selection larger than one cell in a worksheet view.
    bool TargetIsSelection();
    // The object the run searches: the checked range, else the active document.
    TKcObject* SearchObject();

    TKcObject* context;
    uint32_t rangeProperty;
    uint32_t targetProperty;
    // The field's text as the dialog last got it, and as it showed it: the field hands its text
    // back at OK, so only a text other than the one shown was typed.
    std::string rangeText, shownText;
    bool Typed() const { return !rangeText.empty() && rangeText != shownText; }
    DLGRangeRef checked;  // the range of the last check that passed
    TKcObject* finder = nullptr;  // the SPELLFIND data set, made at the first run
    bool found = false;  // the last run's answer

protected:
    TKcObject* Finder();
    virtual void Run(TKcObject* object) = 0;
};

class DLGcFindDlg : public DLGcFindSpellDlg {
public:
    DLGcFindDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);

private:
    void Run(TKcObject* object) override;  // the first match selected
};

class DLGcSpellCheckDlg : public DLGcFindSpellDlg {
public:
    DLGcSpellCheckDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      uint16_t mode);
    // With a closing request the speller is shut down as the dialog goes.
    ~DLGcSpellCheckDlg() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    uint32_t closingRequest = 0;  // the last value item 100 stored
    std::string misspelt;  // the word the last run stopped at

private:
    void Run(TKcObject* object) override;  // the first misspelt word selected
    TKCollection* words = nullptr;
};

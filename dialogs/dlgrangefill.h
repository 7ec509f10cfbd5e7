// The fill dialog (12165): the kind of sequence (numbers, dates, times), the interval, and the
// start, step and stop proposed from the first cell of the range it was opened for and shown
// as texts. OK parses the texts back by kind and fills the range (RangeFill).
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>

class TKCollection;
#include <string>

// Items of the template.
enum : uint32_t {
    kDLGFillStart = 101,  // the number
    kDLGFillStartText = 102,
    kDLGFillStop = 103,
    kDLGFillStopText = 104,
    kDLGFillInterval = 105,
    kDLGFillKind = 106,
    kDLGFillInterval2 = 107,
    kDLGFillInterval3 = 108,
    kDLGFillStepText = 110,
    kDLGFillStep = 111,
};
// Kinds of sequence.
enum : uint32_t { kDLGFillNumbers = 0, kDLGFillDates = 1, kDLGFillTimes = 2, kDLGFillNeither = 3 };

inline constexpr double kDLGFillNumberStop = 32767;
inline constexpr uint32_t kDLGFillTextRoom = 31;  // characters of a shown start or stop

class DLGcRangeFillDlg : public UIMScDialog {
public:
    DLGcRangeFillDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcRangeFillDlg() override;  // the choice lists go
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the texts parsed by kind (refused, the dialog staying, while one does not parse) and
    // the range filled with them.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // The confirmation: arguments 1 to 4 the kind, the start, stop and step texts; a refusal
    // sets status 1 and keeps the fields. All three texts are parsed even after a failure.
    void Confirm(DLGItemEvent* event);
    // Once, on the first query: today, the window's last year, 0:00 and 23:59, 0 and 32767,
    // step 1, the kind from the first cells of the context range.
    void ComputeDefaults();
    // The text items 102 and 104 show.
    std::string Shown(double value);

    TKcObject* context;
    uint32_t kind = kDLGFillNumbers;
    uint32_t interval = 1;
    double start = 0;
    double stop = 0;
    bool defaultsDone = false;
    std::string cellText;
    double dateStart = 0, dateStop = 0;
    double timeStart = 0, timeStop = 0;
    double numberStart = 0, numberStop = kDLGFillNumberStop;
    double step = 1;
    uint32_t formatFromCell = 0;
    uint32_t dateFormat = 0;
    uint32_t timeFormat = 0x808F0000;
    uint32_t numberFormat = 0;
    uint32_t countryFormatA = 0x80730000;
    uint32_t countryFormatB = 0x80710000;
    // The texts the fields held at OK.
    std::string startText, stopText, stepText;
    TKCollection* kinds = nullptr;  // the choices of 106 and 105, made on first use
    TKCollection* intervals = nullptr;

private:
    TKCollection* Choices(TKCollection** list, uint32_t firstText, uint32_t firstValue, uint32_t count);
};

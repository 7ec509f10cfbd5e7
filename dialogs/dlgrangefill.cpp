// The fill dialog: defaults from the range's first cells, the texts shown in their formats,
// the texts parsed back at OK and the range filled.
#include "dialogs/dlgrangefill.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatdate.h"
#include "cellengine/ceformattool.h"
#include "cellengine/ceparse.h"
#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32clock.h"
#include "resources/stringids.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangefill.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"

#include <cstring>

namespace {

// The parse mode follows the field and not just the kind: a date or time fill still reads its step
// as a plain number.
constexpr uint32_t kModeNumber = 0, kModeDate = 1, kModeTime = 2;
constexpr uint32_t kDateTimeParseDate = 3, kDateTimeParseTime = 4;
constexpr uint32_t kGeneralFormat = 0x71;
constexpr uint32_t kDateFormat = 0x806F0000, kTimeFormat = 0x80880000;

// The country's date formats A and B.
void CountryFormats(uint32_t country, uint32_t* a, uint32_t* b)
{
    // Format A serves the intervals 1 and 2, format B the other date intervals; Confirm makes that
    // choice. Country 0, passed when there are no preferences, takes the default pair.
    switch (country) {
    case 81:
    case 82:
        *a = 0x807B0000, *b = 0x807A0000;
        return;
    case 86:
        *a = 0x80830000, *b = 0x80820000;
        return;
    case 886:
        *a = *b = 0x80820000;
        return;
    default:
        *a = 0x80730000, *b = 0x80710000;
    }
}

// The last year of the two-digit-year window (years since 1900): 99 while the desk
// preferences keep no window.
int32_t WindowLastYear(int32_t year)
{
    const VRDPreferenceObject* prefs = VRDPreferences();
    if (!prefs->yearWindow) return 99;
    // The pivot is the first year after the window, hence the final -1. In 2024 with pivot 30, 24
    // is not past 30, so the result is 30 + 100 - 1 = 129, the year 2029. With pivot 20, 24 is
    // past it, so 120 + 100 - 1 = 219, the year 2119.
    int32_t y = prefs->yearPivot;
    if (year % 100 > y) y += 100;
    return y + 100 * ((year - 1900) / 100) - 1;
}

// Whether a cell's format is its own: a catalogue entry listed among the frequently used.
bool OwnFormat(uint32_t code)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    uint32_t category = 0, flags = 0;
    // A code without the catalogue bit is turned down before the tool is asked, and without a tool
    // no format counts as the cell's own.
    return (code & kCEFmtCatalogue) && tool &&
           tool->EntryAt(UFFormatNumberFromCode(tool, code), &category, &flags) && (flags & kUFEntryFrequent);
}

// The shown format code of the range's first cell, 0 without a display.
uint32_t FirstCellFormat(TDcRange* range, const uint16_t e[6])
{
    // The extent holds the first cell as column e[0], row e[1] and sheet e[2], and the last cell
    // in e[3] to e[5]. Any missing link from the sheet to the format layer gives 0.
    SHcMVDS* sheet = SHRangeOwnerSheet(range);
    SHCellRenderer* renderer = sheet ? sheet->renderer : nullptr;
    SHcCadbFormatLayer* layer = renderer ? renderer->formatLayer : nullptr;
    if (!layer) return 0;
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(layer, e[2], e[0], e[1]));
    return SHCellFormatCode(layer, cell, e[2]) & kSHNumberFormatMask;
}

double Serial(int year, int month, int day)
{
    // The date record counts years from 1900, so 2029 is stored as 129.
    CEDateRecord date{int16_t(year - 1900), int16_t(month), int16_t(day)};
    CECellValue v{};
    TKDateToSerial(&date, &v);
    return v.payload.number;
}

// A text parsed whole in the mode into out: false (out kept) for anything less.
bool Parse(const std::string& text, uint32_t mode, double* out)
{
    CECellValue v{};
    uint32_t word = 0;
    const auto length = uint32_t(text.size());
    uint32_t used = 0;
    if (mode == kModeNumber)
        used = CEParseNumberText(text.c_str(), length, &v, false, nullptr);
    else
        used = CEParseDateTime(mode == kModeDate ? kDateTimeParseDate : kDateTimeParseTime, text.c_str(),
                               length, &v, &word, nullptr);
    // An empty text, one used only in part and a result that is not a number all fail. The formula
    // bit is masked off so that it does not hide a number. Since out is written after this test, a
    // refused field keeps its former value.
    if (!length || used != length || (v.kind & ~kCEValueFromFormula) != kCEValueNumber) return false;
    *out = v.payload.number;
    return true;
}

}  // namespace

// Nothing is read from the range here; the defaults wait for the first item query.
DLGcRangeFillDlg::DLGcRangeFillDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                   uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase), context(context)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcRangeFillDlg::~DLGcRangeFillDlg()
{
    // Both lists are built on first demand, so either may still be null here, which delete
    // accepts.
    delete kinds;
    delete intervals;
}

void DLGcRangeFillDlg::ComputeDefaults()
{
    // The defaults are worked out once. Every item query comes through here, and a second run
    // would overwrite the kind, start and stop chosen since. The flag is set before the work, so
    // the early returns below count as done too.
    if (defaultsDone) return;
    defaultsDone = true;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    dateStart = Serial(now.wYear, now.wMonth, now.wDay);
    // WindowLastYear counts from 1900, so 129 proposes 31 December 2029 as the last date.
    dateStop = Serial(1900 + WindowLastYear(now.wYear), 12, 31);
    timeStart = 0;
    // Times are fractions of a day: 23:59 is minute 1439 of 1440, about 0.9993.
    timeStop = (23 * 60 + 59) / 1440.0;
    numberStart = start = 0;
    numberStop = kDLGFillNumberStop;
    step = 1;
    VRDcAppl* app = VRDGetApp();
    CountryFormats(app && app->prefs ? app->prefs->intl.country : 0, &countryFormatA, &countryFormatB);
    dateFormat = countryFormatA;
    timeFormat = 0x808F0000;
    numberFormat = 0;
    formatFromCell = 0;
    TKValue shown;
    TKValueInitRecord(&shown);
    // A context that cannot give its display text leaves cellText empty, and the dialog goes on
    // with the number defaults.
    TKCatch([&] { TKGetById(context, 0, kSHPropDisplayText, &shown); });
    cellText = shown.type == kTKValText && TKValueText(&shown) ? TKValueText(&shown) : "";
    TKValueClear(&shown);
    // This kind stands for the early returns that follow: no text, no range or no extent.
    kind = kDLGFillNumbers;
    TDcRange* range = SHRangeOf(context);
    if (cellText.empty() || !range || !range->Record()) return;
    uint16_t e[6];
    if (SHGetRangeExtent(range, e)) return;
    CECellValue first{}, next{};
    CEGetCellValueRecord(range->Record(), e[1], e[0], e[2], nullptr, &first, 0);
    // The neighbour is the next cell down when the range has more than one row, otherwise the next
    // one to the right. With first row 4 and last row 9 it is row 5 of the first column.
    const bool rows = e[4] > e[1];
    CEGetCellValueRecord(range->Record(), rows ? e[1] + 1 : e[1], rows ? e[0] : e[0] + 1, e[2], nullptr,
                         &next, 0);
    const uint32_t firstKind = first.kind & ~kCEValueFromFormula;
    // Two filled cells in a row mean that the range already holds data. The dialog then shows the
    // cell's text in both fields, and OK closes it without a fill.
    if (firstKind && (next.kind & ~kCEValueFromFormula)) {
        kind = kDLGFillNeither;
        return;
    }
    // A first cell holding a string gives no start value, so the number defaults stay and
    // formatFromCell stays 0.
    if (firstKind & kCEValueString) return;
    // From here on the formats come from the cell, and Confirm must not replace them by the ones
    // that go with the interval.
    formatFromCell = 1;
    const uint32_t code = FirstCellFormat(range, e);
    const bool own = OwnFormat(code);
    switch (CEFormatCategoryOfCode(code)) {
    // A date or time is proposed at once: choosing the kind it already has changes nothing.
    case kUFCategoryDates:
        // The value goes into both start and dateStart, so changing to another kind and back
        // brings the cell's date back.
        start = dateStart = first.payload.number;
        stop = dateStop;
        kind = kDLGFillDates;
        interval = 1;
        dateFormat = own ? code : kDateFormat;
        break;
    case kUFCategoryTimes:
        start = timeStart = first.payload.number;
        stop = timeStop;
        kind = kDLGFillTimes;
        interval = 7;
        timeFormat = own ? code : kTimeFormat;
        break;
    case kUFCategoryNumbers:
    case kUFCategoryCurrencies:
    case kUFCategoryIsoCurrencies:
        numberStart = first.payload.number;
        // A format that OwnFormat turns down is replaced by a standard one, as for dates and times
        // above.
        numberFormat = own ? code : kGeneralFormat;
        break;
    default:
        kind = kDLGFillNeither;
        break;
    }
}

std::string DLGcRangeFillDlg::Shown(double value)
{
    if (kind == kDLGFillNeither) return cellText;
    uint32_t format = numberFormat;
    // Start and stop follow the interval: 1 to 6 use the date format, 7 to 9 the time format, and
    // anything else shows nothing. Numbers do not look at the interval.
    if (kind != kDLGFillNumbers) {
        if (interval >= 1 && interval <= 6)
            format = dateFormat;
        else if (interval >= 7 && interval <= 9)
            format = timeFormat;
        else
            return {};
    }
    char text[kCETextRoom] = {};
    const CECellValue v = CENumberValue(value);
    CEFormatValueText(text, kDLGFillTextRoom, &v, format, nullptr);
    // The terminator goes at index kDLGFillTextRoom, so the buffer must have more room than that
    // constant.
    text[kDLGFillTextRoom] = '\0';
    return text;
}

TKCollection* DLGcRangeFillDlg::Choices(TKCollection** list, uint32_t firstText, uint32_t firstValue,
                                        uint32_t count)
{
    // Entry i takes text firstText + i and value firstValue + i, so the intervals run from 1 to 9
    // and the kinds from 0 to 2. The list stays in the caller's pointer for later queries.
    if (*list) return *list;
    *list = new TKCollection(0x8000, 0);
    for (uint32_t i = 0; i < count; ++i) {
        char text[64] = {};
        // The length is passed by pointer, so it is set to the full size again on each turn.
        uint16_t length = sizeof text;
        TKFormatResMessage(firstText + i, text, &length, nullptr, nullptr, nullptr, 0);
        // The text lies in a buffer that ends with this turn, hence kTKItemOwnsName.
        TKCollectionAdd(*list, text, int32_t(firstValue + i), kTKItemOwnsName, kTKAllocUnmanaged);
    }
    return *list;
}

uint32_t DLGcRangeFillDlg::NotifyItem(TKDlgItemRequest* item)
{
    // This must come before the switch, since the answers below read the members it fills,
    // whichever item asks first.
    ComputeDefaults();
    switch (item->ItemId()) {
    case kDLGFillStart:
        DLGAnswerNumber(this, item, start);
        return 1;
    case kDLGFillStop:
        DLGAnswerNumber(this, item, stop);
        return 1;
    case kDLGFillStep:
        DLGAnswerNumber(this, item, step);
        return 1;
    case kDLGFillStartText:
    case kDLGFillStopText:
        DLGAnswerText(item, Shown(item->ItemId() == kDLGFillStartText ? start : stop).c_str());
        return 1;
    case kDLGFillStepText: {
        char text[kCETextRoom] = {};
        const CECellValue v = CENumberValue(step);
        // The step is shown with format 0 in every kind, as it is a count and not a date or time.
        CEFormatValueText(text, kDLGFillTextRoom, &v, 0, nullptr);
        text[kDLGFillTextRoom] = '\0';
        DLGAnswerText(item, text);
        return 1;
    }
    case kDLGFillInterval:
    case kDLGFillInterval2:
    case kDLGFillInterval3:
        if (item->WantsList())
            DLGAnswerList(item, Choices(&intervals, kDLGTextFillYears, 1, 9));
        else
            DLGAnswerLong(this, item, int32_t(interval));
        return 1;
    case kDLGFillKind:
        if (item->WantsList())
            DLGAnswerList(item, Choices(&kinds, kDLGTextFillNumbers, 0, 3));
        else
            DLGAnswerLong(this, item, int32_t(kind));
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcRangeFillDlg::CommandItem(TKDlgItemRequest* item)
{
    const char* text = item->Buffer();
    switch (item->ItemId()) {
    case kDLGFillInterval:
        // Interval values start at 1, so 0 or a negative number is no choice and the last interval
        // stays.
        if (item->Integer() > 0) interval = uint32_t(item->Integer());
        return 1;
    case kDLGFillKind:
        // Every OK passes the kind on: only a change swaps in the kind's defaults.
        if (item->Integer() < 0 || uint32_t(item->Integer()) == kind) return 1;
        kind = uint32_t(item->Integer());
        if (kind == kDLGFillDates) {
            start = dateStart;
            stop = dateStop;
            // The interval must move with the kind before the fields are refreshed, because Shown
            // picks the format by it: 1 is the first date interval, 7 the first time interval.
            interval = 1;
        } else if (kind == kDLGFillTimes) {
            start = timeStart;
            stop = timeStop;
            interval = 7;
        } else {
            start = numberStart;
            stop = numberStop;
        }
        // The shown texts depend on the kind, so they are asked for again once the new values are
        // in place.
        for (uint32_t id : {kDLGFillStartText, kDLGFillStopText, kDLGFillInterval})
            TKDlgRefreshItem(&iface, id, 0);
        return 1;
    case kDLGFillStartText:
        // The text is kept as typed and parsed in Confirm, so an unfinished entry is not refused
        // while the user moves between fields.
        startText = text ? text : "";
        return 1;
    case kDLGFillStopText:
        stopText = text ? text : "";
        return 1;
    case kDLGFillStepText:
        stepText = text ? text : "";
        return 1;
    default:
        return UIMScDialog::CommandItem(item);
    }
}

void DLGcRangeFillDlg::Confirm(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* kindArg = event->Arg(1);
    // The kind in argument 1 decides which fields are checked; the dialog's own kind serves when
    // the event has none.
    const uint32_t confirmed = kindArg ? uint32_t(kindArg->number) : kind;
    const auto text = [&](uint32_t n) {
        const DLGItemArg* a = event->Arg(n);
        return a ? a->text : std::string();
    };
    const auto field = [&](uint32_t n, uint32_t mode, double* destination, bool emptyAllowed, double empty) {
        const std::string t = text(n);
        // An empty text takes the default just where it is allowed, which is the stop field.
        // Otherwise a text that does not parse refuses its argument n, and the remaining fields
        // are still read.
        if (t.empty() && emptyAllowed) {
            *destination = empty;
            return;
        }
        if (!Parse(t, mode, destination)) event->Refuse(kDLGStatusSilent, n);
    };
    switch (confirmed) {
    case kDLGFillNumbers:
        field(2, kModeNumber, &start, false, 0);
        field(4, kModeNumber, &step, false, 0);
        field(3, kModeNumber, &stop, true, numberStop);
        break;
    case kDLGFillDates:
        // Without a format from the cell, the interval decides: 1 and 2 take country format A, 3
        // to 6 format B.
        if (!formatFromCell) dateFormat = interval == 1 || interval == 2 ? countryFormatA : countryFormatB;
        field(2, kModeDate, &start, false, 0);
        field(4, kModeNumber, &step, false, 0);
        field(3, kModeDate, &stop, true, dateStop);
        break;
    case kDLGFillTimes:
        if (!formatFromCell) timeFormat = interval == 9 ? 0x808D0000 : 0x808F0000;
        field(2, kModeTime, &start, false, 0);
        field(4, kModeNumber, &step, false, 0);
        field(3, kModeTime, &stop, true, timeStop);
        break;
    // With neither kind there is nothing to check, so the event keeps its status and CanEnd closes
    // without a fill.
    default:
        break;
    }
}

uint32_t DLGcRangeFillDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = context;
    event.context = context;
    // The order is the one Confirm reads by index: 1 kind, 2 start, 3 stop, 4 step. Argument 0 is
    // not read there.
    event.args = {DLGNumberArg(1), DLGNumberArg(kind), DLGTextArg(startText.c_str()),
                  DLGTextArg(stopText.c_str()), DLGTextArg(stepText.c_str())};
    Confirm(&event);
    // A refused field keeps the dialog open before the range is touched.
    if (event.status) return 0;
    if (kind == kDLGFillNeither) return 1;
    TKValue args[kSHFillArgCount];
    for (TKValue& a : args) TKValueInitRecord(&a);
    // Confirm has already parsed the texts into start, step and stop, so the members are used from
    // here on.
    TKValueSetReal(&args[kSHFillArgStart], start);
    TKValueSetReal(&args[kSHFillArgStep], step);
    TKValueSetReal(&args[kSHFillArgStop], stop);
    TKValueSet(&args[kSHFillArgType], kind, kTKValLong);
    args[kSHFillArgType].flags = 0;
    // The interval's index serves as the count for numbers, so the arguments end just before it;
    // this needs the interval to be the last one.
    const uint32_t count = kind == kDLGFillNumbers ? kSHFillArgInterval : kSHFillArgCount;
    if (count == kSHFillArgCount) {
        TKValueSet(&args[kSHFillArgInterval], interval, kTKValLong);
        args[kSHFillArgInterval].flags = 0;
    }
    // The error is caught here so that the argument records are cleared below whether the fill
    // worked or not.
    const TKCaught failed =
        TKCatch([&] { TKExecuteCommand(context, nullptr, kSHMethodRangeFill, args, count, 0, 0); });
    for (TKValue& a : args) TKValueClear(&a);
    // The fill reported its own refusal; the dialog stays for another try.
    return failed ? 0 : 1;
}

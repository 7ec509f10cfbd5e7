// The print settings' members by id: page numbers, title ranges, option bits, measures in twips
// and in the user's unit, header and footer texts, the choices, the print range and selection,
// and the three commands.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prrefresh.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "resources/printstringids.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Measurement units of the preferences.
enum : uint32_t { kUnitCentimetres = 256, kUnitInches = 257, kUnitPoints = 258, kUnitTwips = 260 };
// The field characters that AppendHFChar appends, by code 256..261.
constexpr char kFieldChars[] = {'#', '%', '+', '@', '\\', '^'};

// Marks the value before raising, so that a caller who catches the raise still finds the mark; the
// members in the user's unit copy it from their inner value to the caller's. A call without a
// value is reported and raised all the same.
[[noreturn]] void Refuse(TKMemberCall& call, uint32_t code)
{
    if (call.value) call.value->flags |= kTKValOutOfRange;
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// Clears what the value held before it sets the new payload. Signed measures come in cast to
// uint32_t, which keeps their bits for the long type.
void Answer(TKValue* value, uintptr_t payload, uint16_t type)
{
    TKValueClear(value);
    TKValueSet(value, payload, type);
}

// A null text becomes the empty string, so the value is then a text and not an empty value.
// Members that must tell "none" from "empty text", such as the paper's name, clear the value
// themselves.
void AnswerText(TKValue* value, const char* text)
{
    TKValueClear(value);
    TKValueSetString(value, text ? text : "", 0);
}

// No object leaves the value cleared. The payload is the address as TKcObject, because ObjectOf
// reads it back as that type; storing the address of the derived class could differ from it.
void AnswerObject(TKValue* value, TKcSafeObj* object)
{
    TKValueClear(value);
    if (object) TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(object)), kTKValObject);
}

// A number of a value of any numeric type, rounded to the nearest integer.
int32_t NumberOf(const TKValue* value)
{
    // An empty value counts as 0, so setting a number from it stores 0 and setting an option from
    // it turns the option off.
    if (value->flags & kTKValEmpty) return 0;
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (value->type == kTKValReal) return int32_t(std::lround(TKValueReal(value)));
    return TKValueLong(value);
}

// Keeps the fraction, which NumberOf would round away: a margin of 2.5 centimetres must reach the
// multiplication by twips per unit as 2.5, not as 3.
double RealOf(const TKValue* value)
{
    if (value->type == kTKValReal) return TKValueReal(value);
    return double(TKValueLong(value));
}

// The object of a value, or none for an empty value.
TKcSafeObj* ObjectOf(TKMemberCall& call)
{
    const TKValue* value = call.value;
    if (value->flags & kTKValEmpty) return nullptr;
    // An empty value has been answered by now, so clearing an object property is no error; a
    // number or a text given for an object is.
    if (value->type != kTKValObject && value->type != kTKValIdentity) Refuse(call, kTKErrCannotConvert);
    return TKCastTo<TKcSafeObj>(reinterpret_cast<TKcObject*>(value->payload), kTKcSafeObjId);
}

// The common way to store a field. An equal value leaves no undo record; a new one is written
// after the save, since the save has to find the old bytes still in the field.
template <typename T>
void Logged(T* field, T value, uint16_t undoMode)
{
    if (*field == value) return;
    PRUndoSave(field, sizeof(T), undoMode);
    *field = value;
}

// Works out the whole new option word and stores it through Logged, so an undo brings back the
// word as it was, and a bit that already stood as asked logs nothing.
void SetBit(PRcSetObj* s, uint32_t mask, bool on, uint16_t undoMode)
{
    Logged(&s->options, on ? s->options | mask : s->options & ~mask, undoMode);
}

// Puts an object, or none, into a pointer cell. When the mode logs undo, the old object is first
// detached through the undoable call, so that an undo can bring it back; the same object again
// changes nothing.
void SetCell(TKPtrCell* cell, TKcSafeObj* object, uint16_t undoMode)
{
    if (cell->object == object) return;
    if (PRUndoLogs(undoMode) && cell->object) TKPtrDetachUndoable(cell);
    TKPtrAssign(cell, object);
}

// The printer when one is ready, else null.
PRcDevice* ReadyDevice()
{
    PRcMgmtDSet* manager = PRGetManager();
    return manager ? PRReadyDevice(manager) : nullptr;
}

// Reads the paper's data again when the flag calls it stale. The device may be null here and is
// passed on as it is.
void RefreshIfStale(PRcSetObj* s, PRcDevice* device)
{
    if (s->flags & kPRSetPaperStale) PRSettingsRefreshPaper(s, device);
}

// A new list of the printer's names, owned by the value.
void AnswerList(TKValue* value, TKCollection* list)
{
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(list), kTKValCollection);
    value->flags = kTKValOwned;
}

// The paper of an id taken by the printer and read back; an id it lacks leaves the printer's
// own paper, which the reading restores.
void TakePaper(PRcSetObj* s, PRcDevice* device, int16_t id)
{
    // Without a printer nothing is measured: the caller has stored the id, and the sizes stay as
    // they were.
    if (!device) return;
    PRDeviceSetPaper(device, id);
    PRSettingsRefreshPaper(s, device);
}

// The part through which an object counts its members. The selection's name and type use it to
// tell a collection of ranges from a single object, which gives null, as no object does.
TKcViewSetMemberPart* MembersOf(TKcObject* object)
{
    return object ? static_cast<TKcViewSetMemberPart*>(object->CastTo(kTKTraitViewSetMembers)) : nullptr;
}

// The name that the dialogs show for an object (a range's reference), at most 283 bytes.
std::string NameOf(TKcObject* object)
{
    // The buffer starts as zeros, so an object that has no name to give yields an empty string.
    char name[284] = {};
    if (auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId)) named->GetName(name, sizeof name);
    return name;
}

// The type text of an object: the type name of a data set, else none.
std::string TypeOf(TKcObject* object)
{
    // Starts as zeros for the same reason: an object that is no data set, or none at all, gives an
    // empty type.
    char type[64] = {};
    if (auto* set = TKCastTo<TKcDSet>(object, kTKcDSetId)) set->GetTypeName(type, sizeof type);
    return type;
}

// The application's unit of measure, inches when the preferences do not say.
uint32_t MeasureUnit()
{
    // A raise while the application is asked is caught and an empty answer is passed over; both
    // leave the preset inches standing.
    TKValue unit;
    TKValueInitRecord(&unit);
    uint32_t answer = kUnitInches;
    TKQuietSection quiet;
    if (TKcObject* app = TKGetApp())
        if (!TKCatch([&] { TKInvokeById(app, 0, kPREFIntlUnitsOfMeasure, &unit, 0); }) &&
            !(unit.flags & kTKValEmpty))
            answer = uint32_t(NumberOf(&unit));
    TKValueClear(&unit);
    return answer;
}

// A unit of measure: `units` of it are `twips` twips, and it shows steps of 1/steps.
struct UnitScale {
    uint32_t unit;
    double units, twips, steps;
};
// The centimetre row holds whole numbers instead of a rounded factor: an inch is 2.54 centimetres
// or 1440 twips, so 254 centimetres are 144000 twips. Steps of 10 show tenths, steps of 1000
// thousandths.
constexpr UnitScale kUnitScales[] = {
    {kUnitCentimetres, 254, 144000, 10},
    {kUnitInches, 1, 1440, 1000},
    {kUnitPoints, 1, 20, 1},
    {kUnitTwips, 1, 1, 1},
};

// Null for a unit that has no row. Both conversions then answer false: a get leaves the value
// empty and a set changes nothing.
const UnitScale* ScaleOf(uint32_t unit)
{
    for (const UnitScale& scale : kUnitScales)
        if (scale.unit == unit) return &scale;
    return nullptr;
}

// Twips in the user's unit: rounded as the unit shows it.
bool FromTwips(int32_t twips, uint32_t unit, double* out)
{
    // For example, 1440 twips in centimetres: 1440 * 254 * 10 / 144000 is 25.4, rounded to 25
    // steps, shown as 2.5. In inches 1000 twips give 694.4 steps of a thousandth, shown as 0.694.
    const UnitScale* scale = ScaleOf(unit);
    if (!scale) return false;
    *out = double(std::lround(double(twips) * scale->units * scale->steps / scale->twips)) / scale->steps;
    return true;
}

// The factor for the way back, unrounded: 144000 / 254 is about 566.93 twips for a centimetre,
// 1440 for an inch. The caller rounds after multiplying.
bool TwipsPerUnit(uint32_t unit, double* out)
{
    const UnitScale* scale = ScaleOf(unit);
    if (!scale) return false;
    *out = scale->twips / scale->units;
    return true;
}

// The twips property behind a member in the user's unit.
uint32_t TwipsMember(uint32_t id)
{
    // The members in the user's unit, from the top margin to the paper's width, must keep the
    // order of their twips members, because the distance from the first one is carried over. An id
    // outside that range counts as the footer's height unless it is the header's, so the caller
    // lets no others in.
    if (id >= kPRPropUITopMargin && id <= kPRPropUIPaperWidth)
        return kPRPropTopMargin + (id - kPRPropUITopMargin);
    return id == kPRPropUIHeaderHeight ? kPRPropHeaderHeight : kPRPropFooterHeight;
}

// What a change of an option bit asks for, by bit (0..18).
constexpr uint8_t kOptionRefresh[19] = {1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 4, 4, 4};
// What a change of a page number asks for: Copies, from, to, first number, scale, paper.
constexpr uint8_t kPageRefresh[kPRPageNumbers] = {0, 1, 1, 2, 4, 8};

// Margins that leave no room on the printer's page refuse the set that made them.
void CheckMargins(TKMemberCall& call, PRcSetObj* s)
{
    if (!PRSettingsCheckMargins(s, call.undoMode)) Refuse(call, kPRErrMargins);
}

// The mask of PrintContents over eight option bits, in its order.
constexpr uint32_t kContentsBits[8] = {
    kPRPropSheetDataPrint,  kPRPropCellCommentsPrint,          kPRPropFormulasPrint,
    kPRPropGridLinesPrint,  kPRPropChartsPicturesAndDrawPrint, kPRPropAllPagesPrint + 5,
    kPRPropSheetFramePrint, kPRPropOutlineFramePrint,
};

}  // namespace

// The one entry for get, set and command. Commands are dealt with first; then ids that form ranges
// are turned into an index of an array or a bit, and the switch takes the single ones. A reason
// that is neither command nor get is handled as a set. Most sets store through Logged, check the
// margins where the page's room changes, and at the end ask for the refresh that fits; a refusal
// raises before that request.
void PRcSetObj::SetPart::Invoke(TKMemberCall& call)
{
    PRcSetObj* s = settings_;
    const uint16_t undo = call.undoMode;
    if (call.reason == kTKCallCommand) {
        // A missing argument reads as 0. For the codes that start at 256 this falls outside the
        // range, so an incomplete AppendHFChar does nothing.
        const auto argument = [&](uint32_t i) { return i < call.count ? NumberOf(&call.args[i]) : 0; };
        switch (call.id) {
        case kPRCmdAppendHFChar: {
            // Both codes count from 256: 257 and 256 append '#' to the text of index 1, the second
            // of the six. Codes outside the ranges are ignored without an error.
            const int32_t which = argument(0) - 256, code = argument(1) - 256;
            if (which < 0 || which >= kPRTexts || code < 0 || code >= int32_t(sizeof kFieldChars)) return;
            std::string text = s->Text(which) ? s->Text(which) : "";
            text += kFieldChars[code];
            // Set as the text property, so that a backslash takes its range.
            TKValue set;
            TKValueInitRecord(&set);
            TKValueSetString(&set, text.c_str(), 0);
            // The copy keeps the undo mode of the command; reason, id and value become those of a
            // text's set, and the arguments go, since they belong to the command.
            TKMemberCall textCall = call;
            textCall.reason = kTKCallSet;
            textCall.id = kPRPropHeaderLeft + uint32_t(which);
            textCall.value = &set;
            textCall.args = nullptr;
            textCall.count = 0;
            // Caught so that the local value is cleared before the refusal travels on. Refuse has
            // already reported it, so the code is raised again without a second report.
            const TKCaught refused = TKCatch([&] { Invoke(textCall); });
            TKValueClear(&set);
            if (refused) TKThrow(refused.code);
            return;
        }
        case kPRCmdSMISetPrintCentering: {
            // Code 1 sets both bits; 0, a missing argument and any other number besides 2 and 3
            // clear both.
            const int32_t code = argument(0);
            if (code == 2 || code == 3) return;  // both get an empty value: nothing changes
            const uint32_t mask =
                (1u << PROptionBit(kPRPropAllPagesPrint + 1)) | (1u << PROptionBit(kPRPropAllPagesPrint + 2));
            SetBit(s, mask, code == 1, undo);
            return;
        }
        case kPRCmdSMISetPrintRange: {
            // The active view's object serves all three choices: 1 makes it the print selection, 2
            // the column titles, 3 the row titles. Any other number changes nothing.
            TKcSafeObj* object = TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId);
            switch (argument(0)) {
            case 1:
                Logged(&s->printWhat, uint16_t(kPRPrintWhatSelection), undo);
                PRSetPrintRangeFrom(s, object, undo);
                return PRSetCheckRequest(s, kPRRefreshSource);
            case 2:
            case 3:
                SetCell(argument(0) == 2 ? &s->columnTitles : &s->rowTitles, PRRangeForSettings(s, object),
                        undo);
                return PRSetCheckRequest(s, kPRRefreshLayout);
            default:
                return;
            }
        }
        default:
            Refuse(call, kTKErrNoMember);
        }
    }
    const bool get = call.reason == kTKCallGet;
    TKValue* value = call.value;
    const uint32_t id = call.id;

    // A negative answer means that the id is no option; otherwise the bit gives the mask, bit 3
    // for instance the mask 8.
    if (int32_t bit = PROptionBit(id); bit >= 0) {
        const uint32_t mask = 1u << bit;
        if (get) return Answer(value, (s->options & mask) ? 1 : 0, kTKValBool);
        // This bit can be asked for but not set from outside.
        if (mask == kPROptionPaperSizeCustom) Refuse(call, kTKErrReadOnly);
        const bool on = NumberOf(value) != 0;
        // Setting an option to what it already is ends here, so it neither logs nor asks for a
        // refresh.
        if (((s->options & mask) != 0) == on) return;
        SetBit(s, mask, on, undo);
        // Turning a fit option on measures the heights at once; turning it off leaves the height
        // that was last in force.
        if (on && (mask == kPROptionFitLargestHeader || mask == kPROptionFitLargestFooter))
            PRSettingsHeaderHeights(s, true, undo);
        // Runs for a change in either direction, on or off.
        if (mask == kPROptionSeparatePages) {
            PRGetPrintRange(s, undo);
            s->flags |= kPRSetSeparateSet;
        }
        // The table has entries for bits 0 to 18; an option with a higher bit needs its entry
        // added there before it can be set.
        return PRSetCheckRequest(s, kOptionRefresh[bit]);
    }
    if (id == kPRPropPaperSize) {
        PRcDevice* device = ReadyDevice();
        // Done before both get and set: a get then answers the paper as the printer has it now,
        // and a set keeps that one as the paper to go back to.
        RefreshIfStale(s, device);
        if (get) return Answer(value, s->pages[kPRPaper], kTKValLong);
        const uint16_t old = s->pages[kPRPaper];
        // The id is stored first because the margin check works on the settings themselves. If it
        // refuses, the old id goes back and the printer is given the old paper again, so that the
        // two agree before the raise.
        Logged(&s->pages[kPRPaper], uint16_t(NumberOf(value)), undo);
        if (!PRSettingsCheckMargins(s, undo)) {
            s->pages[kPRPaper] = old;
            TakePaper(s, device, int16_t(old));
            Refuse(call, kPRErrMargins);
        }
        TakePaper(s, device, int16_t(s->pages[kPRPaper]));
        return PRSetCheckRequest(s, kPRRefreshPaper);
    }
    // The ids from Copies up to the paper size follow the order of the pages array, and the same
    // distance picks the refresh: the scale, at distance 4, asks for 4, while Copies asks for
    // nothing.
    if (id >= kPRPropCopies && id < kPRPropPaperSize) {
        uint16_t& page = s->pages[id - kPRPropCopies];
        if (get) return Answer(value, page, kTKValLong);
        Logged(&page, uint16_t(NumberOf(value)), undo);
        return PRSetCheckRequest(s, kPageRefresh[id - kPRPropCopies]);
    }
    if (id >= kPRPropTopMargin && id <= kPRPropPaperWidthMaximum) {
        int32_t& measure = s->measures[id - kPRPropTopMargin];
        if (get) return Answer(value, uint32_t(measure), kTKValLong);
        // The paper's height and its bounds are the printer's.
        if (id == kPRPropPaperHeight || id > kPRPropPaperWidth) return;
        // Negative measures become 0. A measure that stays the same returns before the margin
        // check and the layout request.
        const int32_t wanted = std::max(NumberOf(value), 0);
        if (measure == wanted) return;
        Logged(&measure, wanted, undo);
        // Comes after the store, since the check reads the measures from the settings; a refusal
        // raises here and no new layout is asked for.
        CheckMargins(call, s);
        return PRSetCheckRequest(s, kPRRefreshLayout);
    }
    if (id >= kPRPropHeaderLeft && id <= kPRPropFooterRight) {
        const int index = int(id - kPRPropHeaderLeft);
        if (get) return AnswerText(value, s->Text(index));
        // An empty value removes the text.
        const char* given = (value->flags & kTKValEmpty) ? nullptr : TKValueText(value);
        s->SetText(index, given, undo);
        // A text that begins with a backslash shows a range: a lone backslash the selection.
        const char* stored = s->Text(index);
        if (stored && stored[0] == '\\' && std::strlen(given) <= kPRTextMost) {
            TKcSafeObj* range = nullptr;
            // With nothing behind the backslash, the reference of the source is appended and the
            // completed text is stored a second time. Otherwise what follows the backslash is
            // parsed: from \A1:B2 the parser gets A1:B2.
            if (!stored[1]) {
                std::string text = stored;
                range = PRAppendSourceRef(s, &text);
                s->SetText(index, text.c_str(), undo);
            } else {
                range = PRParseHeaderRef(s, stored + 1);
            }
            // Attached before the refusal, so a reference that names no range also drops the range
            // attached earlier; the text itself stays as stored, and the raise skips the heights
            // and the refresh.
            PRAttachHeaderRef(s, range, index, undo);
            if (!range) Refuse(call, kTKErrCoreUnusable);
        } else {
            // A plain text shows no range, so one left from the text before it is taken off.
            PRAttachHeaderRef(s, nullptr, index, undo);
        }
        // A different text can need a different height, so the heights are measured before the
        // refresh is asked for.
        PRSettingsHeaderHeights(s, true, undo);
        return PRSetCheckRequest(s, kPRRefreshHeaders);
    }
    if ((id >= kPRPropUITopMargin && id <= kPRPropUIPaperWidth) || id == kPRPropUIHeaderHeight ||
        id == kPRPropUIFooterHeight) {
        const uint32_t unit = MeasureUnit();
        // The work is done by the twips member, through a second pass of this method with an inner
        // value. TwipsMember answers ids outside this branch, so the pass goes no deeper.
        TKMemberCall twips = call;
        twips.id = TwipsMember(id);
        TKValue inner;
        TKValueInitRecord(&inner);
        twips.value = &inner;
        if (get) {
            Invoke(twips);
            double shown = 0;
            const bool known = FromTwips(NumberOf(&inner), unit, &shown);
            TKValueClear(&inner);
            // The caller's value is cleared first, so an unknown unit answers empty and not a
            // number in the wrong unit.
            TKValueClear(value);
            if (known) TKValueSetReal(value, shown);
            return;
        }
        double per = 0;
        if (!TwipsPerUnit(unit, &per)) return;
        // 2.5 centimetres times 566.93 is 1417.3, stored as 1417 twips; a get turns these into
        // 24.99 steps, rounded to 25, and shows 2.5 again.
        TKValueSet(&inner, uint32_t(int32_t(std::lround(RealOf(value) * per))), kTKValLong);
        const TKCaught refused = TKCatch([&] { Invoke(twips); });
        // Refuse marked the inner value, which the caller does not see; without this copy the mark
        // would be lost when the inner value is cleared.
        if (inner.flags & kTKValOutOfRange) value->flags |= kTKValOutOfRange;
        TKValueClear(&inner);
        if (refused) TKThrow(refused.code);
        return;
    }
    switch (id) {
    case kPRPropColumnTitleRange:
    case kPRPropRowTitleRange: {
        TKPtrCell& cell = id == kPRPropColumnTitleRange ? s->columnTitles : s->rowTitles;
        if (get) return AnswerObject(value, cell.object);
        // An empty value passes no object on; an object goes through PRRangeForSettings first, and
        // the cell holds what that answers.
        SetCell(&cell, PRRangeForSettings(s, ObjectOf(call)), undo);
        return PRSetCheckRequest(s, kPRRefreshLayout);
    }
    case kPRPropPrintContents: {
        if (get) {
            // Each bit of the answer follows the place in kContentsBits, not the bit in the option
            // word: 9, bits 0 and 3, means sheet data and grid lines.
            uint32_t mask = 0;
            for (int i = 0; i < 8; ++i)
                if (s->Option(kContentsBits[i])) mask |= 1u << i;
            return Answer(value, mask, kTKValLong);
        }
        // Sets all eight options at once: a bit that is missing from the mask turns its option
        // off. With 1, only the sheet data stay on among the eight.
        const uint32_t mask = uint32_t(NumberOf(value));
        for (int i = 0; i < 8; ++i) SetBit(s, 1u << PROptionBit(kContentsBits[i]), mask >> i & 1, undo);
        return;
    }
    case kPRPropHeaderHeight:
    case kPRPropFooterHeight: {
        const bool header = id == kPRPropHeaderHeight;
        int32_t& height = header ? s->headerHeight : s->footerHeight;
        if (get) return Answer(value, uint32_t(height), kTKValLong);
        s->flags |= kPRSetHeightsSet;
        int32_t wanted = std::max(NumberOf(value), 0);
        // On a ready printer the height leaves the other side's room on the paper.
        if (PRcDevice* device = ReadyDevice()) {
            // Read without asking whether the paper is stale, because the room below is worked out
            // from the paper's height.
            PRSettingsRefreshPaper(s, device);
            // The texts of the other side start at index 3 (footers) when the header is set and at
            // 0 (headers) when the footer is. If none of its three texts is there, its height
            // takes no room.
            const int others = header ? 3 : 0;
            const bool other = s->texts[others] || s->texts[others + 1] || s->texts[others + 2];
            const uint32_t room = uint32_t(s->measures[kPRPaperHeight] - s->measures[kPRTopMargin] -
                                           s->measures[kPRBottomMargin]);
            const uint32_t kept = other ? uint32_t(header ? s->footerHeight : s->headerHeight) : 0;
            // For example, a paper of 15840 twips with margins of 1440 above and below leaves
            // 12960. With 720 kept for the footer, a header of 13000 is cut to 12240; when the
            // other side takes all the room, the height becomes 0.
            if (room < uint32_t(wanted) + kept) wanted = room > kept ? int32_t(room - kept) : 0;
        }
        if (height != wanted) {
            Logged(&height, wanted, undo);
            if (!PRSettingsCheckMargins(s, undo)) Refuse(call, kPRErrMargins);
            PRSetCheckRequest(s, kPRRefreshLayout);
        }
        // A height given by hand ends the fitting to the largest text, even when the height did
        // not change. A refused height raises before this and leaves the option on.
        SetBit(s, header ? kPROptionFitLargestHeader : kPROptionFitLargestFooter, false, undo);
        return;
    }
    case kVRDPropPrintWhat:
    case kPRPropFitToPage:
    case kPRPropOrientation:
    case kPRPropPrintWhatScript:
    case kPRPropFitDrawnObjectToPage: {
        // The five choices are all 16-bit fields, so get and set can share one path; what differs
        // between them is dealt with after the store.
        uint16_t* field = id == kVRDPropPrintWhat        ? &s->printWhat
                          : id == kPRPropFitToPage       ? &s->fitToPage
                          : id == kPRPropOrientation     ? &s->orientation
                          : id == kPRPropPrintWhatScript ? &s->printWhatScript
                                                         : &s->fitDrawnObject;
        if (get) return Answer(value, *field, kTKValLong);
        // Kept for the orientation, the one choice here that the margin check can refuse.
        const uint16_t old = *field;
        Logged(field, uint16_t(NumberOf(value)), undo);
        if (id == kPRPropOrientation && !PRSettingsCheckMargins(s, undo)) {
            // The printer measured the refused orientation: it takes the kept one again.
            *field = old;
            if (PRcDevice* device = PRSettingsReadyDevice(s)) PRDeviceApplySettings(device, s, kPRSet);
            Refuse(call, kPRErrMargins);
        }
        // Printing the selection takes the selection of now when the settings have none.
        if (id == kVRDPropPrintWhat && *field == kPRPrintWhatSelection && s->kind != kPRKindDefault &&
            !s->printSelection.object)
            PRSetPrintRangeFrom(s, PRFindPrintSource(s, PRDocSelection(s)), undo);
        // What is printed asks for a new source, the orientation for new paper measures, and the
        // two fit choices for a new layout.
        const bool source = id == kVRDPropPrintWhat || id == kPRPropPrintWhatScript;
        return PRSetCheckRequest(s, source                     ? kPRRefreshSource
                                    : id == kPRPropOrientation ? kPRRefreshPaper
                                                               : kPRRefreshLayout);
    }
    case kPRPropDuplex: {
        // Without a printer that is ready the answer is simplex, and a set changes nothing.
        PRcDevice* device = ReadyDevice();
        if (get) return Answer(value, device ? PRDeviceDuplex(device, kPRGet, 0) : kPRSimplex, kTKValLong);
        if (!device) return;
        // The settings keep what the device call answers, not the number asked for; the apply
        // after it then passes the settings to the printer.
        Logged(&s->duplex, PRDeviceDuplex(device, kPRSet, uint16_t(NumberOf(value))), undo);
        PRDeviceApplySettings(device, s, kPRSet);
        return;
    }
    case kPRPropPrintUIContext:
    case kPRPropPrintWhatUIContext: {
        if (!get) return;
        // Tested first: during a script's run the answer does not depend on any object.
        if (s->flags & kPRSetScriptRun) return Answer(value, kPRSourceScriptRun, kTKValLong);
        TKcSafeObj* object = id == kPRPropPrintUIContext ? s->source.object : s->printSelection.object;
        // Without an object of its own the document's selection decides; without that as well the
        // answer is one sheet.
        if (!object) object = PRFindPrintSource(s, PRDocSelection(s));
        return Answer(value, object ? PRSourceKind(s, object) : uint16_t(kPRSourceOneSheet), kTKValLong);
    }
    case kPRPropPaperSizeName: {
        PRcDevice* device = ReadyDevice();
        RefreshIfStale(s, device);
        // Settings without a paper name answer an empty value, not an empty text.
        if (get) return s->paperName ? AnswerText(value, s->paperName) : TKValueClear(value);
        if (!device) return;
        const int16_t paper =
            PRDeviceFindPaperByName(device, (value->flags & kTKValEmpty) ? nullptr : TKValueText(value));
        const uint16_t old = s->pages[kPRPaper];
        Logged(&s->pages[kPRPaper], uint16_t(paper), undo);
        if (paper == 0) Refuse(call, kPRErrPrinter);
        // Naming the paper already in use needs no margin check; it is still taken by the printer
        // below, which reads its sizes again.
        if (uint16_t(paper) != old && !PRSettingsCheckMargins(s, undo)) {
            s->pages[kPRPaper] = old;
            TakePaper(s, device, int16_t(old));
            Refuse(call, kPRErrMargins);
        }
        TakePaper(s, device, paper);
        // Compared after the printer took the paper, as the reading back can leave another id in
        // the settings than the one asked for.
        if (s->pages[kPRPaper] != old) PRSetCheckRequest(s, kPRRefreshPaper);
        return;
    }
    case kPRPropPaperBinName: {
        PRcDevice* device = ReadyDevice();
        if (get) return device ? AnswerText(value, PRDeviceGetBinName(device).c_str()) : TKValueClear(value);
        // The bin is read from and written to the device itself. No field of the settings changes
        // here, so there is nothing to log or refresh.
        if (device && !(value->flags & kTKValEmpty)) PRDeviceSetBinByName(device, TKValueText(value));
        return;
    }
    case kPRPropPaperBinNames:
    case kPRPropPaperSizeNames: {
        // The printer's bins and papers: none without a printer that is ready.
        if (!get) return;
        PRcDevice* device = ReadyDevice();
        if (!device) return TKValueClear(value);
        return AnswerList(value,
                          id == kPRPropPaperBinNames ? PRDeviceBinNames(device) : PRDevicePaperNames(device));
    }
    case kPRPropMarginUnits: {
        if (!get) return;
        const uint32_t unit = MeasureUnit();
        // Centimetres and inches have a text; points and twips get the id 0, which loads nothing
        // and answers an empty text.
        const uint32_t text = unit == kUnitCentimetres ? kStrPrintCentimetres
                              : unit == kUnitInches    ? kStrPrintInches
                                                       : 0;
        uint16_t length = 0;
        const char* loaded = text ? TKLoadString(text, &length) : nullptr;
        AnswerText(value, loaded ? loaded : "");
        // Released after the value was set from it, and not at all when the loading failed.
        if (loaded) TKResourceRelease(loaded);
        return;
    }
    case kPRPropPrintSelectionName: {
        if (!get) return;
        // The held selection goes before the document's. A collection with members gives one fixed
        // text in place of a list of names; an object that is no collection gives its own name.
        TKcSafeObj* object = s->printSelection.object ? s->printSelection.object : PRDocSelection(s);
        if (TKcViewSetMemberPart* members = MembersOf(object)) {
            if (members->Count() > 0) return AnswerText(value, PRLoadText(kStrPrintSeveralRanges).c_str());
            // A collection that lost its ranges prints the selection again.
            SetCell(&s->printSelection, nullptr, undo);
            object = PRDocSelection(s);
        }
        if (!object) return TKValueClear(value);
        return AnswerText(value, NameOf(object).c_str());
    }
    case kPRPropPrintSelectionType: {
        if (!get) return;
        // The held object decides the type when it is a collection with members; in every other
        // case the type is that of the document's selection.
        TKcViewSetMemberPart* members = MembersOf(s->printSelection.object);
        return AnswerText(
            value,
            TypeOf(members && members->Count() > 0 ? s->printSelection.object : PRDocSelection(s)).c_str());
    }
    case kPRPropSheetSelectionName:
    case kPRPropSheetSelectionType: {
        if (!get) return;
        TKcSafeObj* object = TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId);
        // Without an active object both answer an empty text. The strings built here live until
        // the call is over, by which time AnswerText has set the value from them.
        return AnswerText(value, id == kPRPropSheetSelectionName ? (object ? NameOf(object).c_str() : "")
                                                                 : TypeOf(object).c_str());
    }
    case kPRPropPrintRange:
    case kPRPropPrintSelection: {
        if (get) {
            TKcSafeObj* held = id == kPRPropPrintRange ? s->printRange.object : s->printSelection.object;
            // The print range answers an object only when it is a sheet range; the print selection
            // answers whatever it holds.
            if (id == kPRPropPrintRange && !SHRangeOf(held)) held = nullptr;
            return AnswerObject(value, held);
        }
        TKcSafeObj* object = ObjectOf(call);
        // Both properties are set in the same way, so setting either one replaces what the
        // settings print. An empty value goes back to printing the sheet.
        PRSetPrintRangeFrom(s, object, undo);
        if (!object) s->printWhat = kPRPrintWhatSheet;
        return PRSetCheckRequest(s, kPRRefreshSource);
    }
    case kPRPropFormulaFontSID:
    case kPRPropCellNotesFontSID:
        if (!get) return;
        // Places 6 and 8 of the style list; both can be read, and a set is ignored.
        return Answer(value, s->styles[id == kPRPropFormulaFontSID ? 6 : 8], kTKValLong);
    case kPRPropTotalNumberPages:
        // The page count is the print model's; settings without one have none to give.
        if (get) TKValueClear(value);
        return;
    case kPRPropWhichHeaderFooter:
        if (get) return Answer(value, s->whichHeaderFooter, kTKValLong);
        Logged(&s->whichHeaderFooter, uint32_t(NumberOf(value)), undo);
        return;
    default:
        // An id that nothing above took is refused, for get and set alike.
        Refuse(call, kTKErrBadProperty);
    }
}

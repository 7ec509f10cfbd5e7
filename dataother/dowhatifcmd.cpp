// The what-if table commands of one, two and three inputs, the reset of their presets and the
// repeat of the last table from them.
#include "dataother/docommands.h"

#include "cellengine/cereport.h"
#include "core/dbase/doanalysis.h"
#include "framework/kernel/tkreport.h"

#include <iterator>

namespace {

// A kind of table: its command, its arguments and the presets that keep them, in argument order
// (the table, the inputs, with three inputs the formula cell).
struct TableKind {
    uint32_t command;
    uint32_t count;
    uint32_t presets[5];
};
constexpr TableKind kKinds[] = {
    {kDOCmdWhatIfTable1, 2, {kDOPresetWhatIf1Output, kDOPresetWhatIf1Input}},
    {kDOCmdWhatIfTable2, 3, {kDOPresetWhatIf2Output, kDOPresetWhatIf2Input1, kDOPresetWhatIf2Input2}},
    {kDOCmdWhatIfTable3,
     5,
     {kDOPresetWhatIf3Output, kDOPresetWhatIf3Input1, kDOPresetWhatIf3Input2, kDOPresetWhatIf3Input3,
      kDOPresetWhatIf3Formula}},
};

// The table of a kind (1 to 3) over the ranges in argument order; with two inputs the table's
// first cell is the formula.
uint32_t RunTable(uint32_t kind, RGcRange* const ranges[5])
{
    CMRefRecord records[5];
    const CMRefRecord* refs[5];
    for (uint32_t i = 0; i < 5; ++i) refs[i] = DOReferenceOf(ranges[i], &records[i]);
    if (kind == 1) return DOWhatIf1(refs[0], refs[1]);
    if (kind == 2) return DOWhatIf23(refs[0], refs[1], refs[2], nullptr, refs[0]);
    return DOWhatIf23(refs[0], refs[1], refs[2], refs[3], refs[4]);
}

uint32_t Reported(uint32_t rc) { return rc == kDOTableTooSmall ? kDOMissingTableReport : rc; }

// Argument records that let go of what they hold on every way out.
struct Records {
    TKValue values[5];
    Records()
    {
        for (TKValue& v : values) TKValueInitRecord(&v);
    }
    ~Records()
    {
        for (TKValue& v : values) TKValueClear(&v);
    }
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
};

}  // namespace

void DOWhatIfTableCmd(DOcDSet* set, uint32_t id, TKValue* args, uint32_t count)
{
    CLcFolder* doc = set->OwnerDocument();
    const uint32_t kind = id - kDOCmdWhatIfTable1 + 1;
    const TableKind& k = kKinds[kind - 1];
    RGcRange* ranges[5] = {};
    for (uint32_t i = 0; i < k.count && i < count; ++i) ranges[i] = DORebindArgument(doc, &args[i]);
    uint32_t rc = RunTable(kind, ranges);
    for (uint32_t i = 0; i < k.count && i < count; ++i) DOStorePreset(doc, k.presets[i], &args[i]);
    TKValue last;
    TKValueInitRecord(&last);
    TKValueSet(&last, kind, kTKValLong);
    DOStorePreset(doc, kDOPresetLastWhatIf, &last);
    if (rc) CEReportError(Reported(rc));
}

void DOWhatIfTableReset(DOcDSet* set)
{
    CLcFolder* doc = set->OwnerDocument();
    for (const TableKind& k : kKinds)
        for (uint32_t i = 0; i < k.count; ++i) DOClearPreset(doc, k.presets[i]);
    TKValue zero;
    TKValueInitRecord(&zero);
    TKValueSet(&zero, 0, kTKValLong);
    DOStorePreset(doc, kDOPresetLastWhatIf, &zero);
}

void DORunLastWhatIfTable(DOcDSet* set)
{
    CLcFolder* doc = set->OwnerDocument();
    TKValue last;
    TKValueInitRecord(&last);
    TKInvokeById(doc, 0, kDOPresetLastWhatIf, &last, 0);
    const uint32_t kind = uint32_t(TKValueLong(&last));
    if (kind < 1 || kind > std::size(kKinds)) return;
    const TableKind& k = kKinds[kind - 1];
    Records records;
    RGcRange* ranges[5] = {};
    for (uint32_t i = 0; i < k.count; ++i) {
        TKInvokeById(doc, 0, k.presets[i], &records.values[i], 0);
        bool object = records.values[i].type == kTKValObject || records.values[i].type == kTKValIdentity;
        ranges[i] = object ? RGRangeOf(reinterpret_cast<TKcObject*>(records.values[i].payload)) : nullptr;
        if (!ranges[i]) return;
    }
    uint32_t rc = RunTable(kind, ranges);
    TKExecuteCommand(set, nullptr, k.command, records.values, k.count, kTKCallCheckOnly, 0);
    if (rc) TKReportError(Reported(rc), nullptr, nullptr, nullptr, 0, 0);
}

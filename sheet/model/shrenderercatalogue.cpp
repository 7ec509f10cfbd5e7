// The renderer's catalogue formats: formats of the catalogue given to the current sheet and
// to blocks, and what the catalogue says of the shown codes (index, decimals, the frequently
// used list, the replaceable symbol, the category), through the application's number-format
// services and their format manager.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "udf/ufcatalogue.h"
#include "udf/uftool.h"

namespace {

// The registered services, null while none (or another kind) are registered, and their manager.
UFcNumberFormatPart* Services() { return dynamic_cast<UFcNumberFormatPart*>(CENumberFormatToolGet()); }

// Looked up afresh on every call and never kept, so services registered later are picked up at
// once.
UFcFmtMgr* Catalogue()
{
    UFcNumberFormatPart* services = Services();
    return services ? services->Manager() : nullptr;
}

// Hands on the registered tool even when it is null. The helpers below check for a manager or
// services first; the index methods call this directly.
uint32_t NumberOf(uint32_t code) { return UFFormatNumberFromCode(CENumberFormatToolGet(), code); }

UFcFormat* EntryOf(uint32_t code)
{
    UFcFmtMgr* manager = Catalogue();
    return manager ? UFMgrFormatAt(manager, NumberOf(code)) : nullptr;
}

bool Frequent(uint32_t code)
{
    UFcFmtMgr* manager = Catalogue();
    return manager && UFFormatIsFlagged(manager, NumberOf(code)) == 1;
}

void SetFrequent(uint32_t code, bool on)
{
    if (UFcFmtMgr* manager = Catalogue()) UFMgrSetFrequentlyUsed(manager, NumberOf(code), on);
}

uint32_t SymbolPosition(uint32_t code)
{
    UFcFmtMgr* manager = Catalogue();
    return manager ? UFMgrSymbolPosition(manager, NumberOf(code)) : 0;
}

// Asks the services rather than their manager, because with select the call also changes the
// services' current category.
uint32_t CategoryOf(uint32_t code, bool select)
{
    UFcNumberFormatPart* services = Services();
    return services ? UFFormatCategory(services, NumberOf(code), select) : 0;
}

// The decimals a currency entry carries itself.
bool OwnDecimals(const UFcFormat* entry, int32_t* decimals)
{
    // Other categories return before decimals is written; FormatDecimalsFor relies on that to keep
    // the value it has already stored there.
    if (entry->category != kUFCategoryCurrencies && entry->category != kUFCategoryIsoCurrencies) return false;
    // The first section speaks for the whole format; an entry without one counts as having 0
    // decimals.
    const UFcCndFormat* section = entry->Section(0);
    *decimals = section ? section->digits.decimals2 : 0;
    return true;
}

const char* SymbolText(uint32_t code)
{
    UFcFmtMgr* manager = Catalogue();
    return manager ? UFMgrSymbolText(manager, NumberOf(code)) : nullptr;
}

}  // namespace

bool SHCellRenderer::SetDefaultFormat(int mode, uint32_t index, uint32_t decimals)
{
    UFFormatPair pair{};
    // The mapping comes before any change, so a format that cannot be mapped leaves the sheet's
    // default code as it was.
    if (!UFMapFormatCode(CENumberFormatToolGet(), mode, index, decimals, &pair)) return false;
    // Bits outside the mask keep their value in the default code.
    SetDefaultFormatBits(pair.mask, pair.value);
    return true;
}

bool SHCellRenderer::ApplyBlockFormatNumber(int mode, const SHCadbBlock& b, uint32_t index, uint32_t decimals)
{
    UFFormatPair pair{};
    if (!formatLayer || !UFMapFormatCode(CENumberFormatToolGet(), mode, index, decimals, &pair)) return false;
    SHFormatChange change{pair.mask, pair.value, 0, 0};
    formatLayer->SetSheets(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1], b.pair[2][1],
                           &change, true, true, true, false);
    // The band's collected runs date from before the change. With the band marked invalid,
    // CellDisplayData asks the layers directly until PrepareBand runs again.
    bandValid = false;
    ForgetLaidStyles();
    return true;
}

int32_t SHCellRenderer::DefaultFormatIndex()
{
    // Catalogue numbers count from 1 and indexes from 0, so number 1 gives index 0 and number 0
    // gives -1, the same answer as without a layer.
    return formatLayer ? int32_t(NumberOf(formatLayer->SheetDefaultCode(currentSheet))) - 1 : -1;
}

int32_t SHCellRenderer::DefaultFormatDecimals()
{
    if (!formatLayer) return -2;
    uint32_t code = formatLayer->SheetDefaultCode(currentSheet);
    UFcFormat* entry = EntryOf(code);
    // The decimal bits of the code mean something only when the entry's decimals may vary, so the
    // flag is checked before they are read.
    return entry && (entry->flags & kUFEntryDecimalsVary) ? int32_t(code & kCEFmtDecimals) : -2;
}

bool SHCellRenderer::DefaultFormatFreqUsed()
{
    return formatLayer && Frequent(formatLayer->SheetDefaultCode(currentSheet));
}

void SHCellRenderer::SetDefaultFormatFreqUsed(bool on)
{
    if (formatLayer) SetFrequent(formatLayer->SheetDefaultCode(currentSheet), on);
}

uint32_t SHCellRenderer::DefaultFormatTextKind()
{
    return formatLayer ? SymbolPosition(formatLayer->SheetDefaultCode(currentSheet)) : 0;
}

const char* SHCellRenderer::DefaultFormatText()
{
    return formatLayer ? SymbolText(formatLayer->SheetDefaultCode(currentSheet)) : nullptr;
}

uint32_t SHCellRenderer::CellFormatTextKind(uint32_t s, uint32_t column, uint32_t r)
{
    if (!formatLayer) return 0;
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(formatLayer, s, column, r));
    return SymbolPosition(SHCellFormatCode(formatLayer, cell, s));
}

const char* SHCellRenderer::CellFormatText(uint32_t s, uint32_t column, uint32_t r)
{
    if (!formatLayer) return nullptr;
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(formatLayer, s, column, r));
    return SymbolText(SHCellFormatCode(formatLayer, cell, s));
}

uint32_t SHCellRenderer::CellFormatCategory(uint32_t s, uint32_t column, uint32_t r)
{
    if (!formatLayer) return 0;
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(formatLayer, s, column, r));
    // The code is cut down to its number-format bits before the entry is looked up.
    UFcFormat* entry = EntryOf(SHCellFormatCode(formatLayer, cell, s) & kSHNumberFormatMask);
    // Takes the category from the entry itself, so a frequently used format still reports its own,
    // where DefaultFormatCategory answers 0.
    return entry ? entry->category : 0;
}

void SHCellRenderer::SetCellFormatFreqUsed(const SHCadbBlock& block, bool on)
{
    uint32_t code = 0;
    if (!formatLayer) return;
    // Whether the block is uniform is ignored here: in a mixed block only the format of the first
    // shown code changes its place in the list.
    BlockFormatCode(block, &code);
    SetFrequent(code, on);
}

bool SHCellRenderer::BlockFormatIndex(const SHCadbBlock& block, int32_t* index)
{
    uint32_t code = 0;
    // Without a layer index is not written, and the false looks just like that of a mixed block; a
    // caller should set index beforehand.
    if (!formatLayer) return false;
    bool uniform = BlockFormatCode(block, &code);
    *index = int32_t(NumberOf(code)) - 1;
    return uniform;
}

bool SHCellRenderer::BlockFormatFreqUsed(const SHCadbBlock& block, bool* on)
{
    uint32_t code = 0;
    if (!formatLayer) return false;
    bool uniform = BlockFormatCode(block, &code);
    *on = Frequent(code);
    return uniform;
}

uint32_t SHCellRenderer::DefaultFormatCategory(bool select)
{
    return formatLayer ? CategoryOf(formatLayer->SheetDefaultCode(currentSheet), select) : 0;
}

bool SHCellRenderer::BlockFormatCategory(const SHCadbBlock& block, uint32_t* category)
{
    uint32_t code = 0;
    if (!formatLayer) return false;
    // The uniform result doubles as the select argument, so a mixed block reports its first
    // category without moving the services' current one.
    bool uniform = BlockFormatCode(block, &code);
    *category = CategoryOf(code, uniform);
    return uniform;
}

void SHCellRenderer::SelectFormatCategory(uint32_t category)
{
    if (UFcNumberFormatPart* services = Services()) UFSelectCategory(services, category);
}

// The return value tells whether decimals holds a new number to apply. False can come with
// decimals untouched or with the current decimals in it, depending on the step that returned.
bool SHCellRenderer::FormatDecimalsFor(uint32_t index, int32_t* decimals)
{
    UFcFmtMgr* manager = Catalogue();
    // Adding 1 turns the index back into a catalogue number: index 0 asks for entry 1.
    UFcFormat* chosen = manager ? UFMgrFormatAt(manager, index + 1) : nullptr;
    if (!chosen || !(chosen->flags & kUFEntryDecimalsVary)) return false;
    *decimals = DefaultFormatDecimals();
    // -2 means that the current format has no decimals to carry over, so a number has to come from
    // the chosen format or the settings.
    if (*decimals == -2) {
        if (!OwnDecimals(chosen, decimals)) {
            // The code's decimals go up to 15. A setting of 4 is used as it is, while one of 20 is
            // replaced by 2.
            int32_t fallback = CEIntlSettings()->defaultDecimals;
            *decimals = fallback > 15 ? 2 : fallback;
        }
        return true;
    }
    // With 3 current decimals, a currency entry carrying 2 gives 2 and true; a format of another
    // category leaves 3 in place and gives false.
    return OwnDecimals(chosen, decimals);
}

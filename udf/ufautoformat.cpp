// The automatic format of formula results: the walk over the compiled code with its stack of
// format words, the formats of references, operators combining their operands' formats, and
// the @function rules.
#include "udf/udf_internal.h"
#include "udf/uftool.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmxchg.h"

#include <vector>

namespace {

constexpr uint32_t kGeneral = kCEFmtGeneral;
// CellFormat applies this mask itself, while RangeFormat passes it to the sheet service.
constexpr uint32_t kCellMask = 0xFFFF007F;  // bits 7..15 of a cell's code do not count
constexpr uint32_t kMaxStack = 0xFFFF;

// In words of this kind the low bits are not treated as decimals, so Combine and Merge never
// choose between two of them by size.
bool IsSpecialCode(uint32_t w) { return !(w & kCEFmtCatalogue) && (w & kCEFmtKind) == kCEKindSpecial; }
bool IsGeneral(uint32_t w) { return !(w & kCEFmtCatalogue) && (w & 0x7F) == kGeneral; }
uint32_t DecimalsOf(uint32_t w) { return w & kCEFmtDecimals; }

void Push(CEAutoFormatCtx* c, uint32_t word)
{
    // The stack owns the item from here on, and Pop is where it is deleted.
    c->Append(new (kTKAllocUnmanaged, kTKObjectsPool) CEAutoFormatItem(word), 0);
}

// The word on top, popped; false on an empty stack.
bool Pop(CEAutoFormatCtx* c, uint32_t* word)
{
    auto* item = static_cast<CEAutoFormatItem*>(c->RemoveLast(1, 0));
    if (!item) return false;
    *word = item->word;
    delete item;
    return true;
}

void Clear(CEAutoFormatCtx* c)
{
    // Each pass deletes one item, and the null that Pop meets on an empty stack ends the loop.
    uint32_t ignored;
    while (Pop(c, &ignored)) {}
}

// The format of a compact one-cell reference.
uint32_t CellFormat(const CEAutoFormatCtx* c, const FMCode* element)
{
    const CESheetServices* s = CEGetSheetServices();
    // Without a document or the sheet service the reference counts as general, so the walk goes on
    // instead of stopping.
    if (!c->document || !s || !s->cellFormatCode) return kGeneral;
    CMCellAddr address = 0;
    FMInlineCellToFile(element + 1, &address, c->fileId);
    return s->cellFormatCode(c->document, address) & kCellMask;
}

// The uniform format of a referenced range, else general.
uint32_t RangeFormat(const FMCode* element)
{
    // The element holds the id of a reference record, which is resolved into a local copy. A
    // missing service, record or file, a failed resolve and a range of mixed formats all give
    // general.
    const CESheetServices* s = CEGetSheetServices();
    const CMRefRecord* record = CMRefGet(FMGet32(element + 1));
    CMRefRecord range;
    if (!s || !s->rangeFormatUniform || !record || CMRefResolveToFile(record, &range, 0) != 0)
        return kGeneral;
    // The formats come from the file the range lies in, which may differ from the document of the
    // formula.
    const CEDocument* doc = CEFindFileByNumber(range.fileId);
    if (!doc) return kGeneral;
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(range.first)), uint16_t(CMAddrRow(range.first)),
                                uint16_t(CMAddrSheet(range.first)),  uint16_t(CMAddrColumn(range.last)),
                                uint16_t(CMAddrRow(range.last)),     uint16_t(CMAddrSheet(range.last))};
    uint32_t code = 0;
    return s->rangeFormatUniform(doc, extent, kCellMask, &code) ? code : kGeneral;
}

// The entry number of a currency word, for telling two currencies apart.
uint32_t EntryOf(uint32_t word) { return UFFormatNumberFromCode(CENumberFormatToolGet(), word); }

bool Combine(CEAutoFormatCtx* c, uint8_t op)
{
    uint32_t a = 0, b = 0;
    // The right operand was pushed last and comes off first. On a false return both operands are
    // already gone, which does no harm because false also ends the walk.
    if (!Pop(c, &b) || !Pop(c, &a)) return false;
    uint32_t ca = CEAutoFormatCategory(a), cb = CEAutoFormatCategory(b);
    bool currencyA = ca == 2 || ca == 3, currencyB = cb == 2 || cb == 3;
    // Two currencies must be the same catalogue entry. The tables see only categories and would
    // accept any pair of category 2.
    if (currencyA && currencyB && EntryOf(a) != EntryOf(b)) return false;
    uint8_t r = CEAutoOperatorCategory(op, ca, cb);
    if (r == kCEAutoNone) return false;
    // Every result category in the tables equals that of at least one operand, so pushing a or b
    // is enough. Fixed plus currency (1 and 2) gives 2 and pushes the currency word. When both
    // match, the word with more decimals wins, and a tie keeps the left one.
    if (ca == r && cb == r && !IsSpecialCode(b))
        Push(c, DecimalsOf(a) >= DecimalsOf(b) ? a : b);
    else
        Push(c, cb == r ? b : a);
    return true;
}

uint32_t SectionDecimals(UFcFmtMgr* m, uint32_t number)
{
    // decimals2 of the entry's first section is the count used; no manager, entry or section gives
    // 0.
    UFcFormat* entry = m ? UFMgrFormatAt(m, number) : nullptr;
    UFcCndFormat* section = entry ? entry->Section(0) : nullptr;
    return section ? section->digits.decimals2 : 0;
}

// A rule's format as it is pushed.
uint32_t Resolve(UFcFmtMgr* m, uint32_t word)
{
    if (word & kCEFmtCatalogue) {
        uint32_t number = (word >> 16) & 0x7FFF;
        // Only these two entries get their decimals filled in. 0x80110000 is entry 17, built with
        // two decimals, and becomes 0x80110002; entry 33 is built with none and stays 0x80210000.
        if (number == 17 || number == 33) return (word & ~kCEFmtDecimals) | SectionDecimals(m, number);
        return word;
    }
    // All seven low bits are compared, so only a bare kind word such as 0x20 or 0x30 from the rule
    // table matches a kind. One that already carries decimals falls to the default and is returned
    // unchanged.
    switch (word & 0x7F) {
    case kCEKindFixed:
    case kCEKindScientific:
    case kCEKindPercent:
    case kCEKindComma: {
        // A setting outside 0..15 would not fit the decimals bits and is replaced by 2.
        int32_t d = CEIntlSettings()->defaultDecimals;
        return (word & ~kCEFmtDecimals) | uint32_t(d < 0 || d > 15 ? 2 : d);
    }
    case kCEKindCurrency: {
        // The currency kind becomes the country's own catalogue entry. Currency index 5 means
        // entry 15, which gives 0x800F0000 plus that entry's decimals.
        uint32_t number = m ? UFFormatCode(m, kUFCategoryCurrencies) : 0;
        return kCEFmtCatalogue | number << 16 | SectionDecimals(m, number);
    }
    case kCEFmtDateIntl:
        // Entry 111, like entry 135 below, has its code text built from the international
        // settings.
        return kCEFmtCatalogue | 111u << 16;
    case kCEFmtTime3:
        return kCEFmtCatalogue | 135u << 16;
    default:
        return word;
    }
}

// Two formats of a rule-0 function merged: equal apart from their decimals, the larger kept.
bool Merge(uint32_t a, uint32_t b, uint32_t* merged)
{
    if (a == b) return (*merged = a), true;
    // Identical words have returned above, so a word of this kind has no partner left to merge
    // with.
    if (IsSpecialCode(a) || IsSpecialCode(b)) return false;
    if ((a & ~kCEFmtDecimals) != (b & ~kCEFmtDecimals)) return false;
    *merged = DecimalsOf(a) >= DecimalsOf(b) ? a : b;
    return true;
}

bool ApplyRule(CEAutoFormatCtx* c, uint32_t function, uint32_t count)
{
    const CEAutoRule& rule = CEAutoFunctionRule(function);
    // The count is tested before anything is popped, so the pops below cannot fail. Functions
    // without a rule end the whole inference here.
    if (rule.kind == CEAutoRuleKind::Stop || c->Count() < count) return false;
    std::vector<uint32_t> arguments(count);
    // Filling from the back restores the written order: arguments[0] is the first argument.
    for (uint32_t i = count; i > 0; --i) Pop(c, &arguments[i - 1]);
    switch (rule.kind) {
    // All arguments must agree apart from their decimals. A general argument beside a currency
    // entry therefore ends the inference.
    case CEAutoRuleKind::Same: {
        if (count == 0) return false;
        uint32_t merged = arguments[0];
        for (uint32_t w : arguments)
            if (!Merge(merged, w, &merged)) return false;
        Push(c, merged);
        return true;
    }
    case CEAutoRuleKind::Argument: {
        // The rule counts arguments from 1. A call with three arguments under a rule that names
        // the fourth has no result.
        if (rule.argument < 1 || rule.argument > count) return false;
        uint32_t w = arguments[rule.argument - 1];
        // The argument's own format takes precedence; the rule's format only stands in for
        // general.
        Push(c, IsGeneral(w) ? Resolve(c->manager, rule.format) : w);
        return true;
    }
    // The arguments' formats have been popped and play no part in the result.
    default:
        Push(c, Resolve(c->manager, rule.format));
        return true;
    }
}

// One element; false when the walk stops without a result.
bool Step(CEAutoFormatCtx* c)
{
    const FMCode* e = c->current;
    uint8_t op = *e;
    switch (op) {
    case kFMOpNumber:
    case kFMOpPacked:
    case kFMOpString:
        Push(c, kGeneral);
        return true;
    case kFMOpCell:
        Push(c, CellFormat(c, e));
        return true;
    case kFMOpRef:
    case kFMOpTextRef7:
    case kFMOpTextRef8:
        Push(c, RangeFormat(e));
        return true;
    // These leave the operand's format on the stack as the format of their own result.
    case kFMOpParen:
    case kFMOpNegate:
    case kFMOpPlus:
        return true;
    case kFMOpEnd:
        // This flag lets the caller tell a regular end from an inference that gave up, since both
        // return false.
        c->ended = true;
        return false;
    case kFMOpAdd:
    case kFMOpSubtract:
    case kFMOpMultiply:
    case kFMOpDivide:
    case kFMOpPower:
        return Combine(c, op);
    case kFMOpExtended: {
        // The function number is the packed operand before the call, one more entry.
        const FMCode* before = c->previous;
        uint32_t ignored = 0;
        // The pop comes last in the test, so the entry is removed only once the element before the
        // call is known to hold the function number.
        if (!before || (*before != kFMOpPacked && *before != kFMOpHidden) || e[1] == 0 || !Pop(c, &ignored))
            return false;
        int32_t function = FMPackedToInt(before + 1);
        // e[1] counts the function number too: a value of 4 means three arguments. The sign is
        // tested before the cast to unsigned.
        return function > 0 && ApplyRule(c, uint32_t(function), uint32_t(e[1] - 1));
    }
    default:
        if (op < kCEAutoFirstOpcode || op == kFMOpAddIn) return false;
        uint8_t info = FMOpInfo[op];
        // Functions with a variable argument count store it in the byte after the opcode; for the
        // others it is in the opcode table. One byte reaches opcodes up to 255, so rules above
        // that apply only through the extended call.
        return ApplyRule(c, op, info & kFMOpVariable ? e[1] : info & kFMOpCountMask);
    }
}

}  // namespace

CEAutoFormatItem::CEAutoFormatItem(uint32_t word) : TKcObject(kTKModeBase), word(word)
{
    TKConstructed(this, 0);
}

CEAutoFormatCtx::CEAutoFormatCtx(const CEDocument* document)
    : TKcPtrArrayBase(4, kMaxStack, 4, 0, 0, 0), document(document), fileId(document ? document->fileId : -1)
{
    // The manager is looked up once and kept for the object's life. The cast also yields null when
    // the registered tool is of another class.
    auto* part = dynamic_cast<UFcNumberFormatPart*>(CENumberFormatToolGet());
    manager = part ? part->Manager() : nullptr;
}

CEAutoFormatCtx::~CEAutoFormatCtx() { Clear(this); }

CEAutoFormatCtx* CEAutoFormatCtxNew(const CEDocument* document) { return new CEAutoFormatCtx(document); }

const CEAutoFormatHooks* CEAutoFormatCtxHooks()
{
    static const CEAutoFormatHooks kHooks{
        .create = CEAutoFormatCtxNew,
        .destroy = [](CEAutoFormatCtx* context) { delete context; },
    };
    return &kHooks;
}

uint32_t CEAutoFormatCategory(uint32_t word)
{
    // General has to be recognised first, so that its kind bits are not taken for a category by
    // the tests below.
    if (IsGeneral(word)) return 0;
    if (!(word & kCEFmtCatalogue)) {
        if ((word & kCEFmtKind) == kCEKindPercent) return 3;
        if ((word & kCEFmtKind) == kCEKindScientific) return 7;
    }
    return CEFormatCategoryOfCode(word);
}

// Operands push a format word; operators and functions replace theirs with one result. A product
// of two cells pushes twice, combines to one word and then meets the end element.
uint32_t CEAutoFormatOfFormula(CEAutoFormatCtx* c, const FMCode* code)
{
    // An earlier walk that gave up may have left words behind, and they would spoil the final
    // count of one.
    Clear(c);
    c->ended = false;
    c->previous = nullptr;
    c->current = code;
    // Damaged code without its end stops at the length no stored formula reaches.
    for (uint32_t walked = 0; code && walked < kCMCodeMax;) {
        uint32_t length = CMCodeElemLength(c->current);
        c->next = c->current + length;
        if (!Step(c)) break;
        walked += length;
        // The previous element moves on only after a successful step; an extended call reads its
        // function number from there.
        c->previous = c->current;
        c->current = c->next;
    }
    uint32_t result = kGeneral;
    // A result needs both the end element and exactly one word on the stack. Anything else, a null
    // code included, gives general.
    if (c->ended && c->Count() == 1) Pop(c, &result);
    return result;
}

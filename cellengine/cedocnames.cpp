// The hidden names of range objects and the names a document defines for holders, ranges and
// reference texts.
#include "cellengine/cedocnames.h"

#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmnames.h"
#include "core/formula/fmreftext.h"

namespace {

// Names ranges in the store in two ways: hidden generated names that callers hold by handle, and
// names with a text the caller gives. NamedByRange picks the route for a holder: a resolved range
// goes to CMNameDefine, while another target stays a reference and goes to CMNameDefineRef.
// CEMakeHiddenName and CERedefineHiddenName hand failure back as 0 or a code, whereas the document
// functions that define or delete a name pass the store's errors to Report.
constexpr uint32_t kParseFlags = 0x4E;  // names first, sheets past the last, a record of its own

// The kind is the low four bits of the byte, so the rest is masked off; a null record counts as
// kind 0, which lets callers pass a failed lookup straight in.
uint8_t KindOf(const CMRefRecord* r) { return r ? uint8_t(r->kind & 0x0F) : 0; }

// Whether a name for the holder takes its range: the target is a range (plain, or one that
// carries its file), a defined name or a generated one; any other target is named as a reference.
bool NamedByRange(const CEcRefHolder* holder)
{
    // A holder without a shared reference goes by its range whatever its kind, because
    // CMNameDefineRef would have no reference to name.
    uint8_t kind = KindOf(CERefHolderTarget(holder));
    return !holder->Shared() || kind == kCMRefCell || kind == kCMRefGenerated || kind == kCMRefDefinedName ||
           kind == kCMRefPlainRange;
}

void Report(uint32_t rc)
{
    if (rc) CEReportError(rc);
}

}  // namespace

CMRefHandle CEMakeHiddenName(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    if (!r) return 0;
    char text[16];
    CMNameMakeTempText(text);
    CMRefHandle name = 0;
    if (NamedByRange(holder)) {
        CMRefRecord range;
        if (CMRefResolve(r, &range, 0)) return 0;
        // The name is defined with the flags of the holder's reference, not with those that
        // resolving left in the record.
        range.flags = r->flags;
        if (CMNameDefine(text, &range, CMRefRangeFile(&range), &name, 1)) return 0;
    } else if (CMNameDefineRef(text, holder->Shared(), &name, CMRefFileId(r), 0)) {
        return 0;
    }
    CMRefUse(name, 1);
    return name;
}

uint32_t CERedefineHiddenName(CMRefHandle name, const CMRefRecord* range)
{
    const char* text = CENameTextOf(name);
    if (!text) return kCMRefErrUnusable;
    // Works on a copy, so the caller's record keeps its file-relative sheets. A record with a file
    // gets both corners converted to global sheets and its file set to -1; one with a negative
    // file is passed on unchanged.
    CMRefRecord global = *range;
    if (global.fileId >= 0) {
        CMCellAddr first, last;
        if (CMAddrToGlobal(global.first, uint16_t(global.fileId), &first) ||
            CMAddrToGlobal(global.last, uint16_t(global.fileId), &last))
            return kCMRefErrUnusable;
        global.first = first, global.last = last, global.fileId = -1;
    }
    CMRefHandle same = 0;
    // Defining the same text again in the name's own file is what moves the name; the handle that
    // comes back is not needed.
    return CMNameDefine(text, &global, CMNameFileOf(name), &same, 1);
}

const char* CENameTextOf(CMRefHandle name)
{
    const CMRefRecord* r = CMRefGet(name);
    return r ? CMRefGetName(r) : nullptr;
}

bool CEIsHiddenName(CMRefHandle name)
{
    const char* text = CENameTextOf(name);
    return text && text[0] == kCMGeneratedLead;
}

void CEDeleteHiddenName(CMRefHandle name) { CMNameDelete(name, nullptr); }

uint32_t CERangeNameCheck(const char* text)
{
    // Texts with the generated lead are refused before the store's check, so a name accepted here
    // can't be taken for a hidden one by CEIsHiddenName.
    if (!text || !*text || text[0] == kCMGeneratedLead) return kCMRefErrUnusable;
    return CMNameCheckText(text);
}

// --- The document names interface ---

CMRefHandle CEDocDefineHolderName(CLcFolder* doc, CEcRefHolder* holder, const char* text, bool anyKind)
{
    CMRefHandle name = 0;
    if (anyKind && !NamedByRange(holder)) {
        Report(CMNameDefineRef(text, holder->Shared(), &name, doc->fileId, 1));
        return name;
    }
    CMRefRecord range;
    // Report raises when resolving fails, so the definition is not reached with an unfilled range.
    Report(holder->Resolve(&range, 0));
    Report(CMNameDefine(text, &range, doc->fileId, &name, 1));
    return name;
}

CMRefHandle CEDocDefineRangeName(CLcFolder* doc, const char* text, const CMRefRecord* range)
{
    CMRefHandle name = 0;
    Report(CMNameDefine(text, range, doc->fileId, &name, 1));
    return name;
}

CMRefHandle CEDocMakeRangeName(CLcFolder*, CEcRefHolder* holder) { return CEMakeHiddenName(holder); }

void CEDocDeleteName(CLcFolder*, CMRefHandle name) { Report(CMNameDelete(name, nullptr)); }

void CEDocDeleteNameText(CLcFolder* doc, const char* text)
{
    CMRefHandle name = 0;
    if (CMLookupName(text, doc->fileId, &name) && name) CEDocDeleteName(doc, name);
}

CMRefHandle CMNameFromRefText(const char* text, const char* referenceText, int16_t file, uint32_t option)
{
    // A negative file number parses from sheet 0; otherwise the file's first sheet is the base,
    // and a negative answer for it ends the call.
    int32_t first = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : 0;
    if (first < 0 || !referenceText) return 0;
    CMRefRecord parsed{};
    CMRefHandle reference = 0;
    const char* cursor = referenceText;
    uint32_t rc = CMParseRefText(&parsed, &cursor, first, &reference, kParseFlags);
    // Text left over after a valid reference makes the whole text no reference; the use of what
    // was parsed is given back first.
    if (rc || *cursor || !reference) {
        if (reference) CMRefUse(reference, 0);
        return 0;
    }
    CMRefHandle name = 0;
    rc = CMNameDefineRef(text, reference, &name, file, option);
    CMRefUse(reference, 0);
    return rc ? 0 : name;
}

void CEDefineNameForRange(RGcRange* range, CLcFolder* doc, const char* text)
{
    const CMRefRecord* r = range->holder.Reference();
    if (KindOf(r) == kCMRefIndirectName) {
        // The name goes to what the indirect name stands for, in the file that holds it.
        const CMRefRecord* definition = CMRefGet(r->first);
        const CMRefRecord* target = definition ? CMRefGet(definition->first) : nullptr;
        // Only a generated name of another file takes this route, and the new name is then defined
        // in that file, not in the document's. Everything else falls through to the holder's own
        // definition.
        if (KindOf(target) == kCMRefGenerated && CMNameFileOf(definition->first) != doc->fileId) {
            CMRefHandle name = 0;
            Report(CMNameDefineRef(text, definition->first, &name, CMNameFileOf(definition->first), 1));
            return;
        }
    }
    CEDocDefineHolderName(doc, &range->holder, text, true);
}

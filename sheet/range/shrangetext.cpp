// The texts of a range: the defined name over exactly its cells, its name or address text,
// the name of its first sheet and its renaming, and the value kind of a cell in its file.
#include "sheet/range/shrangetext.h"

#include "cellengine/cedocaddr.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmsheetname.h"
#include "core/formula/fmstack.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkreport.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <cstring>

namespace {

// Finds how a range is called, by defined name or by address, names and renames its first sheet,
// and reads the kind of a cell in the file it refers to. SHRangeNameText walks the names of that
// file with SameRange and copies the match into this one static buffer; GetRangeText tries it
// first and falls back on the address. A later name lookup overwrites the buffer, so a caller that
// needs the text longer must copy it.
char nameBuffer[kSHRangeNameRoom];

struct NameSearch {
    const CMRefRecord* range;
    const char* found;
};

bool SameRange(const char* text, CMRefHandle name, void* user)
{
    auto* search = static_cast<NameSearch*>(user);
    const CMRefRecord* entry = CMRefGet(name);
    CMRefRecord r;
    if (!entry || CMRefKind(entry) != kCMRefLocalName || CMRefEntryRange(entry, &r) != 0) return false;
    // Both corners must agree, so a name that merely contains or overlaps the range is passed
    // over.
    if (r.first != search->range->first || r.last != search->range->last) return false;
    search->found = text;
    return true;
}

// The file the range's reference lies in, links mapped to their loaded file; -1 for a link
// whose file is not loaded.
int32_t LoadedFileOf(int16_t file) { return CMIsLinkId(file) ? CMLinkFileId(file) : file; }

}  // namespace

const char* SHRangeNameText(TDcRange* range, uint32_t externalOk)
{
    CMRefRecord r;
    if (range->holder.Resolve(&r, kRGFlagNormalised) != 0) return nullptr;
    int32_t file = r.fileId;
    if (CMIsLinkId(r.fileId)) {
        if (!externalOk) return nullptr;
        file = LoadedFileOf(r.fileId);
        if (file < 0) return nullptr;
    }
    NameSearch search{&r, nullptr};
    CEForEachName(int16_t(file), SameRange, &search);
    if (!search.found) return nullptr;
    std::strncpy(nameBuffer, search.found, sizeof nameBuffer - 1);
    // strncpy leaves no terminator when the text fills its limit, so the last byte is set here; a
    // name over 512 bytes is cut.
    nameBuffer[sizeof nameBuffer - 1] = 0;
    return nameBuffer;
}

const char* GetRangeText(TDcRange* range, char* buffer, uint32_t size, uint32_t mode)
{
    if (const char* name = SHRangeNameText(range, 0)) {
        // The NUL needs room too: a five-letter name is copied for size 6 but not for size 5. When
        // it is not copied the buffer stays untouched, so callers must use the returned pointer
        // and not the buffer.
        if (std::strlen(name) < size) std::memcpy(buffer, name, std::strlen(name) + 1);
        return name;
    }
    CMRefRecord r;
    const CEDocument* doc = range->Record();
    if (range->holder.Resolve(&r, kRGFlagNormalised) == 0 && doc && LoadedFileOf(r.fileId) != doc->fileId)
        mode |= kCMTextFilePart;
    uint16_t e[6];
    // Without an extent the address is written as seen from sheet 0.
    uint32_t origin = SHGetRangeExtent(range, e) == 0 ? e[2] : 0;
    uint32_t needed = range->holder.GetText(buffer, origin, size, mode);
    // GetText answers the size it needs: 0 counts as failure, and more than size means that the
    // address did not fit.
    return needed && needed <= size ? buffer : nullptr;
}

uint32_t SHCellKindInRangeFile(CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet,
                               TDcRange* range)
{
    const CMRefRecord* target = CERefHolderTarget(&range->holder);
    int16_t file = target ? CMRefFileId(target) : doc->fileId;
    if (CMIsLinkId(file) && CMLinkFileId(file) < 0) {
        // The linked cell's value as the link keeps it.
        CMRefHandle ref = range->holder.Shared();
        // Remembers whether the reference was interned just for this read; only then is it handed
        // to CMRefUse below, while the holder's shared one is left alone.
        bool interned = !ref;
        if (interned) ref = CMRefIntern(CMRefKind(target), target, 0);
        if (!ref) return kCEValueErr;
        CMPushExternalCellValue(ref, CMAddrMake(column, row, sheet));
        if (interned) CMRefUse(ref, 0);
        CECellValue v{};
        // The value travels over the formula stack, so the push above and this pop must stay
        // paired on every path.
        FMNStackPopToValue(&v);
        // Only the kind is answered, so the text of a popped string is freed here.
        if (v.kind == kCEValueString && v.payload.text)
            CMStrPoolFreeString(const_cast<char*>(v.payload.text));
        return v.kind;
    }
    if (CMIsLinkId(file)) file = int16_t(CMLinkFileId(file));
    if (file < 0) file = doc->fileId;
    const CEFileCellAddr cell{CMAddrMake(column, row, sheet), uint16_t(file)};
    return CECellValueKind(cell) & 0xFF;
}

uint16_t SHRangeSheetName(TDcRange* range, char* out)
{
    uint16_t e[6];
    const CEDocument* doc = range->Record();
    // Set before any test, so a failure answers the empty text and length 1, which is its NUL
    // alone.
    out[0] = 0;
    if (!doc || SHGetRangeExtent(range, e) != 0) return 1;
    const char* name = CMSheetName(e[2], uint32_t(uint16_t(doc->fileId)));
    if (name && name[0]) {
        std::strncpy(out, name, kCMSheetNameMax);
        // The terminator lands at index kCMSheetNameMax, so out must hold one byte more than that.
        out[kCMSheetNameMax] = 0;
    } else {
        char* cursor = out;
        FMPutColumnLetters(&cursor, e[2]);
    }
    return uint16_t(std::strlen(out) + 1);
}

uint32_t SHRangeRenameSheet(TDcRange* range, const char* text)
{
    uint16_t e[6];
    const CEDocument* doc = range->Record();
    if (!doc || SHGetRangeExtent(range, e) != 0) return 0;
    uint32_t rc = text && text[0] ? CMSetSheetName(text, e[2], doc->fileId, 1)
                                  : CMReplaceSheetName(e[2], doc->fileId, nullptr);
    switch (rc) {
    case kCMErrOutOfMemory:
    case kFMErrSheetNameLong:
    case kFMErrSheetNameBad:
        TKReportError(rc, nullptr, nullptr, nullptr, 0, 0);
        break;
    case kFMErrSheetNameUsed:
        TKReportError(rc, text, nullptr, nullptr, 0, 0);
        break;
    default:
        break;
    }
    return rc;
}

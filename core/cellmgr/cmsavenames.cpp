// The records of a save for a file's names and for the attached entries of its cells, with the
// restriction of attached entries to notes.
#include "core/cellmgr/cmsave_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmattach.h"
#include "core/cellmgr/cmnames_internal.h"
#include "core/cellmgr/cmvisit.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFormatOwn = 4099;
constexpr uint32_t kNameBytes = 16;  // a name's text in a record, its NUL included
constexpr uint32_t kLargeRow = 8192;
constexpr uint32_t kRecordRoom = 2048;  // the largest record the engine's stream reads back

struct Record {
    uint8_t bytes[kRecordRoom];
    uint16_t length = 0;
    void Put(const void* data, size_t n)
    {
        std::memcpy(bytes + length, data, n);
        length = uint16_t(length + n);
    }
    // A text with its NUL, cut at a character boundary to what the record has room for.
    void PutText(const char* text)
    {
        size_t n = CMMbCutLength(text, kRecordRoom - 1u - length);
        Put(text, n);
        bytes[length++] = 0;
    }
    uint8_t* Room() { return bytes + length; }
};

// The name's text in its 16 bytes: names read from files may be longer and are cut safely.
void PutName(Record& r, const char* text)
{
    char name[kNameBytes] = {};
    std::memcpy(name, text, CMMbCutLength(text, kNameBytes - 1));
    r.Put(name, sizeof name);
}

struct NamesSave {
    int16_t file;
    bool within;  // only names whose range lies inside `range`
    CMRefRecord range;  // global, ordered
    int32_t sheet;  // the sheet filter (global), or -1
    uint32_t mode;
    uint32_t rc;
};

bool Passes(const NamesSave& s, const CMRefRecord* range)
{
    if (!s.within && s.sheet < 0) return true;
    if (!range) return false;
    if (s.sheet >= 0 &&
        (CMAddrSheet(range->first) != uint32_t(s.sheet) || CMAddrSheet(range->last) != uint32_t(s.sheet)))
        return false;
    if (!s.within) return true;
    auto inside = [&](CMCellAddr a) {
        return CMAddrSheet(a) >= CMAddrSheet(s.range.first) && CMAddrSheet(a) <= CMAddrSheet(s.range.last) &&
               CMAddrColumn(a) >= CMAddrColumn(s.range.first) &&
               CMAddrColumn(a) <= CMAddrColumn(s.range.last) && CMAddrRow(a) >= CMAddrRow(s.range.first) &&
               CMAddrRow(a) <= CMAddrRow(s.range.last);
    };
    return inside(range->first) && inside(range->last);
}

void PutCorners(Record& r, const CMRefRecord* range)
{
    CMCellAddr first = range ? CMSaveRelative(range->first) : 0;
    CMCellAddr last = range ? CMSaveRelative(range->last) : 0;
    r.Put(&first, sizeof first);
    r.Put(&last, sizeof last);
}

uint32_t SaveName(const CMNameEntry* e, const NamesSave& s)
{
    uint8_t kind = CMNameKind(e);
    const CMRefRecord* entry = CMNameRecord(e);
    CMRefRecord range;
    bool ranged = false;
    switch (kind) {
    case kCMRefLocalName:
    case kCMRefDefinedName:
        ranged = CMRefEntryRangeRaw(entry, &range, 0) == 0;
        if (!ranged) return 0;
        break;
    case kCMRefDeleted:
        if (!e->annotation) return 0;
        break;
    case kCMRefAnalysisName:
        break;
    case kCMRefIndirectName:
        // Only what the user asked to be defined by name outlives a save of the whole file.
        if (gCMSave.kind == kCMSaveRangeInFile || !(entry->flags & 0x01)) return 0;
        ranged = CMRefResolve(entry, &range, 2) == 0;
        break;
    default:
        return 0;  // generated names and the names of links and of the any-file space
    }
    if (!Passes(s, ranged ? &range : nullptr)) return 0;
    const char* text = CMNameText(e);
    Record r;
    if (kind == kCMRefDefinedName) {
        const CMSaveHooks* h = CMSaveGetHooks();
        bool large = CMAddrRow(range.first) >= kLargeRow || CMAddrRow(range.last) >= kLargeRow;
        if (s.mode == kFormatOwn && large && h && h->reservedName && h->reservedName(text)) return 0;
    }
    uint16_t flag = kind == kCMRefDeleted || kind == kCMRefAnalysisName || kind == kCMRefIndirectName ? 1 : 0;
    r.Put(&flag, sizeof flag);
    PutName(r, text);
    if (kind != kCMRefIndirectName) {
        PutCorners(r, ranged ? &range : nullptr);
        if (kind != kCMRefDefinedName && e->annotation) r.PutText(e->annotation);
        return CMSaveSend(kind == kCMRefDefinedName ? kCMSaveDefinedName : kCMSaveRangeName, r.bytes,
                          r.length);
    }
    // The text the indirect name stands for, as the file's own formulas would write it.
    const CMTextContext context{0, s.file};
    char* cursor = reinterpret_cast<char*>(r.Room());
    if (!CMRefToTextInFile(entry, &context, &cursor, kRecordRoom - r.length, 0)) return 0;
    r.length = uint16_t(reinterpret_cast<uint8_t*>(cursor) - r.bytes + 1);
    return CMSaveSend(kCMSaveDefinedName, r.bytes, r.length);
}

uint32_t SaveNames(NamesSave& s)
{
    if (s.file < 0 || CMFileSheetCount(uint32_t(s.file)) <= 0) return kCMErrOutOfBounds;
    CMRangeOrder(&s.range);
    CMNameIndexWalkFile(
        gCMNames.index, s.file,
        [](void* data, void* user) -> int32_t {
            auto* s = static_cast<NamesSave*>(user);
            // The sink's answer that stops the save is kept as it is.
            s->rc = SaveName(static_cast<const CMNameEntry*>(data), *s);
            return s->rc ? -1 : 0;
        },
        &s);
    return s.rc;
}

struct AttachSave {
    CMRefRecord range;  // global, ordered
    uint32_t rc;
};

int32_t SaveHolder(CMCellAddr a, CMAttachEntry* first, void* user)
{
    auto* s = static_cast<AttachSave*>(user);
    // Holders come in address order: past the range's last cell none is left inside it.
    if (a > s->range.last) return 1;
    if (CMAddrSheet(a) < CMAddrSheet(s->range.first) || CMAddrSheet(a) > CMAddrSheet(s->range.last) ||
        CMAddrColumn(a) < CMAddrColumn(s->range.first) || CMAddrColumn(a) > CMAddrColumn(s->range.last) ||
        CMAddrRow(a) < CMAddrRow(s->range.first) || CMAddrRow(a) > CMAddrRow(s->range.last))
        return 0;
    for (CMAttachEntry* e = first; e; e = e->next) {
        if (gCMSave.notesOnly && e->kind != kCMAttachNote) {
            gCMSave.skipped = true;
            continue;
        }
        Record r;
        CMCellAddr relative = CMSaveRelative(a);
        r.Put(&relative, sizeof relative);
        r.Put(&e->kind, 1);
        const uint8_t* data = CMAttachData(e);
        if (e->kind == kCMAttachNote || e->kind == kCMAttachText) {
            char text[kRecordRoom];
            size_t n = std::min(strnlen(reinterpret_cast<const char*>(data), e->length), sizeof text - 1);
            std::memcpy(text, data, n);
            text[n] = 0;
            r.PutText(text);
        } else {
            r.Put(data, std::min<size_t>(e->length, kRecordRoom - r.length));
        }
        if ((s->rc = CMSaveSend(kCMSaveAttached, r.bytes, r.length))) return -1;
    }
    return 0;
}

}  // namespace

uint32_t CMSaveNames()
{
    NamesSave s{int16_t(CMSheetFileIndex(CMAddrSheet(gCMSave.origin))),
                gCMSave.kind == kCMSaveRange,
                {},
                -1,
                kFormatOwn,
                0};
    CMRefMakeRange(&s.range, gCMSave.origin, gCMSave.last);
    gCMSave.second = false;
    return SaveNames(s);
}

uint32_t CMSaveNamesAlt(uint32_t filter, int16_t file, const CMRefRecord* range, uint32_t mode)
{
    NamesSave s{file, gCMSave.kind == kCMSaveRange, {}, -1, mode, 0};
    CMRefMakeRange(&s.range, gCMSave.origin, gCMSave.last);
    if (range) {
        if (uint32_t rc = CMRangeToGlobal(range, &s.range)) return rc;
        CMRangeOrder(&s.range);
    }
    if (filter) s.sheet = int32_t(CMAddrSheet(s.range.first));
    gCMSave.second = true;
    return SaveNames(s);
}

uint32_t CMSaveAttachments(const CMRefRecord* range)
{
    AttachSave s{{}, 0};
    if (uint32_t rc = CMRangeToGlobal(range, &s.range)) return rc;
    CMRangeOrder(&s.range);
    int32_t file = CMSheetFileIndex(CMAddrSheet(s.range.first));
    if (file < 0) return kCMErrOutOfBounds;
    CMAttachIndexVisit(SaveHolder, &s, uint16_t(file));
    return s.rc;
}

void CMSaveRestrictEntries(uint32_t flag)
{
    gCMSave.notesOnly = flag != 0;
    gCMSave.skipped = false;
}

uint32_t CMSaveSkippedEntries() { return gCMSave.notesOnly && gCMSave.skipped ? 1 : 0; }

// Formulas of query definitions, which name the query's fields rather than cells: compiled code
// in which a reference to a field is a field-handle operand (opcode 220 a cell through a
// generated range name, 221 a field by its handle), made from text, turned back into text with
// the fields' present names, released and scanned.
#include "core/dbase/dbhandlecode.h"

#include "core/cellmgr/cmnames.h"
#include "core/dbase/dbase_internal.h"
#include "core/formula/fmcompile.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmreftext.h"
#include "core/string/cmstring.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kOpNamedCell = 220;
constexpr uint8_t kOpFieldHandle = 221;
constexpr uint32_t kBlock = kFMCodeBuffer;

// The names that the field handles of a conversion stand for, with the text each is written as.
struct Names {
    std::vector<std::pair<std::string, std::string>> names;
};
Names* gNames = nullptr;

void WriteName(char** cursor, size_t room, const char* name, int16_t, uint32_t)
{
    const char* text = name;
    if (gNames)
        for (const auto& n : gNames->names)
            if (CMStrCompare(n.first.c_str(), name, 0) == 0) text = n.second.c_str();
    size_t length = std::strlen(text);
    if (length + 1 > room) length = room ? room - 1 : 0;
    std::memcpy(*cursor, text, length);
    *cursor += length;
    **cursor = 0;
}

// The record a reference stands for, names and indirections followed.
const CMRefRecord* Target(CMRefHandle h)
{
    const CMRefRecord* r = CMRefGet(h);
    // Eight steps at most, so that references leading round in a circle cannot hang the walk.
    for (int i = 0; r && i < 8; ++i) {
        const CMRefRecord* next = CMRefDeref(r);
        if (!next || next == r) break;
        r = next;
    }
    return r;
}

// Handle-bearing code as ordinary code; the field handles of its 221 elements in order.
uint32_t Convert(const FMCode* code, FMCode* out, std::vector<CMRefHandle>* fields)
{
    FMCode* o = out;
    for (const FMCode* p = code; *p != kFMOpEnd && uint32_t(o - out) + 10 < kBlock; p = DBHandleElemNext(p)) {
        if (*p == kOpNamedCell) {
            CMRefHandle h = FMGet32(p + 2);
            const CMRefRecord* r = Target(h);
            bool gone = !r || CMRefKind(r) == kCMRefDeleted;
            *o++ = gone ? kFMOpDeadCell : kFMOpCell;
            *o++ = p[1];
            FMPut32(o, gone ? 0 : CMRefFirstAddr(CMRefGet(h)));
            o += 4;
        } else if (*p == kOpFieldHandle) {
            *o++ = kFMOpRef;
            // The first handle is the reference and the second, at p + 5, the field's; the
            // ordinary operand takes the reference alone.
            std::memcpy(o, p + 1, 4);
            o += 4;
            if (fields) fields->push_back(FMGet32(p + 1));
        } else {
            uint32_t n = CMCodeElemLength(p);
            std::memcpy(o, p, n);
            o += n;
        }
    }
    *o++ = kFMOpEnd;
    return uint32_t(o - out);
}

}  // namespace

const FMCode* DBHandleElemNext(const FMCode* p)
{
    // Opcode, the byte kept from the cell operand and a 4-byte reference handle.
    if (*p == kOpNamedCell) return p + 6;
    // Opcode, reference handle and field handle: 1 + 4 + 4 bytes.
    if (*p == kOpFieldHandle) return p + 9;
    return p + CMCodeElemLength(p);
}

uint32_t DBTextToHandleCode(void* context, FMCode* code, uint32_t* length, const char* text, uint32_t,
                            CMCellAddr cell, DBFieldCallback callback)
{
    FMCode compiled[kBlock];
    uint32_t offset = 0, n = 0;
    FMFormulaFlags flags = 0;
    {
        // Names that are not range names are the fields the callback knows.
        CMUndefinedNamesScope fieldNames;
        if (uint32_t rc =
                FMCompileFormula(text, FMCellPositionOf(cell), compiled, &offset, &n, &flags, false))
            return rc;
    }
    uint32_t room = *length ? *length : kBlock;
    FMCode* o = code;
    for (const FMCode* p = compiled; *p != kFMOpEnd; p += CMCodeElemLength(p)) {
        // The longer handle operand takes 9 bytes, which leaves one of the ten for the end opcode.
        if (uint32_t(o - code) + 10 > room) return kDBErrNoMemory;
        if (*p == kFMOpCell) {
            char name[16] = {};
            if (uint32_t rc = callback(context, 7, uintptr_t(name), 0, 0)) return rc;
            name[15] = 0;
            CMRefRecord r;
            CMCellAddr a = FMGet32(p + 2);
            CMRefMakeRange(&r, a, a);
            CMRefHandle h = 0;
            if (uint32_t rc = CMNameDefine(name, &r, CMRefRangeFile(&r), &h, 1)) return rc;
            // The code now holds a use of the generated name, which DBHandleCodeRelease gives
            // back.
            CMRefUse(h, 1);
            *o++ = kOpNamedCell;
            *o++ = p[1];
            FMPut32(o, h);
            o += 4;
            continue;
        }
        if (*p == kFMOpRef) {
            CMRefHandle h = FMGet32(p + 1);
            const CMRefRecord* target = Target(h);
            const char* name = CMRefGetName(CMRefGet(h));
            // A name the compiler did not know arrives as a named reference with a deleted target,
            // so such names are offered to the callback as fields. A live range name keeps its
            // plain reference.
            if (target && CMRefKind(target) == kCMRefDeleted && name) {
                uint32_t handle = 0;
                uint32_t rc = callback(context, 1, uintptr_t(name), uintptr_t(&handle), 0);
                if (rc == 0) {
                    *o++ = kOpFieldHandle;
                    FMPut32(o, h);
                    FMPut32(o + 4, handle);
                    o += 8;
                    continue;
                }
                // An unknown field is no failure here: the reference is copied as compiled.
                if (rc != kDBErrNoField) return rc;
            }
        }
        uint32_t e = CMCodeElemLength(p);
        std::memcpy(o, p, e);
        o += e;
    }
    *o++ = kFMOpEnd;
    *length = uint32_t(o - code);
    return 0;
}

uint32_t DBHandleCodeToText(void* context, char* text, uint32_t* length, const FMCode* code, CMCellAddr cell,
                            DBFieldCallback callback)
{
    // Read before the buffer is written, since the caller passes the choice of request in it.
    uint32_t request = FMGet16(reinterpret_cast<const FMCode*>(text)) == 4 ? 8 : 0;
    Names* outer = gNames;
    Names names;
    FMCode plain[kBlock];
    std::vector<CMRefHandle> fields;
    uint32_t n = Convert(code, plain, &fields);
    // The handles of the 221 elements, in code order.
    std::vector<uint32_t> handles;
    for (const FMCode* p = code; *p != kFMOpEnd; p = DBHandleElemNext(p))
        if (*p == kOpFieldHandle) handles.push_back(FMGet32(p + 5));
    // Both lists follow code order, so index i means the same element in each. A field the
    // callback refuses is left out and appears under its reference's own name.
    for (size_t i = 0; i < fields.size(); ++i) {
        const char* own = CMRefGetName(CMRefGet(fields[i]));
        char name[kBlock] = {};
        uint32_t isText = 0;
        if (!own || callback(context, request, handles[i], uintptr_t(name), uintptr_t(&isText))) continue;
        names.names.emplace_back(own, name);
    }
    gNames = &names;
    uint32_t room = *length;
    int32_t written = FMDecompileFormulaFor(text, room ? room - 1 : 0, plain, n, cell, WriteName, nullptr);
    gNames = outer;
    if (written <= 0) return kDBErrCriteriaRows;
    *length = uint32_t(written - 1);
    return 0;
}

uint32_t DBHandleCodeRelease(const FMCode* code, CMCellAddr cell)
{
    FMCode plain[kBlock];
    Convert(code, plain, nullptr);
    // Field operands are ordinary references in plain, so this releases them too; the cells have
    // lost their name handles there and follow below.
    FMFormulaReleaseRefs(FMCellPositionOf(cell), plain);
    // The generated names of cells keep a use of their own.
    for (const FMCode* p = code; *p != kFMOpEnd; p = DBHandleElemNext(p))
        if (*p == kOpNamedCell) CMRefUse(FMGet32(p + 2), 0);
    return 0;
}

uint32_t DBHandleScan(void* context, const FMCode* code, uint32_t mode, uint32_t handle, uint32_t* flag,
                      DBFieldCallback callback)
{
    // A flag already set on entry ends the scan before the first element, so callers clear it
    // first.
    for (const FMCode* p = code; *p != kFMOpEnd && !*flag; p = DBHandleElemNext(p)) {
        if (*p != kOpFieldHandle) continue;
        uint32_t h = FMGet32(p + 5);
        if (mode == 0)
            *flag = h == handle;
        else
            callback(context, mode == 1 ? 5 : 6, h, handle, uintptr_t(flag));
    }
    return 0;
}

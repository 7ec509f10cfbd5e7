// The criteria language layer's answers to the database engine: field names to handles and back,
// the output's first cell, generated cell names, the fields' table and hidden marks, and the
// values and samples that the engine lists.
#include "query/dcl_internal.h"

#include <cstdio>
#include <cstring>

namespace {

// The engine passes no buffer size, so these are the bytes that the buffer at b must hold: 512 for
// request 0, 790 for request 8.
constexpr uint32_t kNameRoom = 512;
constexpr uint32_t kQualifiedRoom = 790;

// Name to handle: a plain name among all fields, else "table.field" among that table's fields.
uint32_t NameToHandle(DCLContext* c, DCLQueryDef* q, const char* name, uint32_t* handle)
{
    // With a null table the fields of all tables are searched, and the first in list order wins.
    auto match = [&](const DCLTableEntry* table, const char* field) -> DCLFieldEntry* {
        uint32_t hash = DCLNameHash(field);
        for (DCLFieldEntry* f = q->fields; f; f = f->next)
            if ((!table || f->table == table) && f->nameHash == hash && DCLSameName(f->name, field)) return f;
        return nullptr;
    };
    DCLFieldEntry* f = match(nullptr, name);
    // A bare name counts only for a field that needs no table before it. A whole name that itself
    // contains a dot is therefore found here, before any splitting.
    if (f && f->qualification != 1) f = nullptr;
    if (!f) {
        char buffer[kNameRoom];
        std::snprintf(buffer, sizeof buffer, "%s", name);
        // Split at the first dot: "A.B.C" asks for field "B.C" of table "A".
        char* dot = std::strchr(buffer, '.');
        if (dot) {
            *dot = 0;
            for (DCLTableEntry* t = q->tables; t && !f; t = t->next)
                if (DCLSameName(t->rangeName[0] ? t->rangeName : t->tableText, buffer)) f = match(t, dot + 1);
        } else if ((f = match(nullptr, name))) {
            // The name exists, but only on a field that must be qualified, so picking one would be
            // a guess.
            DCLPostError(c, kDBErrAmbiguous, 0, 0);
            return kDBErrAmbiguous;
        }
    }
    // Computed fields have handles too, but are answered as unknown names; *handle stays
    // untouched.
    if (!f || (f->flags & kDCLFieldComputed)) return kDBErrNoField;
    *handle = f->handle;
    return 0;
}

}  // namespace

// The arguments change meaning with the request: a is a field handle in 0, 5, 6 and 8, a text in
// 1, 3 and 4, and the place to write in 2 and 7.
uint64_t CILCoreCallBack(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t out)
{
    auto* c = static_cast<DCLContext*>(context);
    DCLQueryDef* q = c ? c->current : nullptr;
    if (!q) return kDCLErrNoQuery;
    switch (request) {
    case 0:
    case 8: {
        DCLFieldEntry* f = DCLFieldByHandle(q, uint32_t(a));
        if (!f) return kDCLErrFailed;
        // Request 8 puts the table before even a unique name, provided the table has a range name.
        uint32_t form =
            request == 8 && f->qualification == 1 && f->table->rangeName[0] ? 8 : f->qualification;
        TKCaught caught = TKCatch([&] {
            DCLFullName(c, f, form, reinterpret_cast<char*>(b), request == 8 ? kQualifiedRoom : kNameRoom);
        });
        if (caught) return caught.code;
        // The engine asks whether the field holds text.
        if (out)
            *reinterpret_cast<uint32_t*>(out) = request == 8 ? (f->flags & kDCLFieldText) != 0 : f->dataType;
        return 0;
    }
    case 1:
        return NameToHandle(c, q, reinterpret_cast<const char*>(a), reinterpret_cast<uint32_t*>(b));
    case 2:
        *reinterpret_cast<CMCellAddr*>(a) = q->outputReference ? q->outputReference->first : 0;
        return 0;
    case 3:
    case 4: {
        auto* goOn = reinterpret_cast<uint32_t*>(b);
        TKCaught caught = TKCatch([&] {
            if (request == 3)
                DCLAppendValue(c, reinterpret_cast<const char*>(a), goOn);
            else
                DCLKeepSample(c, reinterpret_cast<const char*>(a), goOn);
        });
        // A failure also clears the go-on flag, not just the status.
        if (caught && goOn) *goOn = 0;
        // The count travels above a zero status: 3 values give 0x300000000.
        return caught ? caught.code : uint64_t(q->valueCount) << 32;
    }
    case 5:
    case 6: {
        DCLFieldEntry* f = DCLFieldByHandle(q, uint32_t(a));
        if (!f) return kDCLErrFailed;
        bool yes = request == 5 ? f->table == reinterpret_cast<const DCLTableEntry*>(b)
                                : (f->flags & (kDCLFieldHidden | kDCLFieldDeleted)) != 0;
        // A no writes nothing, so the caller must clear *out beforehand.
        if (yes) *reinterpret_cast<uint32_t*>(out) = 1;
        return 0;
    }
    case 7: {
        char* name = reinterpret_cast<char*>(a);
        std::memset(name, 0, 16);
        ++q->nameCounter;
        // Serial 3 and counter 12 give "QD0000300012" after the lead byte: 13 characters and the
        // terminator, within 16.
        std::snprintf(name, 16, "\x19QD%05u%05u", q->serial, q->nameCounter);
        return 0;
    }
    default:
        return 0;
    }
}

uint32_t DCLFieldCallback(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t out)
{
    // Narrowing keeps the status and drops the value count of requests 3 and 4.
    return uint32_t(CILCoreCallBack(context, request, a, b, out));
}

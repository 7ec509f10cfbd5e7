// Field names among the relations of a query: plain names, names qualified by a table's name
// ("ORDERS.AMOUNT", or with a comma) and qualified names with a file part in front
// ("<<sales.wk4>>ORDERS.AMOUNT").
#include "core/dbase/dbase_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmreftext.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

// Binds name in r, and again by its name and id in second when there is one; null when r has no
// such field. Other failures are raised.
DBFieldRef* BindIn(const char* name, DBRelation* r, DBRelation* second)
{
    DBFieldRef* found = nullptr;
    if (TKCaught caught = TKCatch([&] { found = DBBindFieldRef(name, 0, r); })) {
        if (caught.code != kDBErrNoField) TKThrow(caught.code);
        return nullptr;
    }
    if (!second) return found;
    DBFieldRef* mapped = DBFindFieldRef(nullptr, found->id, second);
    if (!mapped &&
        (!second->kind->relationOps->bindField(found->name, found->id, second, &mapped) || !mapped))
        TKThrow(kDBErrNoField);
    return mapped;
}

// The name of the file that holds a relation's table; false when it cannot be had.
bool RelationFile(const DBRelation* r, char* out, uint32_t room)
{
    if (r->kind != &kDBSheetKind) return false;
    int32_t file = CMSheetFileIndex(CMAddrSheet(r->range.first));
    const CMStoreHooks* h = CMStoreGetHooks();
    return file >= 0 && h && h->fileName && h->fileName(uint16_t(file), out, room) > 0;
}

// The qualified lookup of "qualifier.field", after an optional file part. Null with *code
// kDBErrNoField or kDBErrFilePart when nothing matched.
DBFieldRef* Qualified(char* text, char* separator, TKChunkList* relations, DBRelation* second, uint32_t* code)
{
    const char* cursor = text;
    char file[kCMFileNameMax + 1] = {};
    int part = CMParseFileRef(file, &cursor);
    if (part == 2 || part == 3) {
        *code = kDBErrFilePart;
        return nullptr;
    }
    bool fileMode = part == 0;
    *separator = 0;
    const char* qualifier = cursor;
    const char* field = separator + 1;
    DBFieldRef* result = nullptr;
    for (uint32_t i = 0; i < DBCount(relations); ++i) {
        DBRelation* r = DBRelationAt(relations, i);
        if (!r->name) continue;
        if (fileMode) {
            char own[kCMFileNameMax + 1];
            if (!RelationFile(r, own, sizeof own)) TKThrow(kDBErrFilePart);
            if (CMStrCompare(own, file, 0) != 0) continue;
        }
        if (CMStrCompare(qualifier, r->name, 0) != 0) continue;
        DBFieldRef* f = BindIn(field, r, second);
        if (!f) continue;
        if (fileMode) return f;
        if (result) TKThrow(kDBErrAmbiguous);
        result = f;
    }
    *separator = '.';
    *code = kDBErrNoField;
    return result;
}

}  // namespace

DBFieldRef* DBLookupField(const char* name, TKChunkList* relations, DBRelation* second)
{
    if (!name) TKThrow(kDBErrNoField);
    char* text = DBStrDup(0, name);
    DBFieldRef* result = nullptr;
    uint32_t outcome = 0;
    TKCaught caught = TKCatch([&] {
        char* separator = std::strchr(text, '.');
        if (!separator) separator = std::strchr(text, ',');
        uint32_t code = kDBErrNoField;
        if (separator) result = Qualified(text, separator, relations, second, &code);
        if (result) return;
        if (separator && code != kDBErrNoField && code != kDBErrFilePart) TKThrow(code);
        for (uint32_t i = 0; i < DBCount(relations); ++i) {
            DBFieldRef* f = BindIn(text, DBRelationAt(relations, i), second);
            if (!f) continue;
            if (result) TKThrow(kDBErrAmbiguous);
            result = f;
        }
        if (!result) outcome = kDBErrNoField;
    });
    TKMemFree(text);
    if (caught) TKThrow(caught.code);
    if (outcome) TKThrow(outcome);
    return result;
}

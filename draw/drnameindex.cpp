// The name indexes of a drawing: their seven classes, the texts naming their kinds, the search
// by name and the lowest free name number.
#include "draw/drnameindex.h"

#include "draw/drobject.h"
#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

// By family: DrawNameIndex, ChartNameIndex, MapNameIndex, EmbedNameIndex,
// DataLinkTableNameIndex, QueryNameIndex, WebNameIndex.
const DRNameIndexClass kClasses[kDRNameFamilies] = {
    {kDRDrawNameIndexClass, 0x86600, 0x29130063, 0x1007C24},
    {kDRChartNameIndexClass, 0x86603, 0x2913006C, 0x1007C23},
    {kDRMapNameIndexClass, 0x86606, 0x2913006B, 0x1007C26},
    {kDREmbedNameIndexClass, 0x86609, 0x29130064, 0x1007C25},
    {kDRDataLinkTableNameIndexClass, 0x8660C, 0x2913006A, 0x1007C2B},
    {kDRQueryNameIndexClass, 0x8660F, 0x29130065, 0x1007C29},
    {kDRWebNameIndexClass, 0x86612, 0x29130079, 0x1007C2F},
};

// One byte less than the 850-byte buffer a drawn object keeps its name in, the last byte being the
// terminator; the two limits must change together.
constexpr size_t kLongestName = 849;  // bytes

}  // namespace

const DRNameIndexClass* DRFindNameIndexClass(TKClassId classId)
{
    for (const DRNameIndexClass& c : kClasses)
        if (c.classId == classId) return &c;
    return nullptr;
}

// The results are subscripts into kClasses, so these cases and the order of that table must agree.
uint32_t DRNameFamily(TKClassId kind)
{
    switch (kind) {
    case kDRChartKind:
        return 1;
    case kDRMapKind:
        return 2;
    case kDREmbedKind:
    case kDREmbedLinkKind:
        return 3;
    case kDRDataLinkTableKind:
        return 4;
    case kDRQueryTableKind:
        return 5;
    case kDRWebTableKind:
        return 6;
    default:
        return 0;
    }
}

// The remainder keeps the subscript inside the table: 6 gives its last entry, 7 wraps to the
// first.
const DRNameIndexClass& DRNameIndexClassOf(uint32_t family) { return kClasses[family % kDRNameFamilies]; }

// The descriptor is held by reference and must outlive the index, as the static entries of
// kClasses do. The base is built with kTKModeBase; the caller's mode is passed on last, once
// classTag is set.
DRcNameIndex::DRcNameIndex(const DRNameIndexClass& kind, uint16_t mode)
    : TKcNameIndexObj(nullptr, kTKModeBase), kind(kind)
{
    classTag = "DRNx";
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

void* DRcNameIndex::CastTo(TKClassId id)
{
    if (id == kind.classId) return static_cast<TKcObject*>(static_cast<TKcNRoot*>(this));
    return TKcNameIndexObj::CastTo(id);
}

const char* DRcNameIndex::GetEntryName(int which)
{
    if (which < 0 || which > 2) return nullptr;
    std::string& text = texts_[which];
    if (text.empty()) {
        uint16_t length = 0;
        // The text is copied before the resource is released, so later calls answer from the copy.
        // One that fails to load stays empty and is tried again on the next call.
        if (const char* loaded = TKLoadString(kind.stringBase + uint32_t(which), &length)) {
            text = loaded;
            TKResourceRelease(loaded);
        }
    }
    return text.empty() ? nullptr : text.c_str();
}

DRcDrawObject* DRcNameIndex::FindObject(const char* name)
{
    // A name qualified with the index's own name is looked for without it.
    const char *rest = nullptr, *qualifier = nullptr;
    size_t length = 0;
    // Declared outside the branch because name points into it during the search below.
    char bare[kLongestName + 1];
    if (ParseName(name, &rest, &qualifier, &length)) {
        if (length > kLongestName) return nullptr;
        std::memcpy(bare, qualifier, length);
        bare[length] = 0;
        name = bare;
    }
    if (!name || std::strlen(name) > kLongestName) return nullptr;
    for (TKListLink* l = entries->First(); l != &entries->sentinel; l = l->next) {
        auto* object = TKCastTo<DRcDrawObject>(l->object, kDRDrawObjectClass);
        if (object && object->name && std::strcmp(object->name, name) == 0) return object;
    }
    return nullptr;
}

// Walks the list with a rising candidate. For the numbers 2, 1 the 2 only raises largest; the 1
// lifts the candidate to 2, which is not above largest, so the walk restarts, meets the 2 and
// answers 3.
int32_t DRLowestFreeNameNumber(const DRcNameIndex* index, TKClassId kind)
{
    TKcObjList* list = index->entries;
    int32_t candidate = 1, largest = 0;
    for (TKListLink* l = list->First(); l != &list->sentinel;) {
        auto* object = TKCastTo<DRcDrawObject>(l->object, kDRDrawObjectClass);
        // Other kinds count as -1, like explicitly named objects, and never match a candidate,
        // which starts at 1.
        const int32_t number = object && object->kind == kind ? object->nameNumber : -1;
        if (number > largest) largest = number;
        l = l->next;
        if (number != candidate) continue;
        // A node already passed may hold the new candidate only when it is not above the
        // largest number met so far.
        if (++candidate <= largest) l = list->First();
    }
    return candidate;
}

// The lists of the dialog component's list controls: made from collections and from an
// object's children, read back into collections, and list buffers of part of a collection and
// of parallel collections as columns.
#include "framework/windows/tkwdlgiface.h"

#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwcollection.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

inline constexpr size_t kNameChars = 283;
inline constexpr uint32_t kEntryBytes = 1 + 28;

uint32_t EntrySize(const char* name) { return uint32_t(std::strlen(name ? name : "")) + kEntryBytes; }

// The size asked for, or the buffer too small: false when nothing is to be written.
bool HasRoom(TKDlgItemRequest* item, uint32_t size)
{
    if (item->Buffer() && item->Capacity() >= size) return true;
    item->SetNeededSize(size);
    if (item->Buffer()) item->BufferTooSmall();
    return false;
}

void Words(const TKCollectionItem* it, uint32_t out[4])
{
    for (int i = 0; i < 4; ++i) out[i] = uint32_t(it->display[i]);
}

void AddObject(TKcDialogIface* part, TKDlgComponentList* list, TKcObject* object)
{
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    if (!root || !root->HasName()) return;
    char name[kNameChars + 1] = {};
    root->GetName(name, sizeof name);
    list->entries.push_back({name, reinterpret_cast<intptr_t>(object), 1, {}});
    TKDlgHoldObject(part, object);
}

}  // namespace

TKDlgComponentList* TKDlgListFromCollection(const TKCollection* c)
{
    auto* list = new TKDlgComponentList;
    const int32_t count = c ? int32_t(c->Count()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const TKCollectionItem* it = c->Item(i);
        list->entries.push_back({it->name ? it->name : "",
                                 it->value,
                                 uint32_t(it->itemFlags) | 1u,
                                 {it->display[0], it->display[1], it->display[2], it->display[3]}});
    }
    return list;
}

TKDlgComponentList* TKDlgListOfChildren(TKcDialogIface* part, TKcObject* object)
{
    auto* list = new TKDlgComponentList;
    auto* children = object ? static_cast<TKcEnumIface*>(object->CastTo(kTKTraitEnumIface)) : nullptr;
    if (!children) {
        AddObject(part, list, object);
        return list;
    }
    std::unique_ptr<TKcIterIface, void (*)(TKcIterIface*)> walk(children->NewIterator(), [](TKcIterIface* i) {
        if (i) delete i->GetNamedObject();
    });
    if (!walk) return list;
    for (TKcObject* child = walk->First(); child && child != TKEnumEnd; child = walk->Next())
        AddObject(part, list, child);
    return list;
}

void TKDlgCollectionFromList(const TKDlgComponentList* list, TKCollection* c)
{
    TKPtrArrayDeleteAll(c, 0);
    if (!list) return;
    for (const TKDlgListEntry& e : list->entries) {
        uint16_t flags = kTKItemOwnsName;
        if (e.flags & kTKItemSelected)
            flags |= (e.flags & kTKItemExpanded) ? kTKItemExpanded : kTKItemSelected;
        if (e.flags & kTKItemMarked) flags |= kTKItemMarked;
        TKCollectionAdd(c, e.text.c_str(), int32_t(e.value), flags, 0);
    }
}

void TKDlgFillCollectionRange(TKDlgItemRequest* item, const TKCollection* c, int32_t first, int32_t last)
{
    if (!c) {
        item->NoData();
        return;
    }
    first = std::max(first, 0);
    last = std::min(last, int32_t(c->Count()) - 1);
    const uint32_t count = last >= first ? uint32_t(last - first + 1) : 0;
    uint32_t size = kTKDlgListHeaderBytes;
    for (int32_t i = first; i <= last; ++i) size += EntrySize(c->Item(i)->name);
    if (!HasRoom(item, size)) return;
    TKDlgListCursor cursor{nullptr, nullptr, true};
    TKDlgListBegin(&cursor, item, kTKDlgListPlain, count, count);
    for (int32_t i = first; i <= last; ++i) {
        const TKCollectionItem* it = c->Item(i);
        uint32_t words[4];
        Words(it, words);
        TKDlgListPutEntry(&cursor, it->name, uint32_t(it->value), words, 0, it->itemFlags);
    }
}

void TKDlgFillColumns(TKDlgItemRequest* item, const TKCollection* const* columns, uint32_t count)
{
    uint32_t rows = 0;
    for (uint32_t col = 0; col < count; ++col) {
        const uint32_t n = columns[col] ? uint32_t(columns[col]->Count()) : 0;
        rows = col == 0 ? n : std::min(rows, n);
    }
    uint32_t size = kTKDlgListHeaderBytes;
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t col = 0; col < count; ++col) size += EntrySize(columns[col]->Item(int32_t(row))->name);
    if (!HasRoom(item, size)) return;
    TKDlgListCursor cursor{nullptr, nullptr, true};
    TKDlgListBegin(&cursor, item, kTKDlgListColumns, rows * count, rows);
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t col = 0; col < count; ++col) {
            const TKCollectionItem* it = columns[col]->Item(int32_t(row));
            uint32_t words[4];
            Words(it, words);
            // Children: 1 while more columns of the row follow, 0 on its last column.
            TKDlgListPutEntry(&cursor, it->name, uint32_t(it->value), words, col + 1 < count ? 1 : 0,
                              it->itemFlags);
        }
}

// The panel component's item lists, served for list request blocks: lists made by kind, items
// appended and inserted, the current item chosen and read, items found by id. The item flags'
// bits: 0x08 checked, 0x80 the item has a state, 0x400 enabled. Requests the component gives no
// meaning answer result 1.
#include "framework/windows/tkwqlist.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kChecked = 0x08;
constexpr uint16_t kStateful = 0x80;
constexpr uint16_t kEnabled = 0x400;

struct Item {
    std::string text;
    uint32_t id;
    uint16_t flags;
};
struct List {
    std::vector<Item> items;
    // A new list has current 0 and no items, which already means none; the first item appended
    // then becomes the current one without a select.
    size_t current = 0;  // items.size(): none
};

std::map<uint32_t, List> gLists;
// Handles count up from 1 and are not reused until TKQListsEnd.
uint32_t gNextHandle = 1;

const Item* Current(const List& list)
{
    return list.current < list.items.size() ? &list.items[list.current] : nullptr;
}

const Item* At(const List& list, uintptr_t position)
{
    return position < list.items.size() ? &list.items[position] : nullptr;
}

void Place(List& list, const TKQListBlock* block, size_t position)
{
    const auto* place = reinterpret_cast<const TKQListPlace*>(block->argument);
    const TKQListItem* item = place ? place->item : nullptr;
    if (!item) return;
    const Item entry{item->text ? item->text : "", item->id, item->flags};
    // A position past the end is clamped: 9 in a list of 3 items inserts at 3, behind the last
    // one.
    list.items.insert(list.items.begin() + ptrdiff_t(std::min(position, list.items.size())), entry);
}

}  // namespace

// The return value is 0 on every path; success or failure is told by block->result alone.
uintptr_t TKQListServe(TKQListBlock* block)
{
    if (block->code == 8) {
        block->handle = gNextHandle++;
        // The lookup by itself makes the empty list under the new handle.
        gLists[block->handle];
        block->result = 0;
        return 0;
    }
    auto found = gLists.find(block->handle);
    // Failure is preset, so an unknown handle, an unhandled code or a case that breaks early needs
    // no code of its own.
    block->result = 1;
    if (found == gLists.end()) return 0;
    List& list = found->second;
    // Points into the vector, so it must not be used after requests 26 or 28, whose insertion can
    // move the items.
    const Item* current = Current(list);
    switch (block->code) {
    case 3:
        if (block->argument < list.items.size()) {
            list.current = block->argument;
            block->result = 0;
        }
        break;
    case 5:
        // The answer is 1 for a current item that is not enabled; an enabled item and no current
        // item both give 0.
        block->argument = current && !(current->flags & kEnabled) ? 1 : 0;
        block->result = 0;
        break;
    case 9:
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].id == uint32_t(block->argument)) {
                // The position overwrites the id being compared, so the search has to stop here.
                // With duplicate ids the lowest position wins.
                block->argument = i;
                block->result = 0;
                break;
            }
        break;
    case 12: {
        const auto* text = reinterpret_cast<const TKQListText*>(block->argument);
        // A size of 0 is refused before the subtraction below, which would wrap around and lift
        // the limit on the copy.
        if (!current || !text || !text->buffer || !text->size || *text->size == 0) break;
        // One byte is kept for the terminator: a 5-character text with *size 4 copies 3
        // characters, and *size becomes 3.
        const size_t n = std::min<size_t>(current->text.size(), *text->size - 1);
        std::memcpy(text->buffer, current->text.data(), n);
        text->buffer[n] = '\0';
        *text->size = uint32_t(n);
        block->result = 0;
        break;
    }
    case 13:
        if (current) {
            block->argument = current->id;
            block->result = 0;
        }
        break;
    case 26:
        if (block->argument) {
            Place(list, block, list.items.size());
            block->result = 0;
        }
        break;
    case 28:
        if (const auto* place = reinterpret_cast<const TKQListPlace*>(block->argument)) {
            Place(list, block, place->position);
            block->result = 0;
        }
        break;
    case 29:
        block->argument = list.items.size();
        block->result = 0;
        break;
    case 33:
    case 35: {
        const Item* item = At(list, block->argument);
        // Flags 0x481 contain 0x80 but not 0x08, so request 33 answers 1 and request 35 answers 0;
        // for 0x409 it is the other way round.
        const uint16_t bit = block->code == 33 ? kStateful : kChecked;
        block->argument = item && (item->flags & bit) ? 1 : 0;
        block->result = item ? 0 : 1;
        break;
    }
    default:
        break;
    }
    return 0;
}

void TKQListsEnd()
{
    gLists.clear();
    // Numbering restarts, so a handle kept from before may name a different list later;
    // list-request objects must not outlive this call.
    gNextHandle = 1;
}

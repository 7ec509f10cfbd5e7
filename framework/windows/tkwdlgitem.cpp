// Dialog item data exchange: value kinds and states of items, reading values from items and
// writing them into items, list buffers of collections and enumerations, and the exchange of
// property-bound items (ids of 512 and above) with the properties of the dialog's target.
#include "framework/windows/tkwdlgiface.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwedit.h"

#include <cstdio>
#include <cstring>

namespace {

inline constexpr uint32_t kEditTextLimit = 844;

void PutWord(TKDlgListCursor* c, uint32_t word)
{
    if (c->at + 4 > c->end) return;
    for (int i = 0; i < 4; ++i) *c->at++ = char((word >> (8 * i)) & 0xFF);
}

bool IsList(TKDlgItemRequest* item) { return item->WantsList() != 0; }

// A text with its terminator into the item's buffer, else the size it needs.
void PutText(TKDlgItemRequest* item, const char* text)
{
    uint32_t size = uint32_t(text ? std::strlen(text) : 0) + 1;
    char* buffer = item->Buffer();
    if (buffer && item->Capacity() >= size) {
        std::memcpy(buffer, text ? text : "", size);
    } else {
        item->SetNeededSize(size);
        if (buffer) item->BufferTooSmall();
    }
}

// A new collection of the list item's component list, owned by the value.
void ReadList(TKDlgItemRequest* item, TKValue* out)
{
    auto* c = new TKCollection(0, 0);
    TKDlgCollectionFromList(reinterpret_cast<const TKDlgComponentList*>(item->Buffer()), c);
    TKValueSet(out, reinterpret_cast<uintptr_t>(c), uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

uint32_t MemberFlags(uint32_t id)
{
    uint32_t flags = 0;
    TKCatch([&] { flags = TKGetMemberDesc(id)->typeWord; });
    return flags;
}

// A property exchange record for the item (texts are always copied); false when the item
// has been answered already.
bool BuildRecord(TKcDialogIface* part, TKDlgItemRequest* item, TKPropExchange* r, bool readValue)
{
    uint32_t id = item->ItemId();
    if (id < 512 || !TKIsValidPropertyId(id)) {
        item->NotBound();
        return false;
    }
    TKValueInitRecord(&r->value);
    r->id = id;
    r->target = TKDlgResolveObject(part, item->ObjectRef());
    r->documentLink = 0;
    if (!r->target || !r->target->QueryIface(id & ~uint32_t(0x1FF))) {
        item->DefaultHandling();
        return false;
    }
    if (!readValue) return true;
    switch (TKDlgItemKind(item, id)) {
    case kTKItemText: {
        const char* text = item->Buffer();
        TKValueSetString(&r->value, text ? text : "", 0);
        break;
    }
    case kTKItemNumber:
    case 3: {
        int32_t n = int32_t(item->Integer());
        if (TKTypeKind(MemberFlags(id)) == 2 && n == -1) break;  // no value
        TKValueSet(&r->value, uint32_t(n), kTKValLong);
        r->value.flags = 0;
        break;
    }
    case kTKItemPair:
        TKValueSet(&r->value, uintptr_t(item->Integer()), 4);
        r->value.flags = 0;
        break;
    case kTKItemList:
        ReadList(item, &r->value);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace

TKcObject* TKDlgResolveObject(TKcDialogIface* part, intptr_t reference)
{
    TKcObject* target = part->target.object;
    if (reference == 0 || reference == intptr_t(target)) return target;
    if (reference == -1) return reinterpret_cast<TKcObject*>(TKGetApp());
    if (reference == -2 || reference == -3) {
        auto* root = TKCastTo<TKcNRoot>(target, kTKcNRootId);
        return root ? root->owner : nullptr;
    }
    return reinterpret_cast<TKcObject*>(reference);
}

uint32_t TKDlgItemKind(TKDlgItemRequest* item, uint32_t id)
{
    switch (item->ControlKind()) {
    case kTKCtlNumber:
        return kTKItemNumber;
    case kTKCtlText:
        return kTKItemText;
    case kTKCtlPair:
        return kTKItemPair;
    case kTKCtlList:
        return kTKItemList;
    default:
        break;
    }
    uint32_t type = 0;
    TKCatch([&] { type = TKTypeWordValueType(TKGetMemberDesc(id)->typeWord); });
    if (type == 2 || type == 12) return kTKItemNumber;
    if (type == 6 || type == 7 || type == 8 || type == 10 || type == 11) return kTKItemText;
    return type;
}

uint32_t TKDlgValueState(uint8_t flags)
{
    if (flags & 0x10) return 5;
    if (flags & 0x40) return 1;
    if (flags & 0x20) return 5;
    if (flags & 0x08) return 4;
    if (flags & 0x04) return 3;
    return 2;
}

void TKDlgApplyItemStates(TKDlgItemRequest* item, const TKValue* value)
{
    uint32_t bits = value->extra;
    if (bits & 0x01)
        item->ApplyState(38);
    else if (bits & 0x02)
        item->ApplyState(36);
    if (bits & 0x04)
        item->ApplyState(34);
    else if (bits & 0x08)
        item->ApplyState(33);
    if (bits & 0x20)
        item->ApplyState(42);
    else if (bits & 0x10)
        item->ApplyState(40);
    if (value->flags & 0x40) item->ApplyState(33);
}

void TKDlgReadItemValue(TKDlgItemRequest* item, TKValue* out, uint32_t memberFlags)
{
    TKValueInitRecord(out);
    switch (item->ControlKind()) {
    case kTKCtlNumber: {
        uint32_t nibble = (memberFlags >> 16) & 0xF;
        uint16_t type = nibble == 0 ? 7 : nibble == 8 ? 15 : 2;
        if (type == 2) {
            TKValueSet(out, uint32_t(item->Integer()), 2);
            out->flags = 0;
        } else {
            TKValueSet(out, uintptr_t(item->Integer()), type);
        }
        break;
    }
    case kTKCtlText:
        if (const char* text = item->Buffer()) TKValueSetString(out, text, 0);
        break;
    case kTKCtlPair:
        TKValueSet(out, uintptr_t(item->Integer()), 4);
        out->flags = 0;
        break;
    case kTKCtlList:
        ReadList(item, out);
        break;
    default:
        break;
    }
}

uint32_t TKDlgPutItemValue(TKcDialogIface* part, TKDlgItemRequest* item, const TKValue* value)
{
    uint32_t kind = TKDlgItemKind(item, item->ItemId());
    item->BeginFill();
    uint32_t state = TKDlgValueState(value->flags);
    if (value->extra & 0x8000) {
        item->SetInteger(0);
        item->Reset();
    } else {
        switch (value->type) {
        case 1:
            PutText(item, TKValueText(value));
            break;
        case 2:
        case 3:
        case 5:
            item->SetInteger(intptr_t(int32_t(uint32_t(value->payload))));
            break;
        case 4:
            if (auto* pair = reinterpret_cast<char*>(item->Integer())) std::memcpy(pair, &value->payload, 8);
            break;
        case kTKValObject:
        case kTKValIdentity: {
            auto* object = reinterpret_cast<TKcObject*>(value->payload);
            if (kind == kTKItemNumber) {
                item->SetInteger(intptr_t(object));
            } else if (kind == kTKItemText) {
                auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
                char name[kTKValueTextBytes] = {};
                if (root) root->GetName(name, sizeof name);
                PutText(item, name);
            } else if (kind == kTKItemList && object) {
                item->SetListHandle(reinterpret_cast<uintptr_t>(TKDlgListOfChildren(part, object)));
            } else {
                item->NoData();
            }
            break;
        }
        case kTKValCollection:
            if (kind == kTKItemList) {
                if (auto* c = reinterpret_cast<const TKCollection*>(value->payload))
                    item->SetListHandle(reinterpret_cast<uintptr_t>(TKDlgListFromCollection(c)));
                else
                    item->NoData();
                break;
            }
            item->SetInteger(0);
            item->Reset();
            break;
        default:
            item->NoData();
            break;
        }
    }
    if (state != 2) item->SetState(state);
    return state;
}

void TKDlgListBegin(TKDlgListCursor* cursor, TKDlgItemRequest* item, uint32_t flags, uint32_t count,
                    uint32_t topLevel)
{
    cursor->at = item->Buffer();
    cursor->end = cursor->at + item->Capacity();
    for (uint32_t word : {flags, 0u, count, 1u, 0u, 0u, 0u, 0u, topLevel}) PutWord(cursor, word);
}

void TKDlgListPutEntry(TKDlgListCursor* cursor, const char* text, uint32_t value, const uint32_t words[4],
                       uint32_t children, uint32_t itemFlags)
{
    size_t n = std::strlen(text ? text : "") + 1;
    if (cursor->at + n > cursor->end) return;
    std::memcpy(cursor->at, text ? text : "", n);
    cursor->at += n;
    // Value, display word 1, display word 3, display word 2, display word 4.
    for (uint32_t word : {value, words[0], words[2], words[1], words[3]}) PutWord(cursor, word);
    if (cursor->collection) {
        PutWord(cursor, children);
        PutWord(cursor, itemFlags);
    }
}

void TKDlgFillList(TKDlgItemRequest* item, const TKValue* value)
{
    if (value->type == 9) {
        auto* c = reinterpret_cast<TKCollection*>(value->payload);
        uint32_t count = c ? c->Count() : 0;
        uint32_t size = kTKDlgListHeaderBytes;
        uint32_t topLevel = 0;
        for (uint32_t i = 0; i < count; ++i) {
            TKCollectionItem* it = c->Item(int32_t(i));
            size += uint32_t(std::strlen(it->name ? it->name : "")) + 1 + 28;
            if (!it->parent) ++topLevel;
        }
        if (!item->Buffer() || item->Capacity() < size) {
            item->SetNeededSize(size);
            if (item->Buffer()) item->BufferTooSmall();
        } else {
            bool tree = c && (c->listStyle & 0x10);
            uint32_t flags = tree                           ? kTKDlgListTree
                             : (c && (c->listStyle & 0x80)) ? kTKDlgListPlainStyled
                                                            : kTKDlgListPlain;
            TKDlgListCursor cursor{nullptr, nullptr, true};
            TKDlgListBegin(&cursor, item, flags, count, tree ? topLevel : count);
            for (uint32_t i = 0; i < count; ++i) {
                TKCollectionItem* it = c->Item(int32_t(i));
                uint32_t v = (it->value == 0 && !(c->listStyle & 0x8000)) ? i : uint32_t(it->value);
                uint32_t words[4] = {uint32_t(it->display[0]), uint32_t(it->display[1]),
                                     uint32_t(it->display[2]), uint32_t(it->display[3])};
                TKDlgListPutEntry(&cursor, it->name, v, words, uint32_t(it->childCount), it->itemFlags);
            }
        }
    } else if (value->type != 0 && value->type != 8) {
        item->NoData();
    }
    uint32_t state = TKDlgValueState(value->flags);
    if (state != 2) item->SetState(state);
}

void TKDlgFillEnumList(TKcDlgRequestPart* part, TKPropExchange* record)
{
    TKDlgItemRequest* item = part->item;
    uint32_t count = 0;
    int32_t first = 0, last = 0;
    if (!item || !TKMemberValueList(record, &count, &first, &last)) {
        record->value.flags |= kTKExchangeReadFailed;
        return;
    }
    uint32_t typeWord = TKGetMemberDesc(record->id)->typeWord;
    bool range = TKTypeKind(typeWord) == 1;
    if (range) count = uint32_t(last - first + 1);
    uint32_t size = count * kTKEnumEntryBytes + 32;
    if (!item->Buffer() || item->Capacity() < size) {
        item->SetNeededSize(size);
        if (item->Buffer())
            item->BufferTooSmall();
        else
            item->NoBuffer();
        record->value.flags = 0;
        item->SetState(0);
        return;
    }
    TKDlgListCursor cursor{nullptr, nullptr, false};
    TKDlgListBegin(&cursor, item, TKTypeKind(typeWord) == 6 ? uint32_t(kTKDlgListEnumKind6) : 0u, count,
                   count);
    const uint32_t none[4] = {};
    for (uint32_t i = 0; i < count; ++i) {
        if (range) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", first + int32_t(i));
            TKDlgListPutEntry(&cursor, number, uint32_t(first + int32_t(i)), none, 0, 0);
        } else {
            TKDlgListPutEntry(&cursor, TKValueListText(TKTypeDetail(typeWord), i), i, none, 0, 0);
        }
    }
    record->value.flags = 0;
}

uint32_t TKDlgItemNotify(TKcDialogIface* part, TKDlgItemRequest* item)
{
    if (part->IsCurrentItem(item->ItemId())) {
        if (IsList(item))
            TKDlgFillList(item, part->currentValue);
        else
            TKDlgPutItemValue(part, item, part->currentValue);
        return 1;
    }
    TKPropExchange r{};
    if (!BuildRecord(part, item, &r, false)) return 1;
    part->requests.item = item;
    r.value.flags = 0;
    if (IsList(item))
        part->requests.ReadList(&r);
    else
        part->requests.ReadValue(&r);
    part->requests.item = nullptr;
    if (r.value.type != 0 || !(r.value.flags & 0x04)) {
        if (IsList(item))
            TKDlgFillList(item, &r.value);
        else
            TKDlgPutItemValue(part, item, &r.value);
    }
    TKDlgApplyItemStates(item, &r.value);
    TKValueClear(&r.value);
    return 1;
}

uint32_t TKDlgItemCommand(TKcDialogIface* part, TKDlgItemRequest* item)
{
    TKPropExchange r{};
    if (!BuildRecord(part, item, &r, true)) return 1;
    part->requests.WriteValue(&r);
    item->SetState(TKDlgValueState(r.value.flags));
    TKDlgApplyItemStates(item, &r.value);
    TKValueClear(&r.value);
    return 1;
}

void TKDlgTakeEditValue(TKcDialogIface* part, TKcWindow* edit, uint32_t itemId)
{
    char text[kEditTextLimit + 1] = {};
    if (auto* field = dynamic_cast<TKcEdit*>(edit))
        TKEditGetText(field, text, sizeof text);
    else if (edit && edit->nativeWindow)
        GetWindowTextA(edit->nativeWindow, text, sizeof text);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, text, 0);
    TKValue* saved = part->currentValue;
    uint32_t savedItem = part->currentItem;
    part->currentValue = &value;
    part->currentItem = itemId;
    TKDlgRefreshItem(part, itemId, 1);
    part->currentValue = saved;
    part->currentItem = savedItem;
    TKValueClear(&value);
}

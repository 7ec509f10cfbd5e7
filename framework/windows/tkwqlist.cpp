// The list-request object: each operation builds its request block, sends it with request 30
// through the context procedure or the procedure, and reads the answer.
#include "framework/windows/tkwqlist.h"

#include "framework/kernel/tkmemory.h"

namespace {

// Stamps the object's handle into the block just before the call, so callers never fill it in
// themselves. The context procedure wins when both are set; with neither, nothing is sent, the
// block's other words stay as they were and the answer is 0.
uintptr_t Send(TKQandelList* list, TKQListBlock* block)
{
    block->handle = list->handle;
    if (list->contextProcedure) return list->contextProcedure(list->context, kTKQListRequest, block);
    return list->procedure ? list->procedure(kTKQListRequest, block) : 0;
}

// A request with an argument word: the block after the call.
TKQListBlock Request(TKQandelList* list, uint32_t code, uintptr_t argument, uintptr_t* answer = nullptr)
{
    // Zeroed first, so a word the other side leaves alone reads back as 0. The block is returned
    // by value because the answer may be in result or in argument, and each caller picks the one
    // it needs.
    TKQListBlock block{};
    block.code = code;
    block.argument = argument;
    const uintptr_t a = Send(list, &block);
    if (answer) *answer = a;
    return block;
}

// The sign fills the whole pointer-sized word: -1 becomes all one bits, not 255.
uintptr_t SignExtended(int8_t value) { return uintptr_t(intptr_t(value)); }

uint32_t WithOut(TKQandelList* list, uint32_t code, uintptr_t argument, uint32_t* out)
{
    const TKQListBlock block = Request(list, code, argument);
    // Written whatever the result is, so a caller must check the result first. When request 9
    // finds no item, TKQListServe leaves the argument alone and *out receives the id that was
    // searched for.
    if (out) *out = uint32_t(block.argument);
    return block.result;
}

// Shared by append and insert, which differ in code and position only.
uint32_t Place(TKQandelList* list, uint32_t code, uint16_t position, const char* text, uint32_t id,
               uint16_t flags)
{
    TKQListBlock block{};
    block.code = code;
    block.item.text = text;
    block.item.id = id;
    block.item.flags = flags;
    // The argument leads to the place record, which points back into the same block's item. Both
    // live on this stack frame, so the receiver must copy what it keeps, as TKQListServe does with
    // the text.
    TKQListPlace place{position, 0, &block.item};
    block.argument = reinterpret_cast<uintptr_t>(&place);
    Send(list, &block);
    return block.result;
}

}  // namespace

void TKQandelListInit(TKQandelList* list, TKQandelEntry procedure, uint32_t handle)
{
    *list = TKQandelList{};
    list->handle = handle;
    list->procedure = procedure;
}

void TKQandelListCreate(TKQandelList* list, TKQandelEntry procedure, uint16_t kind)
{
    // Clears the context procedure as well, so the object starts with the plain procedure as its
    // only route.
    TKQandelListInit(list, procedure, 0);
    TKQListBlock block{};
    block.code = 8;
    block.argument = kind;
    if (procedure) procedure(kTKQListRequest, &block);
    // With no procedure the block was never filled and the handle stays 0, a number TKQListServe
    // does not start from: its handles begin at 1.
    list->handle = block.handle;
}

uint32_t TKQandelListHandle(const TKQandelList* list) { return list->handle; }

void TKQandelListDelete(TKQandelList* list, uint32_t flags)
{
    // An object on the stack or inside another one must come with bit 0 clear, since its memory is
    // not from the pool.
    if (flags & 1) TKMemFree(list);
}

uint32_t TKQandelListRequest1(TKQandelList* list) { return Request(list, 1, 0).result; }
uint32_t TKQandelListRequest2(TKQandelList* list) { return Request(list, 2, 0).result; }
uint32_t TKQandelListSelect(TKQandelList* list, uint16_t position)
{
    return Request(list, 3, position).result;
}

uintptr_t TKQandelListRequest4(TKQandelList* list, int8_t value)
{
    uintptr_t answer = 0;
    Request(list, 4, SignExtended(value), &answer);
    return answer;
}

// Only the low byte of the argument word counts as the answer.
int8_t TKQandelListCurrentFlag(TKQandelList* list) { return int8_t(Request(list, 5, 0).argument & 0xFF); }

uint32_t TKQandelListFindId(TKQandelList* list, uint32_t id, uint32_t* position)
{
    return WithOut(list, 9, id, position);
}

uint32_t TKQandelListCurrentText(TKQandelList* list, char* buffer, uint32_t* size)
{
    // Carries the caller's own size pointer, so *size is the room on entry and, after success, the
    // length written without the terminator.
    TKQListText text{buffer, size};
    return Request(list, 12, reinterpret_cast<uintptr_t>(&text)).result;
}

uint32_t TKQandelListCurrentId(TKQandelList* list, uint32_t* id) { return WithOut(list, 13, 0, id); }
uint32_t TKQandelListRequest14(TKQandelList* list, uint16_t value, uint32_t* out)
{
    return WithOut(list, 14, value, out);
}
uint32_t TKQandelListRequest15(TKQandelList* list, uint16_t value, uint32_t* out)
{
    return WithOut(list, 15, value, out);
}
uint32_t TKQandelListRequest16(TKQandelList* list, uint32_t* out) { return WithOut(list, 16, 0, out); }

uint32_t TKQandelListRequest17(TKQandelList* list, uint16_t value, uint8_t byte)
{
    TKQListValueByte record{value, byte};
    return Request(list, 17, reinterpret_cast<uintptr_t>(&record)).result;
}

uint32_t TKQandelListRequest18(TKQandelList* list, uint16_t value) { return Request(list, 18, value).result; }
uint32_t TKQandelListRequest19(TKQandelList* list, int8_t value)
{
    return Request(list, 19, SignExtended(value)).result;
}

uint32_t TKQandelListRequest25(TKQandelList* list, uint16_t a, uint16_t b, uint32_t other, uint16_t c)
{
    TKQListLink record{a, b, other, c};
    return Request(list, 25, reinterpret_cast<uintptr_t>(&record)).result;
}

uint32_t TKQandelListAppend(TKQandelList* list, const char* text, uint32_t id, uint16_t flags)
{
    // The position 0 is a filler: TKQListServe puts the item of request 26 at the end without
    // reading it.
    return Place(list, 26, 0, text, id, flags);
}

uint32_t TKQandelListRequest27(TKQandelList* list, uint32_t value)
{
    TKQListWord record{0, 0, value};
    return Request(list, 27, reinterpret_cast<uintptr_t>(&record)).result;
}

uint32_t TKQandelListInsert(TKQandelList* list, uint16_t position, const char* text, uint32_t id,
                            uint16_t flags)
{
    return Place(list, 28, position, text, id, flags);
}

uint32_t TKQandelListCount(TKQandelList* list) { return uint32_t(Request(list, 29, 0).argument); }
uint32_t TKQandelListRequest33(TKQandelList* list, uint16_t position)
{
    // The result word is dropped here, so 0 stands both for a clear flag and for a position past
    // the end.
    return uint32_t(Request(list, 33, position).argument);
}
uint32_t TKQandelListRequest35(TKQandelList* list, uint16_t position)
{
    return uint32_t(Request(list, 35, position).argument);
}

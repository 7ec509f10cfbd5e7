// The property panel's item lists (the entries of its menus and pop-up lists), reached through a
// list-request object that holds the panel's handle of a list and the procedure to call: every
// operation is one request block passed with request 30. The blocks' addresses and the context
// are pointer-sized (the 64-bit form of the 32-bit blocks); their other words keep their widths.
#pragma once

#include "framework/windows/tkwdlgiface.h"

#include <cstdint>

inline constexpr uint32_t kTKQListRequest = 30;
inline constexpr uint16_t kTKQListNewKind = 512;  // the kind of new lists

// The item record of requests 26 and 28: text, id and flags (0x401, 0x409 and 0x481 are used).
struct TKQListItem {
    const char* text;
    uint32_t id;
    uint16_t flags;
    uint16_t padding;
    uint8_t zero[12];
    uint8_t zeroByte;
    uint8_t padding2[3];
    uint32_t zeroWord;
};

// A request: the code, the result the panel sets, the list's handle (request 8: the new one),
// the argument word (a value, or the address of an argument record; some requests answer in
// it) and, for requests 26 and 28, the item record.
struct TKQListBlock {
    uint32_t code;
    uint32_t result;
    uint32_t handle;
    uintptr_t argument;
    TKQListItem item;
};

// The argument records.
struct TKQListPlace {  // 26 (position 0) and 28
    uint16_t position;
    uint16_t padding;
    TKQListItem* item;
};
struct TKQListText {  // 12: the current item's text into the buffer of *size bytes
    char* buffer;
    uint32_t* size;
};
struct TKQListValueByte {  // 17
    uint16_t value;
    uint8_t byte;
};
struct TKQListLink {  // 25
    uint16_t a;
    uint16_t b;
    uint32_t other;  // the handle of another list
    uint16_t c;
};
struct TKQListWord {  // 27
    uint16_t zero;
    uint16_t padding;
    uint32_t value;
};

using TKQandelContextProc = uintptr_t (*)(uintptr_t context, uint32_t code, void* block);

// The list-request object: requests go through the context procedure when one is set, else
// through the procedure.
struct TKQandelList {
    uint32_t handle = 0;
    TKQandelEntry procedure = nullptr;
    TKQandelContextProc contextProcedure = nullptr;
    uintptr_t context = 0;
};

// Construction: the handle and the procedure as given; or a new list of the kind made by the
// panel (request 8 through the plain procedure). TKQandelListDelete frees an object of the
// general pool (TKMemFree) when flag bit 0 is set and sends nothing.
void TKQandelListInit(TKQandelList* list, TKQandelEntry procedure, uint32_t handle);
void TKQandelListCreate(TKQandelList* list, TKQandelEntry procedure, uint16_t kind);
uint32_t TKQandelListHandle(const TKQandelList* list);
void TKQandelListDelete(TKQandelList* list, uint32_t flags);

// The requests; each answers the result word (0: success) unless said otherwise. A 16-bit
// argument is zero-extended, a signed byte sign-extended.
uint32_t TKQandelListRequest1(TKQandelList* list);
uint32_t TKQandelListRequest2(TKQandelList* list);
uint32_t TKQandelListSelect(TKQandelList* list, uint16_t position);  // 3: the current item
uintptr_t TKQandelListRequest4(TKQandelList* list, int8_t value);  // the procedure's answer
int8_t TKQandelListCurrentFlag(TKQandelList* list);  // 5: the byte the panel answers
uint32_t TKQandelListFindId(TKQandelList* list, uint32_t id, uint32_t* position);  // 9
uint32_t TKQandelListCurrentText(TKQandelList* list, char* buffer, uint32_t* size);  // 12
uint32_t TKQandelListCurrentId(TKQandelList* list, uint32_t* id);  // 13
uint32_t TKQandelListRequest14(TKQandelList* list, uint16_t value, uint32_t* out);
uint32_t TKQandelListRequest15(TKQandelList* list, uint16_t value, uint32_t* out);
uint32_t TKQandelListRequest16(TKQandelList* list, uint32_t* out);
uint32_t TKQandelListRequest17(TKQandelList* list, uint16_t value, uint8_t byte);
uint32_t TKQandelListRequest18(TKQandelList* list, uint16_t value);
uint32_t TKQandelListRequest19(TKQandelList* list, int8_t value);
uint32_t TKQandelListRequest25(TKQandelList* list, uint16_t a, uint16_t b, uint32_t other, uint16_t c);
uint32_t TKQandelListAppend(TKQandelList* list, const char* text, uint32_t id, uint16_t flags);  // 26
uint32_t TKQandelListRequest27(TKQandelList* list, uint32_t value);
uint32_t TKQandelListInsert(TKQandelList* list, uint16_t position, const char* text, uint32_t id,
                            uint16_t flags);  // 28
uint32_t TKQandelListCount(TKQandelList* list);  // 29: the number of items
uint32_t TKQandelListRequest33(TKQandelList* list, uint16_t position);  // the panel's answer word
uint32_t TKQandelListRequest35(TKQandelList* list, uint16_t position);

// The panel component's side: serves a list request block (request 30); its lists go with the
// component's end (TKQListsEnd).
uintptr_t TKQListServe(TKQListBlock* block);
void TKQListsEnd();

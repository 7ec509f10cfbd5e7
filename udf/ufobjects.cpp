// The catalogue's small objects: pointer arrays, linked lists with their cursor, sections,
// entries and categories.
#include "udf/udf_internal.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"

#include <cstring>

// Provides the containers and objects the catalogue is made of. Arrays and lists store bare
// pointers and never delete what they point at, while sections, entries and categories free their
// own texts, and an entry its sections. A section loads its code on the first request and scans it
// for length, percent and exponent; SetCode makes the next request scan again. Lists remember the
// last node reached, which makes a loop over rising indexes cheap.
UFcArray::UFcArray(uint32_t capacity, uint32_t growth, int32_t firstIndex)
    : TKcObject(kTKModeNotNew), capacity(capacity), growth(growth), first(firstIndex)
{
    block = static_cast<void**>(TKMemAlloc(kTKGeneralPool, capacity * sizeof(void*), kTKMemZeroFill, 0));
}

UFcArray::~UFcArray() { TKMemFree(block); }

int32_t UFcArray::Append(void* item)
{
    if (count == capacity) {
        uint32_t grown = capacity + growth;
        block = static_cast<void**>(TKMemRealloc(block, grown * sizeof(void*), 0, 0));
        capacity = grown;
    }
    block[count++] = item;
    return last = first + int32_t(count) - 1;
}

void* UFcArray::At(int32_t index) const
{
    // The sign is tested before the unsigned comparison: with first 1, index 0 gives -1 and so
    // null.
    int32_t i = index - first;
    return i >= 0 && uint32_t(i) < count ? block[i] : nullptr;
}

UFcNode::UFcNode(void* data) : TKcObject(kTKModeBase), data(data) { TKConstructed(this, 0); }

UFcLinkList::UFcLinkList() : TKcObject(kTKModeNotNew) {}

UFcLinkList::~UFcLinkList()
{
    for (UFcNode* n = firstNode; n;) {
        UFcNode* next = n->next;
        delete n;
        n = next;
    }
}

// Starts from the cursor, its successor or the nearer end. With ten nodes and no cursor, index 3
// takes three steps from the front and index 8 one step from the back.
UFcNode* UFcLinkList::NodeAt(uint32_t index)
{
    if (index >= count) return nullptr;
    UFcNode* n;
    if (cursor && index == cursorIndex) {
        n = cursor;
    } else if (cursor && index == cursorIndex + 1) {
        n = cursor->next;
    } else if (index < count / 2) {
        n = firstNode;
        for (uint32_t i = 0; i < index; ++i) n = n->next;
    } else {
        n = lastNode;
        for (uint32_t i = count - 1; i > index; --i) n = n->previous;
    }
    cursor = n;
    cursorIndex = index;
    return n;
}

void* UFcLinkList::At(uint32_t index)
{
    UFcNode* n = NodeAt(index);
    return n ? n->data : nullptr;
}

void UFcLinkList::InsertAt(uint32_t index, void* data)
{
    auto* node = new (kTKAllocUnmanaged, kTKGeneralPool) UFcNode(data);
    UFcNode* before = index < count ? NodeAt(index) : nullptr;
    node->next = before;
    node->previous = before ? before->previous : lastNode;
    (node->previous ? node->previous->next : firstNode) = node;
    (before ? before->previous : lastNode) = node;
    ++count;
    // Later indexes have shifted, and NodeAt may just have set the cursor, so it is dropped.
    cursor = nullptr;
    cursorIndex = 0;
}

// Unlinks the first node holding this pointer and frees the node, not the data.
bool UFcLinkList::Remove(void* data)
{
    UFcNode* n = firstNode;
    while (n && n->data != data) n = n->next;
    if (!n) return false;
    (n->previous ? n->previous->next : firstNode) = n->next;
    (n->next ? n->next->previous : lastNode) = n->previous;
    delete n;
    --count;
    cursor = nullptr;
    cursorIndex = 0;
    return true;
}

int32_t UFcLinkList::IndexOf(const void* data) const
{
    int32_t i = 0;
    for (const UFcNode* n = firstNode; n; n = n->next, ++i)
        if (n->data == data) return i;
    return -1;
}

UFcCndFormat::UFcCndFormat(uint32_t flags, const UFDigits& digits, uint32_t codeId)
    : TKcObject(kTKModeBase), flags(flags), digits(digits), codeId(codeId)
{
    TKConstructed(this, 0);
}

UFcCndFormat::~UFcCndFormat() { UFFreeText(code); }

// Never returns null. The pointer lasts until SetCode frees the text.
const uint8_t* UFcCndFormat::Code()
{
    if (!code && codeId) {
        code = loadLocalizedText(codeId);
        described_ = false;
    }
    if (!described_) Describe();
    return reinterpret_cast<const uint8_t*>(code ? code : "");
}

// Takes ownership of text, which must not be the current code, as that is freed first. Null makes
// Code load the codeId text again, if there is one.
void UFcCndFormat::SetCode(char* text)
{
    UFFreeText(code);
    code = text;
    described_ = false;
}

void UFcCndFormat::Describe()
{
    described_ = true;
    const uint8_t* text = reinterpret_cast<const uint8_t*>(code ? code : "");
    // The length runs to the first zero byte, so a code cannot hold one as an operand.
    length_ = uint32_t(std::strlen(code ? code : ""));
    UFScanNumberCode(text, text + length_, &percent_, &exponent_);
}

uint32_t UFcCndFormat::CodeLength()
{
    // Called for its side effect: it loads and scans the code if needed.
    Code();
    return length_;
}

bool UFcCndFormat::ShowsPercent()
{
    Code();
    return percent_;
}

bool UFcCndFormat::ShowsExponent()
{
    Code();
    return exponent_;
}

UFcFormat::UFcFormat(uint32_t category, uint32_t number, uint32_t nameId, uint32_t flags)
    : TKcObject(kTKModeBase), category(category), number(number), nameId(nameId), flags(flags)
{
    TKConstructed(this, 0);
}

UFcFormat::~UFcFormat()
{
    TKMemFree(name);
    TKMemFree(description);
    for (uint32_t i = 0; i < sectionCount; ++i) delete sections[i];
}

// Takes ownership in both cases: an entry holds at most three sections, and a further one is
// deleted at once.
void UFcFormat::AddSection(UFcCndFormat* section)
{
    if (sectionCount < 3)
        sections[sectionCount++] = section;
    else
        delete section;
}

UFcCategory::UFcCategory(uint32_t index) : TKcObject(kTKModeBase), index(index) { TKConstructed(this, 0); }

UFcCategory::~UFcCategory() { TKMemFree(name); }

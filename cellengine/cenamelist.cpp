// The lists of a document's range names.
#include "cellengine/cenamelist.h"

#include "core/cellmgr/cmref.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstring.h"

namespace {

// Collects copies of a document's range names in a growing array. The listing function walks the
// name table, keeps the names of the document's file and adds each to the caller's list; the list
// owns the copies and frees them in Clear, which the destructor calls.
constexpr char kHiddenLead = 0x19;

}  // namespace

CENameList::~CENameList() { Clear(); }

bool CENameList::Add(const char* text)
{
    // Room goes 8, 16, 32; the members change only after the allocation has succeeded, so the list
    // stays valid on failure.
    if (count_ == room_) {
        uint32_t room = room_ ? room_ * 2 : 8;
        auto* grown = static_cast<char**>(TKMemRealloc(texts_, room * sizeof(char*), 0, kTKCleanupNone));
        if (!grown) return false;
        texts_ = grown;
        room_ = room;
    }
    char* copy = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupNone, text);
    if (!copy) return false;
    texts_[count_++] = copy;
    return true;
}

void CENameList::Clear()
{
    for (uint32_t i = 0; i < count_; ++i) TKMemFree(texts_[i]);
    TKMemFree(texts_);
    texts_ = nullptr;
    count_ = room_ = 0;
}

void CEListRangeNames(CLcFolder* doc, CENameList* out)
{
    struct Walk {
        CENameList* list;
        int16_t file;
        bool failed;
    } walk{out, doc->fileId, false};
    CMRangeNameWalk(
        [](const char* text, int16_t file, CMRefHandle, void* user) {
            auto* w = static_cast<Walk*>(user);
            // Returning false goes on to the next name, true ends the walk, here on a failed Add.
            if (file != w->file || !text || text[0] == kHiddenLead) return false;
            w->failed = !w->list->Add(text);
            return w->failed;
        },
        &walk);
    if (!walk.failed) return;
    out->Clear();
    TKThrow(kCMErrOutOfMemory);
}

// The page-name index: its class and the names of its entries.
#include "book/bknameidx.h"

#include "framework/kernel/tkresource.h"
#include "resources/bookstringids.h"

BKcNameIDX::BKcNameIDX(TKcNRoot* owner, uint16_t mode) : TKcNameIndexObj(owner, kTKModeBase)
{
    classTag = "BKIx";
    // The base class is built with kTKModeBase; the caller's own mode is used here alone, once the
    // class tag is set.
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

void* BKcNameIDX::CastTo(TKClassId id)
{
    if (id == kBKcNameIDXId) return static_cast<TKcObject*>(this);
    return TKcNameIndexObj::CastTo(id);
}

const char* BKcNameIDX::GetEntryName(int which)
{
    if (which < 0 || which > 2) return nullptr;
    std::string& name = names_[which];
    // An empty slot means not loaded yet. A text that is missing leaves it empty, so the next call
    // tries again; a loaded one is kept here after its resource is released.
    if (name.empty()) {
        uint16_t length = 0;
        if (const char* text = TKLoadString(kBKTextIndexName + uint32_t(which), &length)) {
            name = text;
            TKResourceRelease(text);
        }
    }
    return name.empty() ? nullptr : name.c_str();
}

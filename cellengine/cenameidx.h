// CLcRangeNameIDX, the name index through which the object model finds cell ranges of a
// document by name: a text answers a range object for the range name, the cell reference or the
// dotted path it stands for. It keeps no entries: it asks the document's range names each time.
// Its collection part counts the document's range names, gives one by name or by position and
// makes enumerators over them.
#pragma once

#include "cellengine/ceids.h"
#include "cellengine/cenamelist.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class CLcFolder;
class RGcRange;

inline constexpr uint32_t kCENameTextLimit = 283;  // texts of this length or more name nothing

class CLcRangeNameIDX final : public TKcNameIndexObj {
public:
    CLcRangeNameIDX(TKcNRoot* owner, uint16_t mode);
    ~CLcRangeNameIDX() override;  // the entry texts released

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kCLcRangeNameIDXId; }
    uint32_t GetOleClassTag() override { return 0x29130061; }
    bool IsNameFree(const char*) override { return true; }
    bool ValidateName(const char* name) override;  // acceptable as a range name
    const char* GetEntryName(int which) override;  // the texts of the kinds 0 to 2
    bool AcceptsId(uint32_t kindId) override { return kindId == 0x01007C28; }
    // A new range object (the caller's: it goes with its last release) for the text: a cell
    // reference or a range name; null for none.
    TKcNRoot* Find(const char* name) override;

    // The collection part: the document's range names.
    class Names final : public TKcEnumIface {
    public:
        explicit Names(CLcRangeNameIDX* index) : index_(index) {}
        TKcIterIface* NewIterator() override;  // an enumerator (the caller deletes it), or null
        TKcObject* FindItem(const TKEnumKey* key) override;  // by text (kind 1) or position (2, 3)
        uint32_t Count() override;

    private:
        CLcRangeNameIDX* index_;
    };

    CLcFolder* document = nullptr;
    Names names{this};
    const char* entryTexts[3] = {};
};

// An enumerator over a list of the document's names: each move makes the range object of the
// name at the new position its current object (null outside the list).
class CENameEnumerator final : public TKcBasicObject, public TKcIterIface {
public:
    explicit CENameEnumerator(CLcRangeNameIDX* index);
    ~CENameEnumerator() override;

    TKcObject* GetNamedObject() override { return this; }
    TKcObject* Next() override { return Skip(1); }
    TKcObject* First() override { return GoTo(0); }

    TKcObject* Current();  // fetched when it was not yet
    TKcObject* Skip(int32_t n);
    TKcObject* Back(int32_t n);
    TKcObject* Last();
    TKcObject* GoTo(int32_t n);
    void Clear();  // forgets the list and the current object

    CLcRangeNameIDX* index;
    CENameList list;
    int32_t position = 0;
    bool fetched = false;
    TKPtrCell current;
};

// The list of a document's range names that the range-name index and its collection offer: the
// texts of the file's user range names in the name table's order, copied when the list is made.
#pragma once

#include "cellengine/cefolder.h"

#include <cstdint>

class CENameList {
public:
    CENameList() = default;
    CENameList(const CENameList&) = delete;
    CENameList& operator=(const CENameList&) = delete;
    ~CENameList();
    uint32_t Count() const { return count_; }
    const char* At(uint32_t index) const { return index < count_ ? texts_[index] : nullptr; }
    bool Add(const char* text);  // false when no memory is left
    void Clear();

private:
    char** texts_ = nullptr;
    uint32_t count_ = 0, room_ = 0;
};

// Fills an empty list with the document's range names; 0x800cc101 is raised (the list emptied)
// when memory runs out.
void CEListRangeNames(CLcFolder* doc, CENameList* out);

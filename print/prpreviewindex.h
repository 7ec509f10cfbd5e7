// The name index of a preview's model: what the model's named children ask of it, and the
// tool's texts for the index and its kinds of entry (the model's kind name among them).
#pragma once

#include "framework/kernel/tknameindex.h"

#include <string>

class PRcPreviewNameIndex final : public TKcNameIndexObj {
public:
    explicit PRcPreviewNameIndex(TKcNRoot* model);
    TKClassId GetClassId() override { return 0; }  // a class of its own without an id
    // Kinds 0, 1 and 2: the tool's texts of the index, the entry and the entries; "" otherwise.
    const char* GetEntryName(int which) override;

private:
    std::string names_[3];
};

// The find-and-replace parts of print settings: the settings' own part walks their six header
// and footer texts; the settings manager's hands each step to its working settings' part, so
// that a search of a document also covers the texts it prints.
#pragma once

#include "framework/ids/ids.h"
#include "shell/vrdspellfind.h"

#include <cstdint>

class PRcSetMgmt;
class PRcSetObj;

// The settings' part: the items are the texts that are not empty, header left to footer
// right, each a label; a replacement sets the text as its member does (backslash references,
// heights and the pages' refresh included).
class PRcSetFindPart final : public SPcTextFindable {
public:
    explicit PRcSetFindPart(PRcSetObj* settings) : settings_(settings) {}
    void* CastTo(TKClassId id) override;  // the settings'
    TKcObject* GetNamedObject() override;
    uint32_t TKSpellTargetIsReady() override { return 1; }
    uint32_t TKSpellTargetPrepare(uint32_t kinds) override;  // 1 on the first text, 0 on none
    bool FindNextItem(uint32_t kinds) override;
    bool FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length,
                      bool findMode) override;
    // The member's refusals raise, as a cell entry's do; true.
    bool FindReplaceText(const char* text) override;
    // The texts are shown in no window, so there is nothing to select.
    void FindSelect(uint32_t, uint32_t) override {}

private:
    bool Seek(int from);  // the first text from that index on that is not empty
    PRcSetObj* settings_;
    int index_ = -1;  // the current text, -1 when none
};

// The manager's part: every operation from IsReady on is the working settings' own; without
// working settings each answers 0 (false).
class PRcSetMgmtFindPart final : public SPcTextFindable {
public:
    explicit PRcSetMgmtFindPart(PRcSetMgmt* manager) : manager_(manager) {}
    void* CastTo(TKClassId id) override;  // the manager's
    TKcObject* GetNamedObject() override;
    uint32_t TKSpellTargetIsReady() override;
    uint32_t TKSpellTargetPrepare(uint32_t kinds) override;
    uint32_t TKSpellTargetOptionA() override;
    uint32_t TKSpellTargetOptionB() override;
    uint32_t TKSpellTargetOptionC() override;
    uint32_t TKSpellTargetOptionD() override;
    void TKSpellTargetDone() override;
    bool FindNextItem(uint32_t kinds) override;
    bool FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length,
                      bool findMode) override;
    bool FindReplaceText(const char* text) override;
    void FindSelect(uint32_t first, uint32_t last) override;

private:
    SPcTextFindable* Working() const;  // the working settings' part, or null
    PRcSetMgmt* manager_;
};

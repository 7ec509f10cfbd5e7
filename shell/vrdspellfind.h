// The SPELLFIND tool (SPELLFINDToolCt) and its data set SPcSpellFindDSet, which answers the
// find-and-spell trait %SpellText: the walk over the items of a searchable object, and the
// spelling commands over the speller library (component 500) with its main, keyword and user
// dictionaries. The searchable object's part (trait 0x1006800) is a SPcTextFindable.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkspelltarget.h"
#include "framework/kernel/tktool.h"
#include "platform/speller/speller.h"
#include "platform/win32/w32types.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr uint16_t kSPSpellerComponent = 500;

// The property mode of iLanguage that lists the installed languages.
inline constexpr uintptr_t kSPModeList = 64;

// Item kinds of a searchable object.
enum : uint32_t { kSPKindLabels = 1, kSPKindFormulas = 2, kSPKindValues = 4 };

// State bits of the data set.
enum : uint32_t {
    kSPReplaceable = 0x1,
    kSPJustReplaced = 0x2,
    kSPMainOpen = 0x4,
    kSPKeywordsOpen = 0x8,
    kSPUserOpen = 0x10,
    kSPUseUser = 0x20,
    kSPFlagMacros = 0x40,
    kSPFlagRepeats = 0x80,
    kSPFlagNumberWords = 0x100,
    kSPFlagInitCaps = 0x200,
    kSPLastMisspelled = 0x400,
    kSPLastRepeated = 0x800,
    kSPFindMode = 0x1000,
};

// Messages.
enum : uint32_t {
    kSPInfoNoKind = 0x4000C157,
    kSPInfoNotFound = 0x4000C158,
    kSPInfoNoMore = 0x4000C159,
    kSPInfoNoMisspelling = 0x4000C15A,
    kSPErrMainDictionary = 0x8000C15B,
    kSPErrTextRefused = 0x8000C15C,
    kSPErrTextService = 0x8000C15D,
    kSPErrReplaceFailed = 0x8000C15E,
    kSPErrSpellerEntry = 0x8000C15F,
    kSPErrTempFolder = 0x8000C160,
    kSPErrSkipList = 0x8000C161,
    kSPErrReplaceList = 0x8000C162,
    kSPErrUserDictionary = 0x8000C163,
    kSPErrAddWord = 0x8000C164,
    kSPErrRemoveWord = 0x8000C165,
    kSPErrKeywordDictionary = 0x8000C166,
    kSPErrSpellerRefused = 0x8000C167,
    kSPErrOneCharacter = 0x8000C168,
};

// Match flags of the find: 0x01 match case, 0x02 match pitch, 0x10 katakana not matched,
// 0x20 accents not matched.
enum : uint16_t { kSPMatchCase = 0x01, kSPMatchPitch = 0x02, kSPKatakanaFree = 0x10, kSPAccentFree = 0x20 };

// The searchable object's part. Besides the target's own operations it serves the walk:
// TKSpellTargetPrepare(kinds) begins the items of the kind set (non-zero when there is a
// current item), TKSpellTargetIsReady goes to the first item.
class SPcTextFindable : public TKcSpellFindTarget {
public:
    virtual bool FindNextItem(uint32_t kinds) = 0;  // the next item of the kind set
    // The current item's text as the kind shows it, with its terminator, into buffer (null:
    // the length only, without the terminator, in *length); true when it may be replaced.
    virtual bool FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length,
                              bool findMode) = 0;
    virtual bool FindReplaceText(const char* text) = 0;  // false: refused
    virtual void FindSelect(uint32_t first, uint32_t last) = 0;  // characters of the item

protected:
    ~SPcTextFindable() = default;
};

// The walk over the children of a data-set target, pre-order, for the top-level window that
// shows the data set (vrdfindreplace.cpp).
class SPcChildWalk {
public:
    explicit SPcChildWalk(TKcDSet* set);
    ~SPcChildWalk();
    SPcChildWalk(const SPcChildWalk&) = delete;
    SPcChildWalk& operator=(const SPcChildWalk&) = delete;
    TKcObject* Next();  // the next child; null at the end, or once the data set is gone
    // A view of the child, or of one of its owners up to the data set, lies in that window
    // (any child, when no window shows the data set).
    bool Shown(TKcObject* child) const;

private:
    // Whether the test holds for the top-level window of a view of the object or of one of
    // its owners (up to stop).
    template <typename F>
    static bool ViewWindow(TKcObject* object, TKcNRoot* stop, F&& test);
    TKcDSet* set_;
    TKPtrCell setCell_{};  // watched
    HWND window_ = 0;
    TKcDSetChildIter* children_;
    bool started_ = false;
};

class SPcSpellFindTool : public TKcTool {
public:
    explicit SPcSpellFindTool(uint32_t module);
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
};

// The tool's entry, exported by name (ordinal 22).
TKcTool* SPELLFINDToolCt(uint32_t module);

class SPcSpellFindDSet : public TKcDSet {
public:
    SPcSpellFindDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~SPcSpellFindDSet() override;
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kSPcSpellFindDSetId; }

    // The engine.
    void ResetEngine();
    void ResetKind();
    bool AdvanceKind();  // false when the kinds are done
    // The target's items of the kind set, on its first item (TKSpellTargetPrepare, then
    // TKSpellTargetIsReady).
    bool Begin();
    // One walk with the test (the spelling test, or the find test of find mode); selects a
    // match when asked.
    using Test = bool (SPcSpellFindDSet::*)();
    bool Walk(Test test, bool select);
    bool SpellTest();
    void Replace();  // iReplace
    bool SetTarget(TKcObject* object);
    SPcTextFindable* Target() const;  // null when there is none or it was deleted

    // The find side (vrdfindreplace.cpp).
    // iFind: the object's searchable part, or with a data set the first acceptable child
    // that has items; the options and texts from the preferences; 0x4000C157 without a kind,
    // 0x4000C158 without a match. True on a match (selected when asked).
    bool Find(TKcObject* object, bool select);
    // iFindNext: past the current match (or the text just put in its place); 0x4000C159
    // when nothing more matches. False without a target.
    bool FindNext(bool select);
    void ReplaceAllFromCurrent();  // iReplace, then the next match, while there is one
    bool FindAfterMatch(bool select);  // the walk from past the current match (or replacement)
    bool FindTest();
    // The object's searchable part becomes the target (true when it has one); a data set
    // gets the walk over its children.
    bool TakeTarget(TKcObject* object);
    // The target's items (own: it has a searchable part), else the first acceptable child's.
    bool BeginItems(bool own);
    // The target becomes the next child of the data set walked that is shown in the window,
    // not on a hidden page, searchable and on its first item; false when none is left.
    bool NextChild();

    // The spelling side.
    void InitializeSpelling();
    void ShutdownSpelling();
    void FindFirstMisspelling(TKcObject* target, TKValue* result);
    void FindNextMisspelling(TKValue* result);
    void AddWordToUserDict(const char* word);
    void RemoveWordFromUserDict(const char* word);
    void Alternatives(const char* word, TKValue* result);
    void AddWordToSkipAllList(const char* word);
    void AddWordToReplaceAllList(const char* word, const char* replacement);
    void UserDictionaryWords(TKValue* result);
    void Language(TKValue* value, TKCallReason reason, uintptr_t mode);
    void SpellUserDictionary(TKValue* value, TKCallReason reason);
    void Flag(uint32_t id, TKValue* value, TKCallReason reason, uintptr_t mode);

    // The trait part: the commands and properties by id.
    class SpellText : public TKcMemberIface {
    public:
        explicit SpellText(SPcSpellFindDSet* set) : owner(set) {}
        void Invoke(TKMemberCall& call) override;
        SPcSpellFindDSet* owner;
    };
    SpellText spellText{this};

    // The engine's fields.
    uint16_t matchFlags = 0;
    uint32_t kindSet = 0;
    uint32_t currentKind = 0;
    uint16_t spellerOptions = 1;
    uint32_t state = 0;
    std::string itemText;
    size_t position = std::string::npos;  // the current match or word; npos: none
    // Set when a replacement came back changed by the target: the walk goes on in the next
    // item instead of searching the changed one again.
    bool itemChanged = false;
    size_t wordStart = 0;  // the word before the current one
    uint32_t matchLength = 0;
    std::string replaceText;
    std::string searchText;
    std::string checkText;
    SPcTextFindable* target = nullptr;
    // A target that is a safe object is watched: its deletion ends the search.
    TKPtrCell targetCell{};
    bool targetWatched = false;
    std::unique_ptr<SPcChildWalk> childWalk;  // over the children of a data-set target

    // The spelling side's fields.
    uint32_t spellerLibrary = 0;
    std::string mainPath;
    bool mainPathRead = false;
    struct Entries {
        SPAreaSizeFn workSize, dictionarySize;
        SPOpenMainFn openMain;
        SPOpenAuxFn openAux;
        SPLanguagesFn languages;
        SPResetFn reset;
        SPCheckFn check;
        SPAlternativesFn alternatives;
        SPAddUserFn addUser;
        SPListNextFn listNext;
        SPListStartFn listStart;
        SPCloseMainFn closeMain;
        SPCloseAuxFn closeAux;
        SPRemoveUserFn removeUser;
        SPSkipAllFn skipAll;
        SPReplaceAllFn replaceAll;
        SPPrepareFn prepare;
    } entries{};
    uint32_t workSize = 0, dictionarySize = 0;
    void* workArea = nullptr;
    void* userArea = nullptr;
    void* keywordArea = nullptr;
    uint16_t language = 0;
    std::string separators;

private:
    // Whether the character at a byte offset of the item text separates words: a space; with
    // the Japanese rules a character that is not double-byte in the platform code page; a
    // keyword separator while the keyword dictionary is open. *length gets its byte length.
    // The walk steps over whole characters, so the item text, which a replacement writes
    // back, is never converted to find its words.
    bool Separator(size_t at, bool japanese, size_t* length) const;
    void ResetSession();
    void ChooseLanguage();
    void OpenMain();
    void OpenUser();
    void CloseUser();
    void OpenKeywords();
    void CloseKeywords();
    void LoadItem();
    void ReadOptions();
    uint32_t FoldFlags() const;  // the text service's folding bits of the test
    std::string TempFolder();
    std::string UserDictionaryPath();
};

// The preferences that the data set reads: the application's, the top of its owners. A
// number (or text, the caller's) of the preference, or its text.
uintptr_t SPPreference(const TKcNRoot* set, uint32_t id);
std::string SPPreferenceText(const TKcNRoot* set, uint32_t id);

// The SPELLFIND tool, its data set and the walk over a searchable object's items.
#include "shell/vrdspellfind.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwview.h"
#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32paint.h"

#include <strings.h>
#include <cstring>

namespace {

// Yields a null scope when the owner cannot be cast to a named root, and CreateObject hands that
// on to the data set's constructor as it is.
TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

// The characters before a byte offset of a text in the interface's code page.
uint32_t CharactersBefore(const std::string& text, size_t offset)
{
    // A lead byte and its trail byte count once. For the bytes 'A', lead, trail, 'B' and offset 3
    // the result is 2. A lead byte that is the last one before the offset still counts as one
    // character.
    uint32_t count = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i, ++count)
        if (CPLIsLeadByte(uint8_t(text[i])) && i + 1 < offset) ++i;
    return count;
}

}  // namespace

SPcSpellFindTool::SPcSpellFindTool(uint32_t codeModule) : TKcTool(codeModule, kTKModeBase)
{
    classTag = "SpTl";
    TKConstructed(this, 0);
}

// The same mode chooses the allocation type and goes to the constructor. An id other than the data
// set's gives null and allocates nothing.
TKcObject* SPcSpellFindTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    if (classId != kSPcSpellFindDSetId) return nullptr;
    return new (TKAllocType(mode), kTKGeneralPool) SPcSpellFindDSet(this, NamedOf(owner), mode);
}

TKcTool* SPELLFINDToolCt(uint32_t module)
{
    return new (TKAllocType(0), kTKGeneralPool) SPcSpellFindTool(module);
}

SPcSpellFindDSet::SPcSpellFindDSet(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "SpFd";
    TKConstructed(this, mode);
}

SPcSpellFindDSet::~SPcSpellFindDSet()
{
    // The target and the child walk are let go first, while the members they use still exist. The
    // speller is shut down only if its library handle was set.
    ResetEngine();
    TKPtrHolderDtor(&targetCell, 0);
    if (spellerLibrary) ShutdownSpelling();
}

// The pointer leaves as void*, so each branch first casts to the exact base that the caller will
// cast back to. The trait is answered by the member spellText, whose address differs from the data
// set's.
void* SPcSpellFindDSet::CastTo(TKClassId id)
{
    if (id == kSPcSpellFindDSetId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitSpellCommands) return static_cast<TKcMemberIface*>(&spellText);
    return TKcDSet::CastTo(id);
}

// Clears the search only. The dictionary and option bits in state, the kind set and the match
// flags survive, so a new search can start with the spelling session still open.
void SPcSpellFindDSet::ResetEngine()
{
    itemText.clear();
    replaceText.clear();
    checkText.clear();
    searchText.clear();
    position = std::string::npos;
    itemChanged = false;
    state &= ~(kSPReplaceable | kSPJustReplaced);
    target = nullptr;
    targetWatched = false;
    TKPtrAssign(&targetCell, nullptr);
    childWalk.reset();
}

SPcTextFindable* SPcSpellFindDSet::Target() const
{
    // An empty cell means a deleted target only when targetWatched is set. A target that is not a
    // safe object never fills the cell and is returned directly.
    return targetWatched && !targetCell.object ? nullptr : target;
}

// The former target is dropped even when the new object is null or has no searchable part, so a
// false result leaves no target at all.
bool SPcSpellFindDSet::SetTarget(TKcObject* object)
{
    auto* part = object ? static_cast<TKcSpellFindTarget*>(object->CastTo(kTKTraitSpellTarget)) : nullptr;
    target = dynamic_cast<SPcTextFindable*>(part);
    targetWatched = false;
    TKPtrAssign(&targetCell, nullptr);
    if (!target) return false;
    if (auto* safe = dynamic_cast<TKcSafeObj*>(object)) {
        TKPtrAssign(&targetCell, safe);
        targetWatched = true;
    }
    return true;
}

void SPcSpellFindDSet::ResetKind()
{
    // Finds the lowest kind in the set: with kindSet 6, 1 is rejected and 2 is kept. An empty set
    // shifts the bit out through the mask 7, which leaves 0 and ends the loop.
    currentKind = 1;
    while (currentKind && !(currentKind & kindSet)) currentKind = (currentKind << 1) & 7;
}

bool SPcSpellFindDSet::AdvanceKind()
{
    // Steps at least once, then skips kinds outside the set. With kindSet 5, kind 1 goes past 2 to
    // 4, and the following call reaches 0 and returns false.
    do currentKind = (currentKind << 1) & 7;
    while (currentKind && !(currentKind & kindSet));
    return currentKind != 0;
}

bool SPcSpellFindDSet::Begin()
{
    // The order matters: preparing sets up the items of kindSet, and only then can the first one
    // be reached. kindSet must therefore be filled in before this call.
    return Target() && target->TKSpellTargetPrepare(kindSet) != 0 && target->TKSpellTargetIsReady() != 0;
}

// The current item's text of the current kind at the start, when it has one.
void SPcSpellFindDSet::LoadItem()
{
    uint32_t length = 0;
    const bool findMode = (state & kSPFindMode) != 0;
    target->FindReadText(nullptr, 0, currentKind, &length, findMode);
    // An empty text leaves position as it was. Walk sets it to npos beforehand, and so takes the
    // item as having no match in this kind.
    if (length == 0) return;
    itemText.assign(length + 1, '\0');
    uint32_t read = 0;
    const bool replaceable = target->FindReadText(itemText.data(), length + 1, currentKind, &read, findMode);
    // The buffer was sized with room for the terminator; this cuts the string back to the text
    // before the first null byte.
    itemText.resize(std::strlen(itemText.c_str()));
    state = replaceable ? state | kSPReplaceable : state & ~kSPReplaceable;
    position = 0;
    wordStart = 0;
    spellerOptions = 1;
}

// Tests the rest of the current text first, then goes through the remaining kinds of the same
// item, then the next item, then the next child of a data set. The test reads and moves the shared
// position and matchLength, so a later call resumes where this one stopped.
bool SPcSpellFindDSet::Walk(Test test, bool select)
{
    if (!Target()) return false;
    state &= ~kSPJustReplaced;
    // After a replacement that the target altered, position is npos and itemChanged is set.
    // Skipping the load makes found false, so the loop moves on at once rather than searching the
    // altered text again.
    if (position == std::string::npos && !itemChanged) LoadItem();
    itemChanged = false;
    bool found = position != std::string::npos && (this->*test)();
    while (!found) {
        position = std::string::npos;
        if (!AdvanceKind()) {
            // A new item starts again from the lowest kind. NextChild is tried only when the
            // target has no further item, and it replaces target, so LoadItem below reads from the
            // new child.
            ResetKind();
            if (!target->FindNextItem(kindSet) && !NextChild()) {
                // The walk is over: the target has no current item to read any more.
                target = nullptr;
                targetWatched = false;
                TKPtrAssign(&targetCell, nullptr);
                return false;
            }
        }
        if (state & kSPUserOpen) ResetSession();
        LoadItem();
        found = position != std::string::npos && (this->*test)();
    }
    // position and matchLength are bytes, while the target selects by characters with an inclusive
    // end. A one-character match after two characters selects 2 to 2. A zero length is kept out
    // because the end would fall before the start.
    if (select && matchLength) {
        const uint32_t first = CharactersBefore(itemText, position);
        const uint32_t count = CharactersBefore(itemText.substr(position), matchLength);
        target->FindSelect(first, first + count - 1);
        // Paints the pending part of the active view now, so the selection shows before control
        // returns to the caller.
        if (auto* view = dynamic_cast<TKcWindow*>(TKGetActiveView())) UpdateWindow(view->nativeWindow);
    }
    return true;
}

void SPcSpellFindDSet::Replace()
{
    if (!(state & kSPReplaceable) || !Target() || position == std::string::npos) return;
    if (position + matchLength > itemText.size())
        TKReportError(kSPErrReplaceFailed, nullptr, nullptr, nullptr, 0, 0);
    itemText.replace(position, matchLength, replaceText);
    if (!target->FindReplaceText(itemText.c_str()))
        TKReportError(kSPErrTextRefused, nullptr, nullptr, nullptr, 0, 0);
    // The text is read back because the target may store it in another form than the one it was
    // given.
    uint32_t length = 0;
    target->FindReadText(nullptr, 0, currentKind, &length, (state & kSPFindMode) != 0);
    checkText.assign(length + 1, '\0');
    if (length)
        target->FindReadText(checkText.data(), length + 1, currentKind, &length, (state & kSPFindMode) != 0);
    checkText.resize(std::strlen(checkText.c_str()));
    // A difference in case alone still counts as accepted. matchLength then covers the new text:
    // replacing "cat" at byte 4 with "tiger" makes the match end at 9, so the search can continue
    // behind the replacement.
    if (strcasecmp(checkText.c_str(), itemText.c_str()) == 0) {
        state |= kSPJustReplaced;
        matchLength = uint32_t(replaceText.size());
    } else {
        // The offsets no longer fit what the target holds, so the current match is given up and
        // Walk is told not to reload this text.
        position = std::string::npos;
        itemChanged = true;
    }
    if (state & kSPMainOpen) ResetSession();
}

void SPcSpellFindDSet::SpellText::Invoke(TKMemberCall& call)
{
    SPcSpellFindDSet* s = owner;
    auto text = [&](uint32_t i) -> const char* {
        // An argument that is absent or not text reads as an empty string, so the commands never
        // receive a null pointer from here.
        return i < call.count && call.args[i].type == kTKValText ? TKValueText(&call.args[i]) : "";
    };
    auto object = [&](uint32_t i) -> TKcObject* {
        const uint8_t type = i < call.count ? call.args[i].type : uint8_t(kTKValNone);
        return type == kTKValObject || type == kTKValIdentity
                   ? reinterpret_cast<TKcObject*>(call.args[i].payload)
                   : nullptr;
    };
    // A missing select flag selects.
    auto flag = [&](uint32_t i) {
        return i >= call.count || (call.args[i].flags & kTKValMissing) || call.args[i].payload != 0;
    };
    auto truth = [&](bool on) {
        // The result is stored only when the caller supplied a place for it; the command runs
        // either way.
        if (call.value) TKValueSet(call.value, on ? 1 : 0, kTKValBool);
    };
    // Command ids are handled here and return from their case. The other call reasons go on to the
    // property switch below, where a get is told from a set.
    if (call.reason == kTKCallCommand) {
        switch (call.id) {
        case kTKSpellCmdFirst:
            return truth(s->Find(object(0), flag(1)));
        case kTKSpellCmdNext:
            return truth(s->FindNext(flag(0)));
        case kTKSpellCmdRunFirst:
            return s->ReplaceAllFromCurrent();
        case kSPCmdInitializeSpelling:
            return s->InitializeSpelling();
        case kSPCmdShutdownSpelling:
            return s->ShutdownSpelling();
        case kTKSpellCmdText:
            return s->FindFirstMisspelling(object(0), call.value);
        case kSPCmdFindNextMisspelling:
            return s->FindNextMisspelling(call.value);
        case kSPCmdAddWordToUserDict:
            return s->AddWordToUserDict(text(0));
        case kSPCmdRemoveWordFromUserDict:
            return s->RemoveWordFromUserDict(text(0));
        case kSPCmdAlternatives:
            return s->Alternatives(text(0), call.value);
        case kSPCmdAddWordToSkipAllList:
            return s->AddWordToSkipAllList(text(0));
        case kSPCmdAddWordToReplaceAllList:
            return s->AddWordToReplaceAllList(text(0), text(1));
        case kTKSpellCmdRunAt:
            return s->Replace();
        default:
            TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
        }
    }
    switch (call.id) {
    case kSPPropUserDictionaryWords:
        if (call.reason == kTKCallGet) s->UserDictionaryWords(call.value);
        return;
    case kSPPropLanguage:
        return s->Language(call.value, call.reason, call.argument);
    case kSPPropSpellUserDictionary:
        return s->SpellUserDictionary(call.value, call.reason);
    case kSPPropLastErrorIsMisspelledWord:
        // Read-only: a call with another reason returns without effect or error.
        if (call.reason == kTKCallGet)
            TKValueSet(call.value, (s->state & kSPLastMisspelled) ? 1 : 0, kTKValBool);
        return;
    case kSPPropReplaceString:
        if (call.reason == kTKCallGet)
            TKValueSetString(call.value, s->replaceText.c_str(), 0);
        else if (call.value && call.value->type == kTKValText)
            s->replaceText = TKValueText(call.value);
        return;
    case kSPPropIsReplaceable:
        if (call.reason == kTKCallGet)
            TKValueSet(call.value, (s->state & kSPReplaceable) ? 1 : 0, kTKValBool);
        return;
    default:
        // Relies on the order of the ids: the flag properties run from kSPPropFlagRepeatedWords up
        // to, but not including, kSPPropLastErrorIsMisspelledWord. A new flag id must fall inside
        // that range to reach Flag.
        if (call.id >= kSPPropFlagRepeatedWords && call.id < kSPPropLastErrorIsMisspelledWord)
            return s->Flag(call.id, call.value, call.reason, call.argument);
        TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
    }
}

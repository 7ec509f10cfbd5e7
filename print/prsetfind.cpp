/*
 * Lets a text search walk the header and footer texts of a settings object and replace them.
 * Preparing moves a position to the first text that is present, each further step moves it to the
 * next one, and reading and replacing work on the text at that position, so a prepare call has to
 * come first. The manager's part keeps no position of its own: it forwards to the part inside the
 * current working settings and answers 0 or false when there are none.
 */
#include "print/prsetfind.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"

#include <cstring>

void* PRcSetFindPart::CastTo(TKClassId id) { return settings_->CastTo(id); }

TKcObject* PRcSetFindPart::GetNamedObject() { return settings_; }

bool PRcSetFindPart::Seek(int from)
{
    // Texts that are null are skipped. Running out leaves index_ at -1, which makes the other
    // calls refuse until the next prepare.
    for (index_ = from; index_ < kPRTexts; ++index_)
        if (settings_->Text(index_)) return true;
    index_ = -1;
    return false;
}

uint32_t PRcSetFindPart::TKSpellTargetPrepare(uint32_t kinds)
{
    // Seek runs before the kinds are tested, so the position is reset even when labels are not
    // asked for.
    return Seek(0) && (kinds & kSPKindLabels) ? 1 : 0;
}

bool PRcSetFindPart::FindNextItem(uint32_t kinds)
{
    return index_ >= 0 && Seek(index_ + 1) && (kinds & kSPKindLabels);
}

bool PRcSetFindPart::FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length, bool)
{
    const char* text = index_ >= 0 && kind == kSPKindLabels ? settings_->Text(index_) : nullptr;
    *length = text ? uint32_t(std::strlen(text)) : 0;
    if (!text) return false;
    // The copy needs room for the terminator: 4 characters need a capacity of 5. With a smaller or
    // null buffer the length is still reported and the result is true, so a caller can ask for the
    // size first.
    if (buffer && capacity > *length) std::memcpy(buffer, text, *length + 1);
    return true;
}

bool PRcSetFindPart::FindReplaceText(const char* text)
{
    if (index_ < 0) return false;
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, text, 0);
    // The text is set as a property with undo, not written directly. The id is computed from
    // index_, so the header and footer property ids must run consecutively in the order of the
    // texts.
    TKMemberCall call{kTKCallSet,  0, kPRPropHeaderLeft + uint32_t(index_), nullptr, 0, &value, 0,
                      kTKUndoMode, 0};
    settings_->setPart.Invoke(call);
    TKValueClear(&value);
    return true;
}

void* PRcSetMgmtFindPart::CastTo(TKClassId id) { return manager_->CastTo(id); }

TKcObject* PRcSetMgmtFindPart::GetNamedObject() { return manager_->GetNamedObject(); }

SPcTextFindable* PRcSetMgmtFindPart::Working() const
{
    // Looked up afresh on each call, so a change of working settings takes effect at once, with
    // the position held by the new object's part.
    return manager_->working ? &manager_->working->findPart : nullptr;
}

uint32_t PRcSetMgmtFindPart::TKSpellTargetIsReady()
{
    return Working() ? Working()->TKSpellTargetIsReady() : 0;
}

uint32_t PRcSetMgmtFindPart::TKSpellTargetPrepare(uint32_t kinds)
{
    return Working() ? Working()->TKSpellTargetPrepare(kinds) : 0;
}

uint32_t PRcSetMgmtFindPart::TKSpellTargetOptionA()
{
    return Working() ? Working()->TKSpellTargetOptionA() : 0;
}

uint32_t PRcSetMgmtFindPart::TKSpellTargetOptionB()
{
    return Working() ? Working()->TKSpellTargetOptionB() : 0;
}

uint32_t PRcSetMgmtFindPart::TKSpellTargetOptionC()
{
    return Working() ? Working()->TKSpellTargetOptionC() : 0;
}

uint32_t PRcSetMgmtFindPart::TKSpellTargetOptionD()
{
    return Working() ? Working()->TKSpellTargetOptionD() : 0;
}

void PRcSetMgmtFindPart::TKSpellTargetDone()
{
    if (Working()) Working()->TKSpellTargetDone();
}

bool PRcSetMgmtFindPart::FindNextItem(uint32_t kinds) { return Working() && Working()->FindNextItem(kinds); }

bool PRcSetMgmtFindPart::FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length,
                                      bool findMode)
{
    *length = 0;
    return Working() && Working()->FindReadText(buffer, capacity, kind, length, findMode);
}

bool PRcSetMgmtFindPart::FindReplaceText(const char* text)
{
    return Working() && Working()->FindReplaceText(text);
}

void PRcSetMgmtFindPart::FindSelect(uint32_t first, uint32_t last)
{
    if (Working()) Working()->FindSelect(first, last);
}

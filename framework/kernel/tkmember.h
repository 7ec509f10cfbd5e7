// The member registry: per tool and class, the commands, properties and named members that
// objects expose to menus, dialogs and scripts, with their names, flags, argument and value
// types and call kinds; value lists, bounds, locked and disabled ids, the busy count and
// the recording switches. One registry, user-interface thread only. Tables are plain data
// that the tools register at start-up and keep alive.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkvalue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class TKcObject;

// Member type word: detail in bits 0-15, kind in bits 16-19, and these flags.
enum : uint32_t {
    kTKTypeLast = 0x100000,  // the last argument of a recorded list
    kTKTypeByRef = 0x200000,  // passed by reference
    kTKTypeOptional = 0x400000,  // may be left out; left out of recorded text when empty
    kTKTypeNullOk = 0x800000,  // an object argument may be missing
};
constexpr uint32_t TKTypeKind(uint32_t typeWord) { return (typeWord >> 16) & 0xF; }
constexpr uint32_t TKTypeDetail(uint32_t typeWord) { return typeWord & 0xFFFF; }
constexpr uint32_t TKTypeWord(uint32_t kind, uint32_t detail) { return (kind << 16) | detail; }

// Flag bits of command records and member descriptors.
enum : uint32_t {
    kTKMemberQuiet = 0x1,
    kTKMemberCallFlag4 = 0x4,
    kTKMemberResultLast = 0x100,  // commands: the result also goes to the last argument, converted again
    kTKMemberResultLast2 = 0x200,  // commands: the result also goes to the last argument
    kTKMemberReadable = 0x200,  // properties
    kTKMemberStatusText = 0x800,
    kTKMemberReadOnly = 0x2000,
    kTKMemberKeepPending = 0x8000,
    kTKMemberNoticeClass = 0x30000,
    kTKMemberNoticeNone = 0x20000,  // notification class 2: a change no save keeps, the view is not told
    kTKMemberFrameMode = 0x80000,
    kTKMemberUndoKind = 0x40C,
    kTKMemberConditions = 0xFFE00000,
};

// A command variant: one per argument count.
struct TKCommandRecord {
    uint32_t flags;
    uint32_t argCount;
    const uint32_t* argTypes;  // argCount type words
};
struct TKCommandEntry {
    const char* name;
    uint32_t descId;  // description of its undo step (a string id, or 0)
    const TKCommandRecord* variants;
    uint8_t variantCount;
    uint8_t resultKind;  // non-zero: the command returns a result
    uint8_t callKind;  // which handler of the serving interface runs it
};
struct TKMemberDesc {
    uint32_t flags;
    uint32_t typeWord;
};
struct TKPropertyEntry {
    const char* name;
    uint32_t descId;
    TKMemberDesc desc;
    uint8_t callKind;
};
struct TKClassTable {
    const TKCommandEntry* commands;
    uint16_t commandCount;
    const TKPropertyEntry* members;
    uint16_t memberCount;
    const char* const* namedMembers;
    uint16_t namedCount;
};
struct TKToolTable {
    uint16_t classCount;
    const TKClassTable* classes;  // class index 1 is classes[0]
};
// The place of a trait's class table among a tool table's classes.
constexpr size_t TKClassSlot(TKClassId trait) { return TKClassIndex(trait) - 1; }

// A member by its id (of the registry): a table built of rows holds each at its id's number, the
// numbers between empty, so a table's places follow its ids. One table holds the commands
// (numbers from 0x100) or the properties (below 0x80) of one trait.
template <typename Entry>
struct TKMemberRow {
    uint32_t id;
    Entry entry;
};
using TKCommandRow = TKMemberRow<TKCommandEntry>;
using TKPropertyRow = TKMemberRow<TKPropertyEntry>;
template <const auto& Rows>
constexpr auto TKMemberTable()
{
    constexpr bool oneKind = [] {
        for (const auto& row : Rows)
            if ((row.id & ~0xFFu) != (Rows[0].id & ~0xFFu) || (row.id & 0x180) == 0x80) return false;
        return true;
    }();
    static_assert(oneKind, "the rows of a member table are commands or properties of one trait");
    constexpr size_t count = [] {
        size_t n = 0;
        for (const auto& row : Rows) n = n > (row.id & 0xFF) ? n : (row.id & 0xFF) + 1;
        return n;
    }();
    std::array<std::remove_cvref_t<decltype(Rows[0].entry)>, count> table{};
    for (const auto& row : Rows) table[row.id & 0xFF] = row.entry;
    return table;
}

// Registers (or with null removes) the tables of a tool group 0..63; they stay the caller's.
void TKRegisterToolTable(uint32_t group, const TKToolTable* table);
void TKResetMemberRegistry();  // forgets every table, list and setting (start-up and tests)

// --- Lookups: each validates the id and raises the code shown ---
const TKMemberDesc* TKGetMemberDesc(uint32_t id);  // kTKErrNoMember
const TKCommandRecord* TKLookupCommand(uint32_t id, uint32_t argCount);  // 255: the first; kTKErrNoMember
const TKCommandEntry* TKCommandEntryOf(uint32_t id);  // kTKErrBadClass / kTKErrBadCommand
// For sibling libraries: the descriptor of member id (number in bits 0-6) whose argument count is
// selector, 255 the first; kTKErrNoMember for none, kTKErrNoMemberTable for an id outside its
// tool's classes and members.
const TKCommandRecord* TKMemberDescriptorLookup(uint32_t id, uint32_t selector);
const TKPropertyEntry* TKPropertyEntryOf(uint32_t id);  // kTKErrBadProperty
const TKClassTable* TKClassRecord(uint32_t classId);  // kTKErrBadClass
const char* TKMemberName(uint32_t id);  // null for class 0 or out of range; kTKErrNoMemberTable without table
uint32_t TKTypeWordToIndex(uint32_t typeWord);  // kTKErrCannotConvert
uint8_t TKMemberValueType(uint32_t typeIndex);  // kTKErrCannotConvert beyond 19
inline uint8_t TKTypeWordValueType(uint32_t typeWord)
{
    return TKMemberValueType(TKTypeWordToIndex(typeWord));
}
uint32_t TKCommandArgType(uint32_t id, uint32_t argument);  // kTKErrBadClass
uint32_t TKCommandArgCount(uint32_t id);  // less one when the result is the last argument
uint32_t TKMemberTypeWord(uint32_t id);  // kTKErrBadProperty
uint32_t TKMemberDescId(uint32_t id);  // kTKErrBadProperty
uint32_t TKCommandDescId(uint32_t id);  // kTKErrBadClass / kTKErrBadCommand
const char* TKCommandName(uint32_t id);  // kTKErrBadClass / kTKErrBadCommand
// The command id or property id named text (case-insensitive), first in the tool of the
// object's class, then in every tool; with an object only ids whose class it answers. 0: none.
uint32_t TKIdByName(const char* text, TKcObject* object, bool* isCommand);
// The member names of one kind (1 commands, 2 properties, 3 named members) of a class,
// joined by "\r\n" into a new general-pool text (the caller's to TKMemFree); "" for none.
char* TKClassMemberNames(uint32_t classId, int what);

// The members of one kind of every class that object answers (what: 1 commands, 2
// properties, 3 named members, 4 named members by number), as records in one block of the
// string pool (the caller's to TKMemFree); count gets their number. kTKErrNoRecorder for another
// kind or beyond 150 classes.
struct TKMemberRecord {
    const char* name;
    uint32_t id;  // the member's id; for named members by number, its number
};
TKMemberRecord* TKMembersOf(TKcObject* object, int what, uint32_t* count);

// --- Names: static names by index and names added at run time (ids from 0x3F000000) ---
inline constexpr uint32_t kTKDynamicNameBase = 0x3F000000;
void TKRegisterNames(const char* const* texts, uint32_t count);  // the static table, the caller's
// Adds a copy of text standing for a static index; answers its id (0x3F000001 on).
uint32_t TKAddDynamicName(const char* text, uint32_t staticIndex);
const char* TKNameByIndex(uint32_t index);  // static index or dynamic id; kTKErrListIndex
uint32_t TKIndexByName(const char* text);  // static index, else dynamic id; kTKErrListIndex
uint32_t TKDynamicIdOf(uint32_t staticIndex);  // kTKErrListIndex when none stands for it
uint32_t TKStaticIndexOf(uint32_t dynamicId);  // kTKErrListIndex beyond the dynamic names

// --- Enumerations: numbered rows of enumerators, each a name, an alternative name and a 16-bit
// value (usually one bit), that members of kind 6 take as sets of those values ---
struct TKEnumerator {
    const char* name;
    const char* alias;  // may be null
    uint16_t value;
};
struct TKEnumeration {
    const TKEnumerator* enumerators;
    uint32_t count;
};
void TKRegisterEnumerations(const TKEnumeration* rows, uint32_t count);  // the caller's; null: none
uint32_t TKEnumerationCount();
const TKEnumeration& TKEnumerationAt(uint32_t index);  // kTKErrListIndex at or beyond the count

// --- Value lists, bounds and conversion texts ---
inline constexpr uint32_t kTKValueListCount = 64;
// Stores a list (texts and optional values, both the caller's); kTKErrListIndex beyond the count.
void TKRegisterValueList(uint32_t index, const char* const* texts, const int32_t* values, uint32_t count);
uint32_t TKValueListLength(uint32_t index);  // kTKErrListIndex
const char* TKValueListText(uint32_t index, uint32_t position);  // null beyond the count
// The value of the entry whose text matches, else of a dynamic name of that text; 0: none.
int32_t TKValueOfText(uint32_t index, const char* text);
const char* TKTextOfValue(uint32_t index, int32_t value);  // null when none
// Validates value against a value list and converts it (see the source); kTKErrListIndex,
// kTKErrListPosition, kTKErrCannotConvert, kTKErrNotInList. Answers the value's new type.
uint8_t TKValueListCheck(uint32_t index, TKValue* value, uint8_t wantedType);

// Bounds of a type index: kind 1 and 6 16-bit text lengths, 2 unsigned, 3 signed, 4 none.
struct TKRange {
    uint8_t kind;
    uint8_t declaredType;
    int64_t minimum;
    int64_t maximum;
};
void TKRegisterRange(uint32_t typeIndex, const TKRange& range);
const TKRange* TKMemberRange(uint32_t typeIndex);  // null when none is registered
// The texts and default word that conversions use (defaults "True", "False", "", 0).
void TKSetConversionTexts(const char* trueText, const char* falseText, const char* emptyText,
                          uint32_t defaultWord);
const char* TKTrueText();
const char* TKFalseText();
const char* TKEmptyText();
uint32_t TKDefaultWord();
// Kind 3 details map to type indexes through this table (default 1: text).
void TKSetListTypeIndex(uint32_t detail, uint8_t typeIndex);

// --- Locked and disabled ids, busy count, recording, command nesting ---
void TKDisableId(uint32_t id);  // properties into the locked list, other ids the disabled
void TKEnableId(uint32_t id);  // removes every copy from the list
void TKClearDisabledIds();  // both lists emptied: every command enabled, every property unlocked
void TKDisableListIds(const uint32_t* ids, uint32_t count);
bool TKIsIdLocked(uint32_t id);
bool TKIsIdDisabled(uint32_t id);
constexpr bool TKIsPropertyId(uint32_t id)
{
    return (id & 0x01000000) && TKClassIndex(id) != 0 && !(id & 0x180);
}
void TKRegistryBusy(bool raise);  // raise or lower the busy count (never below 0)
uint32_t TKRegistryBusyCount();
// Raise or lower the quiet word (never below 0): while it is non-zero commands run quiet
// (no notice before them, no recording) unless their caller keeps its own quiet setting.
void TKRegistryQuiet(bool raise);
void TKSetRecording(uint32_t which, bool on);
bool TKIsRecording(uint32_t which);
bool TKCommandRunning();
uint32_t TKCommandNesting();
void TKSetPostCommandNotice(bool on);
// The change-marking switch: while on, a command or property set hands its notification
// class to the active view data's NoteModified (the document's state switch). Answers the
// previous setting.
bool TKSetChangeMarking(bool on);

// --- Script text ---
// Quoting of a kind: 0 never, 1 always, 3 when the detail is 1, or 7 with a text value.
void TKSetKindQuoting(uint32_t kind, uint8_t mode);
// The value as it reads in a script statement, cut at a whole token to size - 1 bytes:
// texts quoted with '"' ('|' when they hold a carriage return), the delimiter in use doubled;
// objects in brackets, "[" and "]" doubled, "Nothing" for no name. Answers the length.
size_t TKValueToScriptText(const TKValue* value, char* buffer, size_t size, uint32_t typeWord);
// One recorded statement "[path].Member = value" (flag 0x20, a property set) or
// "[path].Member a,b"; "Set " before an object value. Answers the length, 0 when it does
// not fit (a statement is never cut).
inline constexpr uint32_t kTKStatementSet = 0x20;
size_t TKBuildScriptStatement(const char* objectName, const char* member, const char* callerPath,
                              char* buffer, size_t size, const uint32_t* argTypes, const TKValue* values,
                              uint32_t count, uint32_t flags);

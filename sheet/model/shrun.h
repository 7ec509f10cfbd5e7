// Runs and run lists, the storage of every display component: along one dimension a run
// holds consecutive indexes with one content; a value run (the classes on SHRun) holds a
// value, a list run (SHcCadbBranch) the run list of the next dimension, shared between equal
// runs with a use count and copied when one of them changes. A list keeps the run found last
// (its cursor) and the run before it, so that walks move forward one run at a time. Runs and
// lists live in their component's arena; a run is a plain record that links the run after it
// by its arena cell number and packs its length, its default flag and the number of its class
// into one word, so that a run of the format layer takes 12 bytes. The class's table gives
// its operations.
// The component is handed to every operation that may allocate, free or reach the
// component's tables.
#pragma once

#include "sheet/model/shnodearena.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

class SHcCadbComponent;
class SHcCadbNode;
class SHcCadbRunList;
struct SHStream;

// The operations of one class of runs.
struct SHRunClass {
    uint32_t size;  // of the record, for its arena cell
    bool isList;  // a list run
    bool (*isDefault)(const SHcCadbNode*) = nullptr;
    void (*makePrivate)(SHcCadbNode*, SHcCadbComponent*, bool) = nullptr;
    bool (*equals)(const SHcCadbNode*, const SHcCadbNode*) = nullptr;
    void (*takeContent)(SHcCadbNode*, SHcCadbComponent*, const SHcCadbNode*, bool) = nullptr;
    SHcCadbNode* (*clone)(const SHcCadbNode*, SHcCadbComponent*) = nullptr;
    uint16_t (*checksumValue)(const SHcCadbNode*) = nullptr;
    void (*reset)(SHcCadbNode*, SHcCadbComponent*, bool) = nullptr;
    void (*saveBody)(const SHcCadbNode*, SHStream&) = nullptr;
    void (*loadBody)(SHcCadbNode*, SHcCadbComponent*, SHStream&) = nullptr;
    void (*applyChange)(SHcCadbNode*, SHcCadbComponent*, const void*, bool) = nullptr;
    void (*change)(SHcCadbNode*, SHcCadbComponent*, const void*) = nullptr;
    void (*dispose)(SHcCadbNode*, SHcCadbComponent*) = nullptr;
    void (*destroy)(SHcCadbNode*) = nullptr;
};
inline constexpr uint32_t kSHRunClasses = 16;
// The number of a class (1 to 15, given once per class); more classes are a bug.
uint32_t SHRegisterRunClass(const SHRunClass* runClass);
const SHRunClass& SHRunClassAt(uint32_t number);

inline constexpr uint32_t kSHMaxRunLength = (1u << 27) - 1;  // the longest run, and extent

// The base of all runs: the link, the length, the default flag and the class. The
// operations dispatch through the run's class.
class SHcCadbNode {
public:
    SHcCadbNode(const SHcCadbNode&) = delete;
    SHcCadbNode& operator=(const SHcCadbNode&) = delete;

    bool IsDefault() const { return Class().isDefault(this); }
    bool IsList() const { return Class().isList; }  // a list run
    // A list run whose list is shared gets a copy of its own (undo restores the shared one).
    void MakePrivate(SHcCadbComponent* c, bool undo) { Class().makePrivate(this, c, undo); }
    // Same content: value runs compare their defining fields, the base the default flags.
    bool Equals(const SHcCadbNode* other) const { return Class().equals(this, other); }
    // Takes the content of another run of the same class (each field logged first).
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
    {
        Class().takeContent(this, c, other, undo);
    }
    // A new run of the same class and length with the same content (a list run shares).
    SHcCadbNode* Clone(SHcCadbComponent* c) const { return Class().clone(this, c); }
    size_t ByteSize() const { return Class().size; }
    uint16_t ChecksumValue() const { return Class().checksumValue(this); }
    // Back to the component's default (the default flag set, logged first).
    void Reset(SHcCadbComponent* c, bool undo) { Class().reset(this, c, undo); }
    void SaveBody(SHStream& s) const { Class().saveBody(this, s); }  // the value of record 2049
    // Reads the value back into a scratch run.
    void LoadBody(SHcCadbComponent* c, SHStream& s) { Class().loadBody(this, c, s); }
    // A change record to the value (null: back to the default); the class's own rules.
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
    {
        Class().applyChange(this, c, change, undo);
    }
    // The class's own change, not logged.
    void Change(SHcCadbComponent* c, const void* change) { Class().change(this, c, change); }
    // What the content holds (uses of named styles, style subscriptions, shared lists) goes
    // before the run's memory does.
    void Dispose(SHcCadbComponent* c) { Class().dispose(this, c); }
    void Destroy() { Class().destroy(this); }  // the record's destructor; the memory stays

    SHcCadbNode* Next() const { return static_cast<SHcCadbNode*>(SHArenaCellAt(next_)); }
    void SetNext(const SHcCadbNode* run) { next_ = SHArenaCellNumber(run); }
    uint32_t Length() const { return word_ & kSHMaxRunLength; }  // indexes
    void SetLength(uint32_t length)
    {
        assert(length <= kSHMaxRunLength);
        word_ = (word_ & ~kSHMaxRunLength) | length;
    }
    // Set while the run holds the component's default.
    bool DefaultFlag() const { return (word_ & kDefaultBit) != 0; }
    void SetDefaultFlag(bool on) { word_ = on ? word_ | kDefaultBit : word_ & ~kDefaultBit; }

protected:
    explicit SHcCadbNode(uint32_t runClass) : word_(kDefaultBit | runClass << kClassShift) {}
    ~SHcCadbNode() = default;

private:
    static constexpr uint32_t kDefaultBit = 1u << 27;
    static constexpr uint32_t kClassShift = 28;
    const SHRunClass& Class() const { return SHRunClassAt(word_ >> kClassShift); }

    uint32_t next_ = 0;  // the arena cell number, 0 for none
    uint32_t word_;
};

// Sets a run's default flag, logging the old flag when undo is asked.
void SHRunSetDefault(SHcCadbComponent* c, SHcCadbNode* run, bool on, bool undo);

// The base of a run class T: the defaults of the operations that T does not define itself,
// and T's table. T defines Clone.
template <typename T>
class SHRun : public SHcCadbNode {
public:
    SHRun() : SHcCadbNode(Number()) {}

    bool IsDefault() const { return DefaultFlag(); }
    void MakePrivate(SHcCadbComponent*, bool) {}
    bool Equals(const SHcCadbNode* other) const { return DefaultFlag() == other->DefaultFlag(); }
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
    {
        SHRunSetDefault(c, this, other->DefaultFlag(), undo);
    }
    uint16_t ChecksumValue() const { return Self()->IsDefault() ? 1 : 0; }
    void Reset(SHcCadbComponent* c, bool undo) { SHRunSetDefault(c, this, true, undo); }
    void SaveBody(SHStream&) const {}
    void LoadBody(SHcCadbComponent*, SHStream&) {}
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
    {
        if (!change) {
            static_cast<T*>(this)->Reset(c, undo);
            return;
        }
        SHRunSetDefault(c, this, false, undo);
        static_cast<T*>(this)->Change(c, change);
    }
    void Change(SHcCadbComponent*, const void*) {}
    void Dispose(SHcCadbComponent*) {}

    static constexpr bool kIsList = false;

private:
    const T* Self() const { return static_cast<const T*>(this); }
    static uint32_t Number()
    {
        static const SHRunClass table{
            .size = sizeof(T),
            .isList = T::kIsList,
            .isDefault = [](const SHcCadbNode* r) { return static_cast<const T*>(r)->IsDefault(); },
            .makePrivate = [](SHcCadbNode* r, SHcCadbComponent* c,
                              bool undo) { static_cast<T*>(r)->MakePrivate(c, undo); },
            .equals = [](const SHcCadbNode* r,
                         const SHcCadbNode* o) { return static_cast<const T*>(r)->Equals(o); },
            .takeContent = [](SHcCadbNode* r, SHcCadbComponent* c, const SHcCadbNode* o,
                              bool undo) { static_cast<T*>(r)->TakeContent(c, o, undo); },
            .clone = [](const SHcCadbNode* r,
                        SHcCadbComponent* c) { return static_cast<const T*>(r)->Clone(c); },
            .checksumValue = [](const SHcCadbNode* r) { return static_cast<const T*>(r)->ChecksumValue(); },
            .reset = [](SHcCadbNode* r, SHcCadbComponent* c,
                        bool undo) { static_cast<T*>(r)->Reset(c, undo); },
            .saveBody = [](const SHcCadbNode* r, SHStream& s) { static_cast<const T*>(r)->SaveBody(s); },
            .loadBody = [](SHcCadbNode* r, SHcCadbComponent* c,
                           SHStream& s) { static_cast<T*>(r)->LoadBody(c, s); },
            .applyChange = [](SHcCadbNode* r, SHcCadbComponent* c, const void* change,
                              bool undo) { static_cast<T*>(r)->ApplyChange(c, change, undo); },
            .change = [](SHcCadbNode* r, SHcCadbComponent* c,
                         const void* change) { static_cast<T*>(r)->Change(c, change); },
            .dispose = [](SHcCadbNode* r, SHcCadbComponent* c) { static_cast<T*>(r)->Dispose(c); },
            .destroy = [](SHcCadbNode* r) { static_cast<T*>(r)->~T(); },
        };
        static const uint32_t number = SHRegisterRunClass(&table);
        return number;
    }
};

// A run of an outer level: the shared run list of the next dimension.
class SHcCadbBranch final : public SHRun<SHcCadbBranch> {
public:
    explicit SHcCadbBranch(SHcCadbRunList* sub);  // takes a use of sub

    bool IsDefault() const;  // every run below is default
    void MakePrivate(SHcCadbComponent* c, bool undo);
    bool Equals(const SHcCadbNode* other) const;  // the same list, or equal lists
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);  // shares its list
    SHcCadbNode* Clone(SHcCadbComponent* c) const;
    uint16_t ChecksumValue() const;  // the list's checksum
    void Reset(SHcCadbComponent* c, bool undo);  // a fresh default list below
    // Sets the list (the branch's use moves to it; the old list's use goes, kept by undo).
    void SetSubList(SHcCadbComponent* c, SHcCadbRunList* list, bool undo);
    void Dispose(SHcCadbComponent* c);

    SHcCadbRunList* Sub() const { return static_cast<SHcCadbRunList*>(SHArenaCellAt(sub_)); }
    void SetSub(SHcCadbRunList* list) { sub_ = SHArenaCellNumber(list); }
    static constexpr bool kIsList = true;

private:
    uint32_t sub_;  // the list's arena cell number
};

class SHcCadbRunList {
public:
    SHcCadbNode* head = nullptr;
    SHcCadbNode* tail = nullptr;
    SHcCadbNode* cursor = nullptr;  // the run found last, or null
    SHcCadbNode* cursorPrev = nullptr;  // the run before the cursor, null at the head
    uint32_t cursorStart = 0;  // the index at which the cursor run starts
    uint32_t useCount = 1;  // list runs that share this list
    uint32_t saveNumber = 0;  // given by the save pass that wrote the list first
    SHcCadbRunList* nextSaved = nullptr;  // the chain of lists numbered in that pass

    uint32_t Length() const;  // the sum of its runs' lengths
    uint32_t Count() const;  // runs
    // The 16-bit checksum: CRC-16 (reflected CCITT, 0x8408) of every run's two-byte value.
    uint16_t Checksum() const;
};
uint16_t SHCrc16Update(const void* bytes, size_t length, uint16_t previous);

// --- Run lists ---
// The run that holds index (a run of the list must hold it); *start gets where it starts.
SHcCadbNode* SHRunListFind(SHcCadbRunList* list, uint32_t index, uint32_t* start = nullptr);
// Cuts run in two at length from its start: with after the clone follows and takes the rest,
// otherwise it comes before and takes the first part. Returns the clone.
SHcCadbNode* SHRunListSplit(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length,
                            bool after, bool undo);
// The runs from first up to (not including) end become first alone with their summed length.
void SHRunListJoin(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* first, SHcCadbNode* end,
                   bool undo);
// The run before run (null for the head), from the cursor or else from the head.
SHcCadbNode* SHRunListBefore(const SHcCadbRunList* list, const SHcCadbNode* run);
// Unlinks a run (kept by undo, else deleted); answers the run that followed it.
SHcCadbNode* SHRunListRemove(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo);
// Links a new run after another or at the head (undo unlinks and deletes it again).
void SHRunListInsertAfter(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* after, SHcCadbNode* run,
                          bool undo);
void SHRunListInsertFirst(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo);
// Splits so that first starts a run and last ends one; with join the span becomes its first
// run alone, with makePrivate each run of it gets a list of its own. Answers the span's first run.
SHcCadbNode* SHRunListIsolate(SHcCadbComponent* c, SHcCadbRunList* list, uint32_t first, uint32_t last,
                              bool join, bool makePrivate, bool undo);
// For a shared list, a copy of it (runs cloned); the old list loses a use. A list used once
// is answered as it is.
SHcCadbRunList* SHRunListClone(SHcCadbComponent* c, SHcCadbRunList* list, bool undo);
// Whether two lists have runs of equal lengths and equal contents pairwise.
bool SHRunListsEqual(const SHcCadbRunList* a, const SHcCadbRunList* b);
// A new list holding one run.
SHcCadbRunList* SHRunListNew(SHcCadbComponent* c, SHcCadbNode* run);
// Drops a use of a list; the last use deletes it with its runs.
void SHRunListRelease(SHcCadbComponent* c, SHcCadbRunList* list);
// Changes a run's length (undo gives the old one back); the cursor stays valid.
void SHRunSetLength(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length, bool undo);

// Runs and run lists, the storage of every display component: along one dimension a run
// holds consecutive indexes with one content; a value run (SHcCadbNode's derived records)
// holds a value, a list run (SHcCadbBranch) the run list of the next dimension, shared
// between equal runs with a use count and copied when one of them changes. A list keeps
// the run found last (its cursor) so that walks move one run at a time. Runs and lists
// live in their component's arena; the component is handed to every operation that may
// allocate, free or reach the component's tables.
#pragma once

#include <cstddef>
#include <cstdint>

class SHcCadbComponent;
class SHcCadbRunList;
struct SHStream;

// The base of all runs. The operations take the component the run belongs to.
class SHcCadbNode {
public:
    SHcCadbNode() = default;
    SHcCadbNode(const SHcCadbNode&) = delete;
    SHcCadbNode& operator=(const SHcCadbNode&) = delete;
    virtual ~SHcCadbNode() = default;

    virtual bool IsDefault() const { return isDefault != 0; }
    virtual bool IsList() const { return false; }  // a list run
    // A list run whose list is shared gets a copy of its own (undo restores the shared one).
    virtual void MakePrivate(SHcCadbComponent*, bool) {}
    // Same content: value runs compare their defining fields, the base the default flags.
    virtual bool Equals(const SHcCadbNode* other) const { return isDefault == other->isDefault; }
    // Takes the content of another run of the same class (each field logged first).
    virtual void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);
    // A new run of the same class and length with the same content (a list run shares).
    virtual SHcCadbNode* Clone(SHcCadbComponent* c) const = 0;
    virtual size_t ByteSize() const = 0;  // of the record, for its arena cell
    virtual uint16_t ChecksumValue() const { return IsDefault() ? 1 : 0; }
    // Back to the component's default (the default flag set, logged first).
    virtual void Reset(SHcCadbComponent* c, bool undo);
    virtual void SaveBody(SHStream&) const {}  // the value of record 2049
    virtual void LoadBody(SHcCadbComponent*, SHStream&) {}  // reads it back into a scratch run
    // A change record to the value (null: back to the default); the class's own rules.
    virtual void ApplyChange(SHcCadbComponent* c, const void* change, bool undo);
    virtual void Change(SHcCadbComponent*, const void*) {}  // the class's own change
    // What the content holds (uses of named styles, style subscriptions, shared lists) goes
    // before the run's memory does.
    virtual void Dispose(SHcCadbComponent*) {}

    SHcCadbNode* next = nullptr;
    SHcCadbNode* prev = nullptr;
    uint32_t length = 0;  // indexes
    uint32_t isDefault = 1;  // 1 while the run holds the component's default
};

// A run of an outer level: the shared run list of the next dimension.
class SHcCadbBranch final : public SHcCadbNode {
public:
    explicit SHcCadbBranch(SHcCadbRunList* sub);  // takes a use of sub

    bool IsDefault() const override;  // every run below is default
    bool IsList() const override { return true; }
    void MakePrivate(SHcCadbComponent* c, bool undo) override;
    bool Equals(const SHcCadbNode* other) const override;  // the same list, or equal lists
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo) override;  // shares its list
    SHcCadbNode* Clone(SHcCadbComponent* c) const override;
    size_t ByteSize() const override { return sizeof(*this); }
    uint16_t ChecksumValue() const override;  // the list's checksum
    void Reset(SHcCadbComponent* c, bool undo) override;  // a fresh default list below
    // Sets the list (the branch's use moves to it; the old list's use goes, kept by undo).
    void SetSubList(SHcCadbComponent* c, SHcCadbRunList* list, bool undo);
    void Dispose(SHcCadbComponent* c) override;

    SHcCadbRunList* sub;
};

class SHcCadbRunList {
public:
    SHcCadbNode* head = nullptr;
    SHcCadbNode* tail = nullptr;
    SHcCadbNode* cursor = nullptr;  // the run found last, or null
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

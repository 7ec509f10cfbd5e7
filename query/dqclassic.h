// The classic data query of a document (`DQcDataClassic`, trait "DataClassic"): the database
// engine's query operations run on the input, criteria and output ranges that the document's
// reserved ranges name; the last operation is kept, so that the query manager's "Query" repeats
// it, and saved with the document. User-interface thread only.
#pragma once

#include "cellengine/cefolder.h"
#include "core/dbase/dbase.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kDQErrOutputNoSheet = 0x800dc140;  // an output range on no sheet

class DatabaseTool;
class RGcRange;

// The last operation, numbered as the engine's operation types that run it.
enum DQClassicOperation : uint8_t {
    kDQClassicNone = 0,
    kDQClassicExtract = 1,
    kDQClassicFind = 2,
    kDQClassicUnique = 3,
    kDQClassicDelete = 4,
    kDQClassicModifyReplace = 5,
    kDQClassicModifyInsert = 6,
    kDQClassicModifyExtract = 7,
};

class DQcDataClassic final : public TKcDSet {
public:
    DQcDataClassic(DatabaseTool* tool, TKcNRoot* owner, uint16_t mode);
    ~DQcDataClassic() override;  // a kept modify extract and its own find mode end

    void* CastTo(TKClassId id) override;  // the "DataClassic" part, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kDQcDataClassicId; }
    // The data-set record, then the last operation's place in the saved list (modify replace and
    // modify extract save as none); a load without that record keeps none.
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;

    // The operation becomes the last one and runs.
    void Run(uint8_t operation);
    // The last operation runs again; without one, a beep.
    void RunLast();
    // The three ranges forgotten, the engine's last results too, and no last operation.
    void Reset();
    void ModifyCancel();  // the kept modify extract dropped
    // The active selection becomes the reserved range (input, criteria or output).
    void SetRange(uint32_t preset);

    class Part final : public TKcMemberIface {
    public:
        explicit Part(DQcDataClassic* classic) : classic(classic) {}
        void Invoke(TKMemberCall& call) override;

        DQcDataClassic* classic;
    };

    DatabaseTool* tool;
    Part part{this};
    uint8_t last = kDQClassicNone;
    DBQuery query{};  // its references point into the members below while an operation runs
    // While this query's find mode lasts: the table searched and its current record.
    bool finding = false;
    CMRefRecord found{};

private:
    CLcFolder* Presets();  // the engine document of the active view, else the one above
    void Prepare(CLcFolder* doc, bool replacing);  // the ranges of the reserved names taken
    void LetGo();  // the reserved ranges let go
    uint32_t Perform(uint8_t operation);
    void Finish(CLcFolder* doc, uint8_t operation);
    uint32_t FindNext();  // the next matching record of the current find, selected
    void SelectFound();
    // The sheets of the output range shown again from their display data.
    void ShowOutput();

    TKValue held_[3] = {};  // the reserved ranges' values: input, criteria, output
    std::vector<RGcRange*> inputRanges_;
    std::vector<CMRefRecord> inputRefs_;
    std::vector<CMRefRecord*> inputList_;
    RGcRange* criteriaRange_ = nullptr;
    RGcRange* outputRange_ = nullptr;
    CMRefRecord criteria_{};
    CMRefRecord output_{};
};

// The classic data query of the document that holds the object (a view, a document, the
// engine document), made on first request; null where documents serve none.
DQcDataClassic* DQClassicOf(TKcObject* object);

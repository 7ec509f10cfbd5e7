// The routing object of a workbook (MailcDSet, a child data set made by the CORVEX tool): the
// whole routing state of the workbook, kept with it in its stream.
#pragma once

#include "framework/kernel/tkdset.h"
#include "mail/mlslip.h"

#include <memory>
#include <string>

class MailTool;

// A load pass whose flags word has this bit takes no routing slip.
inline constexpr uint32_t kMLLoadNoSlip = 0x01000000;

class MailcDSet final : public TKcDSet {
public:
    MailcDSet(MailTool* tool, TKcNRoot* owner, uint16_t mode);

    void* CastTo(TKClassId id) override;  // its class, then the data set's ids
    TKClassId GetClassId() override;
    // The routing state and, while a route is under way, the slip: the position and current
    // recipient are written one step back, as the next recipient reads them one step on.
    void Save(TKArchiveRecord* record) override;
    // A refused routing record is reported; the workbook then opens without its slip.
    void Load(TKArchiveRecord* record) override;

    // The mode that the routing state record carries: the lowest of the states that hold.
    uint8_t StateMode() const;
    void Reset();  // clears the routing state and drops the slip

    MailTool* tool;
    uint32_t plainMailSent = 0;
    uint32_t routeUnderWay = 0;
    uint32_t rangeCopy = 0;
    std::unique_ptr<MailSlip> slip;
    uint32_t passOnPending = 0;  // a pass-on was prepared but not sent
    uint32_t passingOn = 0;  // the save writes the slip unchanged
    uint32_t mergeEntireRange = 1;
    std::string fileName;  // of the workbook the route started from (kMLFileNameBytes at most)
    std::string rangeCoord;  // address text of the routed range
    std::string newComment;  // for the next pass-on

private:
    void SaveSlip(TKcArchive* archive);
    void LoadRecords(TKArchiveRecord* record);
};

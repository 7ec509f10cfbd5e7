// The routing object of a workbook (MailcDSet, a child data set made by the CORVEX tool): the
// whole routing state of the workbook, kept with it in its stream.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "mail/mlattach.h"
#include "mail/mlslip.h"

#include <memory>
#include <string>

class MailTool;
class VRDcCNVardle;
struct TKValue;

// A load pass whose flags word has this bit takes no routing slip.
inline constexpr uint32_t kMLLoadNoSlip = 0x01000000;

class MailcDSet final : public TKcDSet {
public:
    MailcDSet(MailTool* tool, TKcNRoot* owner, uint16_t mode);

    ~MailcDSet() override;  // frees the message of a send that never ended
    void* CastTo(TKClassId id) override;  // its class, its %Mailable part, then the data set's ids
    TKClassId GetClassId() override;
    // The routing state and, while a route is under way, the slip: the position and current
    // recipient are written one step back, as the next recipient reads them one step on.
    void Save(TKArchiveRecord* record) override;
    // A refused routing record is reported; the workbook then opens without its slip.
    void Load(TKArchiveRecord* record) override;

    // The mode that the routing state record carries: the lowest of the states that hold.
    uint8_t StateMode() const;
    void Reset();  // clears the routing state and drops the slip

    // Sending (the arguments are those of the script methods; fewer than given count as
    // missing). Send: Send15 with the fourteen arguments and a fifteenth of 1, so that a
    // message with recipients goes without the provider's dialog.
    void Send(const TKValue* args, uint32_t count);
    // Send15: the workbook's message from the arguments, sent by StartToSend; the workbook is
    // not left with its route under way.
    void Send15(const TKValue* args, uint32_t count);
    // StartToSend: log-in, the provider's dialog, the workbook saved into the temporary file,
    // the send with the provider's answers; a cancel ends quietly, a failure is reported
    // (raised). The temporary file and the message are gone on every way out.
    void StartToSend(const TKValue* args, uint32_t count);
    // The provider message of the fifteen send arguments (owned by the caller, MLFreeMessage).
    MailMessage* MessageFromArguments(const TKValue* args, uint32_t count);
    // The document container of the workbook, or null.
    VRDcCNVardle* Container();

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
    MailMessage* message = nullptr;  // of the send under way, owned
    MailMessage* dialogResult = nullptr;  // the provider dialog's message
    uint32_t dialogResultPending = 0;  // mailSendDlgFree must release dialogResult
    uint32_t dialogOption = 1;  // 0 when the last Send15 was told to skip the provider's dialog
    uint32_t useProviderDialog = 1;
    uint32_t keepOption = 0;  // the seventh send argument was 257
    uint32_t loginCancelled = 0;
    MailAttachmentTemp attachment;  // the temporary file that carries the workbook

    // The %Mailable part: the send methods by command id.
    class MailablePart final : public TKcMemberIface {
    public:
        explicit MailablePart(MailcDSet* routing) : owner(routing) {}
        void Invoke(TKMemberCall& call) override;
        MailcDSet* owner;
    };
    MailablePart mailable{this};

private:
    void SaveSlip(TKcArchive* archive);
    void SaveAttachment();  // the workbook into the temporary file
    void FinishSend();  // releases the dialog's result, the temporary file and the message
    void StepRouteBack();  // after a failed or cancelled send of a route under way
    void LoadRecords(TKArchiveRecord* record);
};

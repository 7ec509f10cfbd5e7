// The routing slip that a workbook carries while it is routed (its recipients in route order),
// the routing state that precedes it in the workbook's stream, and their records.
#pragma once

#include "mail/mlprovider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TKcArchive;

// Record tags of the routing object's stream.
enum : uint16_t {
    kMLTagSlip = 2176,
    kMLTagRecipientList = 2177,
    kMLTagRecipient = 2178,
    kMLTagRoutingState = 2179,
    kMLTagNote = 2181,
    kMLTagAttachment = 2183,
};

inline constexpr uint32_t kMLFileNameBytes = 850;  // the routing object's fixed file-name buffer

struct MailRecipient {
    std::string name;  // as the provider knows it
    std::string nameShown;  // the same for the user interface
    std::string address;
    std::string comment;  // added when this recipient passed the workbook on
    std::string passedAt;  // the date and time text of that
    uint32_t sequence = 0;  // 1-based position on the route
    MailStamp stamp;
};

struct MailRecipientList {
    std::vector<MailRecipient> recipients;  // route order
    int32_t current = -1;  // index of the current recipient, -1 for none
    bool active = false;  // the route has begun
};

struct MailSlip {
    uint8_t kind = 0;
    bool loaded = false;  // read from a file
    std::unique_ptr<MailRecipientList> list;
    uint32_t count = 0;  // recipients on the route
    uint32_t position = 0;  // recipients the workbook has reached (in memory: the one holding it)
    std::string originator, originatorShown;
    uint32_t originatorOption = 0, originatorWord = 0;
    uint32_t wordA = 0;
    std::string note;
    std::string subject = " ";  // not saved
    uint32_t attachmentFlag = 0, attachmentCount = 0;
    std::string attachmentName;
    uint32_t attachmentFileFlag = 0, attachmentFileTexts = 0;
    std::string filePath, fileName, fileTitle;
    uint32_t routeFlag = 0, returnFlag = 0;
    uint32_t wordB = 0, wordC = 0;
    uint32_t replyFlag = 0, replyCount = 0, sendCounter = 0;
    std::string replyText;
    uint32_t wordD = 0, wordE = 0, wordF = 0, wordG = 0, wordH = 0;
    uint16_t range[6] = {};  // first sheet, row, column, last sheet, row, column
};

// Whether a slip of its kind and route flag carries a recipient list in its records.
bool MLSlipHasList(const MailSlip& slip);

// The routing state: mode 0 none, 1 a route under way (the slip follows), 2 sent as plain mail,
// 3 a range copy to be merged back.
struct MailRoutingState {
    uint8_t mode = 0;
    std::string fileName;  // at most kMLFileNameBytes - 1 bytes
    std::string rangeAddress;
};

// Writing and reading the records. A reader refuses a record that lies about its texts, counts
// or positions with kTKErrReadFailed and leaves the slip as it found it.
void MLSaveRoutingState(TKcArchive* archive, const MailRoutingState& state);
MailRoutingState MLLoadRoutingState(TKcArchive* archive);
void MLSaveSlip(TKcArchive* archive, const MailSlip& slip);
// The slip as stored: its position and the list's current recipient one further than written.
std::unique_ptr<MailSlip> MLLoadSlip(TKcArchive* archive);

// What the system and a mail provider library (component 1100) hand each other: the statuses
// with a meaning of their own, the provider message with its recipient entries, the send-result
// block and the fifteen entries, bound by name.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>

// Provider statuses (the low 16 bits of an entry's result; 0 is success).
enum : uint16_t {
    kMLStatusStopRoute = 10,  // mailSendEx: routing stops without a report
    kMLStatusCancelled = 20,  // mailLogin, mailSendDlg: the user cancelled
    kMLStatusReportDirect = 31,  // mailSendDlg: reported through the error table at once
    kMLStatusNextLanguage = 32,  // mailRegister: try the next fallback language
    kMLStatusRenamed = 33,  // mailSendEx: the current recipient has a new name; send again
    kMLStatusDropped = 34,  // mailSendEx: the current recipient is dropped; send again
};

inline constexpr uint32_t kMLUserRecordBytes = 588;
inline constexpr uint32_t kMLUserNameOffset = 20;  // the sender's name in the user record

// A stamp: the time at which the workbook left a recipient (month 0 to 11).
struct MailStamp {
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0, pad = 0;
};

// A recipient entry of the provider message (the originator and the reply entry have the same form).
struct MailRecipientEntry {
    uint32_t inUse = 0;
    char* name = nullptr;
    char* address = nullptr;
    char* third = nullptr;  // the comment when built from a slip
    MailStamp stamp;
};

// The provider message. Its texts are owned zero-terminated texts of the general pool.
struct MailMessage {
    uint32_t fromSlip = 0;  // 1 built from a slip, 0 from send arguments
    uint32_t recipientsPresent = 0;
    uint16_t recipientCount = 0;
    uint16_t currentIndex = 0;
    MailRecipientEntry* recipients = nullptr;  // recipientCount entries, one more for the way back
    uint16_t recipientCapacity = 0;  // entries allocated
    uint32_t originatorOption = 0;
    uint16_t originatorWord = 0;
    MailRecipientEntry* originator = nullptr;
    uint32_t wordA = 0;
    char* note = nullptr;  // a single space when none
    char* subject = nullptr;  // a single space when none
    char* senderName = nullptr;  // the preferences' user name
    uint32_t attachmentsPresent = 0;
    uint16_t attachmentCount = 0;
    char** attachmentNames = nullptr;
    uint32_t attachmentFileFlag = 0;
    uint16_t attachmentFileTexts = 0;
    char** filePath = nullptr;  // one element each: the temporary file's full path and name
    char** fileName = nullptr;
    char** fileTitle = nullptr;
    uint32_t routeFlag = 0;
    uint32_t returnFlag = 0;
    uint32_t wordB = 0, wordC = 0;
    uint32_t replyFlag = 0;
    uint16_t replyCount = 0;
    uint16_t sendCounter = 0;
    MailRecipientEntry* reply = nullptr;
    uint32_t wordD = 0, wordE = 0, wordF = 0, wordG = 0;
    uint16_t wordH = 0;
};

// The send-result block: after status 33 its first word points to the entry with the new name.
struct MailSendResult {
    MailRecipientEntry* renamed = nullptr;
    uint32_t reserved = 0;
};

using MLRegisterFn = uint32_t (*)(uint32_t* handleCell, HWND window, const char* language);
using MLUnregisterFn = uint32_t (*)(uint32_t* handleCell);
using MLHandleFn = uint32_t (*)(uint32_t handle);  // mailCheck, mailRead, mailLogout, mailSendDlgFree
using MLSendFn = uint32_t (*)(uint32_t handle, MailMessage* message);
using MLSendExFn = uint32_t (*)(uint32_t handle, MailMessage* message, MailSendResult* result);
using MLSendExFreeFn = uint32_t (*)(MailSendResult* result);
using MLLoginFn = uint32_t (*)(uint32_t handle, void* userRecord);
using MLSendDlgFn = uint32_t (*)(uint32_t handle, void* userRecord, MailMessage* message,
                                 MailMessage** edited);
using MLSetDateFn = uint32_t (*)(MailMessage* message);
using MLDefaultUserFn = uint32_t (*)(uint32_t handle, char* buffer256);
using MLQueryConfigurationFn = uint32_t (*)(uint32_t handle, uint32_t what, uint32_t* result);
using MLErrorTextFn = uint32_t (*)(uint32_t status, char* buffer, uint32_t size);

// The entries, in the tool's order.
struct MLProviderEntries {
    MLRegisterFn mailRegister = nullptr;
    MLUnregisterFn mailUnregister = nullptr;
    MLHandleFn mailCheck = nullptr;
    MLHandleFn mailRead = nullptr;
    MLSendFn mailSend = nullptr;
    MLSendExFn mailSendEx = nullptr;
    MLSendExFreeFn mailSendExFree = nullptr;
    MLLoginFn mailLogin = nullptr;
    MLHandleFn mailLogout = nullptr;
    MLSendDlgFn mailSendDlg = nullptr;
    MLHandleFn mailSendDlgFree = nullptr;
    MLSetDateFn mailSetDate = nullptr;
    MLDefaultUserFn mailGetDefaultUser = nullptr;
    MLQueryConfigurationFn mailQueryConfiguration = nullptr;
    MLErrorTextFn mailErrorText = nullptr;
};

// X(member) in the order in which the binding looks the entries up.
// clang-format off
#define ML_PROVIDER_ENTRIES(X) \
    X(mailRegister) \
    X(mailUnregister) \
    X(mailCheck) \
    X(mailRead) \
    X(mailSend) \
    X(mailLogin) \
    X(mailLogout) \
    X(mailSendDlg) \
    X(mailSendDlgFree) \
    X(mailSetDate) \
    X(mailGetDefaultUser) \
    X(mailQueryConfiguration) \
    X(mailSendEx) \
    X(mailErrorText) \
    X(mailSendExFree)
// clang-format on

// The mail-routing tool (CORVEX, group 37): the binding to the mail provider library, its
// connection state and the background "Check-Mail" task.
#pragma once

#include "framework/kernel/tktask.h"
#include "framework/kernel/tktool.h"
#include "mail/mlprovider.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kMLToolGroup = 37;
inline constexpr uint16_t kMLProviderComponent = 1100;
inline constexpr uint32_t kMLCheckFirstPeriod = 180000;  // ms to the first check
inline constexpr uint32_t kMLCheckPeriod = 300000;  // ms between checks after the first
inline constexpr uint8_t kMLCheckPriority = 61;
inline constexpr uint32_t kMLMailWaitingMode = 20;  // the frame mode of the mail-waiting indicator

class MailTool;

class MailCheckTask final : public TKcTask {
public:
    explicit MailCheckTask(MailTool* tool);
    ~MailCheckTask() override;  // the tool forgets it
    void Run() override;
    TKcObject* GetNamedObject() override;  // none

    MailTool* tool;
};

class MailTool final : public TKcTool {
public:
    explicit MailTool(uint32_t module);
    // Logs out and unregisters when it did, frees the user record and the provider module, and
    // ends the check task.
    ~MailTool() override;

    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
    void Initialise() override;  // the check task

    // The binding.
    bool LoadProvider();  // component library 1100
    bool BindProvider();  // all fifteen entries by name, else the module is freed
    // Loads, binds and registers before a send; a missing library or entry ends the command
    // with its report, no active window marks the tool failed without one.
    void OpenProvider();
    // mailRegister in the language and then each fallback language while it answers 32; none
    // left reports kTKErrNoPanelLanguage (raised). The last status.
    uint16_t RegisterWithFallback(uint32_t* handleCell, HWND window);
    // The code of a status, reported (raised).
    [[noreturn]] void ReportProviderError(uint16_t status);
    uint16_t Login();
    // A send's log-in: the provider opened when it is not registered, a failed tool reported;
    // a refused log-in clears the user record and is reported. False when the user cancelled.
    bool LogInForSend();
    // The provider's send dialog over the message when asked for (the result pending its
    // release), else the message itself; a failure is reported. False when the user cancelled.
    bool SendDialog(MailMessage* message, bool useDialog, MailMessage** result, uint32_t* pending);
    // The message's originator entry: the logged-in user's name.
    void NameOriginator(MailMessage* message);
    // The send's date and the send-result block, before the first mailSendEx.
    void PrepareSend(MailMessage* message);
    // The provider renamed the current recipient (status 33): the new name taken and the
    // result released. Each recipient is renamed once; a second rename of the same one would go
    // on for ever, so the answer is false and the send fails.
    bool TakeRename(MailMessage* message, std::vector<bool>& renamed);
    void Logout();  // status ignored
    void Unregister();  // status ignored
    // A one-line message in the active child window's frame: the text (length 0: up to its end)
    // from the provider's code page, at most 255 bytes.
    void ShowMessage(const char* text, uint32_t length);

    uint32_t providerModule = 0;
    uint32_t providerHandle = 0;
    void* userRecord = nullptr;  // kMLUserRecordBytes, from the general pool once registered
    MLProviderEntries entries;
    uint32_t registered = 0;
    uint32_t loggedIn = 0;
    uint32_t failed = 0;  // registration failed: the check does nothing, a send reports status 2
    uint32_t mailWaitingShown = 0;
    MailSendResult* sendResult = nullptr;
    MailCheckTask* checkTask = nullptr;  // ends with the tool

private:
    void Registered();  // registration succeeded: the user record, the flags
    const char* ProviderFileName();
};

// The tool's member table, registered while the tool lives.
void MLRegisterMembers();
void MLWithdrawMembers();

// The tool's entry (exported as CORVEXToolCt): the tool over its module, or null.
TKcTool* CORVEXToolCt(uint32_t module);

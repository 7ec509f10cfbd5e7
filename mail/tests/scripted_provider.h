// A scripted mail provider for the send tests: the statuses its log-in, dialog and sends
// answer, and what each send saw.
#pragma once

#include "mail/mail.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32path.h"

#include <sys/stat.h>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// The provider's script: the statuses its dialog and its sends answer in turn (0 once they run
// out), the name a rename gives, its set-up and reader, and what each send saw.
struct Script {
    uint16_t loginStatus = 0;
    uint16_t dialogStatus = 0;
    std::deque<uint16_t> sendStatus;
    std::string newName = "carol";
    uint32_t dialogs = 0;
    std::vector<std::string> sentTo;  // the current recipient of each send
    std::vector<bool> fileThere;  // whether the attachment file held the workbook then
    std::string attachmentPath;
    uint16_t configurationStatus = 0;
    uint32_t configurationAnswer = 1;  // 0: the provider is not set up to send
    uint32_t readAnswer = 1;
    uint32_t reads = 0;
};
inline Script gScript;
inline MailRecipientEntry gRenamed;

inline bool FileHasBytes(const char* dosPath)
{
    std::string path;
    struct stat st {};
    return dosPath && W32DosToLinux(dosPath, path) && stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

inline uint32_t Login(uint32_t, void* record)
{
    std::strcpy(static_cast<char*>(record) + kMLUserNameOffset, "me");
    return gScript.loginStatus;
}
inline uint32_t SendDialog(uint32_t, void*, MailMessage* message, MailMessage** edited)
{
    ++gScript.dialogs;
    if (gScript.dialogStatus) return gScript.dialogStatus;
    if (message->recipientCount == 0) MLReplaceRecipients(message, {{"dan", "dan@example.org"}});
    *edited = message;
    return 0;
}
inline uint32_t SendEx(uint32_t, MailMessage* m, MailSendResult* result)
{
    const uint16_t at = m->currentIndex;
    gScript.sentTo.push_back(at < m->recipientCount && m->recipients[at].name ? m->recipients[at].name : "");
    gScript.fileThere.push_back(m->filePath && FileHasBytes(m->filePath[0]));
    if (m->filePath) W32DosToLinux(m->filePath[0], gScript.attachmentPath);
    uint16_t status = 0;
    if (!gScript.sendStatus.empty()) {
        status = gScript.sendStatus.front();
        gScript.sendStatus.pop_front();
    }
    gRenamed.name = gScript.newName.data();
    result->renamed = &gRenamed;
    return status;
}
inline uint32_t Nothing(uint32_t) { return 0; }
inline uint32_t QueryConfiguration(uint32_t, uint32_t, uint32_t* answer)
{
    *answer = gScript.configurationAnswer;
    return gScript.configurationStatus;
}
inline uint32_t Read(uint32_t)
{
    ++gScript.reads;
    return gScript.readAnswer;
}
inline uint32_t NothingFor(MailMessage*) { return 0; }
inline uint32_t FreeResult(MailSendResult* result)
{
    *result = {};
    return 0;
}

// Text and number arguments of a send, left out where not given.
struct Arguments {
    explicit Arguments(uint32_t n) : values(n)
    {
        for (TKValue& v : values) {
            TKValueInitRecord(&v);
            v.flags |= kTKValMissing;
        }
    }
    ~Arguments()
    {
        for (TKValue& v : values) TKValueClear(&v);
    }
    Arguments& Text(uint32_t i, const char* text)
    {
        values[i].flags = 0;
        TKValueSetString(&values[i], text, 0);
        return *this;
    }
    Arguments& Number(uint32_t i, int32_t n)
    {
        values[i].flags = 0;
        TKValueSet(&values[i], uint32_t(n), kTKValLong);
        return *this;
    }
    std::vector<TKValue> values;
};

// A tool registered with the scripted provider's log-in, dialog and sends, and its user record.
inline MailTool* ScriptedTool()
{
    gScript = {};
    auto* tool = static_cast<MailTool*>(CORVEXToolCt(0));
    tool->entries.mailLogin = &Login;
    tool->entries.mailSendDlg = &SendDialog;
    tool->entries.mailSendDlgFree = &Nothing;
    tool->entries.mailSendEx = &SendEx;
    tool->entries.mailSendExFree = &FreeResult;
    tool->entries.mailSetDate = &NothingFor;
    tool->registered = 1;
    tool->providerHandle = 7;
    tool->userRecord = TKMemAlloc(kTKGeneralPool, kMLUserRecordBytes, kTKMemZeroFill, 0);
    return tool;
}

inline void DropScriptedTool(MailTool* tool)
{
    TKMemFree(tool->userRecord);
    tool->userRecord = nullptr;
    tool->registered = tool->loggedIn = 0;
    delete tool;
}

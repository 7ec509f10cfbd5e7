// Reports that wait for the scheduler's next turn after a file operation: "Show File Open
// Warning" shows a message, "Launch Log Editor" asks whether to open a file's log in the
// editor and starts the first editor command that works.
#pragma once

#include "framework/kernel/tktask.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kVRDAskOpenLog = 0x8000C14C;  // the log can be opened with Details
inline constexpr uint32_t kVRDErrNoEditor = 0x8000C14D;  // neither editor command started
inline constexpr uint8_t kVRDBoxOkDetails = 6;
inline constexpr uint8_t kVRDResultDetails = 8;

class VRDcFileOpenWarningTask : public TKcTask {
public:
    VRDcFileOpenWarningTask(uint32_t code, uint16_t mode);
    void Run() override;  // reports the code without raising, once
    uint32_t code;
};

class VRDcLogEditorTask : public TKcTask {
public:
    VRDcLogEditorTask(const char* insert, const char* file, const char* firstEditor, const char* secondEditor,
                      uint16_t mode);
    void Run() override;
    // The question with the insert and the file; its answer.
    virtual uint8_t Ask();

    std::string insert;
    std::string file;
    std::string firstCommand;  // the first editor, a blank and the file as one argument
    std::string secondCommand;
};

// The tasks, made ready for the scheduler's next turn (null texts count as empty).
TKcTask* VRDShowFileOpenWarningLater(uint32_t code);
TKcTask* VRDLaunchLogEditorLater(const char* insert, const char* file, const char* firstEditor,
                                 const char* secondEditor);

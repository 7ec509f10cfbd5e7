// The deferred reports of file operations.
#include "shell/vrddeferredtasks.h"

#include "shell/vrdsystemtool.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwmsgbox.h"

namespace {

constexpr uint8_t kPriority = 127;
constexpr uint16_t kFlags = kTKTaskDeleteOnError | kTKTaskReady;

// A std::string must not be built from a null pointer, so null becomes "" here.
std::string Text(const char* text) { return text ? text : ""; }

// Launch of the SYSTEM tool's %System part: no program, the command line.
bool Launched(const std::string& commandLine)
{
    // An empty command line means that no editor was given; false lets the caller try its next
    // one.
    if (commandLine.empty()) return false;
    bool started = false;
    SYSTEMWithSystemPart([&](VRDSystemIface* part) { started = part->Launch(nullptr, commandLine.c_str()); });
    return started;
}

}  // namespace

VRDcFileOpenWarningTask::VRDcFileOpenWarningTask(uint32_t message, uint16_t mode)
    : TKcTask("Show File Open Warning", nullptr, kPriority, 0, kFlags, kTKModeBase), code(message)
{
    TKConstructed(this, mode);
}

void VRDcFileOpenWarningTask::Run()
{
    // kTKReportReturn makes the report come back instead of raising, so that the task is still
    // destroyed below.
    TKReportError(code, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    // The task ends itself here, so this must stay the last statement: no member may be used after
    // it.
    TKTaskDestroy(this);
}

VRDcLogEditorTask::VRDcLogEditorTask(const char* questionInsert, const char* logFile, const char* firstEditor,
                                     const char* secondEditor, uint16_t mode)
    : TKcTask("Launch Log Editor", nullptr, kPriority, 0, kFlags, kTKModeBase),
      insert(Text(questionInsert)),
      file(Text(logFile))
{
    // The file is one argument, whatever blanks or quotes its name holds.
    if (firstEditor && *firstEditor) firstCommand = std::string(firstEditor) + " " + VRDQuotedArgument(file);
    // Without an editor name the command stays empty, and Launched later turns it down. The quoted
    // name comes from the member file, which the initialiser list has already filled.
    if (secondEditor && *secondEditor)
        secondCommand = std::string(secondEditor) + " " + VRDQuotedArgument(file);
    TKConstructed(this, mode);
}

uint8_t VRDcLogEditorTask::Ask()
{
    return TKMessageBox(kVRDAskOpenLog, 0, kVRDBoxOkDetails, insert.c_str(), file.c_str(), nullptr, 0, 0,
                        kTKIconInformation);
}

void VRDcLogEditorTask::Run()
{
    // The second editor is tried only when the first did not start, and the error comes only when
    // both failed. Any answer other than Details starts nothing and reports nothing.
    if (Ask() == kVRDResultDetails && !Launched(firstCommand) && !Launched(secondCommand))
        TKReportError(kVRDErrNoEditor, file.c_str(), nullptr, nullptr, 0, kTKReportReturn);
    TKTaskDestroy(this);
}

TKcTask* VRDShowFileOpenWarningLater(uint32_t code)
{
    // The task destroys itself at the end of Run, so a caller must not delete it or keep the
    // pointer beyond that.
    return new (kTKAllocTracked, kTKGeneralPool) VRDcFileOpenWarningTask(code, 0);
}

TKcTask* VRDLaunchLogEditorLater(const char* insert, const char* file, const char* firstEditor,
                                 const char* secondEditor)
{
    // The constructor copies the texts into strings of its own, so the caller's buffers need not
    // last until the task runs.
    return new (kTKAllocTracked, kTKGeneralPool)
        VRDcLogEditorTask(insert, file, firstEditor, secondEditor, 0);
}

// What pressing a hyperlink runs (the record itself is the shell base's, so that the drawing
// keeps it too): the owner's script, a web address in the default browser (through %System), a
// file through its program, a named object gone to and selected. The application sets it as the
// base's press while it lives.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "shell/base/vrdhyperlinkdata.h"

#include <cstdint>

class VRDcStreamArchive;

// Reports of a press.
inline constexpr uint32_t kVRDWarnCannotOpen = 0x4000C101;  // the destination could not be opened
inline constexpr uint32_t kVRDErrNoProgram = 0x8000C180;  // no program opens the file
inline constexpr uint32_t kVRDErrNoSuchObject = 0x8000C17A;  // nothing has the destination's name
inline constexpr uint32_t kVRDAskOpenFile = 0x4000C186;  // a file from a document: open it?
inline constexpr uint32_t kVRDWarnProgramRefused = 0x4000C187;  // a program is never started from a link

// Record 929 into the container file's archive; its once-only warning when the file's format
// cannot hold it (VRDHyperlinkLoad of the base reads it back).
void VRDHyperlinkSave(VRDcHyperlink* link, VRDcStreamArchive* archive);
// Runs the action, then the pressed operation (empty).
void VRDHyperlinkPress(VRDcHyperlink* link);
void VRDHyperlinkPressed(VRDcHyperlink* link, uint32_t on);
// The result of a shell open: above 32 returned as it is; failures reported (0x4000C101, or
// 0x8000C180 for 31) and answered -1.
intptr_t VRDReportShellError(intptr_t result);

// "Button Press": once, tells the pressed object's listeners its Click event.
class VRDcButtonPressTask : public TKcTask {
public:
    VRDcButtonPressTask(TKcObject* pressed, uint16_t mode);
    ~VRDcButtonPressTask() override;
    void Run() override;
    TKPtrCell pressed;
};

// The application's help commands (trait 0x1001600): the contents, the tour, the topics of the
// main file, and the help of the focus window.
#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdhelp.h"

#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwtop.h"

#include <string>

namespace {

constexpr uint32_t kTourFile = 1816;  // the tour's file below its folder, %1 the language
constexpr uint32_t kTourSwitch = 1817;  // the player's switch before the language
constexpr uint32_t kTourPathBytes = 777;

// A missing main help file is shown and ends the command.
bool MainFileThere()
{
    if (VRDHelpFileExists(kVRDHelpMain)) return true;
    char main[kVRDHelpTextBytes] = {};
    VRDHelpFileName(kVRDHelpMain, main);
    TKReportError(kVRDErrNoHelp, main, nullptr, nullptr, 0, kTKReportReturn);
    return false;
}

// The tour: its file in the tour folder (the application's own without one), run by the player.
void Tour(VRDcAppl* app)
{
    std::string folder = app->prefs && app->prefs->tourFolder ? app->prefs->tourFolder : "";
    if (folder.empty()) {
        char program[kTKPathBuffer] = {};
        TKGetProgramDir(program);
        folder = program;
    }
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    char file[kTourPathBytes] = {};
    VRDFormatResText(kTourFile, file, sizeof file, false);
    std::string path = folder + file;
    if (path.size() >= kTourPathBytes) path.resize(kTourPathBytes - 1);
    char found[kTKPathBuffer] = {};
    HANDLE search = TKFindFirstFile(path.c_str(), kTKFindFiles, found);
    if (!search) {
        TKReportError(kVRDErrNoTourFile, path.c_str(), nullptr, nullptr, 0, 0);
        return;
    }
    TKFindClose(search);
    char prefix[kVRDHelpTextBytes] = {};
    VRDShellText(kTourSwitch, prefix, sizeof prefix);
    // The path is one argument, blanks and all.
    const std::string arguments = std::string(prefix) + app->language + " \"" + path + "\"";
    if (!TKStartComponentProgram(app, kVRDTourPlayerComponent, arguments.c_str()))
        TKReportError(kVRDErrTourNotStarted, nullptr, nullptr, nullptr, 0, 0);
}

}  // namespace

void VRDcHelpIface::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kVRDCmdHelpContents:
        VRDHelpShowContents(TKGetActiveChild());
        break;
    case kVRDCmdTour:
        Tour(app);
        break;
    case kVRDCmdAskTheExpert:
        MainFileThere();
        break;
    case kVRDCmdQuickDemos:
        if (MainFileThere()) VRDAppHelpContext(app, kVRDHelpQuickDemosContext);
        break;
    case kVRDCmdYear2000:
        if (MainFileThere()) {
            char file[kVRDHelpTextBytes] = {};
            VRDHelpFileName(kVRDHelpYear2000, file);
            VRDHelpContextInFile(app, kVRDHelpYear2000Context, file);
        }
        break;
    case kVRDCmdF1Pressed:
        if (MainFileThere()) {
            char main[kVRDHelpTextBytes] = {};
            VRDHelpFileName(kVRDHelpMain, main);
            char owner[kVRDHelpTextBytes] = {};
            VRDHelpFileName(kVRDHelpOwner, owner);
            TKHelpRegisterOwningFile(app, owner, main);
            VRDHelpShowContext(TKGetActiveChild(), VRDHelpFocusContext(), main);
        }
        break;
    default:
        break;
    }
}

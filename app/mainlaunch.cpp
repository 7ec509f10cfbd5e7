// The main library's preparation of the process before bootstrap.
#include "app/mainlaunch.h"

#include "book/bkstartup.h"
#include "cellengine/cecorelayer.h"
#include "dialogs/dlgfactory.h"
#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "draw/drstartup.h"
#include "mail/mloutbox.h"
#include "print/prstartup.h"
#include "script/engine/scriptengine.h"
#include "script/idecallback.h"
#include "script/sbstartup.h"
#include "script/scstartup.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shsheetview.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdcmdline.h"
#include "shell/vrdservices.h"
#include "shell/vrdsystemtool.h"

#include "platform/display/display.h"
#include "platform/os2/os2.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32process.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <cstring>

extern "C" const W32ModuleEntry* VynModuleEntries(size_t* count);

namespace {

// The folder of the main library itself.
std::string LibraryFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&VynPrepareLaunch), &info) || !info.dli_fname) return ".";
    std::string path = info.dli_fname;
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A token that stands for a Linux path: a name with a '/' in it, a name of an existing
// file, or an absolute path (not a one-letter switch) whose first part exists.
bool IsLinuxPath(const std::string& token)
{
    if (token.empty()) return false;
    if (token[0] == '-') return false;
    if (token[0] == '/')
        return token.find('/', 1) != std::string::npos || (token.size() > 2 && Exists(token));
    return token.find('/') != std::string::npos || Exists(token);
}

// A line of a script's listing goes below the listing's last.
void PrintScriptLine(TKcObject* layout, const char* line)
{
    auto* listing = dynamic_cast<DRcDrawMViewDSet*>(layout);
    if (listing && listing->listing) DRListingAppendLine(listing, line, 0);
}

}  // namespace

void VynPrepareLaunch()
{
    std::string folder = LibraryFolder();
    W32SetRunPrograms(true);
    Os2SetBaseLibraryFolders({folder});
    VRDSetLanguageFolder(folder + "/../resources");
    // Its ordinals and its tool entries, in one table that lives as long as the process.
    size_t ordinals = 0, tools = 0;
    const W32ModuleEntry* byNumber = VynModuleEntries(&ordinals);
    const W32ModuleEntry* byName = VynToolEntries(&tools);
    static W32ModuleEntry* entries = nullptr;
    if (!entries) {
        entries = new W32ModuleEntry[ordinals + tools];
        for (size_t i = 0; i < ordinals; ++i) entries[i] = byNumber[i];
        for (size_t i = 0; i < tools; ++i) entries[ordinals + i] = byName[i];
    }
    W32RegisterModule("MAINVYNW.DLL", entries, ordinals + tools, folder + "/libmainvynw.so");
    VRDSetCoreLayer(CECoreLayer());
    DLGSetDialogFactory(DLGCreateDialog);
    DLGSetPopupFactory(DLGCreatePopup);
    PRStartup();
    SHRangeStartup();
    SBStartup();
    SCStartup();
    SERegisterEngine();
    IDESetPrintLineHook(PrintScriptLine);
    MLRegisterOutboxProvider();
    SHViewsStartup();
    DRStartup();
    BKStartup();
    DisplayStart();
}

void VynEndLaunch()
{
    DisplayStop();
    BKShutdown();
    DRShutdown();
    SHViewsShutdown();
    IDESetPrintLineHook(nullptr);
    SCShutdown();
    SBShutdown();
    SHRangeShutdown();
    PRShutdown();
    DLGSetPopupFactory(nullptr);
    DLGSetDialogFactory(nullptr);
}

std::string VynDosCommandLine(const char* commandLine)
{
    std::string line;
    char token[kVRDTokenBytes];
    bool tooLong = false;
    for (const char* p = commandLine; p;) {
        p = TKNextCommandToken(p, token, sizeof token, &tooLong);
        if (tooLong) return commandLine;  // the shell reports it
        std::string word = IsLinuxPath(token) ? W32LinuxToDos(token) : std::string(token);
        if (word.empty()) continue;
        if (!line.empty()) line += ' ';
        line += word.find_first_of(" \t") == std::string::npos ? word : '"' + word + '"';
    }
    return line;
}

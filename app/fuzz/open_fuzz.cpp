// Any bytes as a workbook file someone sent, opened as the application opens a file chosen in
// the open dialog: the whole application up to its main loop, the undo log live, the file read
// through its container into a new document with its window, then closed again. The first byte
// chooses the form: bit 0 WK4 (type 7, its "WK3 Property" value) instead of the native file,
// bit 1 the bytes are the whole file instead of the contents stream that is put into a fresh
// container, bit 2 the open gives the password the seeds' protected files were saved with.
// An open gives a workbook or a refusal; the application goes on, and nothing leaks.
#include "app/tests/road_app.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstorage.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdopendoc.h"
#include "testsupport/scratchfolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kPassword = "Hunter2Pass";

RoadApp* gApp = nullptr;

// At the end only the scratch folders go: the application's own state is the process's.
void RemoveFolders() { std::filesystem::remove_all(gApp->root); }

// The contents stream put into a container of the kind the application writes.
void WriteContainer(const std::string& dosPath, bool wk4, const uint8_t* data, size_t size)
{
    VRDFileName* name = VRDNewFileName(dosPath.c_str());
    auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
    TKCatch([&] {
        TKcStorageRoot* root = storage->AttachNew(name);
        storage->Open(true, false);
        TKcStream* stream = root->CreateStream(wk4 ? "WK3 Property" : "Vyn Property", wk4 ? "WK3" : "Vyn");
        stream->Write(data, uint32_t(size));
        storage->Close();
    });
    delete storage;
    VRDFileNameDtor(name, 1);
}

// The open dialog's entry for the file, as its checks leave it, handed to the open.
void OpenChosen(const std::string& dosPath, bool password)
{
    auto* dialog = new VRDFileDialog(0, "", "", 0, 0, nullptr);
    auto* entry =
        static_cast<VRDChosenFile*>(TKMemAlloc(kTKGeneralPool, sizeof(VRDChosenFile), kTKMemZeroFill, 0));
    dialog->chosen[0] = entry;
    dialog->count = 1;
    entry->name = VRDNewFileName(dosPath.c_str());
    entry->openMode = kVRDOpenDefault;
    if (password) std::strcpy(entry->second, kPassword);
    uint8_t format = 1;
    TKCatch([&] {
        if (!VRDDetectFileType(dialog, entry->name, dialog->format, entry->name, &format, false, false))
            entry->format = format;
        VRDOpenChosenFiles(gApp->app, dialog, 1);
    });
    delete dialog;
}

// File > Close until no workbook is left, their changes (as a recalculation may make them)
// dropped at the question.
void CloseAll()
{
    for (size_t n = gApp->Documents().size(); n; --n) {
        for (VRDcCNVardle* doc : gApp->Documents())
            if (VRDDocIsChanged(doc)) W32QueueMessageBoxAnswer(IDNO);
        gApp->PickFromMenu('F', 'C');
    }
    if (!gApp->Documents().empty()) std::abort();
    W32TakeMessageBoxCalls();
    W32TakeUnexpectedPrompts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!gApp) {
        ScratchInMemory();
        gApp = new RoadApp;
        gApp->Prepare();
        if (!gApp->Start()) std::abort();
        W32SetDrive('D', gApp->root);
        std::atexit(RemoveFolders);
        CloseAll();  // the untitled workbook of the start
    }
    if (size < 1 || size > 1 << 20) return 0;
    const bool wk4 = data[0] & 1, whole = data[0] & 2, password = data[0] & 4;
    const std::string file = wk4 ? "FUZZ.WK4" : "FUZZ.VYN";
    if (whole)
        std::ofstream(gApp->root + "/" + file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    else
        WriteContainer("D:\\" + file, wk4, data + 1, size - 1);
    // A refusal's box is answered as its user answers it; an open that asked nothing leaves
    // the answer, which goes before the closes ask their questions.
    W32QueueMessageBoxAnswer(IDOK);
    OpenChosen("D:\\" + file, password);
    W32TakeUnexpectedPrompts();
    CloseAll();
    return 0;
}

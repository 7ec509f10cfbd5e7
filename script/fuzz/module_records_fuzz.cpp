// Any bytes as a script module's records in a document's archive: the counts, the global subs,
// the debugger's stream records, the three holders' scripts and the scripted handles. Either
// they are read, each text within its field and each stream as long as its record says, and
// the module writes them again; or they are refused and the module holds no scripts, the
// archive standing at the end of the module's object.
#include "shell/fuzz/fuzz_app.h"

#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "script/idemodule.h"
#include "script/scstartup.h"
#include "shell/vrdarchive.h"
#include "testsupport/script/recording_engine.h"

#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

VRDcCNVardle* NewDocument(TKcObject* app)
{
    return static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
}

IDEcMViewDSet* ModuleOf(VRDcCNVardle* doc)
{
    return static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(doc->QueryIface(kTKIfaceDocScripts)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApp* fuzz = [] {
        RecordingEngineInstall();
        auto* started = new FuzzApp();
        started->DropQueuedOpens();
        SCStartup();
        return started;
    }();
    if (size > 65536) return 0;
    VRDcCNVardle* doc = NewDocument(fuzz->app);
    IDEcMViewDSet* module = ModuleOf(doc);
    Require(module != nullptr);
    {
        auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
        auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0);
        stream->Write(data, uint32_t(size));
        stream->Seek(0, kTKSeekStart);
        TKObjectNumbers numbers;
        TKArchiveRecord loading{kTKPersistDeep, 1, archive, nullptr, &numbers, nullptr};
        archive->record = &loading;
        archive->Open(stream, kTKArchiveReading);
        // A refusal the module does not take back is the archive's own: the data ended.
        (void)TKCatch([&] { module->Load(&loading); });
        delete archive;
        delete stream;
    }
    for (const IDEGlobalSub& sub : module->globalSubs) {
        Require(std::memchr(sub.procedure, 0, sizeof sub.procedure) != nullptr);
        Require(std::memchr(sub.menuText, 0, sizeof sub.menuText) != nullptr);
        Require(std::memchr(sub.prompt, 0, sizeof sub.prompt) != nullptr);
        Require(sub.key || sub.menuText[0]);
    }
    for (const IDEStreamRecord& record : module->streamRecords.records)
        Require(record.stream && record.stream->total);
    Require(module->streamRecords.records.empty() || module->streamRecords.useCount);
    {
        auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
        auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0);
        TKObjectNumbers numbers;
        TKArchiveRecord saving{0, 2, nullptr, archive, &numbers, nullptr};
        archive->record = &saving;
        archive->Open(stream, kTKArchiveWriting);
        Require(!TKCatch([&] { module->Save(&saving); }));
        archive->Close();
        delete archive;
        delete stream;
    }
    delete doc;
    FuzzApp::ForgetBoxes();
    return 0;
}

// A script module with an archive over a memory stream to save it into, and another document's
// module to load it back into.
#pragma once

#include "script/tests/module_fixture.h"

#include "testsupport/shell/archive_fixture.h"

#include "shell/vrdarchive.h"

class ModuleArchiveTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        stream = Make<TKcMemoryStream>();
        archive = Make<VRDcStreamArchive>();
    }
    void TearDown() override
    {
        archive.reset();
        stream.reset();
        delete other;
        other = nullptr;
        ModuleTest::TearDown();
    }
    IDEcMViewDSet* OtherModule()
    {
        other = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        return static_cast<IDEcMViewDSet*>(
            static_cast<TKcDocScripts*>(other->QueryIface(kTKIfaceDocScripts)));
    }

    Owned<TKcMemoryStream> stream;
    Owned<VRDcStreamArchive> archive;
    VRDcCNVardle* other = nullptr;
};

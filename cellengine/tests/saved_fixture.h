// Engine documents saved and loaded again: the application's tool registry holds the engine
// tool, through which a load makes the objects it reads; a document recalculates by hand when
// a test asks; the loaded document goes at the end.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tktool.h"
#include "testsupport/engine/folder_fixture.h"

class SavedFolderTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        entry_ = TKToolEntry{kCEToolId, 0, nullptr, nullptr, nullptr, tool_};
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        TKSetAppToolRegistry(&registry_);
    }
    void TearDown() override
    {
        delete loaded_;
        TKSetAppToolRegistry(nullptr);
        registry_.tools = nullptr;
        FolderTest::TearDown();
    }
    // Manual recalculation, kept with the document, so that the tests recalculate at once.
    static void RecalcByHand(CLcFolder* doc)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, 0, kTKValShort);
        TKSetById(doc, 0, kCEPropRecalcMode, &v, 0);
    }

    TKToolEntry entry_{};
    TKToolRegistry registry_;
    CLcFolder* loaded_ = nullptr;
};

// The print manager of a test: the PRINT tool over its language module, its manager made by the
// factory, and the printer properties by id.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "platform/os2/os2print.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prsetobj.h"
#include "print/prtool.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

// Builds a print manager on the real language module and reaches its printer properties by id.
// PrintTexts finds the module's file relative to the running program, through /proc/self/exe.
// StartManager registers that module, makes it the main one, creates the tool and lets the tool
// create the manager, which TearDown takes apart again. Set and Get both send a TKMemberCall to
// the manager's part.
inline std::string PrintTexts()
{
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../resources/en/printen.dll";
}

// Counts the printer-changed notices and keeps the data of the last one; other codes pass without
// a trace.
class Listener final : public TKcListenIface {
public:
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code == kSHNoticePrinterChanged) {
            ++told;
            last = data;
        }
        return 0;
    }
    TKcObject* GetNamedObject() override { return nullptr; }
    int told = 0;
    uintptr_t last = 0;
};

class PrintManagerFixture : public ::testing::Test {
protected:
    // The manager over the printers that CUPS_SERVER gives.
    void StartManager()
    {
        W32RegReload();
        TKMMInit();
        Os2RegisterPrintingModules();
        texts_ = W32RegisterModule("PRINTEN.DLL", nullptr, 0);
        // A failed ASSERT leaves only this function, so a SetUp that calls it should do so as its
        // last step.
        ASSERT_TRUE(W32AttachModuleResources(HMODULE(texts_), PrintTexts()));
        TKSetMainModule(texts_);
        tool_ = static_cast<PRcPrintTool*>(PRINTToolCt(0));
        ASSERT_NE(tool_, nullptr);
        manager_ =
            TKCastTo<PRcMgmtDSet>(tool_->CreateObject(kPRcMgmtDSetId, nullptr, nullptr, 0), kPRcMgmtDSetId);
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, and without a tool there is no manager to
        // delete.
        if (!tool_) return;
        // The manager holds a pointer to its tool, so it goes first.
        delete manager_;
        delete tool_;
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(texts_);
        W32RegReload();
    }
    TKCaught Set(uint32_t id, const char* text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        TKMemberCall call{kTKCallSet, 0, id, nullptr, 0, &v, 0, 0, 0};
        // An error raised by the call is caught and returned, so the value is cleared on both
        // paths and the test can look at the code.
        TKCaught caught = TKCatch([&] { manager_->part.Invoke(call); });
        TKValueClear(&v);
        return caught;
    }
    std::string Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKMemberCall call{kTKCallGet, 0, id, nullptr, 0, &v, 0, 0, 0};
        manager_->part.Invoke(call);
        // The text is copied before the value is cleared, and a value without text reads as
        // "<empty>".
        std::string text = (v.flags & kTKValEmpty) || !TKValueText(&v) ? "<empty>" : TKValueText(&v);
        TKValueClear(&v);
        return text;
    }

    uint32_t texts_ = 0;
    PRcPrintTool* tool_ = nullptr;
    PRcMgmtDSet* manager_ = nullptr;
};

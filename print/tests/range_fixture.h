// A worksheet to print ranges of: the print tool started, working settings, and the default
// row height, column width and print margins of the sheet's context.
#pragma once

#include "print/prmembers.h"
#include "print/prrangeprint.h"
#include "print/prsetobj.h"
#include "print/prstartup.h"
#include "testsupport/range/format_fixture.h"

class PrintRangeTest : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        PRStartup();
        PRRegisterMembers();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
        ctx_ = SHWorksheetContext(ws_);
        rowHeight_ = SHRowHeight(ws_, ctx_, 0);
        columnWidth_ = SHColumnWidth(ws_, ctx_, 0);
        PRPageRequest probe;
        probe.deviceContext = ctx_;
        SHPrintMargins(&probe, &hMargin_, &vMargin_);
    }
    void TearDown() override
    {
        delete settings_;
        PRUnregisterMembers();
        PRShutdown();
        FormatTest::TearDown();
    }
    // A page that holds the given columns and rows of default size, without headings.
    PRSize Page(int32_t columns, int32_t rows) const
    {
        return {columns * columnWidth_ + hMargin_, rows * rowHeight_ + 2 * vMargin_};
    }

    PRcSetObj* settings_ = nullptr;
    SHcRange* range_ = nullptr;
    WGLHCTX ctx_ = 0;
    int32_t rowHeight_ = 0, columnWidth_ = 0, hMargin_ = 0, vMargin_ = 0;
};

// What the stream, archive and storage tests share: a kernel with its code pages, drive D:
// on a fresh folder, captured reports, and files named there.
#pragma once

#include "framework/kernel/tests/report_fixture.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpath.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The code a body raised, or 0.
template <typename Body>
uint32_t Raised(Body&& body)
{
    TKCaught caught = TKCatch(body);
    return caught ? caught.code : 0;
}

class StreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TKMMInit();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    }
    void SetUp() override
    {
        root = folder.Path();
        W32SetDrive('D', root);
    }
    void TearDown() override { W32SetDrive('D', {}); }

    // A file-name object for D:\<file>; the caller (or the stream it is given to) owns it.
    static TKPathRecord* Name(const std::string& file)
    {
        auto* name = new TKPathRecord;
        name->SetPath(("D:\\" + file).c_str());
        return name;
    }
    void Put(const std::string& file, const std::string& bytes)
    {
        std::ofstream(root + "/" + file, std::ios::binary) << bytes;
    }
    std::string Contents(const std::string& file)
    {
        std::ifstream in(root + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScratchFolder folder{"tkstream"};
    std::string root;
    ReportCapture capture;
};

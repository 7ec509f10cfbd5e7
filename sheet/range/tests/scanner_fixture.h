// Range tests of what the shell's cell scanner fills: its services registered as the ranges'
// start-up registers them, and the application tool's texts (the scanner's placeholder) from
// the build's language resources.
#pragma once

#include "sheet/range/shcellscanservices.h"
#include "sheet/range/tests/format_fixture.h"
#include "shell/vrdlanguage.h"

#include <unistd.h>

#include <string>

class ScannerTest : public RangeMethodTest {
protected:
    void SetUp() override
    {
        RangeMethodTest::SetUp();
        char path[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        const std::string exe(path, n > 0 ? size_t(n) : 0);
        VRDSetLanguageFolder(exe.substr(0, exe.rfind('/')) + "/../../resources");
        SHScanServicesStartup();
    }
    void TearDown() override
    {
        SHScanServicesShutdown();
        VRDSetLanguageFolder("");
        RangeMethodTest::TearDown();
    }
};

// The driver manager's tests in a private database folder, with the SQLite driver registered.
#pragma once

#include "core/dbase/extdb/dxmanager.h"
#include "core/dbase/extdb/sqlite/sqldriver.h"
#include "testsupport/w32files/database_folder.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

#include <string>

class ManagerTest : public ::testing::Test, protected DatabaseFolder {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");  // the path setting is read in the user's code page
        VSRegisterDriver();
        MakeFolder("extdb");
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous_);
        DXConfigFree();
        DXClearLastMessage();
        DXMemoryTerm();
        TKReleaseCodePages();
        RemoveFolder();
    }

    // The standard configuration: the SQLite driver over the folder's databases.
    std::string SqliteConfig(const std::string& more = "") const
    {
        return "DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + Dos(root_) +
               "\", IL=CS,RR,RO,EX;\n" + more;
    }

    TKErrorReportHook previous_ = nullptr;
};

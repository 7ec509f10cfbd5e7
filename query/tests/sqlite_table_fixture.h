// Query tables over a folder of SQLite databases: the folder's settings made before the
// registry the query fixture makes inside them, the path setting seeded again there, and the
// SQLite driver configured for the folder.
#pragma once

#include "query/tests/table_fixture.h"

#include "testsupport/w32files/database_folder.h"

class SqliteTableTest : public QueryTableTest, protected DatabaseFolder {
protected:
    void SetUp() override
    {
        MakeFolder("sqlitetable");
        QueryTableTest::SetUp();
        const std::string folder = Dos(root_);
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Personal", "", REG_SZ,
                   folder.c_str(), DWORD(folder.size() + 1));
        WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + folder +
                    "\", IL=CS,RR,RO,EX;\n");
    }
    void TearDown() override
    {
        QueryTableTest::TearDown();
        RemoveFolder();
    }
};

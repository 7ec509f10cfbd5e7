// External tables over the SQLite driver: a private folder with its registry, the application's
// path setting pointing at it, the configuration file of the driver there, databases made with
// the sqlite3 library, and the query fixture's sheets; the engine started, so that the driver is
// registered. A table is opened under a range name whose record the queries take as input.
#pragma once

#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"
#include "core/dbase/tests/query_fixture.h"
#include "testsupport/w32files/database_folder.h"

#include "core/cellmgr/cmnames.h"

#include <cstring>

class ExternalTest : public QueryTest, protected DatabaseFolder {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        MakeFolder("external");
        std::string folder = Dos(root_);
        WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + folder +
                    "\", IL=CS,RR,RO,EX;\nDN=\"GHOST\", DL=\"NOSUCHLIB\";\n");
        DBEngineStartup();
    }
    void TearDown() override
    {
        DBEngineShutdown();
        RemoveFolder();
        QueryTest::TearDown();
    }

    // The shop database: Items (Name, Region, Amount) with four rows, Stores (Area, Manager) with two.
    void MakeShop() const
    {
        Sql("shop.db",
            "CREATE TABLE Items (Name TEXT, Region TEXT, Amount REAL);"
            "INSERT INTO Items VALUES ('apple','east',5),('pear','west',2),('Plum','EAST',7),('fig',NULL,4);"
            "CREATE TABLE Stores (Area TEXT, Manager TEXT);"
            "INSERT INTO Stores VALUES ('east','Ann'),('west','Bob');");
    }

    // The range name's record of an external table opened under it, or null.
    static CMRefRecord* Table(const char* name)
    {
        CMRefHandle h = CMNameLookup(name, uint32_t(std::strlen(name)), 0);
        return h ? const_cast<CMRefRecord*>(CMRefGet(h)) : nullptr;
    }
    static CMRefHandle NameOf(const char* name) { return CMNameLookup(name, uint32_t(std::strlen(name)), 0); }

    // A query over an external table (and a second one) into an output range.
    DBQuery ExternalQuery(CMRefRecord* table, CMRefRecord* output, CMRefRecord* criteria,
                          CMRefRecord* second = nullptr)
    {
        return QueryOver(table, second, output, criteria);
    }
};

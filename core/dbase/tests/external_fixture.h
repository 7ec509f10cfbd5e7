// External tables over the SQLite driver: a private folder with its registry, the application's
// path setting pointing at it, the configuration file of the driver there, databases made with
// the sqlite3 library, and the query fixture's sheets; the engine started, so that the driver is
// registered. A table is opened under a range name whose record the queries take as input.
#pragma once

#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"
#include "core/dbase/tests/query_fixture.h"

#include "core/cellmgr/cmnames.h"

#include "platform/win32/w32path.h"
#include "platform/win32/w32registry.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

class ExternalTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        char pattern[] = "/tmp/vyn_external_XXXXXX";
        root_ = mkdtemp(pattern);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome_ = old != nullptr;
        oldHome_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
        std::filesystem::create_directories(root_ + "/machine");
        W32RegSetMachineDir(root_ + "/machine");
        W32RegReload();
        std::string folder = W32LinuxToDos(root_);
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Personal", "", REG_SZ,
                   folder.c_str(), DWORD(folder.size() + 1));
        WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + folder +
                    "\", IL=CS,RR,RO,EX;\nDN=\"GHOST\", DL=\"NOSUCHLIB\";\n");
        DBEngineStartup();
    }
    void TearDown() override
    {
        DBEngineShutdown();
        if (hadHome_)
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        W32RegReload();
        std::filesystem::remove_all(root_);
        QueryTest::TearDown();
    }

    void WriteConfig(const std::string& text) const { std::ofstream(root_ + "/TARVO.BCF") << text; }

    // Runs SQL on a database file of the folder (made when missing).
    void Sql(const std::string& file, const std::string& sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root_ + "/" + file).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The rows of a query as "a|b" lines, read with the sqlite3 library directly.
    std::string Rows(const std::string& file, const std::string& sql) const
    {
        sqlite3* db = nullptr;
        std::string out;
        if (sqlite3_open_v2((root_ + "/" + file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return "cannot open";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                    const unsigned char* t = sqlite3_column_text(stmt, i);
                    out += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
                }
                out += "\n";
            }
        } else {
            out = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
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
        inputs_[0] = table;
        inputs_[1] = second;
        inputs_[2] = nullptr;
        DBQuery q{};
        q.inputs = inputs_;
        q.output = output;
        q.criteriaKind = criteria ? kDBCriteriaRange : kDBCriteriaNone;
        q.criteriaRange = criteria;
        return q;
    }

    std::string root_;
    bool hadHome_ = false;
    std::string oldHome_;
};

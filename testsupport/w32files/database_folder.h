// A private folder for tests of external databases: its own registry, the application's path
// setting pointing at it (where the driver configuration file is looked for first), the
// configuration file written there, and SQLite databases made and read there with the sqlite3
// library.
#pragma once

#include "platform/win32/w32path.h"
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class DatabaseFolder {
protected:
    // Makes the folder, named from the prefix, and points the configuration folder, the
    // machine-wide registry and the path setting at it.
    void MakeFolder(const std::string& prefix)
    {
        folder_.emplace(prefix);
        root_ = folder_->Path();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome_ = old != nullptr;
        oldHome_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
        std::filesystem::create_directories(root_ + "/machine");
        W32RegSetMachineDir(root_ + "/machine");
        W32RegReload();
        std::string folder = Dos(root_);
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Personal", "", REG_SZ,
                   folder.c_str(), DWORD(folder.size() + 1));
    }
    // Gives the configuration folder back and removes the folder.
    void RemoveFolder()
    {
        if (hadHome_)
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        W32RegReload();
        folder_.reset();
    }

    static std::string Dos(const std::string& linux) { return W32LinuxToDos(linux); }

    void WriteConfig(const std::string& text) const
    {
        std::ofstream(root_ + "/TARVO.BCF", std::ios::binary) << text;
    }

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
    // The rows of a query as "a|b|c" lines, read with the sqlite3 library directly; the library's
    // message where the query does not compile.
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

    std::string root_;

private:
    std::optional<ScratchFolder> folder_;
    bool hadHome_ = false;
    std::string oldHome_;
};

// The database connection object (`DQcDatabaseConnection`, trait "DBConnect"): the texts of one
// connection request and how far it got; through the driver layer's steps it makes an external
// table known under a range name, drops one, sends a command or SQL text to a database and ends
// the connections' pending work. Requests run on the driver layer's one selection, so two objects
// share it. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"

#include <cstdint>
#include <string>

// X(name, code)  the connection object's refusals of its arguments
#define DQ_CONNECT_ERROR_CODES(X) \
    X(kDQErrConnectArgument, 0x800bc197) /* a required argument omitted, or one of a pair */ \
    X(kDQErrNotExternalTable, 0x800dc10e) /* a range that stands for no external table */ \
    X(kDQErrTableMissing, 0x800bc114) /* the table is not in the database */ \
    X(kDQErrTableExists, 0x800bc17e) /* a table to be made that the database has */ \
    X(kDQErrDriverUnknown, 0x800bc104) /* a driver that cannot be chosen */

enum DQConnectErrorCode : uint32_t {
#define DQ_CONNECT_ERROR_ENUM(name, code) name = code,
    DQ_CONNECT_ERROR_CODES(DQ_CONNECT_ERROR_ENUM)
#undef DQ_CONNECT_ERROR_ENUM
};

// Prompt states: how far the last request got.
enum : uint32_t {
    kDQPromptNone = 256,
    kDQPromptDriverUserId = 257,  // the driver's user id (and password) missing
    kDQPromptDriverPassword = 258,
    kDQPromptDriverLoaded = 259,
    kDQPromptDatabaseUserId = 260,
    kDQPromptDatabasePassword = 261,
    kDQPromptConnected = 262,
    kDQPromptTableFound = 263,
    kDQPromptDefinitionStarted = 264,
};
// Levels: what the next request is for.
enum : uint32_t {
    kDQLevelDeleteTable = 265,
    kDQLevelCreateFromDefinition = 266,
    kDQLevelSendCommand = 267,
    kDQLevelConnectOnly = 268,
    kDQLevelDefinitionUnderWay = 269,
};

// How far a request goes: the database connected, the table found, or its range name settled.
enum DQRequestGoal : uint8_t { kDQGoalDatabase, kDQGoalTable, kDQGoalRangeName };

class TKCollection;

class DQcDatabaseConnection final : public TKcDSet {
public:
    DQcDatabaseConnection(TKcNRoot* owner, uint16_t mode);
    ~DQcDatabaseConnection() override;  // the passwords not yet handed on are wiped

    void* CastTo(TKClassId id) override;  // the "DBConnect" part, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kDQcDatabaseConnectionId; }

    // The connect text set and the steps run in order as far as the goal: the driver
    // (with its credentials), the database (with its), the table found (free when creating),
    // the range name checked (a definition begun when creating) or proposed. A word or a
    // credential not given stops it quietly at the prompt state that asks for it (false); the
    // first step that fails stops it, its code reported (the driver's message raised silently).
    // The passwords are wiped once the driver or database is opened with them.
    bool Request(bool creating, DQRequestGoal goal);
    // A method's request: stopping short of its goal is a missing argument.
    void Require(bool creating, DQRequestGoal goal);
    void Connect(const TKValue* args, uint32_t count);
    void CreateTable(const TKValue* args, uint32_t count);
    void CreateDefinition(const TKValue* args, uint32_t count);
    void DeleteTable(const TKValue* args, uint32_t count);
    // The connect text given by the property: a request run on it as far as the level asks; an
    // empty one resets the credentials, texts and state.
    void SetConnectText(const char* text);
    void SendCommand(const TKValue* args, uint32_t count);
    void SendSQL(const TKValue* args, uint32_t count);
    // The connect text as the property gives it: while nothing, the driver or the database is
    // reached, the selection's words before its level come first, unless the text holds them.
    std::string ShownConnectText() const;
    // The active document's range names that stand for external tables. Owned by the caller.
    TKCollection* ExternalRangeNames() const;
    // What the driver layer lists: the open drivers and connections when a command is to be
    // sent, else what can be chosen at the selection's level. Owned by the caller.
    TKCollection* ConnectionList() const;
    // Commit (true) or roll back the named connection's pending work, or every connection's.
    void EndWork(const TKValue* args, uint32_t count, bool commit);

    class Part final : public TKcMemberIface {
    public:
        explicit Part(DQcDatabaseConnection* connection) : connection_(connection) {}
        void Invoke(TKMemberCall& call) override;

    private:
        DQcDatabaseConnection* connection_;
    };

    Part part{this};
    std::string connectText;
    std::string driverUser, driverPassword, databaseUser, databasePassword;
    std::string rangeName;
    std::string command;
    uint32_t prompt = kDQPromptNone;
    uint32_t level = 0;
};

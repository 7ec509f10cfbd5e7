// The DATABASE tool over the engine documents of the cell engine's tests: the tool made through
// its entry and known to the application's tool registry (so that the manager makes its query
// tables by class), its English texts as its own module, the query manager of the first
// document, and the table A1..C6 (Name, Region, Amount over apple east 5 / pear west 3 / plum
// east 7 / fig north 2 / kiwi west 4) on its first sheet.
#pragma once

#include "query/dqtool.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32module.h"
#include "testsupport/engine/folder_fixture.h"
#include "testsupport/w32files/private_registry.h"

#include <memory>
#include <string>
#include <vector>

inline uint32_t gQueryTexts = 0;

class QueryTableTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        registry_ = std::make_unique<PrivateRegistry>();
        gQueryTexts = W32RegisterModule("QUERYEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(gQueryTexts, std::string(VYN_SOURCE_ROOT) + "/resources/en/query.strings"));
        TKSetToolResModuleResolver(
            [](uint32_t toolId) { return toolId == kDQToolId ? gQueryTexts : TKGetMainModule(); });
        tool_ = DATABASEToolCt(0);
        ASSERT_NE(tool_, nullptr);
        tool_->resourceModule = gQueryTexts;
        entry_.toolId = kDQToolId;
        entry_.tool = tool_;
        tools_.tools = &entry_;
        tools_.toolCount = tools_.toolCapacity = 1;
        TKSetAppToolRegistry(&tools_);
        manager_ = static_cast<DQcDBMgr*>(tool_->CreateObject(kDQcDBMgrId, folder_, nullptr, 0));
        ASSERT_NE(manager_, nullptr);
        const char* cells[][3] = {{"Name", "Region", "Amount"}, {"apple", "east", nullptr},
                                  {"pear", "west", nullptr},    {"plum", "east", nullptr},
                                  {"fig", "north", nullptr},    {"kiwi", "west", nullptr}};
        const double amounts[] = {5, 3, 7, 2, 4};
        for (uint16_t row = 0; row < 6; ++row)
            for (uint16_t column = 0; column < 3; ++column) {
                if (cells[row][column])
                    Label(column, row, cells[row][column]);
                else
                    Number(column, row, 0, amounts[row - 1]);
            }
    }
    void TearDown() override
    {
        TKUndoFlush();  // what the log holds of the queries goes while the tool is there
        delete manager_;
        TKSetAppToolRegistry(nullptr);
        delete tool_;
        TKSetToolResModuleResolver(nullptr);
        W32UnregisterModule(gQueryTexts);
        gQueryTexts = 0;
        registry_.reset();
        FolderTest::TearDown();
    }

    void Label(uint16_t column, uint16_t row, const char* text)
    {
        CECellValue v{};
        v.kind = kCEValueString;
        v.payload.text = text;
        CESetCellValue(doc_, &v, column, row, 0);
    }

    void Blank(uint16_t column, uint16_t row)
    {
        CECellValue v{};
        v.kind = kCEValueBlank;
        CESetCellValue(doc_, &v, column, row, 0);
    }

    // Runs a member by id on an object: the code of the error it raised, or 0.
    uint32_t Run(TKcObject* object, uint32_t id, std::vector<TKValue> args = {}, TKValue* result = nullptr)
    {
        return TKCatch([&] {
                   TKExecuteCommand(object, result, id, args.data(), uint32_t(args.size()), kTKCallQuiet, 0);
               })
            .code;
    }
    uint32_t Set(TKcObject* object, uint32_t id, const char* text)
    {
        TKValue v = Arg(text);
        uint32_t code = TKCatch([&] { TKSetById(object, 0, id, &v, kTKCallQuiet); }).code;
        TKValueClear(&v);
        return code;
    }
    uint32_t Set(TKcObject* object, uint32_t id, uint32_t number, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, number, type);
        return TKCatch([&] { TKSetById(object, 0, id, &v, kTKCallQuiet); }).code;
    }
    static TKValue Arg(const char* text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        return v;
    }
    static TKValue Arg(uint32_t number)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, number, kTKValLong);
        return v;
    }
    static TKValue Omitted()
    {
        TKValue v;
        TKValueInitRecord(&v);
        v.flags |= kTKValMissing;
        return v;
    }

    // The names of a list value, which is cleared.
    static std::vector<std::string> TakeNames(TKValue* v)
    {
        std::vector<std::string> out;
        EXPECT_EQ(v->type, kTKValCollection);
        if (v->type == kTKValCollection) {
            auto* names = reinterpret_cast<TKCollection*>(v->payload);
            for (uint32_t i = 0; i < names->Count(); ++i)
                out.push_back(TKCollectionGetName(names, int32_t(i)));
        }
        TKValueClear(v);
        return out;
    }

    // A field's distinct values and the example value of another by their methods, with the
    // codes the methods raised.
    std::pair<uint32_t, std::vector<std::string>> FieldValues(DQcQuery* q, const char* field)
    {
        TKValue v;
        TKValueInitRecord(&v);
        uint32_t code = Run(q, kDQMethodFieldValues, {Arg(field)}, &v);
        if (code) TKValueClear(&v);
        return {code, code ? std::vector<std::string>{} : TakeNames(&v)};
    }
    std::pair<uint32_t, std::string> FieldExample(DQcQuery* q, const char* field)
    {
        TKValue v;
        TKValueInitRecord(&v);
        uint32_t code = Run(q, kDQMethodFieldExampleValue, {Arg(field)}, &v);
        std::string text = !code && v.type == kTKValText ? TKValueText(&v) : "";
        TKValueClear(&v);
        return {code, text};
    }

    // A new query table over the table with its output at E1.
    DQcQuery* Define(const char* name = nullptr)
    {
        DQcQuery* q = manager_->NewQuery(name, "A1..C6");
        EXPECT_EQ(Set(q, kDQPropOutputLocation, "E1"), 0u);
        return q;
    }

    // The rows of the block from its top left cell, width columns, to the first empty row.
    std::vector<std::string> Rows(uint16_t column, uint16_t row, uint16_t width)
    {
        std::vector<std::string> out;
        for (; !Text(column, row, 0).empty(); ++row) {
            std::string line;
            for (uint16_t k = 0; k < width; ++k) line += (k ? " " : "") + Text(uint16_t(column + k), row, 0);
            out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<PrivateRegistry> registry_;
    TKcTool* tool_ = nullptr;
    TKToolEntry entry_{};
    TKToolRegistry tools_;
    DQcDBMgr* manager_ = nullptr;
};

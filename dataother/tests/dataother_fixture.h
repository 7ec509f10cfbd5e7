// The DATAOTHER tool over the engine documents of the cell engine's tests: the tool made through
// its entry, its data set owned by the first document, the tool's English texts as its own
// module, and helpers to run its commands by id on argument records of range objects and values.
#pragma once

#include "dataother/dataother.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "testsupport/engine/folder_fixture.h"

#include <string>
#include <vector>

class DataOtherTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        texts_ = W32RegisterModule("DOTHREN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/dataother.strings"));
        gTexts = texts_;
        TKSetToolResModuleResolver(
            [](uint32_t toolId) { return toolId == kDOToolId ? gTexts : TKGetMainModule(); });
        tool_ = DATAOTHERToolCt(0);
        ASSERT_NE(tool_, nullptr);
        set_ = static_cast<DOcDSet*>(tool_->CreateObject(kDOcDSetId, folder_, nullptr, 0));
        ASSERT_NE(set_, nullptr);
    }
    void TearDown() override
    {
        ClearArgs();
        delete set_;
        delete tool_;
        TKSetToolResModuleResolver(nullptr);
        W32UnregisterModule(texts_);
        gTexts = 0;
        FolderTest::TearDown();
    }

    // Argument records, released by the fixture.
    TKValue* RangeArg(std::initializer_list<uint16_t> words, CLcFolder* doc = nullptr)
    {
        std::vector<uint16_t> e(words);
        return ObjectArg(Range(e.data(), doc));
    }
    TKValue* ObjectArg(RGcRange* range)
    {
        TKValue* v = NewArg();
        TKValueSet(v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
        return v;
    }
    TKValue* NumberArg(double x)
    {
        TKValue* v = NewArg();
        TKValueSetReal(v, x);
        return v;
    }
    TKValue* LongArg(int32_t x)
    {
        TKValue* v = NewArg();
        TKValueSet(v, uint32_t(x), kTKValLong);
        return v;
    }
    TKValue* TextArg(const char* text)
    {
        TKValue* v = NewArg();
        TKValueSetString(v, text, 0);
        return v;
    }
    // Runs the command through the dispatch on the records given (copied into one array, which
    // keeps what the command stored back); the code it raised, or 0.
    uint32_t Run(uint32_t id, std::initializer_list<TKValue*> args = {})
    {
        call_.assign(args.size(), TKValue{});
        size_t i = 0;
        for (TKValue* a : args) {
            TKValueInitRecord(&call_[i]);
            TKValueToArg(a, &call_[i++], nullptr, nullptr);
        }
        TKCaught caught =
            TKCatch([&] { TKExecuteCommand(set_, nullptr, id, call_.data(), uint32_t(call_.size()), 0, 0); });
        for (TKValue& v : call_) TKValueClear(&v);
        return caught.code;
    }
    // The extent of the range that a preset holds, or none.
    std::vector<uint16_t> Preset(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(folder_, 0, id, &v, 0);
        std::vector<uint16_t> out;
        bool object = v.type == kTKValObject || v.type == kTKValIdentity;
        if (RGcRange* r = object ? RGRangeOf(reinterpret_cast<TKcObject*>(v.payload)) : nullptr) {
            uint16_t e[6];
            r->Extent(e, kRGFlagNormalised);
            out.assign(e, e + 6);
        }
        TKValueClear(&v);
        return out;
    }
    double Setting(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(folder_, 0, id, &v, 0);
        double x = v.type == kTKValReal ? TKValueReal(&v) : TKValueLong(&v);
        TKValueClear(&v);
        return x;
    }

    TKcTool* tool_ = nullptr;
    DOcDSet* set_ = nullptr;

private:
    TKValue* NewArg()
    {
        args_.push_back(new TKValue);
        TKValueInitRecord(args_.back());
        return args_.back();
    }
    void ClearArgs()
    {
        for (TKValue* v : args_) {
            TKValueClear(v);
            delete v;
        }
        args_.clear();
    }

    static inline uint32_t gTexts = 0;
    uint32_t texts_ = 0;
    std::vector<TKValue*> args_;
    std::vector<TKValue> call_;
};

// The fixture of the text and conversion @functions: the cell engine's value text registered, and
// a runner of case files whose formulas and texts may name characters that a case file cannot
// hold as they stand: {K} and {K2} two kanji (three bytes each in code page 1), {C1} control code
// 1, {TAB}, {FS} the full-width space, {X300} 300 x, {D300} and {D600} the ten digits 30 and 60
// times, {K200} 200 times {K}; accented letters of the code page's own group ({A`} and {a`} A with
// grave, {E'} and {e'} E with acute, {y:} y with diaeresis, {ss} sharp s) and Greek letters of
// group 2 ({Alpha} and {alpha}). Texts in code page 1 can be read back as UTF-8.
#pragma once

#include "cellengine/ceconvert.h"
#include "core/formula/fmvalueconv.h"
#include "framework/kernel/tkcodepage.h"
#include "testsupport/atfunc/atfunc_fixture.h"

#include <cstring>
#include <string>
#include <utility>

class TextTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        FMSetValueConvHooks(CEValueConvHooks());
    }
    void TearDown() override
    {
        FMSetValueConvHooks(nullptr);
        AtFuncTest::TearDown();
    }

    static std::string Repeat(const std::string& text, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    }

    // The text with its placeholders replaced.
    static std::string Expand(std::string text)
    {
        const std::pair<const char*, std::string> names[] = {
            {"{K}", "\x10\x88\x9F"},
            {"{K2}", "\x10\x88\xA0"},
            {"{C1}", "\x0F\x21"},
            {"{TAB}", "\t"},
            {"{FS}", "\x10\x81\x40"},
            {"{X300}", std::string(300, 'x')},
            {"{D300}", Repeat("0123456789", 30)},
            {"{D600}", Repeat("0123456789", 60)},
            {"{K200}", Repeat("\x10\x88\x9F", 200)},
            {"{A`}", "\xB7"},
            {"{a`}", "\x85"},
            {"{E'}", "\x90"},
            {"{e'}", "\x82"},
            {"{y:}", "\x98"},
            {"{ss}", "\xE1"},
            {"{Alpha}", "\x02\xC1"},
            {"{alpha}", "\x02\xE1"},
        };
        for (const auto& [name, value] : names)
            for (size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, std::strlen(name), value);
        return text;
    }

    static void RunTextCases(const std::string& file)
    {
        std::vector<Case> cases = ReadCases(file);
        ASSERT_FALSE(cases.empty()) << file;
        for (const Case& c : cases)
            EXPECT_EQ(Eval(Expand(c.formula)), Expand(c.value))
                << file << " line " << c.line << ": " << c.formula;
    }

    // A code-page 1 text as UTF-8.
    static std::string Utf8(const std::string& text)
    {
        CPLRecord utf8;
        if (CPLLoadTableSet(&utf8, 0, "", 0xF100) != 0) return "no UTF-8";
        char out[2048];
        uint32_t size = sizeof out - 1;
        uint16_t secondary = 0;
        uint16_t rc = TKCharConvert(text.c_str(), -1, 1, out, &size, 0, TKCodePageOf(&utf8), &secondary);
        CPLReleaseTableSet(&utf8);
        if (rc != 0 || secondary != 0) return "not converted";
        return std::string(out, size);
    }
};

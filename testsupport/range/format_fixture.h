// The range tests' fixture with what formatting and clearing tests look at: cell kinds, the
// style elements, format codes and edge lines of cells, lines drawn through the border layer,
// commands that may raise, and the display database's saved bytes as the fixture's picture.
#pragma once

#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "testsupport/range/range_fixture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class FormatTest : public RangeTest {
protected:
    using Bytes = std::vector<uint8_t>;

    // The cell's raw kind: 0 blank, 1 number, 16 label.
    uint8_t Kind(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        CECellValue raw{};
        CEGetCellValue(doc_, row, column, sheet, &raw);
        return raw.kind;
    }
    intptr_t Element(uint16_t column, uint16_t row, uint16_t element, uint16_t sheet = 0)
    {
        return SHCellStyleElement(cadb_->styleLayer, sheet, column, row, element);
    }
    void SetElement(const SHCadbBlock& block, uint16_t element, intptr_t value)
    {
        Command([&] { ws_->renderer->RectOp(block, element, value); });
    }
    // The line code of a cell's own top ('T') or left ('L') edge.
    uint32_t Line(char edge, uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        return SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(cadb_->borderLayer, sheet, column, row),
                             edge == 'L' ? 1 : 3) &
               0xF;
    }
    uint32_t Color(char edge, uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        return SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(cadb_->borderLayer, sheet, column, row),
                             edge == 'L' ? 0 : 2);
    }
    // A thin line all round the block of sheet 0, as a border writer sets it.
    void Box(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        SHcCadbBorderLayer* layer = cadb_->borderLayer;
        Command([&] {
            layer->SetWorkBlock(0, c1, r1, 0, c2 + 1u, r2 + 1u);
            for (int32_t c : {int32_t(c1), c2 + 1})
                layer->SetByKind(SHBlock(0, c, r1, 0, c, r2), {0xCF000000, kSHBorderLeftLineKind, 0xC1, 0},
                                 true, true);
            for (int32_t r : {int32_t(r1), r2 + 1})
                layer->SetByKind(SHBlock(0, c1, r, 0, c2, r), {0x0000CF00, kSHBorderTopLineKind, 0xC1, 0},
                                 true, true);
            layer->DropWorkBlock();
        });
    }
    // Runs f as one command: 0, or the code it raised.
    template <typename F>
    uint32_t Try(F&& f, TKUndoStep** step = nullptr)
    {
        uint32_t code = 0;
        TKUndoStep* s = Command([&] {
            TKCaught caught = TKCatch(f);
            if (caught) code = caught.code;
        });
        if (step) *step = s;
        return code;
    }
    // The display database's record stream.
    Bytes Saved()
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        TKArchiveRecord record{0, 1, nullptr, &writer, nullptr, nullptr};
        SHStream s{&writer, 0, kSHVersionCurrent};
        cadb_->SaveStream(&record, s);
        writer.Close();
        Bytes bytes(stream.Size());
        stream.Seek(0, 0);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    // The saved bytes once a further command has begun and ended: beginning one lets go of the
    // step before it, whose records held uses of the display data's shared run lists, and the
    // record stream writes a list that has more than one use as a shared one.
    Bytes Settled()
    {
        Command([] {});
        return Saved();
    }
    // The entry texts of the block of sheet 0, row by row.
    std::string Entries(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        std::string out;
        SHcRange* r = Range({c1, r1, 0, c2, r2, 0});
        for (uint16_t row = r1; row <= r2; ++row)
            for (uint16_t column = c1; column <= c2; ++column) {
                char text[600] = {};
                const uint16_t cell[3] = {column, row, 0};
                SHCellEntryText(r, cell, text, sizeof text);
                out += text;
                out += '|';
            }
        return out;
    }
};

// With the range's member tables registered, so that its methods run by id, and blocks of
// entries typed row by row ("" leaves a cell alone).
class RangeMethodTest : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeRegisterMembers();
    }
    void TearDown() override
    {
        SHRangeUnregisterMembers();
        FormatTest::TearDown();
    }
    void Fill(std::initializer_list<std::initializer_list<const char*>> rows, uint16_t c0 = 0,
              uint16_t r0 = 0)
    {
        uint16_t r = r0;
        for (auto row : rows) {
            uint16_t c = c0;
            for (const char* text : row) {
                if (*text) {
                    ASSERT_EQ(Enter(c, r, text), 0u) << text;
                }
                ++c;
            }
            ++r;
        }
    }
};

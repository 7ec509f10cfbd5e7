// Blocks of cells moved for the sibling libraries: the document hears the move before (and may
// stop it) and after, the cells and what refers to them follow, and failures are returned.
#include "testsupport/engine/engine_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknew.h"

#include <vector>

namespace {

// Moves small blocks of cells and checks the returned code, the cells at both ends, a formula that
// refers into the block and the events sent around the move. One listener, a member of the
// fixture, records both events and can veto the first. SetUp links it to the document before each
// test, and TearDown closes the documents while it still exists.
class MoveListener final : public TKcBasicObject, public TKcListenIface {
public:
    MoveListener() : TKcBasicObject(kTKModeNotNew) {}
    TKcObject* GetNamedObject() override { return this; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        // The data is cast to a block move only for these two codes; other notices get 0 and their
        // data is not touched.
        if (code != kCEEventBlockMoving && code != kCEEventBlockMoved) return 0;
        // The record is copied, so the tests can read it after the move has returned.
        heard.push_back({code, *reinterpret_cast<const CEBlockMove*>(data)});
        return code == kCEEventBlockMoving ? answer : 0;
    }
    struct Heard {
        uint32_t event;
        CEBlockMove move;
    };
    std::vector<Heard> heard;
    // Zero lets the move go on; another value is given back for the moving event and stops it.
    uint32_t answer = 0;
};

class MoveTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CMSetUndoEnabled(0);
        doc_->events->AddLink(&listener_, 0, 0);
    }
    void TearDown() override
    {
        CEDocCloseAll();  // the document's links go before their listener
        EngineTest::TearDown();
    }
    static CMRefRecord Range(CMCellAddr first, CMCellAddr last)
    {
        CMRefRecord r;
        // The record is copied out before the local r goes out of scope.
        return *CMRefMakeRange(&r, first, last);
    }
    static void Store(CMCellAddr a, const char* text)
    {
        FMCode code[kFMCodeBuffer];
        uint32_t offset, length;
        FMFormulaFlags flags;
        ASSERT_EQ(FMCompileFormula(text, {a, 0}, code, &offset, &length, &flags, false), 0u) << text;
        ASSERT_EQ(CMFormulaStore(a, 0, code, length, 0, nullptr, 0), 0u);
    }
    // The address that a formula's first instruction refers to, read as 32 bits from offset 2 of
    // its code. 0xFFFFFFFF means that the cell has no formula code or that the code starts with
    // something else.
    static CMCellAddr Operand(CMCellAddr formula)
    {
        const uint8_t* code = CMCellFormulaCode(formula);
        return code && code[0] == kFMOpCell ? FMGet32(code + 2) : 0xFFFFFFFF;
    }

    MoveListener listener_;
};

TEST_F(MoveTest, TheDocumentHearsTheMoveAndReferencesFollowTheCells)
{
    double one = 1, two = 2;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 1), &one), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 1, 1), &two), 0u);
    Store(CMAddrMake(2, 0, 0), "+B:A2*2");
    CMRefRecord source = Range(CMAddrMake(0, 0, 1), CMAddrMake(0, 1, 1));
    // A single cell is enough as target, since it marks where the first cell lands: B:A1 goes to
    // B:E5 and B:A2 to B:E6.
    CMRefRecord target = Range(CMAddrMake(4, 4, 1), CMAddrMake(4, 4, 1));
    ASSERT_EQ(CEMoveCells(&source, &target), 0u);
    EXPECT_EQ(CMCellNumber(CMAddrMake(4, 5, 1)), 2);
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(0, 1, 1)), 0u);
    EXPECT_EQ(Operand(CMAddrMake(2, 0, 0)), CMAddrMake(4, 5, 1));
    ASSERT_EQ(listener_.heard.size(), 2u);
    EXPECT_EQ(listener_.heard[0].event, uint32_t(kCEEventBlockMoving));
    EXPECT_EQ(listener_.heard[1].event, uint32_t(kCEEventBlockMoved));
    const CEBlockMove& m = listener_.heard[0].move;
    // Column, row and sheet of the first cell, then of the last. The target is reported as it was
    // passed, one cell, not widened to the two rows of the source.
    const uint16_t src[6] = {0, 0, 1, 0, 1, 1}, dst[6] = {4, 4, 1, 4, 4, 1};
    EXPECT_TRUE(std::equal(m.source, m.source + 6, src));
    EXPECT_TRUE(std::equal(m.target, m.target + 6, dst));
}

TEST_F(MoveTest, AListenerThatAnswersStopsTheMove)
{
    double one = 1;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &one), 0u);
    listener_.answer = 7;
    CMRefRecord source = Range(CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0));
    CMRefRecord target = Range(CMAddrMake(3, 3, 0), CMAddrMake(3, 3, 0));
    EXPECT_EQ(CEMoveCells(&source, &target), 7u);
    EXPECT_EQ(CMCellNumber(CMAddrMake(0, 0, 0)), 1);
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(3, 3, 0)), 0u);
    // Only the moving event was sent; a stopped move has no moved event.
    EXPECT_EQ(listener_.heard.size(), 1u);
}

TEST_F(MoveTest, FailuresAreReturned)
{
    CMRefRecord nowhere = Range(CMAddrMake(0, 0, 200), CMAddrMake(0, 0, 200));
    CMRefRecord target = Range(CMAddrMake(3, 3, 0), CMAddrMake(3, 3, 0));
    EXPECT_EQ(CEMoveCellsGuarded(&nowhere, &target), uint32_t(kCMRefErrNotLoaded));
    // Into the second file: a move does not leave its file.
    CMRefRecord source = Range(CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0));
    CMRefRecord other = Range(CMAddrMake(0, 0, 3), CMAddrMake(0, 0, 3));
    EXPECT_EQ(CEMoveCellsGuarded(&source, &other), uint32_t(kCMErrMoveAcrossFiles));
}

}  // namespace

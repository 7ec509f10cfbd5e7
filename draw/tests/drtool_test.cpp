// The DRAW tool and its factory, and the drawing model it makes: variants, extent and clamping,
// units, display flags, protection and default styles.
#include "draw/draw.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32cursor.h"
#include "sheet/model/sherror.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets a fresh tool, started on top of the memory manager and the undo system, and asks
// it for drawing models through Make. The tests own those models and delete them before the tool
// goes away; objects added to a model are not deleted separately.
class DrawToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the tool is allocated and initialised only once memory and undo are
        // available, and TearDown deletes it before undo is terminated.
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        ASSERT_NE(tool_, nullptr);
        tool_->Initialise();
    }
    void TearDown() override
    {
        delete tool_;
        TKUndoTerminate();
    }
    // The cast is not checked, so this helper is only for the ids of model variants. Ids that the
    // factory should refuse go to CreateObject directly.
    DRcDrawMViewDSet* Make(TKClassId id)
    {
        return static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(id, nullptr, nullptr, 0));
    }

    DRcDrawTool* tool_ = nullptr;
};

TEST_F(DrawToolTest, TheFactoryMakesTheModelVariantsAndNothingElse)
{
    struct {
        TKClassId id;
        int32_t layer;
        const char* typeName;
    } made[] = {
        {kDRDrawModelClass, 1, "DrawLayer"},
        {kDRDrawLayoutClass, 0, "Layout"},
        {kDRListingClass, 0, "Listing"},
    };
    for (const auto& c : made) {
        DRcDrawMViewDSet* model = Make(c.id);
        ASSERT_NE(model, nullptr) << std::hex << c.id;
        EXPECT_EQ(model->GetClassId(), c.id) << std::hex << c.id;
        // CastTo cannot tell the variants apart, since they all answer this id with themselves.
        // GetClassId is what distinguishes them.
        EXPECT_EQ(model->CastTo(kDRDrawModelClass), model) << "every variant answers the layer's id";
        EXPECT_EQ(model->layerFlag, c.layer);
        EXPECT_EQ(model->tool, tool_);
        char name[16];
        model->GetTypeName(name, sizeof name);
        EXPECT_STREQ(name, c.typeName);
        delete model;
    }
    DRcDrawMViewDSet* listing = Make(kDRListingClass);
    EXPECT_EQ(listing->listingWidth, 100800);
    EXPECT_EQ(listing->runningY, 0);
    delete listing;
    // Drawn objects, the designer kind and ids of other groups are not the factory's.
    for (TKClassId id : {kDRDrawObjectClass, kDRDesignerKind, kDRDataFrameKind, TKClassId(0x01220600),
                         TKClassId(0x01320400), TKClassId(0x01200400)})
        EXPECT_EQ(tool_->CreateObject(id, nullptr, nullptr, 0), nullptr) << std::hex << id;
}

TEST_F(DrawToolTest, TheToolAnswersItsBaseClassesAndKeepsTheCursorSetForTheProcess)
{
    EXPECT_EQ(tool_->CastTo(kTKcSafeObjId), tool_);
    EXPECT_EQ(tool_->CastTo(kTKcRefCountObjId), tool_);
    EXPECT_EQ(tool_->CastTo(kDRDrawModelClass), nullptr);
    EXPECT_EQ(tool_->GetClassId(), 0u);
    ASSERT_NE(tool_->machine, nullptr);
    EXPECT_EQ(tool_->machine->groupCount, 2);
    EXPECT_EQ(tool_->machine->current, uint16_t(kDRStateIdle)) << "started in the editing group";
    // The state machine holds the tool's address as a plain integer, so that value is only usable
    // while the tool lives.
    EXPECT_EQ(tool_->machine->notifyContext, reinterpret_cast<uintptr_t>(tool_));
    EXPECT_EQ(W32CursorId(DRCursors().system[0]), IDC_ARROW);
    EXPECT_EQ(W32CursorId(DRCursors().system[3]), IDC_NO);
    // The handle is remembered so that the check after the second Initialise can show that the set
    // was reused and not loaded anew.
    HCURSOR first = DRCursors().system[1];
    // A second tool object of the process finds the set loaded.
    DRcDrawTool* again = DRAWToolCt(0);
    again->Initialise();
    EXPECT_EQ(DRCursors().system[1], first);
    EXPECT_EQ(DRGetTool(), again) << "the tool made last";
    delete again;
    EXPECT_EQ(TKLoadToolCursor(0x803F0011), HCURSOR(0)) << "no registry, no tool to ask";
}

TEST_F(DrawToolTest, TheHitTestContextIsMadeOnceAndMeasuresNothingDrawnAsFar)
{
    WGLHCTX ctx = DRGetHitTestContext(tool_, 0);
    ASSERT_NE(ctx, 0u);
    EXPECT_EQ(DRGetHitTestContext(tool_, 0), ctx);
    WGLSetMemPixmapBits(ctx, nullptr);
    // An empty context reads 127, beyond the 60 units that the object tests accept as near, so it
    // cannot pass for a hit.
    EXPECT_EQ(WGLHitTest(ctx), 127u);
}

TEST_F(DrawToolTest, ANewModelHasTwipsTheWholeExtentAndAShapeStyleWithoutFill)
{
    DRcDrawMViewDSet* model = Make(kDRDrawModelClass);
    EXPECT_EQ(model->unitKind, 1);
    EXPECT_EQ(model->unitsPerPoint, 20);
    // This has seven hex digits, 2^27 - 1 = 134217727, a sixteenth of the int32_t range and not
    // its maximum.
    EXPECT_EQ(model->extent.right, 0x7FFFFFF);
    EXPECT_EQ(model->extent.bottom, 0x7FFFFFF);
    EXPECT_EQ(WSMElemQuery(model->StyleManager(), model->shapeStyle, kDRElemFill), 0);
    EXPECT_NE(WSMElemQuery(model->StyleManager(), kDRStyleNone, kDRElemFill), 0) << "the plain style fills";
    // Setting the kind must also refresh unitsPerPoint. The first entry spells out std::pair
    // because the element type of the list is deduced from it.
    for (auto [kind, units] : {std::pair{uint8_t(1), 20}, {uint8_t(2), 256}, {uint8_t(7), 1}}) {
        model->SetUnitKind(kind);
        EXPECT_EQ(model->unitsPerPoint, units) << int(kind);
    }
    delete model;
}

TEST_F(DrawToolTest, ClampingMovesARectangleWholeIntoTheExtent)
{
    DRcDrawMViewDSet* model = Make(kDRDrawModelClass);
    model->SetExtent({0, 0, 1000, 500}, 0);
    // The size is kept and only the position changes. In the second case x runs 100 past the right
    // edge, so 950..1100 becomes 850..1000. In the third the width of 1300 cannot fit, and the
    // right edge wins: -300..1000.
    struct {
        WGLPOINT a, b, wantA, wantB;
    } cases[] = {
        {{-50, 10}, {50, 60}, {0, 10}, {100, 60}},  // off the left
        {{950, 480}, {1100, 520}, {850, 460}, {1000, 500}},  // off the right and bottom
        {{-100, -100}, {1200, 700}, {-300, -300}, {1000, 500}},  // wider: ends at right and bottom
        {{10, 10}, {20, 20}, {10, 10}, {20, 20}},  // inside
    };
    for (auto& c : cases) {
        // ClampRect writes its result through both pointers, so it works on copies and the table
        // stays intact.
        WGLPOINT a = c.a, b = c.b;
        model->ClampRect(&a, &b);
        EXPECT_EQ(a.x, c.wantA.x) << c.a.x;
        EXPECT_EQ(a.y, c.wantA.y) << c.a.x;
        EXPECT_EQ(b.x, c.wantB.x) << c.a.x;
        EXPECT_EQ(b.y, c.wantB.y) << c.a.x;
    }
    EXPECT_TRUE(model->ExtentContains(1000, 500));
    EXPECT_FALSE(model->ExtentContains(1001, 0));
    delete model;
}

TEST_F(DrawToolTest, ProtectionRefusesEverythingOrOnlyOrdinaryObjects)
{
    DRcDrawMViewDSet* model = Make(kDRDrawModelClass);
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 9, 9}, false, 0);
    auto* frame = DRNewDesignerFrame({0, 0, 9, 9});
    model->AddObject(shape, 0);
    model->AddObject(frame, 0);
    // The start value of 1 shows that a permitted change clears the error to 0 and does not merely
    // leave it alone.
    uint32_t error = 1;
    EXPECT_TRUE(model->CheckProtection(shape, &error));
    EXPECT_EQ(error, 0u);
    // Bit 0x200000 refuses ordinary shapes but lets designer frames and ghosts through, while
    // 0x400000 refuses the frame too. Each has its own error code.
    model->stateWord = 0x200000;
    EXPECT_FALSE(model->CheckProtection(shape, &error));
    EXPECT_EQ(error, uint32_t(kTKErrUnavailable21));
    EXPECT_TRUE(model->CheckProtection(frame, &error)) << "a frame is of another display class";
    EXPECT_TRUE(shape->IsProtected());
    DRcDrawObject* ghost = nullptr;
    // Protection is lifted for a moment because a protected object gives no ghost. The error
    // pointer may be null when the caller wants only the answer.
    model->stateWord = 0;
    ghost = shape->MakeGhost();
    model->stateWord = 0x200000;
    EXPECT_TRUE(model->CheckProtection(ghost, nullptr)) << "a ghost stays changeable";
    model->stateWord = 0x400000;
    EXPECT_FALSE(model->CheckProtection(frame, &error));
    EXPECT_EQ(error, uint32_t(kSHErrReadOnly));
    EXPECT_EQ(shape->MakeGhost(), nullptr) << "a protected object gives no ghost";
    // The ghost was not added to the model, so the test deletes it itself.
    delete ghost;
    delete model;
}

TEST_F(DrawToolTest, DisplayFlagsHideByDisplayClassAndUndoRestoresThem)
{
    DRcDrawMViewDSet* model = Make(kDRDrawModelClass);
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 9, 9}, false, 0);
    auto* frame = DRNewDesignerFrame({0, 0, 9, 9});
    model->AddObject(shape, 0);
    model->AddObject(frame, 0);
    model->journaling = 0;
    // The first argument selects display classes by bit and the second says whether to show them:
    // 4 is the designer frames, 1 the ordinary shapes, and 5 both at once.
    model->SetDisplayFlags(4, false);
    EXPECT_TRUE(shape->IsVisible());
    EXPECT_FALSE(frame->IsVisible()) << "bit 2 hides designer frames";
    model->SetDisplayFlags(1, false);
    EXPECT_FALSE(shape->IsVisible());
    model->SetDisplayFlags(5, true);
    EXPECT_TRUE(shape->IsVisible());
    EXPECT_TRUE(frame->IsVisible());
    // Only the hiding inside the step is recorded. Everything was shown just before it, so undoing
    // brings the flags back to 0, which stands for nothing hidden.
    model->journaling = 1;
    TKUndoBeginStep(uintptr_t("hide"), kTKStepUndoable, true);
    model->SetDisplayFlags(4, false);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(model->displayFlags, 0u);
    delete model;
}

}  // namespace

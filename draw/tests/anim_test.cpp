// The ANIM tool over a frame of views: the target found by the name of the data a view shows and
// chosen as kind asks (never a view whose data has no name), the where-query answered in screen
// coordinates, an element no window knows giving all zeros, one location object for every query,
// outside pointers never read, and the delay waited by the tick count.
#include "draw/animtool.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32clock.h"
#include "testsupport/windows/wintest.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// View data whose name the test chooses, since the name is what SetTarget searches by.
class NamedData final : public TKcViewData {
public:
    explicit NamedData(const char* name) : TKcViewData(nullptr, kTKAllocUnmanaged), name_(name) {}
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand:
    // a buffer of 4 gets "She" from "Sheet1". The size must be at least 1, as size - 1 would wrap
    // at 0.
    void GetName(char* buffer, size_t size) override
    {
        std::strncpy(buffer, name_.c_str(), size - 1);
        buffer[size - 1] = 0;
    }

private:
    std::string name_;
};

// A view that answers the where-query for its element "OK" at (10, 20), 30 wide and 40 high.
class AnsweringView final : public TKcView {
public:
    AnsweringView(TKcWindow* parent, TKcViewData* data)
        : TKcView(kTKStyleVisible, parent, parent, nullptr, 0, 5, 5, 200, 100, data, kTKAllocUnmanaged)
    {
    }
    // The event carries the query in and the rectangle out, as left, top, width and height. An
    // answer of 0 means the element is not known here, and the rectangle is then left as it came.
    uint32_t GetEventRect(TKEventRecord* e) override
    {
        const auto* query = reinterpret_cast<const ANElementQuery*>(e->rect.data);
        if (std::strcmp(query->name, "OK") != 0) return 0;
        const int32_t r[4] = {10, 20, 30, 40};
        std::memcpy(e->rect.rect, r, sizeof r);
        seenValues = query->values[0] + query->values[1] + query->values[2];
        return 1;
    }
    int32_t seenValues = 0;
};

// Fixture of three nested views in a frame, with the named data on the innermost. Found view,
// parent and grandparent are thus three different windows, and a wrong choice by kind shows. The
// tests set a target through set->anim and then read the location with Locate.
class Anim : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        tool = ANIMToolCt(0);
        set = static_cast<ANcDSet*>(tool->CreateObject(0x12345678, nullptr, nullptr, kTKAllocUnmanaged));
        frame = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 400, 300, "Frame", nullptr,
                     kTKAllocUnmanaged, false);
        // One data object under both outer and middle, so TearDown deletes it once.
        unnamed = new (kTKAllocUnmanaged, kTKGeneralPool) NamedData("");
        sheet = new (kTKAllocUnmanaged, kTKGeneralPool) NamedData("Sheet1");
        outer = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcView(kTKStyleVisible, frame, frame, nullptr, 0, 0, 0, 300, 200, unnamed, kTKAllocUnmanaged);
        middle = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcView(kTKStyleVisible, outer, outer, nullptr, 0, 0, 0, 250, 150, unnamed, kTKAllocUnmanaged);
        inner = new (kTKAllocUnmanaged, kTKGeneralPool) AnsweringView(middle, sheet);
        TKWindowSetCurrentChild(frame, outer);
    }
    void TearDown() override
    {
        // The frame goes first, taking its views with it, because they show the data deleted next;
        // the data set goes before the tool that made it.
        TKWindowDestroy(frame, 0);
        delete sheet;
        delete unnamed;
        delete set;
        delete tool;
        WindowTest::TearDown();
    }
    // The location of the element: its five properties read as a client reads them.
    std::vector<int32_t> Locate(const char* element, ANcMouseLoc** location = nullptr)
    {
        TKValue args[6];
        for (TKValue& v : args) TKValueInitRecord(&v);
        TKValueSet(&args[0], 1, kTKValLong);
        TKValueSetString(&args[1], element, 0);
        // Passes 2, 3 and 4 as the client's values, which AnsweringView adds up to 9. The sixth
        // value stays empty for the answer.
        for (int i = 2; i < 5; ++i) TKValueSet(&args[i], uint32_t(i), kTKValLong);
        set->anim.GetLocation(args);
        auto* found = TKCastTo<ANcMouseLoc>(reinterpret_cast<TKcObject*>(args[5].payload), 0);
        if (location) *location = found;
        std::vector<int32_t> got;
        auto* part = static_cast<TKcMemberIface*>(found->CastTo(kANTraitMouseLoc));
        // Relies on the property ids being consecutive: left, top, right, bottom and handle come
        // out in this order.
        for (uint32_t id = kANPropLeft; id <= kANPropHandle; ++id) {
            TKValue value;
            TKValueInitRecord(&value);
            TKMemberCall call{kTKCallGet, 0, id, nullptr, 0, &value, 0, 0, 0};
            part->Invoke(call);
            got.push_back(TKValueLong(&value));
        }
        // Cleared only after the properties are read, since the location object was reached
        // through the last of these values.
        for (TKValue& v : args) TKValueClear(&v);
        return got;
    }

    TKcTool* tool = nullptr;
    ANcDSet* set = nullptr;
    TKcFrame* frame = nullptr;
    NamedData* unnamed = nullptr;
    NamedData* sheet = nullptr;
    TKcView* outer = nullptr;
    TKcView* middle = nullptr;
    AnsweringView* inner = nullptr;
};

TEST_F(Anim, TheDataSetIsTheToolsForAnyClassId)
{
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetClassId(), 0x014A0200u);
    EXPECT_EQ(set->GetOleClassTag(), 0x29130007u);
    EXPECT_EQ(set->CastTo(kANTraitAnim), static_cast<ANAnimIface*>(&set->anim));
}

TEST_F(Anim, TheKindChoosesTheTargetFromTheWindowFoundByName)
{
    const HWND handle = frame->nativeWindow;
    EXPECT_EQ(set->anim.SetTarget(handle, kANTargetGrandparent, "Sheet1"), outer);
    EXPECT_EQ(set->anim.SetTarget(handle, kANTargetParent, "Sheet1"), middle);
    EXPECT_EQ(set->anim.SetTarget(handle, kANTargetFound, "Sheet1"), inner);
    // No target kind has this number, so even a name that exists finds nothing.
    EXPECT_EQ(set->anim.SetTarget(handle, 7, "Sheet1"), nullptr);
    EXPECT_EQ(set->anim.SetTarget(handle, kANTargetFound, "Sheet2"), nullptr);
    EXPECT_EQ(set->anim.SetTarget(handle, kANTargetFound, ""), nullptr) << "a data object without a name";
    // The searches above had set a target; a failed one clears it and does not leave the former in
    // place.
    EXPECT_EQ(set->target, nullptr);
}

TEST_F(Anim, TheElementIsLocatedInScreenCoordinatesAndAnUnknownOneIsAllZero)
{
    ASSERT_EQ(set->anim.SetTarget(frame->nativeWindow, kANTargetFound, "Sheet1"), inner);
    ANcMouseLoc* first = nullptr;
    const std::vector<int32_t> ok = Locate("OK", &first);
    EXPECT_EQ(inner->seenValues, 2 + 3 + 4) << "the client's values reach the window";
    int32_t x = 0, y = 0, x2 = 0, y2 = 0;
    TKMapPoint(inner, 10, 20, &x, &y, WGL_MAP_TO_SCREEN);
    // The opposite corner of the element: 10 + 30 and 20 + 40.
    TKMapPoint(inner, 40, 60, &x2, &y2, WGL_MAP_TO_SCREEN);
    // The location gives the right and bottom edges, not the width and height the view answered,
    // and the window handle cut to 32 bits.
    EXPECT_EQ(ok, (std::vector<int32_t>{x, y, x2, y2, int32_t(uintptr_t(frame->nativeWindow))}));
    EXPECT_NE(ok[4], 0) << "the view draws on its frame's native window";

    ANcMouseLoc* second = nullptr;
    // The view answers 0 for this name, and then the handle is zero too, though the target still
    // has a window.
    EXPECT_EQ(Locate("Cancel", &second), std::vector<int32_t>(5, 0));
    EXPECT_EQ(second, first) << "one location object for every query";
    set->anim.SetTarget(frame->nativeWindow, kANTargetFound, "nobody");
    EXPECT_EQ(Locate("OK"), std::vector<int32_t>(5, 0)) << "without a target";
}

TEST_F(Anim, OutsidePointersAreNeverReadAndTheDelayIsWaited)
{
    int32_t word = 0x1234;
    // The address is of a live word, so an answer of 0 shows that its value was not fetched.
    EXPECT_EQ(set->anim.GetValue(reinterpret_cast<uintptr_t>(&word)), 0u);
    const DWORD start = GetTickCount();
    const uint32_t last = set->anim.Delay(15);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF8 to 7 is 15.
    EXPECT_GE(DWORD(last - start), 15u);
    const DWORD before = GetTickCount();
    // Delay answers with a tick count, and one tick is allowed for the clock moving on between the
    // two readings.
    EXPECT_LE(DWORD(set->anim.Delay(0) - before), 1u) << "no wait for none";
}

}  // namespace

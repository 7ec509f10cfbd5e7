// A drawn object printed through its proxy's printable part: its widened area cut into bands of
// the room the layout gives, row by row, each band's page view at its place, the last band
// answering finished; the object carries the print mark from the first request until the print
// stops watching it, and only marked objects are drawn into a band.
#include "draw_fixture.h"

#include <vector>

namespace {

class PrintBand : public DrawModelTest {
protected:
    // Every request of a job until a finished answer: the answers and the bands' areas.
    std::vector<uint16_t> Run(PRcPrintable* source, PRSize room, std::vector<DRRect>* areas)
    {
        std::vector<uint16_t> answers;
        PRPageRequest request;
        for (int call = 0; call < 20; ++call) {
            request.flags = call ? kPRRequestLater : kPRRequestFirst;
            request.available = room;
            TKcViewData* view = nullptr;
            TKcObject* printed = nullptr;
            answers.push_back(source->PrintPage(&request, &view, &printed));
            EXPECT_EQ(printed, static_cast<TKcObject*>(model_));
            if (auto* band = dynamic_cast<DRcBandView*>(view)) areas->push_back(band->area);
            delete view;
            if (answers.back() & kPRResultFinished) break;
        }
        EXPECT_EQ(request.jobState, nullptr) << "the print state goes with the last band";
        return answers;
    }
};

TEST_F(PrintBand, ADrawingThreeRoomsWideAndTwoHighPrintsAsSixBandsRowByRow)
{
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({1000, 2000, 7000, 5000}, false, 0);
    model_->AddObject(shape, 0);
    auto* other = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 100, 100}, false, 0);
    model_->AddObject(other, 0);
    other->flags |= kDRFlagPrinted;  // left from an earlier print
    DRRect area = shape->InflateByLineWidth(0, shape->InflateByLineWidth(0, shape->bounds));
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    const PRSize room{(width + 2) / 3, (height + 1) / 2};

    PRcPrintable* source = static_cast<PRcPrintable*>(DRGetProxy(shape)->CastTo(kPRTraitPrintable));
    ASSERT_NE(source, nullptr) << "the proxy answers the printable trait";
    std::vector<DRRect> bands;
    const std::vector<uint16_t> answers = Run(source, room, &bands);
    const std::vector<uint16_t> expected{0x12, 0x12, 0x12, 0x12, 0x12, 0x01};
    EXPECT_EQ(answers, expected);
    ASSERT_EQ(bands.size(), 6u);
    for (size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bands[i].left, area.left + int32_t(i % 3) * room.width);
        EXPECT_EQ(bands[i].top, area.top + int32_t(i / 3) * room.height);
        EXPECT_LE(bands[i].right, area.right);
        EXPECT_LE(bands[i].bottom, area.bottom);
        EXPECT_GT(bands[i].right, bands[i].left);
    }
    EXPECT_EQ(bands[2].right, area.right) << "the last band of a row ends with the area";
    EXPECT_TRUE(shape->flags & kDRFlagPrinted) << "the printed object carries the mark";
    EXPECT_FALSE(other->flags & kDRFlagPrinted) << "an earlier print's marks go at the first request";

    source->StopWatching(nullptr);
    EXPECT_FALSE(shape->flags & kDRFlagPrinted) << "ending the print clears the mark";
}

TEST_F(PrintBand, TheStopFlagEndsAJobAndAnEndedJobAnswersFinishedAtOnce)
{
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 9000, 9000}, false, 0);
    model_->AddObject(shape, 0);
    PRcPrintable* source = static_cast<PRcPrintable*>(DRGetProxy(shape)->CastTo(kPRTraitPrintable));
    PRPageRequest request;
    request.flags = kPRRequestFirst;
    request.available = {1000, 1000};
    EXPECT_EQ(source->PrintPage(&request, nullptr, nullptr), 0x12);
    ASSERT_NE(request.jobState, nullptr);
    request.flags = kPRRequestStop;
    EXPECT_EQ(source->PrintPage(&request, nullptr, nullptr), kPRResultFinished);
    EXPECT_EQ(request.jobState, nullptr);
    request.flags = kPRRequestLater;
    EXPECT_EQ(source->PrintPage(&request, nullptr, nullptr), kPRResultFinished) << "no state: finished";
}

}  // namespace

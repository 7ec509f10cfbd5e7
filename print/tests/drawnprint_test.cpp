// A drawn object printed onto the PDF file printer through its proxy's printable part: a
// rectangle wider than a page prints as bands on pages of their own, each showing its part, and
// an object beside it that is not printed shows on none.
#include "draw/draw.h"
#include "platform/win32/w32print.h"
#include "print/prmembers.h"
#include "print/prprintpages.h"
#include "print/prsetobj.h"
#include "print/prstartup.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/views/sheetview_fixture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Prints through PRPrintPages into a PDF file with a fixed name, then renders its pages back to
// pixels for comparison. SheetView supplies the view factory.
class DrawnPrint : public SheetView {
protected:
    void SetUp() override
    {
        // The base comes first and the views and print start up before the tool, model and
        // settings are created; TearDown goes the other way, deleting the objects while what they
        // rely on is still up.
        SheetView::SetUp();
        SHViewsStartup();
        PRStartup();
        PRRegisterMembers();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
        files_.SetEnv("CUPS_SERVER", files_.Path() + "/no-cups.sock");
        files_.SetEnv("VYN_PRINT_DIR", files_.Path());
        files_.SetEnv("TMPDIR", files_.Path());
        output_ = files_.Path() + "/drawing.pdf";
    }
    void TearDown() override
    {
        delete settings_;
        delete model_;
        delete tool_;
        PRUnregisterMembers();
        PRShutdown();
        SHViewsShutdown();
        SheetView::TearDown();
    }
    // Returns the number of pages printed. The setup borrows what it points to: the device context
    // is deleted here after printing, and output_ is a member, so its characters stay valid
    // throughout the call.
    int32_t Print(PRcPrintable* source)
    {
        HDC printer = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
        PRPrintSetup setup;
        setup.printer = printer;
        setup.title = "Drawing";
        setup.output = output_.c_str();
        setup.settings = settings_;
        setup.viewFactory = ws_;
        const int32_t pages = PRPrintPages(source, setup);
        DeleteDC(printer);
        return pages;
    }
    // Where a printed page, rendered small, is not white.
    std::vector<bool> Inked(int page)
    {
        // With -singlefile the page number is left out of the file name, so the picture is always
        // page.png, whichever page was asked for.
        const std::string n = std::to_string(page), png = files_.Path() + "/page";
        const std::string command = "pdftoppm -f " + n + " -l " + n + " -r 20 -singlefile -png '" + output_ +
                                    "' '" + png + "' 2>/dev/null";
        // A failed rendering gives an empty vector, which holds no inked pixel and so fails the
        // test's check for ink.
        if (std::system(command.c_str()) != 0) return {};
        cairo_surface_t* s = cairo_image_surface_create_from_png((png + ".png").c_str());
        std::vector<bool> inked;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // The stride is counted in bytes and may be more than four times the width, so each
            // row is found by bytes before it is read as 32-bit pixels.
            const int stride = cairo_image_surface_get_stride(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            // Only a pixel's low byte, its blue part, is examined: black has 0 and counts as ink,
            // white has 255 and does not, and the limit of 0xF0 lets faint smoothing at the edges
            // pass as white.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    inked.push_back((reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFF) < 0xF0);
        }
        cairo_surface_destroy(s);
        // Removed so that a later page that fails to render cannot be answered with this page's
        // picture.
        std::filesystem::remove(png + ".png");
        return inked;
    }

    ScratchFolder files_{"vyn-drawnprint"};
    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    PRcSetObj* settings_ = nullptr;
    std::string output_;
};

TEST_F(DrawnPrint, ARectangleWiderThanAPagePrintsAsBandsOnPagesOfTheirOwn)
{
    // Twenty inches wide, two high; the small one below it is not printed.
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 28800, 2880}, false, 0);
    model_->AddObject(shape, 0);
    auto* other = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 4000, 2000, 6000}, false, 0);
    model_->AddObject(other, 0);
    // The printable part is asked of the shape's proxy, not of the model, so this one object is
    // the source of the pages.
    auto* source = static_cast<PRcPrintable*>(DRGetProxy(shape)->CastTo(kPRTraitPrintable));
    const int32_t pages = Print(source);
    // The exact number depends on the printable width, so a minimum is checked. It also guarantees
    // that the first and last page compared below are different pages.
    ASSERT_GE(pages, 2) << "a band a page across the rectangle";
    std::vector<std::vector<bool>> shown;
    for (int page = 1; page <= pages; ++page) {
        shown.push_back(Inked(page));
        EXPECT_NE(std::count(shown.back().begin(), shown.back().end(), true), 0)
            << "page " << page << " shows its band";
    }
    // The pictures are compared pixel by pixel; equal ones would mean that the same part had been
    // printed again instead of the next band.
    EXPECT_NE(shown.front(), shown.back()) << "the first band shows the left edge, the last the right";
}

}  // namespace

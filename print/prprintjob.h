// A print job's pages: a printable source divided on a printer's device at its fit, each page
// then composed on request into the job's page drawing (prcompose.h). The print loop draws the
// composed pages onto the printer, the preview onto the screen; both divide alike.
#pragma once

#include "draw/drmodel.h"
#include "framework/kernel/tkprintable.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32types.h"
#include "print/prcompose.h"
#include "print/prfitscale.h"
#include "print/prhffields.h"
#include "print/prpaginate.h"

#include <cstdint>
#include <memory>

class PRcSetObj;
class TKcMViewDSet;
class TKcObject;

// What the job divides: the source, its settings (%PrintSet, may be null), where the source's
// page views are made and the file name the headers and footers show.
struct PRJobSource {
    PRcPrintable* printable = nullptr;
    TKcObject* settings = nullptr;
    TKcMViewDSet* viewFactory = nullptr;
    const char* fileName = nullptr;
};

// The printer's paper (its printable area when it tells no paper) and where on the paper the
// printable area begins, in its dots: the page the margins are measured on, and how far the
// printer's own origin lies into it.
struct PRPageArea {
    int32_t width = 0, height = 0;
    WGLPOINT origin{};
};
PRPageArea PRPageSize(HDC printer);
// The named-style manager of the document the settings belong to (its settings manager's
// container), 0 without one.
uint32_t PRDocumentStyles(PRcSetObj* settings);

class PRPrintJob {
public:
    // A job on the printer's device context: the printer in its dots, and a context on the same
    // device in twips that the source lays out in and the pages are composed in.
    explicit PRPrintJob(HDC printer);
    ~PRPrintJob();
    PRPrintJob(const PRPrintJob&) = delete;
    PRPrintJob& operator=(const PRPrintJob&) = delete;

    // The contexts could be made.
    bool Ready() const { return layout != 0; }
    // Divides the source into pages at its fit, the printer's context scaled by the fit's
    // factors: the page count, 0 when there is nothing to print.
    int32_t Divide(const PRJobSource& source);
    // The page composed alone into the page drawing in the mode: 1, or 0 when the margins,
    // header and footer leave no body on the page.
    int32_t Compose(int32_t page, uint16_t mode);

    int32_t Twips(int32_t dots) const { return dpi ? int32_t(int64_t(dots) * 1440 / dpi) : 0; }

    WGLHDC device = 0;
    WGLHCTX context = 0, layout = 0;
    int32_t dpi = 0;
    PRPageArea area;
    PRcSetObj* settings = nullptr;
    PRPrintContext division;
    PRPageList records;
    PRPageFrame frame;
    PRFactors factors;
    PRHFTables tables;
    PRComposition composition;
    std::unique_ptr<DRcDrawMViewDSet> drawing;
};

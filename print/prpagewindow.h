// The page window of a preview: the page view's child that shows the composed pages of the
// preview's print job, the shown page and those after it that the zoom's pairs of pages show,
// scaled to its own size, with the page guides while they are shown. A margin, header or footer
// guide pressed while one page shows is dragged by the guide rules (prguidedrag.h); its release
// stores the value in the working settings, and the pages are divided again. When the margins,
// header and footer leave no room on the page it shows the message that says so instead.
#pragma once

#include "framework/windows/tkwindow.h"
#include "print/prpaginate.h"

#include <cstdint>
#include <memory>
#include <string>

class PRcMViewDSet;
class PRcViewDSet;
struct PRGuideGesture;
struct PRGuideLines;

class PRcPageWindow final : public TKcWindow {
public:
    // In the parent (the page view) for the view data, which records it.
    PRcPageWindow(PRcMViewDSet* model, PRcViewDSet* view, TKcWindow* parent);
    ~PRcPageWindow() override;  // the view data forgets it

    uint32_t OnPaint(TKEventRecord* event) override;
    uint32_t OnKey(TKEventRecord* event) override;  // to the page view
    uint32_t OnMouseDown(TKEventRecord* event) override;  // grabs a guide; the page view takes the focus
    uint32_t OnMouseMove(TKEventRecord* event) override;  // drags the grabbed guide
    uint32_t OnMouseUp(TKEventRecord* event) override;  // stores the dragged guide's value

    PRcMViewDSet* model;
    PRcViewDSet* view;
    bool nothingComposed = false;  // the page leaves no room for its body
    PRSize extent;  // of the pages composed, in twips
    std::string message;  // shown when nothing could be composed
    std::unique_ptr<PRGuideGesture> gesture;  // while a guide is grabbed
};

// Composes the pages the view shows from the first page, the guides with them while they are
// shown, and draws the window again.
void PRPageWindowRefresh(PRcPageWindow* window, int32_t first);
// The size of what the window shows in twips: the pages composed, or one page of the job.
PRSize PRPageWindowExtent(const PRcPageWindow* window);
// The guide lines of the shown page in window units, and whether they can be grabbed: one page
// shows at the fitted zoom pair and the print manager does not hide the guides.
PRGuideLines PRPageWindowGuides(const PRcPageWindow* window, bool* grabbable);

// The edit console's construction with its children, its destruction, its casts and the
// window operations it answers itself: focus keeping, showing, the buttons' notices and the
// contents editor's growth, and the notices of the tool and the application.
#include "sheet/views/sheditconsole.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpanel.h"
#include "framework/windows/tkwpm.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwsys.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32window.h"
#include "resources/sheetstringids.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shtool.h"

#include <cstring>
#include <string>

namespace {

inline constexpr uint32_t kChildStyle = kTKStyleVisible;
inline constexpr uint16_t kButtonNotice = 4;
inline constexpr uint32_t kButtonClicked = 256;
inline constexpr uint32_t kEditChanged = 0x100;
inline constexpr uint32_t kEditScrolled[2] = {0x4000, 0x8000};
inline constexpr uint32_t kButtonBitmaps[4] = {1644, 1645, 1646, 1647};

// The face of the console's font: the SHEET tool's text, copied out of the resource.
std::string ConsoleFace()
{
    uint16_t length = 0;
    const char* text = TKLoadString(kStrConsoleFace, &length);
    if (!text) return std::string();
    std::string face(text, length);
    TKResourceRelease(text);
    return face;
}

TKcEdit* NewEdit(uint32_t editStyle, TKcWindow* parent, TKcWindow* owner, uint16_t id, const TKLayoutRect& r)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) TKcEdit(kChildStyle, editStyle, parent, owner, nullptr, id,
                                                           r.x, r.y, r.width, r.height, kTKAllocUnmanaged);
}

// The contents box (editStyle 0) or the contents editor (kTKEditPopup) as a cell-entry field.
TDcConsoleField* NewField(SHcEditConsole* console, uint32_t editStyle, TKcWindow* parent, TKcWindow* owner,
                          const TKLayoutRect& r)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool)
        TDcConsoleField(console, kChildStyle, editStyle, parent, owner, kSHConsoleContentsId, r.x, r.y,
                        r.width, r.height, kTKAllocUnmanaged);
}

// A button of the console: a picture without a window of its own, whose press the console takes.
class ConsoleButton final : public TKcItemWindow {
public:
    using TKcItemWindow::TKcItemWindow;
    uint32_t OnMouseDown(TKEventRecord* event) override
    {
        auto* console = static_cast<SHcEditConsole*>(parent);
        console->OnMouseDown(event);
        if (!Disabled() && (id == kSHConsoleNamesId || id == kSHConsoleFunctionsId))
            console->ShowList(id == kSHConsoleNamesId ? kSHPopupNames : kSHPopupFunctions);
        return 1;
    }
};

// A button with a bitmap of the SHEET tool's resources for its face.
TKcWindow* NewButton(SHcEditConsole* console, uint16_t id, uint32_t bitmap, const TKLayoutRect& r)
{
    auto* button = new (kTKAllocUnmanaged, kTKGeneralPool)
        ConsoleButton(kChildStyle | kTKStyleLightweight, kTKItemPixmapFace | kTKItemPixmapCentred, console,
                      console, r.x, r.y, r.width, r.height, nullptr, kTKAllocUnmanaged);
    button->id = id;
    button->pixmapStyle = WGL_COLOR_FACE;  // the pictures' background, left out over the face
    if (SheetToolBase* tool = console->tool) {
        uint32_t module = tool->resourceModule ? tool->resourceModule : tool->module;
        button->pixmap = WGLLoadResPixmap(bitmap, HINSTANCE(uintptr_t(module)), 2);
    }
    return button;
}

// The seven children with the buttons' bitmaps.
void DeleteChildren(SHcEditConsole* c)
{
    c->leftField = c->inBarEdit = c->floatingEdit = nullptr;
    TKcWindow* edits[3] = {c->addressBox, c->contentsBox, c->contentsEditor};
    c->addressBox = c->contentsBox = c->contentsEditor = nullptr;
    for (TKcWindow* edit : edits)
        if (edit) TKWindowDestroy(edit, 0);
    for (TKcWindow*& button : c->buttons) {
        auto* item = static_cast<TKcItemWindow*>(button);
        button = nullptr;
        if (!item) continue;
        if (item->pixmap) WGLDestroyPixmap(item->pixmap, 1);
        TKWindowDestroy(item, 0);
    }
}

// Whether the window is the console or one of its children.
bool OfConsole(SHcEditConsole* c, TKcWindow* w)
{
    if (!w) return false;
    if (w == c || w == c->addressBox || w == c->contentsBox || w == c->contentsEditor) return true;
    for (TKcWindow* b : c->buttons)
        if (w == b) return true;
    return false;
}

}  // namespace

void SHViewBuildControls(SHcEditConsole* c)
{
    // A child that cannot be made takes those made before it along.
    TKCaught caught = TKCatch([&] {
        c->addressBox = NewEdit(kTKEditReadOnly, c, c, kSHConsoleAddressId, c->leftRect);
        for (uint32_t i = 0; i < 4; ++i)
            c->buttons[i] =
                NewButton(c, uint16_t(kSHConsoleNamesId + i), kButtonBitmaps[i], c->buttonRects[i]);
        c->contentsBox = NewField(c, 0, c, c, c->inBarRect);
        // The editor floats over the contents box in screen coordinates and keeps the contents
        // box's id. It is owned by the console's frame, which outlives it: an owning document
        // window that closed would take the editor's native window along.
        c->contentsEditor = NewField(c, kTKEditPopup, nullptr, c->bar.frame, c->floatingRect);
        c->contentsEditor->Show(0);
        SetWindowLongA(c->contentsEditor->nativeWindow, GWL_ID, kSHConsoleContentsId);
        if (TKcWindow* owner = c->contentsEditor->owner)
            TKSetNativeOwner(c->contentsEditor->nativeWindow, owner->nativeWindow);
    });
    if (caught) {
        DeleteChildren(c);
        TKThrow(caught.code);
    }
}

SHcEditConsole::SHcEditConsole(const TKBarCreation& creation, SheetToolBase* owningTool, uint16_t mode)
    : TDcEditConsole(creation, ConsoleFace().c_str(), mode | kTKModeBase), tool(owningTool)
{
    classTag = "SCon";
    SHConsoleLayout(this, cellWidth, cellHeight);
    SHViewBuildControls(this);
    leftField = addressBox;
    inBarEdit = contentsBox;
    floatingEdit = contentsEditor;
    buttons[kSHButtonCancel]->Show(0);
    buttons[kSHButtonConfirm]->Show(0);
    ApplyDefaultColours();
    addressBox->SetStyles(context, leftText, background);
    contentsBox->SetStyles(context, inBarText, background);
    contentsEditor->SetStyles(context, floatingText, floatingBackground);
    if (tool) {
        tool->AddLink(&listener, kSHNoticeActiveSheetView, 0);
        tool->AddLink(&listener, kSHNoticeConsoleRefresh, 0);
        tool->AddLink(&listener, kSHNoticeToolGone, 0);
    }
    TKAppListen(&listener, kTKNoticeSystemColors);
    contentsEditor->link.AddLink(&listener, 1, 0);
    TKConstructed(this, mode);
}

SHcEditConsole::~SHcEditConsole()
{
    if (Editing()) Abandon();
    TKAppUnlisten(&listener, kTKNoticeSystemColors);
    if (tool) tool->RemoveLinksTo(&listener, kTKAnyCode, 0);
    DeleteChildren(this);
}

bool SHcEditConsole::Editing() const { return contentsEditor && contentsEditor->placed; }

bool SHcEditConsole::Busy()
{
    if (tool && tool->editTarget) return false;
    TKcFrameState* state = TKFrameStateOf(this);
    if (!state) return false;
    uint32_t shown = TKStateShownMode(state);
    return shown == kTKModeIdle5 || shown == kTKModePointing;
}

TKcWindow* SHcEditConsole::GetFocusDelegate()
{
    if (!activeChild && contentsBox && contentsBox->Visible() && !contentsBox->Closing() && tool &&
        tool->editTarget == contentsEditor)
        activeChild = contentsEditor;
    if (activeChild && activeChild != this) return activeChild;
    return Closing() || !Visible() ? nullptr : this;
}

uint32_t SHcEditConsole::SetFocusDelegate(TKcWindow* child)
{
    if (child != contentsBox && child != this) return TDcEditConsole::SetFocusDelegate(child);
    if (parent) parent->SetFocusDelegate(this);
    activeChild = child;
    return 1;
}

void SHcEditConsole::Show(uint32_t on)
{
    TDcEditConsole::Show(on);
    if (on) LayOut();
}

uint32_t SHcEditConsole::OnMouseDown(TKEventRecord*)
{
    // The focus goes back to the window it came from while that is still there.
    const bool busy = focusWhileBusy && Busy();
    TKcWindow* back = focusToRestore || busy ? TKWindowFromHandle(focusHost) : nullptr;
    if (back) TKSetFocus(back, 0);
    focusWhileBusy = focusToRestore = nullptr;
    return 1;
}

uint32_t SHcEditConsole::OnFocus(TKEventRecord* event)
{
    if (TKcWindow* frame = bar.frame; frame && frame != TKGetActiveFrame()) frame->Refresh();
    if (!(event->focus.code & 1)) {
        // The window it took the focus from may go while the focus is elsewhere: forget it.
        if (!event->focus.other || !OfConsole(this, event->focus.other))
            focusWhileBusy = focusToRestore = nullptr;
        return event->focus.other == this ? 1 : 0;
    }
    if (event->focus.other && !OfConsole(this, event->focus.other)) {
        focusToRestore = event->focus.other;
        focusHost = focusToRestore->host ? focusToRestore->host->nativeWindow : focusToRestore->nativeWindow;
        if (Busy()) focusWhileBusy = event->focus.other;
    }
    return 0;
}

uint32_t SHcEditConsole::OnNotice(TKEventRecord* event)
{
    focusWhileBusy = nullptr;
    const TKNoticePayload& n = event->notice;
    if (n.value == kButtonNotice && n.classBit == kButtonClicked &&
        (n.senderId == kSHConsoleCancelId || n.senderId == kSHConsoleConfirmId)) {
        if (contentsEditor) TKWindowDispatchEvent(contentsEditor, event);
        return 1;
    }
    if (n.value == kTKNoticeEditField && n.sender == contentsEditor) {
        if (n.classBit == kEditChanged) return FitEditor(false), 1;
        if (n.classBit == kEditScrolled[0] || n.classBit == kEditScrolled[1]) return FitEditor(true), 1;
    }
    return 0;
}

void SHcEditConsole::ShowList(uint32_t popupId)
{
    const bool names = popupId == kSHPopupNames;
    // The word at the entry's caret is selected first, so that the chosen text replaces it.
    if (auto* field = dynamic_cast<TDcEntryField*>(tool ? tool->editTarget : nullptr))
        field->FunctionKeyCommand(names ? kSHConsoleNamesButton : kSHConsoleFunctionsButton);
    TKcAppl* app = TKGetApp();
    if (!app || !tool) return;
    // Below the button, which has no window of its own.
    const TKLayoutRect& r = buttonRects[names ? kSHButtonNames : kSHButtonFunctions];
    POINT at{r.x, r.y};
    ClientToScreen(nativeWindow, &at);
    int32_t rect[4] = {at.x, at.y, at.x + r.width, at.y + r.height};
    TKArgList args(7);
    args.SetLong(0, int32_t(popupId));
    args.SetObject(1, this);
    args.SetObject(2, tool);
    TKValueSet(&args[3], reinterpret_cast<uintptr_t>(rect), kTKValRecord);
    args.SetLong(4, kTKPopupBelow);
    TKExecuteCommand(app, nullptr, kTKCmdShowPopupPanel, args.Records(), 7, 0, 0);
}

void SHcEditConsole::FitEditor(bool spare)
{
    // Every change fits the editor (not only every second one), and never below the box.
    if (!Editing()) return;
    char text[1538] = {};
    TKEditGetText(contentsEditor, text, sizeof text);
    HDC dc = GetDC(contentsEditor->nativeWindow);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(contentsEditor->GetFont()));
    int32_t widest = 0, lines = 0;
    for (const char* line = text;; ++lines) {
        const char* end = std::strchr(line, '\n');
        int32_t length = end ? int32_t(end - line) : int32_t(std::strlen(line));
        if (length && line[length - 1] == '\r') --length;
        SIZE size{};
        GetTextExtentPoint32A(dc, line, length, &size);
        widest = std::max<int32_t>(widest, size.cx);
        if (!end) break;
        line = end + 1;
    }
    SIZE w{};
    if (spare) GetTextExtentPoint32A(dc, "W", 1, &w);
    SelectObject(dc, old);
    ReleaseDC(contentsEditor->nativeWindow, dc);
    int32_t width = std::max(inBarRect.width, widest + w.cx + 4);
    int32_t height = std::max(inBarRect.height, (lines + 1) * cellHeight);
    if (width == contentsEditor->width && height == contentsEditor->height) return;
    floatingRect.width = width;
    floatingRect.height = height;
    contentsEditor->Resize(width, height, 0);
}

uint32_t SHcEditConsole::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    SHcEditConsole* c = console;
    switch (code) {
    case 1:
        return c->OnNotice(reinterpret_cast<TKEventRecord*>(data));
    case kTKNoticeSystemColors:
        c->ApplyDefaultColours();
        c->addressBox->SetStyles(c->context, c->leftText, c->background);
        c->contentsBox->SetStyles(c->context, c->inBarText, c->background);
        c->contentsEditor->SetStyles(c->context, c->floatingText, c->floatingBackground);
        return 0;
    case kSHNoticeActiveSheetView:
    case kSHNoticeConsoleRefresh:
        c->RefreshBar(0);
        return 0;
    case kSHNoticeToolGone:
        c->tool->RemoveLinksTo(this, kTKAnyCode, 0);
        c->tool = nullptr;
        return 0;
    default:
        return 0;
    }
}

// What the workbook hears and does about it: its engine document's sheet changes and its display
// database's group, its document's display preferences (tabs, scroll bars, the default zoom),
// the end of its document's load, and the desktop preferences' number display.
#include "book/bkbook.h"

#include "book/bkcontent.h"
#include "book/bkdocument.h"
#include "book/bkpage.h"
#include "book/bkview.h"
#include "cellengine/cefolder.h"
#include "core/formula/fmsheets.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwappview.h"
#include "sheet/model/shcadb.h"
#include "sheet/views/shviewmessages.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdfileprefs.h"
#include "shell/vrdframeworktool.h"

namespace {

constexpr uintptr_t kLoadedNoRedraw = uintptr_t(1) << 21;

TKcLinkIface* DesktopPreferences()
{
    TKcAppl* app = TKGetApp();
    auto* prefs = app ? static_cast<TKcPlacementPrefs*>(app->QueryIface(kPREFcDeskPrefsId)) : nullptr;
    return prefs ? dynamic_cast<TKcLinkIface*>(prefs) : nullptr;
}

// The document's display preferences as a link part, or null (no document, or none yet).
TKcLinkIface* DisplayPreferences(BKcMViewDSet* book)
{
    VRDcCNVardle* doc = BKWorkbookDocument(book);
    auto* settings =
        doc ? static_cast<VRDDisplaySettings*>(doc->QueryIface(kVRDIfaceDisplaySettings)) : nullptr;
    return settings ? settings->SettingsLink() : nullptr;
}

void FollowPreference(BKcMViewDSet* book, const VRDSettingChange& change)
{
    BKcViewDSet* view = book->currentView;
    if (!view) return;
    const bool on = change.value != 0;
    if (change.property == kVRDFirstViewSetting && on != bool(view->viewFlags & kBKViewTabs))
        BKShowTabs(view, on);
    if (change.property == kPREFPropShowScrollBars && on != bool(view->viewFlags & kBKViewScrollBars))
        BKShowScrollBars(view, on);
    if (change.property == kPREFPropZoom)
        TKExecuteCommand(book, nullptr, kBKCmdZoomReset, nullptr, 0, kTKCallQuiet,
                         reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(view)));
}

// Every sheet of the worksheets the panes show is drawn again, to their last row.
void RedrawWorksheets(BKcMViewDSet* book)
{
    SHSheetSpanMessage all{};
    all.lastColumn = 255;
    all.lastRow = 65535;
    all.lastSheet = 255;
    book->SendToContentPanes(kSHcMVDSId, kSHMsgInvalidateRange, reinterpret_cast<uintptr_t>(&all));
}

// The load is over: the pages a merging load brought are linked into their chains, the current
// pane is drawn again, the engine document takes the zoom's scales again, and the workbook hears
// the document's display preferences from now on instead of its load.
void Loaded(BKcMViewDSet* book, TKcLinkIface* document, uint32_t code, uintptr_t flags)
{
    if (code == kVRDNoticeDocMergeLoaded && book->mergedCount && book->firstMerged)
        BKRenumberPages(book, BKPageIndex(book, book->firstMerged), 0);
    if (!(flags & kLoadedNoRedraw)) BKRedrawCurrentPane(book);
    if (book->folder) CESetDisplayScales(book->folder, book->verticalScale, book->horizontalScale);
    if (document) document->RemoveLinksTo(book, kTKAnyCode, 0);
    book->ListenToPreferences();
}

}  // namespace

uint32_t BKcMViewDSet::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    switch (code) {
    case kFMSheetsChanged:
        if (!changing && pageCount) BKPageRefreshNames(pages[pageCount - 1], pages[0], true);
        break;
    case kSHNoticeGroup: {
        const auto* group = reinterpret_cast<const SHGroupNotice*>(data);
        BKGroupRecord record{BKGetPageEntry(this, uint16_t(group->first)), group->last, group->flag1};
        SendToViews(kBKMsgGroupChanged, reinterpret_cast<uintptr_t>(&record));
        break;
    }
    case kVRDNoticeDisplaySetting:
        if (data) FollowPreference(this, *reinterpret_cast<const VRDSettingChange*>(data));
        break;
    case kCENoticePrefChanged: {
        const auto* change = reinterpret_cast<const PREFChange*>(data);
        if (change && change->property >= kCEPrefDecimalChar &&
            change->property <= kPREFPropLastNumberSetting && change->property != kPREFPropNotNumberSetting)
            RedrawWorksheets(this);
        break;
    }
    case kVRDNoticeLoadEnds:
    case kVRDNoticeDocMergeLoaded:
        Loaded(this, source, code, data);
        break;
    default:
        break;
    }
    mergedCount = 0;
    firstMerged = nullptr;
    return 0;
}

void BKcMViewDSet::ListenToDocument()
{
    if (folder) {
        folder->AddLink(this, kFMSheetsChanged, 0);
        if (SHcCADB* cadb = SHCadbOf(folder->displayDatabase)) cadb->AddLink(this, kSHNoticeGroup, 0);
    }
    ListenToPreferences();
}

void BKcMViewDSet::ListenToPreferences()
{
    if (TKcLinkIface* prefs = hearsPreferences ? nullptr : DisplayPreferences(this)) {
        prefs->AddLink(this, kVRDNoticeDisplaySetting, 0);
        hearsPreferences = true;
    }
}

void BKcMViewDSet::ListenToDesktop()
{
    if (TKcLinkIface* prefs = DesktopPreferences()) prefs->AddLink(this, kCENoticePrefChanged, 0);
}

void BKcMViewDSet::ListenToLoad()
{
    if (VRDcCNVardle* doc = BKWorkbookDocument(this)) doc->AddLink(this, kVRDNoticeLoadEnds, 0);
}

// The refresh after a change of the international settings: the international entries' code
// texts and names rebuilt, the name lists and tables again, the dependants told; and the undo
// record through which undoing the change refreshes once more after the replay.
#include "udf/udf_internal.h"

#include "cellengine/ceformatintl.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"

namespace {

constexpr uint32_t kIntlEntries[] = {111, 112, 126, 127, 135, 136};

struct RefreshRecord {
    UFcFmtMgr* manager;  // null once the manager went
};

void ReleaseRefresh(void* payload)
{
    auto* record = static_cast<RefreshRecord*>(payload);
    if (!record->manager) return;
    record->manager->refreshPending = false;
    record->manager->pendingRecord = nullptr;
    record->manager = nullptr;
}

// Undoing the change: the changed notice reaches the manager when the replay has ended (the
// undo log posts it on the application's hub), so that the refresh reads the settings as the
// replay left them. The record is cut from the log without its release, so the manager
// forgets it here: a later change records its refresh again, and nothing points into the log.
void RestoreRefresh(void* payload)
{
    UFcFmtMgr* m = static_cast<RefreshRecord*>(payload)->manager;
    if (m && !TKHasLink(TKNoticeHub(), m, TKNoticeChanged)) TKAppListen(m, TKNoticeChanged);
    ReleaseRefresh(payload);
}

bool RefreshesOn(uint32_t property)
{
    return (property >= kCEIntlPropDateSeparator && property <= kCEIntlPropTimeCycle) ||
           property == kCEIntlPropYearWindow;
}

}  // namespace

void UFMgrRefresh(UFcFmtMgr* m)
{
    for (uint32_t n : kIntlEntries) {
        UFcFormat* entry = UFMgrFormatAt(m, n);
        UFSectionBuildIntlCode(entry->sections[0]);
        UFFormatBuildSampleName(entry);
    }
    if (m->cachedCategory == int32_t(kUFCategoryDates) || m->cachedCategory == int32_t(kUFCategoryTimes)) {
        uint32_t category = uint32_t(m->cachedCategory);
        m->cachedCategory = -1;
        TKCollection* names = nullptr;
        uint32_t count = 0;
        UFGetCategoryFormatNames(m, category, &names, &count);
    }
    UFMgrRegisterNameTables(m);
    UFMgrDropNameLists(m, true);
    VRDNotifyPropertyChanged(kSHPropFormatName);
    m->PostNotice(kUFNoticeRefreshed, 0);
}

void UFMgrForgetPendingRefresh(UFcFmtMgr* m)
{
    if (m->pendingRecord) static_cast<RefreshRecord*>(m->pendingRecord)->manager = nullptr;
    m->pendingRecord = nullptr;
    m->refreshPending = false;
}

uint32_t UFcFmtMgr::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code == TKNoticeChanged) {
        TKAppUnlisten(this, TKNoticeChanged);
        currencyIndex = 0;
        UFMgrRefresh(this);
        PostNotice(TKNoticeChanged, data);
        return 0;
    }
    if (code != kCEIntlNoticeChanged && code != kCEIntlNoticeRestored) return 0;
    auto property = uint32_t(data);
    if (property == kCEIntlPropCountry)
        currencyIndex = 0;
    else if (RefreshesOn(property))
        UFMgrRefresh(this);
    else
        return 0;
    if (TKUndoIsSuspended() || refreshPending) return 0;
    auto* record = static_cast<RefreshRecord*>(
        TKUndoAlloc(RestoreRefresh, ReleaseRefresh, sizeof(RefreshRecord), false));
    if (!record) return 0;
    record->manager = this;
    TKUndoCommit();
    refreshPending = true;
    pendingRecord = record;
    return 0;
}

// A query table's SQL text: its definition's statement for the join conditions and the
// criteria, both written in SQL; for display and the clipboard only, nothing runs it.
#include "query/dqa.h"
#include "resources/querystringids.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"

#include <cstring>

#include <string>
#include <vector>

namespace {

// Room for one condition text with its terminator. DQSQLToClipboard uses the same size for the
// whole statement, so a statement that DQSQLText can build into a larger buffer may still not fit
// there.
constexpr uint32_t kConditionRoom = 3072;

// The characters are copied before the resource is released, since the pointer is not used after
// that. A string that cannot be loaded gives an empty text.
std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

}  // namespace

uint32_t DQSQLText(DCLContext* c, char* buffer, uint32_t size)
{
    uint32_t filter = 0, join = 0;
    if (uint32_t rc = DCLGetFilter(c, &filter)) return DQAStatusCode(c, rc);
    if (uint32_t rc = DCLGetJoinFilter(c, &join)) return DQAStatusCode(c, rc);
    std::vector<char> text(kConditionRoom);
    std::string joinText, filterText;
    // Both conditions are written into the same buffer, so the join text is copied out before the
    // next call overwrites it.
    if (uint32_t rc = DQCriteriaText(c, text.data(), kConditionRoom, kDCLJoinTag, 2)) return rc;
    joinText = text.data();
    if (uint32_t rc = DQCriteriaText(c, text.data(), kConditionRoom, kDCLFilterTag, 2)) return rc;
    filterText = text.data();
    // A single condition stands without the opening, linking and closing texts. When both filters
    // are set but the criteria come out empty, the linking text is left out and the join text is
    // still enclosed.
    std::string condition = join ? joinText : filterText;
    if (join && filter) {
        condition = Text(kDQTextSqlConditionOpen) + joinText;
        if (!filterText.empty()) condition += Text(kDQTextSqlConditionAnd) + filterText;
        condition += Text(kDQTextSqlConditionClose);
    }
    // Two texts that fit singly may not fit together: 2000 and 1500 characters exceed the 3071
    // that are allowed.
    if (condition.size() >= kConditionRoom) return kDCLErrTextRoom;
    return DQAStatusCode(c, DCLBuildSQL(c, buffer, size, condition.c_str()));
}

uint32_t DQSQLToClipboard(DCLContext* c)
{
    char sql[kConditionRoom];
    if (uint32_t rc = DQSQLText(c, sql, sizeof sql)) return rc;
    const size_t size = std::strlen(sql) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return kTKErrOutOfMemory;
    std::memcpy(GlobalLock(block), sql, size);
    GlobalUnlock(block);
    if (!OpenClipboard(0)) {
        GlobalFree(block);
        return kTKErrUnavailableNow;
    }
    EmptyClipboard();
    // Once this succeeds the system owns the block and it must not be freed here; after a failure
    // it is still ours, hence the GlobalFree below.
    const bool stored = SetClipboardData(CF_TEXT, block) != 0;
    CloseClipboard();
    if (stored) return 0;
    GlobalFree(block);
    return kTKErrUnavailableNow;
}

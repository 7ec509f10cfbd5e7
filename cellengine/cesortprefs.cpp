// The data sort's preferences, asked of the application through its properties.
#include "cellengine/cesortprefs.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"

namespace {

constexpr uint32_t kScopeApplication = 255;

// A truth value of the application's; 0 when no object answers it or reading it raises.
uint32_t ReadPreference(uint32_t id)
{
    uint32_t on = 0;
    TKCatch([&] {
        TKcObject* app = nullptr;
        if (!TKFindCommandTarget(kScopeApplication, id, &app, nullptr, nullptr) || !app) return;
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(app, 0, id, &value);
        on = value.payload != 0 ? 1 : 0;
        TKValueClear(&value);
    });
    return on;
}

}  // namespace

void CEGetSortPreferences(uint32_t* blanksLast, uint32_t* numbersFirst)
{
    *blanksLast = ReadPreference(kCEPrefBlanksLast);
    *numbersFirst = ReadPreference(kCEPrefNumbersFirst);
}

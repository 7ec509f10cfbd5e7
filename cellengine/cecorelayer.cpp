// The cell engine's core layer for the application's start-up.
#include "cellengine/cecorelayer.h"

#include "cellengine/ceconvert.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceparse.h"
#include "cellengine/cestartup.h"
#include "cellengine/cetasks.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tksched.h"

#include "platform/win32/w32profile.h"

#include <cstdio>
#include <cstring>

namespace {

// Connects the cell engine to the application's start-up and shutdown and supplies its number
// texts. Startup registers the calculation yield, the mode handler and the international settings
// before it starts the engine; a failed start and Shutdown both take them back in reverse order.
// The settings record has static storage, so the pointer handed to the engine stays valid between
// the two.
CEIntlSettingsRecord gIntl;

// A text of the "intl" profile section into field (its built-in value without one).
template <size_t N>
void ReadText(const char* key, char (&field)[N])
{
    char text[N];
    // The field's present content serves as the default, so it must already hold the built-in
    // value. The separate buffer keeps the default from being overwritten while the call reads it.
    GetProfileStringA("intl", key, field, text, N);
    std::memcpy(field, text, N);
    field[N - 1] = 0;
}

// The system's international settings, the built-in values where the section says nothing.
void ReadIntl(CEIntlSettingsRecord* r)
{
    *r = CEIntlSettingsRecord{};
    r->country = int32_t(GetProfileIntA("intl", "iCountry", r->country));
    ReadText("sDecimal", r->decimal);
    // Lengths are taken after the texts are read, because a profile text can differ in length from
    // the built-in one.
    r->decimalLength = uint32_t(std::strlen(r->decimal));
    ReadText("sThousand", r->thousands);
    r->thousandsLength = uint32_t(std::strlen(r->thousands));
    r->defaultDecimals = int32_t(GetProfileIntA("intl", "iCurrDigits", r->defaultDecimals));
    ReadText("sDate", r->dateSeparator);
    ReadText("sTime", r->timeSeparator);
    ReadText("s1159", r->morning);
    ReadText("s2359", r->evening);
    int32_t order = int32_t(GetProfileIntA("intl", "iDate", 0));
    // Orders 0 to 2 are added to the first order constant; anything else, such as -1 or 3, falls
    // back to that first one.
    r->dateOrder = kCEDateOrderMonthDayYear + (order >= 0 && order <= 2 ? order : 0);
    r->timeCycle = GetProfileIntA("intl", "iTime", 0) == 1 ? kCETimeCycle24Hours : 0;
}

void SetAppMode(uint32_t mode, bool on)
{
    // With no application object yet, the request is dropped.
    if (TKcAppl* app = TKGetApp()) TKSetFrameMode(app, mode, on);
}

uint32_t Startup()
{
    CESetCalcYield(TKPollWaitingTasks);
    CESetAppModeHandler(SetAppMode);
    ReadIntl(&gIntl);
    CESetIntlSettings(&gIntl);
    uint32_t rc = CEEngineStartup();
    // A failed start leaves no registrations behind, so the caller need not call Shutdown to
    // remove them.
    if (rc) {
        CESetIntlSettings(nullptr);
        CESetAppModeHandler(nullptr);
        CESetCalcYield(nullptr);
    }
    return rc;
}

void Shutdown()
{
    // The engine goes first, while its settings and handlers are still registered.
    CEEngineShutdown();
    CESetIntlSettings(nullptr);
    CESetAppModeHandler(nullptr);
    CESetCalcYield(nullptr);
}

void FormatNumber(double number, char* buffer, size_t size)
{
    // The formatter needs at least 513 bytes whatever the caller has, so the text is made here and
    // then cut to the caller's size.
    char text[520];
    CEFormatNumberGeneral(text, number);
    std::snprintf(buffer, size, "%s", text);
}

bool ParseNumber(const char* text, double* number)
{
    CECellValue value{};
    uint32_t length = uint32_t(std::strlen(text));
    // The whole text must be the number: 3 bytes used out of 5 gives false, and *number is left
    // untouched.
    if (CEParseNumber(text, length, &value, false) != length || value.kind != kCEValueNumber) return false;
    *number = value.payload.number;
    return true;
}

const VRDCoreLayer kLayer = {
    .startup = Startup, .shutdown = Shutdown, .formatNumber = FormatNumber, .parseNumber = ParseNumber};

}  // namespace

const VRDCoreLayer* CECoreLayer() { return &kLayer; }

// An application path setting read into a string cell, or the cell's text kept as the setting.
#include "shell/base/vrdpathsetting.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwplatform.h"

#include <cstring>

namespace {

constexpr uint32_t kStoredBytes = 519;
constexpr uint32_t kConvertedBytes = 778;
constexpr TKCodePage kCellCodePage = 1;
constexpr TKCodePage kStoredCodePage = 2;
constexpr uint32_t kWithoutTerminator = 0x02;
// The setting that an Asian system keeps in the cell's own code page.
constexpr uint8_t kAsianSetting = 40;
constexpr uint32_t kAsianCountries = kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan;

// Not a pure query: the call also copies the default user's value into place when there is one to
// copy. It must therefore run before Read, which then finds the copied text. A nonzero flag picks
// the language-named value, and Read and Write make the same choice.
bool Exists(uint8_t setting, uint32_t flag)
{
    return (flag ? TKRegCopyDefaultLangString(setting) : TKRegCopyDefault(setting)) != 0;
}

void Read(uint8_t setting, uint32_t flag, char* buffer, uint32_t* size)
{
    TKRegData data{};
    data.data = buffer;
    data.kind = 1;
    if (flag)
        TKRegReadLangString(setting, &data, size);
    else
        TKRegRead(setting, &data, size);
}

bool Write(uint8_t setting, uint32_t flag, char* buffer, uint32_t size)
{
    TKRegData data{};
    data.data = buffer;
    data.kind = 1;
    return (flag ? TKRegWriteLangString(setting, &data, size, false)
                 : TKRegWrite(setting, &data, size, false)) != 0;
}

void SetCell(char** cell, const char* text) { TKStrCellSet(cell, text, -1, 1, kTKUndoMode); }

}  // namespace

uint32_t VRDReadPathSetting(char** cell, uint8_t setting, uint32_t flag)
{
    // The buffer starts zeroed and both uses offer it one byte less than its size, so at most 518
    // bytes are filled and the last stays the terminator.
    char stored[kStoredBytes] = {};
    if (Exists(setting, flag)) {
        uint32_t size = sizeof stored - 1;
        Read(setting, flag, stored, &size);
        // An empty setting is still a setting: it empties the cell and does not fall through to
        // writing the cell's old text back.
        if (!stored[0]) {
            SetCell(cell, "");
            return 0;
        }
        // Converting into a separate buffer leaves the cell as it was when the conversion fails.
        char converted[kConvertedBytes] = {};
        uint32_t length = sizeof converted - 1;
        if (uint16_t rc = TKCharConvert(stored, -1, kStoredCodePage, converted, &length, kWithoutTerminator,
                                        kCellCodePage, nullptr))
            return rc;
        SetCell(cell, converted);
        return 0;
    }
    if (!*cell) SetCell(cell, "");
    const char* text = *cell ? *cell : "";
    uint32_t length = sizeof stored - 1;
    if (uint16_t rc = TKCharConvert(text, -1, kCellCodePage, stored, &length, kWithoutTerminator,
                                    kStoredCodePage, nullptr))
        return rc;
    // One more than the converted length, so the terminator is stored with the text.
    uint32_t size = length + 1;
    // The conversion above has already run, so its failure ends the call for this setting too.
    if (!flag && setting == kAsianSetting && VRDIsAsianCountry(kAsianCountries)) {
        std::memset(stored, 0, sizeof stored);
        std::strncpy(stored, text, sizeof stored - 1);
    }
    return Write(setting, flag, stored, size) ? 0 : uint32_t(kTKErrRegSetValue);
}

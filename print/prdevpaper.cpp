// The printer device's papers, bins, print quality and page geometry, from the printer's
// capabilities and its device mode.
#include "framework/windows/tkwcollection.h"
#include "print/prdevice.h"
#include "resources/printstringids.h"

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A size on the paper list matches within this many tenths of a millimetre.
constexpr int32_t kSizeTolerance = 2;

// The quality words and the device-mode values they stand for.
struct QualityWord {
    // A string resource id, not the text itself, so the wording is looked up with PRLoadText at
    // each use.
    uint32_t text;
    short value;
};
constexpr QualityWord kQualityWords[] = {
    {kStrPrintQualityHigh, DMRES_HIGH},
    {kStrPrintQualityMedium, DMRES_MEDIUM},
    {kStrPrintQualityLow, DMRES_LOW},
    {kStrPrintQualityDraft, DMRES_DRAFT},
};

// The comparison is strict: with a tolerance of 2, a side of 2159 matches 2158 and 2160 but not
// 2161.
bool Near(int32_t a, int32_t b) { return std::abs(a - b) < kSizeTolerance; }

// Fixed-width names of a capability, each cut at its terminator.
std::vector<std::string> Names(const char* device, const char* port, WORD capability, int count, int width,
                               const DEVMODEA* mode)
{
    // The driver writes the names back to back, each in a field of width bytes, so the buffer must
    // hold count whole fields.
    std::vector<char> buffer(size_t(count) * size_t(width) + 1, 0);
    DeviceCapabilitiesA(device, port, capability, buffer.data(), mode);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const char* name = buffer.data() + size_t(i) * size_t(width);
        // A name that fills its field has no terminator, so the length is bounded by the width; a
        // plain strlen would run on into the next name.
        names.emplace_back(name, strnlen(name, size_t(width)));
    }
    return names;
}

void BuildBins(PRcDevice* device)
{
    // The flag, not an empty list, tells that the bins were read, because a printer may have none.
    // It is set before the query, so a printer that answers nothing is not asked again while the
    // flag stands.
    if (device->binsBuilt) return;
    device->binsBuilt = true;
    device->bins.clear();
    device->currentBin = -1;
    const char* name = device->printerName.c_str();
    const std::string port = PRDeviceGetPort(device);
    const DEVMODEA* mode = device->DriverMode();
    // With a null buffer the call only tells how many entries there are, or a negative number on
    // failure; an unusable printer counts as 0.
    const int count = device->usable ? DeviceCapabilitiesA(name, port.c_str(), DC_BINS, nullptr, mode) : 0;
    if (count <= 0) return;
    std::vector<WORD> ids(size_t(count), 0);
    DeviceCapabilitiesA(name, port.c_str(), DC_BINS, reinterpret_cast<LPSTR>(ids.data()), mode);
    std::vector<std::string> names = Names(name, port.c_str(), DC_BINNAMES, count, W32_BINNAME_SIZE, mode);
    for (int i = 0; i < count; ++i) {
        // Ids and names come from separate queries in the same order, so entry i of one belongs to
        // entry i of the other. The current bin is the first whose id the device mode names;
        // without a match it stays -1.
        device->bins.push_back({int16_t(ids[size_t(i)]), std::move(names[size_t(i)])});
        if (device->currentBin < 0 && mode && device->bins.back().id == mode->dmDefaultSource)
            device->currentBin = int16_t(i);
    }
}

TKCollection* NameList(const std::vector<std::string>& names)
{
    auto* list = new TKCollection(0, 0);
    for (const std::string& name : names) TKCollectionAdd(list, name.c_str(), 0, kTKItemOwnsName, 0);
    return list;
}

// An inch is 25.4 mm, hence 254 tenths. A unit with no fixed density gives 0; for pixels
// PRConvertUnits puts the device's own resolution in its place.
int32_t UnitsPerInch(uint32_t unit)
{
    switch (unit) {
    case kPRUnitTwips:
        return 1440;
    case kPRUnitFine:
        return 18432;
    case kPRUnitTenthMM:
        return 254;
    default:
        return 0;
    }
}

}  // namespace

// Rebuilds the list from nothing and leaves at least one paper in it, with currentPaper a valid
// index. The other functions rely on that when they call this for an empty list.
void PRDeviceBuildPapers(PRcDevice* device)
{
    device->papers.clear();
    device->currentPaper = -1;
    const char* name = device->printerName.c_str();
    const std::string port = PRDeviceGetPort(device);
    const DEVMODEA* mode = device->DriverMode();
    const int count = device->usable ? DeviceCapabilitiesA(name, port.c_str(), DC_PAPERS, nullptr, mode) : 0;
    // A printer that is none of the system's, or tells no papers, has one.
    if (count <= 0) {
        // Sizes are in tenths of a millimetre: 8.5 inches * 254 = 2159 and 11 inches * 254 = 2794.
        device->papers.push_back({DMPAPER_LETTER, 2159, 2794, "Letter"});
    } else {
        std::vector<WORD> ids(size_t(count), 0);
        // Sizes start at zero, so a paper whose size the driver does not give keeps 0 by 0, which
        // PRDevicePageSize takes as unknown.
        std::vector<POINT> sizes(size_t(count), POINT{0, 0});
        DeviceCapabilitiesA(name, port.c_str(), DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), mode);
        DeviceCapabilitiesA(name, port.c_str(), DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), mode);
        std::vector<std::string> names =
            Names(name, port.c_str(), DC_PAPERNAMES, count, W32_PAPERNAME_SIZE, mode);
        for (size_t i = 0; i < size_t(count); ++i)
            device->papers.push_back({int16_t(ids[i]), sizes[i].x, sizes[i].y, std::move(names[i])});
    }
    const auto& papers = device->papers;
    auto found = papers.end();
    // The paper id decides first. The size is tried only when the mode has no id or one that is
    // not on the list.
    if (mode && mode->dmPaperSize)
        found =
            std::find_if(papers.begin(), papers.end(), [&](auto& p) { return p.id == mode->dmPaperSize; });
    if (found == papers.end() && mode)
        found = std::find_if(papers.begin(), papers.end(), [&](auto& p) {
            return Near(p.width, mode->dmPaperWidth) && Near(p.height, mode->dmPaperLength);
        });
    // With neither id nor size matched the first paper becomes current.
    device->currentPaper = found == papers.end() ? 0 : int16_t(found - papers.begin());
}

uint32_t PRDeviceSetPaper(PRcDevice* device, int16_t id)
{
    if (device->papers.empty()) PRDeviceBuildPapers(device);
    const auto& papers = device->papers;
    auto found = std::find_if(papers.begin(), papers.end(), [&](auto& p) { return p.id == id; });
    // An id the printer does not list changes neither the current paper nor the device mode.
    if (found == papers.end()) return 0;
    device->currentPaper = int16_t(found - papers.begin());
    // The change is announced only when the id really differs, so choosing the same paper again
    // does not touch the device.
    if (device->OwnMode()->dmPaperSize != id) {
        device->OwnMode()->dmPaperSize = id;
        PRDeviceChanged(device, DM_PAPERSIZE);
    }
    return 1;
}

int16_t PRDeviceFindPaperBySize(PRcDevice* device, const WGLRECT& twips)
{
    WGLRECT size = twips;
    // Conversion truncates, which the tolerance of Near absorbs: 11905 twips * 254 / 1440 gives
    // 2099, and that still matches a paper 2100 wide.
    PRConvertUnits(device, &size, kPRUnitTwips, kPRUnitTenthMM);
    if (device->papers.empty()) PRDeviceBuildPapers(device);
    for (const PRPaper& paper : device->papers)
        if (Near(paper.width, size.x2) && Near(paper.height, size.y2)) return paper.id;
    // Letter is also the answer when no size matches, so the caller cannot tell a match from the
    // fallback.
    return DMPAPER_LETTER;
}

int16_t PRDeviceFindPaperByName(PRcDevice* device, const char* name)
{
    if (device->papers.empty()) PRDeviceBuildPapers(device);
    for (size_t i = 0; name && i < device->papers.size(); ++i)
        if (device->papers[i].name == name) {
            // A match also becomes the current paper in the list, but the device mode is not
            // written here as PRDeviceSetPaper does. A null or unknown name leaves the current
            // paper alone and gives -1.
            device->currentPaper = int16_t(i);
            return device->papers[i].id;
        }
    return -1;
}

PRPaperInfo PRDevicePaperInfo(PRcDevice* device)
{
    PRDeviceReloadIfNeeded(device);
    PRPaperInfo info;
    const DEVMODEA* mode = device->DriverMode();
    info.id = mode ? mode->dmPaperSize : 0;
    info.custom = info.id == DMPAPER_USER;
    WGLRECT page{};
    // This call must come before the name is read below, since it builds the paper list when that
    // is empty. Width and height come back already swapped for landscape.
    PRDevicePageSize(device, &page, kPRUnitTwips, false);
    info.width = page.x2;
    info.height = page.y2;
    if (device->currentPaper >= 0 && size_t(device->currentPaper) < device->papers.size())
        info.name = device->papers[size_t(device->currentPaper)].name;
    return info;
}

TKCollection* PRDevicePaperNames(PRcDevice* device)
{
    if (device->papers.empty()) PRDeviceBuildPapers(device);
    std::vector<std::string> names;
    for (const PRPaper& paper : device->papers) names.push_back(paper.name);
    return NameList(names);
}

TKCollection* PRDeviceBinNames(PRcDevice* device)
{
    BuildBins(device);
    std::vector<std::string> names;
    for (const PRBin& bin : device->bins) names.push_back(bin.name);
    return NameList(names);
}

void PRDeviceSetBinByName(PRcDevice* device, const char* name)
{
    BuildBins(device);
    for (const PRBin& bin : device->bins)
        if (name && bin.name == name) {
            // Written and announced even when the bin is already the chosen one; a null or unknown
            // name changes nothing.
            device->OwnMode()->dmDefaultSource = bin.id;
            PRDeviceChanged(device, DM_DEFAULTSOURCE);
        }
}

std::string PRDeviceGetBinName(PRcDevice* device)
{
    PRDeviceReloadIfNeeded(device);
    BuildBins(device);
    const DEVMODEA* mode = device->DriverMode();
    std::string name;
    for (const PRBin& bin : device->bins)
        if (mode && bin.id == mode->dmDefaultSource) name = bin.name;
    return name;
}

void PRDeviceSetQuality(PRcDevice* device, const char* text)
{
    if (!text) return;
    short quality = 0;
    bool worded = false;
    for (const QualityWord& word : kQualityWords) {
        const std::string wording = PRLoadText(word.text);
        // Only as many characters as the wording has are compared, ignoring case, so a text that
        // goes on after the word still matches. An empty wording is skipped because comparing zero
        // characters would match every text.
        if (!wording.empty() && strncasecmp(text, wording.c_str(), wording.size()) == 0) {
            quality = word.value;
            worded = true;
            break;
        }
    }
    // Any other text is read as a resolution: "600 dpi" gives 600, a text without leading digits
    // 0, and 70000 is held to 32767. Negative numbers become 0, so the negative DMRES values can
    // be reached only through their words.
    if (!worded) quality = short(std::clamp(std::strtol(text, nullptr, 10), 0L, 0x7FFFL));
    if (device->OwnMode()->dmPrintQuality != quality) {
        device->OwnMode()->dmPrintQuality = quality;
        PRDeviceChanged(device, DM_PRINTQUALITY);
    }
}

std::string PRDeviceGetQuality(PRcDevice* device)
{
    PRDeviceReloadIfNeeded(device);
    const DEVMODEA* mode = device->DriverMode();
    const short quality = mode ? mode->dmPrintQuality : 0;
    for (const QualityWord& word : kQualityWords)
        if (word.value == quality) return PRLoadText(word.text);
    // A value without a word is given as its number, such as "600"; without a device mode the
    // result is "0".
    return std::to_string(quality);
}

void PRDevicePageSize(PRcDevice* device, WGLRECT* page, uint32_t unit, bool skip)
{
    if (skip) return;
    page->x1 = page->y1 = 0;
    PRDeviceReloadIfNeeded(device);
    if (device->papers.empty()) PRDeviceBuildPapers(device);
    // currentPaper may be -1 while nothing is chosen; the first paper then stands in, and the list
    // is not empty at this point.
    const PRPaper& paper = device->papers[size_t(std::max<int16_t>(device->currentPaper, 0))];
    const DEVMODEA* mode = device->DriverMode();
    const bool landscape = mode && mode->dmOrientation == DMORIENT_LANDSCAPE;
    // Papers are listed upright, so landscape swaps the sides: Letter becomes 2794 by 2159.
    page->x2 = landscape ? paper.height : paper.width;
    page->y2 = landscape ? paper.width : paper.height;
    PRConvertUnits(device, page, kPRUnitTenthMM, unit);
    // A paper without a known size falls back to the printable area, which replaces all four
    // edges, so x1 and y1 may then be the printer's margins instead of 0.
    if (page->x2 == 0 || page->y2 == 0) PRDevicePrintableArea(device, page, unit);
}

void PRDevicePrintableArea(PRcDevice* device, WGLRECT* area, uint32_t unit)
{
    HDC dc = PRDeviceNativeDC(device);
    POINT offset{0, 0};
    // A driver without this escape returns 0 or less; the area then starts at the corner.
    if (Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = POINT{0, 0};
    *area = {offset.x, offset.y, offset.x + GetDeviceCaps(dc, HORZRES),
             offset.y + GetDeviceCaps(dc, VERTRES)};
    // For example, an offset of 75 and 4950 printable pixels at 600 per inch give edges 75 and
    // 5025, or 180 and 12060 in twips.
    PRConvertUnits(device, area, kPRUnitPixels, unit);
}

void PRConvertUnits(PRcDevice* device, WGLRECT* rect, uint32_t from, uint32_t to)
{
    if (from == to) return;
    // Index 0 is the source unit and 1 the target. The axes are kept apart because a printer's
    // horizontal and vertical resolutions can differ.
    int32_t perInchX[2] = {UnitsPerInch(from), UnitsPerInch(to)};
    int32_t perInchY[2] = {perInchX[0], perInchX[1]};
    if (from == kPRUnitPixels || to == kPRUnitPixels) {
        HDC dc = PRDeviceNativeDC(device);
        const int side = from == kPRUnitPixels ? 0 : 1;
        perInchX[side] = GetDeviceCaps(dc, LOGPIXELSX);
        perInchY[side] = GetDeviceCaps(dc, LOGPIXELSY);
    }
    // A resolution the printer does not tell leaves the values as they are.
    if (perInchX[0] <= 0 || perInchY[0] <= 0) return;
    // The product is formed in 64 bits because it can pass the 32-bit range before the division
    // brings it back. The check above keeps the divisor from being 0.
    auto convert = [](int32_t value, int32_t target, int32_t source) {
        return int32_t(int64_t(value) * target / source);
    };
    rect->x1 = convert(rect->x1, perInchX[1], perInchX[0]);
    rect->x2 = convert(rect->x2, perInchX[1], perInchX[0]);
    rect->y1 = convert(rect->y1, perInchY[1], perInchY[0]);
    rect->y2 = convert(rect->y2, perInchY[1], perInchY[0]);
}

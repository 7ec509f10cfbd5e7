// The cursor compiler: a picture of characters into a 32-bit bottom-up image with its hot spot,
// and the directory that names it.
#include "resources/en/curcompile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Parses the text picture line by line into rows of 32-bit pixels, top row first, checks it as a
// whole, then serialises it into two byte vectors. Nothing reaches the caller's list until every
// check has passed, so a refused file leaves that list as it was.
constexpr uint32_t kCursorType = 1, kGroupCursorType = 12;
constexpr size_t kLargest = 64;

bool Fail(const std::string& where, const char* what)
{
    std::fprintf(stderr, "vyn_strc: %s: %s\n", where.c_str(), what);
    return false;
}

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Blue, green, red and alpha of a picture character; false for any other character.
bool Colour(char c, uint32_t* bgra)
{
    // Put32 writes the low byte first, so 0xFF808080 lands as 80 80 80 FF: blue, green, red, then
    // alpha.
    switch (c) {
    case '.':
        *bgra = 0;
        return true;
    case 'X':
        *bgra = 0xFF000000u;
        return true;
    case 'o':
        *bgra = 0xFFFFFFFFu;
        return true;
    case '-':
        *bgra = 0xFF808080u;
        return true;
    default:
        return false;
    }
}

}  // namespace

bool ReadCursorFile(const std::string& where, const std::string& path, uint32_t id,
                    std::vector<W32ResourceBlob>& blobs)
{
    std::ifstream in(path);
    if (!in) return Fail(where, "the cursor cannot be read");
    std::vector<std::vector<uint32_t>> rows;
    // -1 means no hotspot line has been read yet; the parser uses it to refuse a second one, and
    // the check after the loop to notice a missing one.
    long hotX = -1, hotY = -1;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string at = path + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("hotspot", 0) == 0) {
            std::istringstream words(line.substr(7));
            std::string rest;
            if (hotX >= 0 || !(words >> hotX >> hotY) || hotX < 0 || hotY < 0 || (words >> rest))
                return Fail(at, "one \"hotspot X Y\" line is needed");
            continue;
        }
        if (!rows.empty() && line.size() != rows[0].size()) return Fail(at, "the rows differ in width");
        // Tested before the row is added, so the 64th row is accepted and the 65th refused.
        if (rows.size() == kLargest || line.size() > kLargest)
            return Fail(at, "a cursor has 1 to 64 rows of 1 to 64 pixels");
        std::vector<uint32_t>& row = rows.emplace_back(line.size());
        for (size_t x = 0; x < line.size(); ++x)
            if (!Colour(line[x], &row[x])) return Fail(at, "a pixel is none of . X o -");
    }
    if (rows.empty()) return Fail(path, "a cursor has 1 to 64 rows of 1 to 64 pixels");
    size_t width = rows[0].size(), height = rows.size();
    if (hotX < 0) return Fail(path, "one \"hotspot X Y\" line is needed");
    // Checked only here because the hotspot line may stand before, between or after the rows.
    if (size_t(hotX) >= width || size_t(hotY) >= height)
        return Fail(path, "the hot spot lies outside the picture");
    std::vector<uint8_t> image;
    Put16(image, uint32_t(hotX));
    Put16(image, uint32_t(hotY));
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) Put32(image, v);
    Put16(image, 1);
    Put16(image, 32);
    // Six zero words complete the 40-byte header: 12 + 4 + 24.
    for (int i = 0; i < 6; ++i) Put32(image, 0);
    // The last picture row goes first. Four-byte pixels keep each row a multiple of four, so no
    // padding is needed.
    for (size_t r = height; r-- > 0;)
        for (uint32_t bgra : rows[r]) Put32(image, bgra);
    std::vector<uint8_t> directory;
    for (uint32_t v : {0u, 2u, 1u, uint32_t(width), uint32_t(height), 1u, 32u}) Put16(directory, v);
    // The size leaves out the two hot spot words: a 32 by 32 picture gives 40 + 4096 = 4136. It
    // must be taken before the image is moved away below.
    Put32(directory, uint32_t(image.size() - 4));
    Put16(directory, id);
    blobs.push_back({kGroupCursorType, id, std::move(directory)});
    blobs.push_back({kCursorType, id, std::move(image)});
    return true;
}

// Cursor resources. The directory (RT_GROUP_CURSOR), little-endian: reserved 0, type 2 and the
// image count (16 bits each), then per image its width, height, planes and bit count (16 bits
// each), its size in bytes (32) and the id of its RT_CURSOR resource (16). The image: the hot
// spot's x and y (16 bits each), then a device-independent bitmap of 32 bits a pixel (blue,
// green, red, alpha), bottom-up for a positive height and top-down for a negative one.
#include "platform/win32/w32cursor_internal.h"

#include "platform/win32/w32resource.h"

#include <cstdint>

namespace {

constexpr size_t kDirectoryHeader = 6, kDirectoryEntry = 14;
constexpr size_t kHotSpot = 4, kInfoHeader = 40;
constexpr int32_t kLargest = 256;

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Long(const uint8_t* p) { return Word(p) | Word(p + 2) << 16; }

// The bytes of a resource, or null with the last error of the search.
const uint8_t* Bytes(HMODULE module, WORD id, WORD type, DWORD* size)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    if (!found) return nullptr;
    *size = SizeofResource(module, found);
    return static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
}

bool Bad()
{
    SetLastError(ERROR_BAD_FORMAT);
    return false;
}

}  // namespace

bool W32ReadCursorResource(HMODULE module, WORD id, W32CursorImage* image)
{
    DWORD size = 0;
    const uint8_t* directory = Bytes(module, id, RT_GROUP_CURSOR, &size);
    if (!directory) return false;
    if (size < kDirectoryHeader + kDirectoryEntry || Word(directory) != 0 || Word(directory + 2) != 2 ||
        Word(directory + 4) == 0)
        return Bad();
    WORD imageId = WORD(Word(directory + kDirectoryHeader + 12));
    const uint8_t* data = Bytes(module, imageId, RT_CURSOR, &size);
    if (!data) return Bad();
    if (size < kHotSpot + kInfoHeader) return Bad();
    const uint8_t* info = data + kHotSpot;
    uint32_t headerSize = Long(info);
    int32_t width = int32_t(Long(info + 4)), height = int32_t(Long(info + 8));
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (headerSize < kInfoHeader || headerSize > size - kHotSpot || Word(info + 12) != 1 ||
        Word(info + 14) != 32 || Long(info + 16) != 0 || width <= 0 || width > kLargest || height <= 0 ||
        height > kLargest)
        return Bad();
    size_t pixelBytes = size_t(width) * size_t(height) * 4;
    if (size - kHotSpot - headerSize < pixelBytes) return Bad();
    int32_t hotX = int32_t(Word(data)), hotY = int32_t(Word(data + 2));
    if (hotX >= width || hotY >= height) return Bad();
    image->width = width, image->height = height;
    image->hotX = hotX, image->hotY = hotY;
    image->pixels.assign(size_t(width) * size_t(height), 0);
    const uint8_t* pixels = info + headerSize;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* from = pixels + size_t(topDown ? row : height - 1 - row) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x, from += 4)
            image->pixels[size_t(row) * size_t(width) + size_t(x)] =
                uint32_t(from[3]) << 24 | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
    }
    return true;
}

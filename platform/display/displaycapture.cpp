// Capturing the surface of a top-level window: its pixels and PNG files.
#include "platform/display/display.h"

#include "platform/win32/w32display.h"

#include <cstddef>

// Paints what is pending, then reads a top-level window's cairo surface, either into a packed
// pixel vector or into a PNG file.
bool DisplayCapture(HWND top, std::vector<uint32_t>* pixels, int* width, int* height)
{
    W32PaintPending();
    cairo_surface_t* s = W32WindowSurface(top);
    if (!s || !pixels || !width || !height) return false;
    // Cairo may still hold back drawing; flush before reading its memory directly.
    cairo_surface_flush(s);
    *width = cairo_image_surface_get_width(s);
    *height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    pixels->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    for (int y = 0; y < *height; ++y) {
        // The stride is in bytes and may exceed width * 4, so rows are found by stride while the
        // output has no padding.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        // The mask clears the top byte: 0xFF336699 becomes 0x00336699.
        for (int x = 0; x < *width; ++x)
            (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(*width) + x] = row[x] & 0xFFFFFF;
    }
    return true;
}

bool DisplaySavePng(HWND top, const char* path)
{
    W32PaintPending();
    cairo_surface_t* s = W32WindowSurface(top);
    if (!s || !path) return false;
    return cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
}

// The test scene: lines, shapes, text, clipped regions, a zoomed mapping, raster operations
// and a child window, all through GDI; and the comparison with reference PNGs.
#include "testsupport/scene/displaytest.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr LONG kKeyMark = 1;  // GWL_USERDATA bit: the 'A' key was pressed

// Only the first SelectObject's answer is kept, since it is the pen the DC came with. Putting it
// back at the end deselects the last pen, so that all four can be deleted.
void Lines(HDC dc)
{
    HPEN grid = CreatePen(PS_SOLID, 0, RGB(210, 210, 210));
    HGDIOBJ old = SelectObject(dc, grid);
    for (int x = 0; x < 320; x += 20) {
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, 240);
    }
    for (int y = 0; y < 240; y += 20) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, 320, y);
    }
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 200));
    SelectObject(dc, blue);
    MoveToEx(dc, 10, 230, nullptr);
    LineTo(dc, 150, 150);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    SelectObject(dc, wide);
    POINT zigzag[] = {{10, 140}, {40, 110}, {70, 140}, {100, 110}};
    Polyline(dc, zigzag, 4);
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    SelectObject(dc, dashed);
    // Leaves the gaps of the dashed pen unpainted; in OPAQUE mode they would be filled with the
    // background colour.
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 10, 150, nullptr);
    LineTo(dc, 140, 150);
    SelectObject(dc, old);
    for (HPEN p : {grid, blue, wide, dashed}) DeleteObject(p);
}

void Shapes(HDC dc)
{
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    // Lines left the DC TRANSPARENT. OPAQUE lets the pale green background colour fill the space
    // between the hatch lines.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(230, 255, 230));
    Rectangle(dc, 170, 10, 230, 60);
    HBRUSH solid = CreateSolidBrush(RGB(255, 200, 0));
    SelectObject(dc, solid);
    Ellipse(dc, 240, 10, 310, 60);
    RoundRect(dc, 170, 70, 230, 110, 16, 16);
    POINT star[] = {{270, 70}, {282, 108}, {250, 84}, {290, 84}, {258, 108}};
    // The five points are joined in star order, so the edges cross and go round the centre twice.
    // WINDING fills that centre, where ALTERNATE would leave a hole.
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    SelectObject(dc, oldBrush);
    DeleteObject(hatch);
    DeleteObject(solid);
}

void Texts(HDC dc)
{
    HFONT normal = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HFONT bold = CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, normal);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 10, 10, "Vyn GDI scene 1.0", -1);
    SelectObject(dc, bold);
    SetTextColor(dc, RGB(0, 0, 160));
    TextOutA(dc, 10, 28, "Bold, underlined", -1);
    SelectObject(dc, normal);
    RECT box{10, 50, 150, 100};
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(80, 0, 80));
    // DrawTextA takes the ampersand as a prefix: it is not drawn, and the f after it is
    // underlined. ExtTextOutA below has no such rule and draws its ampersand.
    DrawTextA(dc, "Words wrap inside the &frame, centred", -1, &box, DT_WORDBREAK | DT_CENTER);
    RECT opaque{170, 120, 310, 140};
    SetBkColor(dc, RGB(255, 255, 160));
    SetTextColor(dc, RGB(0, 0, 0));
    // ETO_OPAQUE fills the rectangle with the background colour even though the background mode is
    // TRANSPARENT, and ETO_CLIPPED cuts the text at its edges. The count of 29 is the full length
    // of the string.
    ExtTextOutA(dc, 174, 122, ETO_OPAQUE | ETO_CLIPPED, &opaque, "Opaque & clipped text runs on", 29,
                nullptr);
    SelectObject(dc, old);
    DeleteObject(normal);
    DeleteObject(bold);
}

// SaveDC and RestoreDC bracket the clip region, font, colours and modes, so nothing here leaks
// into the next drawing. The objects are deleted after the restore, when the DC no longer uses
// them.
void Clipped(HDC dc)
{
    SaveDC(dc);
    HRGN ellipse = CreateEllipticRgn(170, 150, 250, 230);
    HRGN cut = CreateRectRgn(200, 150, 220, 230);
    // Cuts the strip from x 200 to 220 out of the ellipse, leaving two separate pieces. The
    // destination must be an existing region and may be one of the sources.
    CombineRgn(ellipse, ellipse, cut, RGN_DIFF);
    SelectClipRgn(dc, ellipse);
    RECT all{160, 140, 260, 240};
    HBRUSH red = CreateSolidBrush(RGB(220, 60, 60));
    // The rectangle reaches beyond the ellipse on all sides, so the shape that appears comes from
    // the clip region alone.
    FillRect(dc, &all, red);
    HFONT f = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutA(dc, 165, 182, "clipped region", -1);
    RestoreDC(dc, -1);
    DeleteObject(f);
    DeleteObject(red);
    DeleteObject(ellipse);
    DeleteObject(cut);
}

void Zoomed(HDC dc)
{
    SaveDC(dc);
    // The mapping mode comes first, because the extents can be set freely only in MM_ANISOTROPIC.
    // One logical unit then covers two pixels, counted from device point (260, 150).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
    SetViewportOrgEx(dc, 260, 150, nullptr);
    HFONT f = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 90, 0));
    TextOutA(dc, 0, 0, "x2", 2);
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    // In device pixels this runs from (264, 190) to (308, 230): 260 + 2 * 2 and 150 + 20 * 2, to
    // 260 + 24 * 2 and 150 + 40 * 2.
    Rectangle(dc, 2, 20, 24, 40);
    RestoreDC(dc, -1);
    DeleteObject(f);
}

void Raster(HDC dc)
{
    // A monochrome mask ANDed in, then a colour ORed into its holes.
    const BYTE bits[] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    // Bitmap rows are aligned to 16 bits, so each row of 8 one-bit pixels takes two bytes, the
    // second being padding: 16 bytes for 8 rows.
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, bits);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, mask);
    // A monochrome source takes the target's text colour for its 0 bits and the background colour
    // for its 1 bits. With black and white, SRCAND clears the target under 0 bits and keeps it
    // under 1 bits; the colours left by Texts would tint it.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    StretchBlt(dc, 10, 160, 64, 64, memory, 0, 0, 8, 8, SRCAND);
    // The bitmap has to leave the memory DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(mask);
    DeleteDC(memory);
    RECT inverted{90, 160, 150, 220};
    InvertRect(dc, &inverted);
    HBRUSH pattern = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dc, pattern);
    // PATINVERT XORs the brush with pixels that InvertRect has just inverted, so this result
    // depends on all that was drawn there before.
    PatBlt(dc, 100, 170, 40, 40, PATINVERT);
    SelectObject(dc, oldBrush);
    DeleteObject(pattern);
}

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region, without which WM_PAINT would keep coming; each
    // path past it must reach EndPaint.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    HBRUSH green = CreateSolidBrush(RGB(40, 160, 80));
    FillRect(dc, &client, green);
    DeleteObject(green);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HFONT f = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, f);
    DrawTextA(dc, "child", -1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(dc, old);
    DeleteObject(f);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT SceneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Needs the class "VynSceneChild", which RegisterSceneClass registers together with the
        // scene's own.
        CreateWindowExA(0, "VynSceneChild", "", WS_CHILD | WS_VISIBLE, 240, 200, 70, 30, hwnd, 0, 0, nullptr);
        return 0;
    case WM_KEYDOWN:
        if (wParam == 'A') {
            // The bit is ORed in, so other user data stays and a repeated key press changes
            // nothing. Keeping it with the window lets every later repaint draw the box again.
            SetWindowLongA(hwnd, GWL_USERDATA, GetWindowLongA(hwnd, GWL_USERDATA) | kKeyMark);
            RECT mark{282, 116, 310, 144};
            // The invalid area is two pixels wider on each side than the box painted in WM_PAINT,
            // so the box falls wholly inside it.
            InvalidateRect(hwnd, &mark, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // The order is part of the picture: later drawings cover or combine with earlier ones, and
        // modes and colours set in one function carry into the next unless restored.
        Lines(dc);
        Shapes(dc);
        Texts(dc);
        Clipped(dc);
        Zoomed(dc);
        Raster(dc);
        if (GetWindowLongA(hwnd, GWL_USERDATA) & kKeyMark) {
            RECT mark{284, 118, 308, 142};
            HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
            FillRect(dc, &mark, magenta);
            DeleteObject(magenta);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The caller owns the surface and must destroy it. Rows are copied singly because cairo's stride
// may exceed width * 4.
cairo_surface_t* ToSurface(const std::vector<uint32_t>& pixels, int width, int height)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + y * stride, pixels.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

void RegisterSceneClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = SceneProc;
    // A system colour given in place of a brush is passed as its index plus one. The child's class
    // reuses this record and so gets the same background.
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "VynScene";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "VynSceneChild";
    RegisterClassA(&wc);
}

bool LoadPng(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    // Drawn onto an RGB24 surface, whatever the file's format.
    *width = cairo_image_surface_get_width(s);
    *height = cairo_image_surface_get_height(s);
    // The new surface starts black and cairo paints with OVER, so translucent pixels of the file
    // are blended with black.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, *width, *height);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(rgb);
    pixels->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    for (int y = 0; y < *height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(rgb) +
                                                            y * cairo_image_surface_get_stride(rgb));
        for (int x = 0; x < *width; ++x) (*pixels)[static_cast<size_t>(y) * *width + x] = row[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(rgb);
    cairo_surface_destroy(s);
    return true;
}

std::string CompareWithReference(const std::vector<uint32_t>& pixels, int width, int height, const char* name)
{
    std::string reference = std::string(VYN_TEST_DATA) + "/reference/" + name + ".png";
    const char* update = std::getenv("VYN_UPDATE_REFERENCES");
    if (update && std::strcmp(update, "1") == 0) {
        cairo_surface_t* s = ToSurface(pixels, width, height);
        cairo_surface_write_to_png(s, reference.c_str());
        cairo_surface_destroy(s);
        return "";
    }
    std::vector<uint32_t> expected;
    int w = 0, h = 0;
    if (!LoadPng(reference, &expected, &w, &h)) return "no reference " + reference;
    // The loop below indexes the expected pixels by the actual count, so the sizes must agree
    // first.
    if (w != width || h != height)
        return "size " + std::to_string(width) + "x" + std::to_string(height) + " differs";
    std::vector<uint32_t> diff(pixels.size(), 0xFFFFFF);
    size_t off = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16}) {
            int a = static_cast<int>((pixels[i] >> shift) & 0xFF),
                b = static_cast<int>((expected[i] >> shift) & 0xFF);
            // A pixel is judged by its worst channel, not by a sum: 0x102030 against 0x102041
            // differs by 17 in blue and counts, while a difference of 16 in all three channels
            // does not.
            worst = std::max(worst, std::abs(a - b));
        }
        if (worst > 16) {
            ++off;
            diff[i] = 0xFF0000;
        }
    }
    // Whole-number form of the 0.5% limit: of 320 x 240 = 76800 pixels, 384 may differ (384 * 200
    // = 76800), and 385 fail.
    if (off * 200 <= pixels.size()) return "";
    // Both names are relative, so the images land in the current working directory.
    std::string actualPath = std::string(name) + ".actual.png";
    std::string diffPath = std::string(name) + ".diff.png";
    auto write = [&](const std::vector<uint32_t>& image, const std::string& path) {
        cairo_surface_t* s = ToSurface(image, width, height);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
    };
    write(pixels, actualPath);
    write(diff, diffPath);
    return std::to_string(off) + " pixels differ; see " + actualPath + " and " + diffPath;
}

// Reading and writing the reference pictures of the views' tests through cairo.
#include "testsupport/png/views_png.h"

#include <cairo.h>

#include <cstdlib>

namespace {

// Fills an RGB24 surface row by row from the flat pixel vector, which must hold width * height
// entries. Rows are addressed through cairo's stride, in bytes, because a row may be padded beyond
// width * 4.
bool Write(const ViewsPicture& p, const std::string& path)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
    // Pixels stored behind cairo's back must be announced before cairo uses the surface again.
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool Read(const std::string& path, ViewsPicture* p)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo still answers a surface object, carrying the error status, so it is
    // destroyed like a good one.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    p->width = cairo_image_surface_get_width(s);
    p->height = cairo_image_surface_get_height(s);
    auto* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    p->pixels.resize(size_t(p->width) * size_t(p->height));
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            p->pixels[size_t(y) * size_t(p->width) + size_t(x)] =
                reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    cairo_surface_destroy(s);
    return true;
}

}  // namespace

// Both sides are compared without their top byte: Read has masked the expected pixels, the loop
// masks the captured ones.
std::string ViewsCompareReference(const ViewsPicture& picture, const char* name)
{
    std::string reference = std::string(VYN_TEST_DATA) + "/reference/" + name + ".png";
    const char* update = std::getenv("VYN_UPDATE_REFERENCES");
    if (update && std::string(update) == "1")
        return Write(picture, reference) ? "" : "cannot write " + reference;
    ViewsPicture expected;
    if (!Read(reference, &expected)) return "no reference " + reference;
    std::string actual = std::string(VYN_TEST_DATA) + "/reference/" + name + ".actual.png";
    // Equal sizes are needed before the loop, which indexes the expected pixels by the picture's
    // own count.
    if (expected.width != picture.width || expected.height != picture.height) {
        Write(picture, actual);
        return "size differs; actual in " + actual;
    }
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        if ((picture.pixels[i] & 0xFFFFFF) != expected.pixels[i]) {
            // Set at the first mismatch only. The message turns the index into a position: with
            // width 100, index 250 is (50, 2).
            if (!differing) first = i;
            ++differing;
        }
    if (!differing) return "";
    Write(picture, actual);
    return std::to_string(differing) + " pixels differ, the first at (" +
           std::to_string(first % size_t(picture.width)) + ", " +
           std::to_string(first / size_t(picture.width)) + "); actual in " + actual;
}

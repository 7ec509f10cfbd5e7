// Matrices of drawn objects and the matrix of a context.
#include "platform/gfx/gfx_internal.h"

#include <cmath>
#include <numbers>

namespace {

// Points are row vectors, so the product applies a first and b second; swapping the arguments
// changes the result. r must start at zero because the loop adds into it.
WGLMATRIX Multiply(const WGLMATRIX& a, const WGLMATRIX& b)
{
    WGLMATRIX r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

void Then(WGLMATRIX* m, const WGLMATRIX& step)
{
    if (m) *m = Multiply(*m, step);
}

// Compares exactly: a matrix that is off by a rounding error counts as a transform.
bool Identity(const WGLMATRIX& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m.m[i][j] != (i == j ? 1.0 : 0.0)) return false;
    return true;
}

}  // namespace

void matClear(WGLMATRIX* m)
{
    if (m) *m = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

void matTranslate(WGLMATRIX* m, double dx, double dy) { Then(m, {{{1, 0, 0}, {0, 1, 0}, {dx, dy, 1}}}); }

void matRotate(WGLMATRIX* m, int32_t tenths)
{
    // Whole quarter turns stay exact, so rotated bounds keep whole coordinates.
    int32_t t = ((tenths % 3600) + 3600) % 3600;
    double s, c;
    // std::sin of pi in doubles is not quite 0, so computed quarter turns would leave tiny
    // remainders. A turn of -900 arrives here as 2700. A turn of 900 takes the point 10, 0 to 0,
    // -10, which is up the page.
    switch (t) {
    case 0:
        s = 0, c = 1;
        break;
    case 900:
        s = 1, c = 0;
        break;
    case 1800:
        s = 0, c = -1;
        break;
    case 2700:
        s = -1, c = 0;
        break;
    default: {
        double a = t / 10.0 * std::numbers::pi / 180.0;
        s = std::sin(a);
        c = std::cos(a);
    }
    }
    Then(m, {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}});
}

void matScale(WGLMATRIX* m, double sx, double sy) { Then(m, {{{sx, 0, 0}, {0, sy, 0}, {0, 0, 1}}}); }

void matApply(const WGLMATRIX* m, WGLPOINT* points, int32_t count)
{
    if (!m || !points) return;
    for (int32_t i = 0; i < count; ++i) {
        // Both coordinates are read before the point is overwritten, since each result needs both.
        double x = points[i].x, y = points[i].y;
        points[i] = {GfxRound(x * m->m[0][0] + y * m->m[1][0] + m->m[2][0]),
                     GfxRound(x * m->m[0][1] + y * m->m[1][1] + m->m[2][1])};
    }
}

uint32_t WGLGetMatrix(WGLHCTX ctx, WGLMATRIX* m)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!m) return kWglBadArgument;
    *m = c->matrix;
    return kWglOk;
}

uint32_t WGLSetMatrix(WGLHCTX ctx, const WGLMATRIX* m)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!m) return kWglBadArgument;
    c->matrix = *m;
    // The flag must follow the matrix, because the mapping functions skip the matrix when it is
    // false. Change the matrix through this call.
    c->transformed = !Identity(*m);
    return kWglOk;
}

// Keeps no stack: the former matrix is replaced, so a caller who wants it back reads it with
// WGLGetMatrix first and sets it again afterwards.
uint32_t WGLPushMatrix(WGLHCTX ctx, const WGLMATRIX* m)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!m) return kWglBadArgument;
    WGLMATRIX r = Multiply(*m, c->matrix);
    return WGLSetMatrix(ctx, &r);
}

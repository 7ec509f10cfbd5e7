// Matrices: steps compose in the order given, quarter turns stay exact, a rotation about
// a centre keeps the centre, and a context's matrix applies to what it maps.
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

namespace {

WGLPOINT Apply(const WGLMATRIX& m, WGLPOINT p)
{
    matApply(&m, &p, 1);
    return p;
}

TEST(Matrices, StepsComposeInTheOrderGiven)
{
    WGLMATRIX m;
    matClear(&m);
    matTranslate(&m, 10, 0);
    matScale(&m, 2, 3);
    WGLPOINT p = Apply(m, {1, 1});
    EXPECT_EQ(p.x, 22);  // moved, then scaled
    EXPECT_EQ(p.y, 3);
    matClear(&m);
    matScale(&m, 2, 3);
    matTranslate(&m, 10, 0);
    p = Apply(m, {1, 1});
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 3);
}

TEST(Matrices, QuarterTurnsAreExactAndKeepTheCentre)
{
    struct Case {
        int32_t tenths;
        WGLPOINT in, out;
    } cases[] = {{900, {10, 0}, {0, -10}}, {1800, {10, 3}, {-10, -3}}, {2700, {10, 0}, {0, 10}},
                 {-900, {10, 0}, {0, 10}}, {3600, {7, 5}, {7, 5}},     {450, {100, 0}, {71, -71}}};
    for (const Case& c : cases) {
        WGLMATRIX m;
        matClear(&m);
        matRotate(&m, c.tenths);
        WGLPOINT p = Apply(m, c.in);
        EXPECT_EQ(p.x, c.out.x) << c.tenths;
        EXPECT_EQ(p.y, c.out.y) << c.tenths;
    }
    // About a centre: move it to the origin, turn, move back (the drawn objects' order).
    WGLMATRIX m;
    matClear(&m);
    matTranslate(&m, -50, -40);
    matRotate(&m, 900);
    matTranslate(&m, 50, 40);
    WGLPOINT centre = Apply(m, {50, 40});
    EXPECT_EQ(centre.x, 50);
    EXPECT_EQ(centre.y, 40);
    WGLPOINT corner = Apply(m, {60, 40});
    EXPECT_EQ(corner.x, 50);
    EXPECT_EQ(corner.y, 30);
}

TEST(Matrices, TheContextsMatrixAppliesToWhatItMaps)
{
    WGLHCTX ctx = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0), 0, 0);
    WGLMATRIX saved, object;
    WGLGetMatrix(ctx, &saved);
    matClear(&object);
    matTranslate(&object, 5, 0);
    WGLPushMatrix(ctx, &object);
    WGLMATRIX more;
    matClear(&more);
    matScale(&more, 2, 2);
    WGLPushMatrix(ctx, &more);  // the inner object's steps come first
    WGLPOINT p{1, 1};
    WGLMapPoint(ctx, &p, WGL_MAP_TO_DEVICE);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 2);
    WGLSetMatrix(ctx, &saved);
    p = {1, 1};
    WGLMapPoint(ctx, &p, WGL_MAP_TO_DEVICE);
    EXPECT_EQ(p.x, 1);
    WGLDestroyContext(ctx);
}

}  // namespace

// 2-D matrices of drawn objects: each call composes onto the matrix given (the new step is
// applied after the steps already in it); angles are tenths of a degree, counter-clockwise
// on the page (y down). A context's matrix applies to every point it draws and maps.
#pragma once

#include "platform/gfx/gfxtypes.h"

void matClear(WGLMATRIX* m);  // the identity
void matTranslate(WGLMATRIX* m, double dx, double dy);
void matRotate(WGLMATRIX* m, int32_t tenths);
void matScale(WGLMATRIX* m, double sx, double sy);
// Points through the matrix, in place, rounded half away from zero.
void matApply(const WGLMATRIX* m, WGLPOINT* points, int32_t count);

uint32_t WGLGetMatrix(WGLHCTX ctx, WGLMATRIX* m);
uint32_t WGLSetMatrix(WGLHCTX ctx, const WGLMATRIX* m);
// Composes m before the context's matrix: the object's steps, then the context's.
uint32_t WGLPushMatrix(WGLHCTX ctx, const WGLMATRIX* m);

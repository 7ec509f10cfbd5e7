// What a sheet group asks of the drawing: the template's designer frames over its own range
// given to the other worksheets of the group.
#pragma once

#include <cstdint>

class SHcMVDS;

// The drawing lends it at start-up: the frames of the other worksheet inside the block (the
// template's own range, at the other's sheet) go, and the template's frames inside the block
// are made again over the same cells of the other worksheet, undoably. Without it a group
// leaves the frames as they are.
using SHGroupFramesHook = void (*)(SHcMVDS* templateSheet, SHcMVDS* other, const uint16_t block[6]);
void SHSetGroupFramesHook(SHGroupFramesHook hook);  // null takes it back

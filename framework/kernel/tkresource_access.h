// Where resource data comes from: module, type and id to found resource, loaded handle,
// locked bytes and size. Handles are 32-bit; 0 is "none".
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t TKResFind(uint32_t module, uint16_t type, uint16_t id);
uint32_t TKResLoad(uint32_t module, uint32_t resource);
const void* TKResLock(uint32_t handle);
uint32_t TKResSize(uint32_t module, uint32_t resource);

// Test API: resources held in memory by module, type and id (copied).
void TKResInstall(uint32_t module, uint16_t type, uint16_t id, const void* bytes, size_t size);
void TKResClear();

// TEMPORARY until the store's name compaction lands.
#include <cstdint>
uint32_t CMNameCleanupStep() { return 0; }

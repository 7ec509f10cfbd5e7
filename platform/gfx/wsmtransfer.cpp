// Transfers between pools: marking the styles to write and mapping the ids read.
#include "platform/gfx/wsm_internal.h"

#include <algorithm>

namespace {

WSMHANDLE lastMapping = 0;  // the pool that started mapping last (transition entries go there)

}  // namespace

uint32_t WSMInitMark(WSMHANDLE manager)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    pool->marking = true;
    pool->marks.clear();
    return kWglOk;
}

uint32_t WSMMark(WSMHANDLE manager, WSMID id, uint32_t)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    if (pool->marking && std::find(pool->marks.begin(), pool->marks.end(), id) == pool->marks.end())
        pool->marks.push_back(id);
    return kWglOk;
}

uint32_t WSMInitMap(WSMHANDLE manager)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    pool->mapMode = true;
    pool->map.clear();
    lastMapping = manager;
    return kWglOk;
}

uint32_t WSMDisableMapMode(WSMHANDLE manager)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    pool->mapMode = false;
    pool->map.clear();
    return kWglOk;
}

WSMID WSMMapID(WSMHANDLE manager, WSMID id, uint32_t count)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return id;
    WSMID now = id;
    auto it = pool->map.find(id);  // a read can remap ids even with map mode off, on a clash
    if (it != pool->map.end()) now = it->second;
    WsmAddRefs(*pool, now, count);
    return now;
}

uint32_t WSMReset(WSMHANDLE manager)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    pool->marking = false;
    pool->marks.clear();
    pool->map.clear();
    pool->mapMode = true;
    if (lastMapping == manager) lastMapping = 0;
    return kWglOk;
}

uint32_t WSMNamedStyleTransitionTableEntry(WSMID from, WSMID to)
{
    auto pool = WsmGetPool(lastMapping);
    if (!pool) return kWglBadHandle;
    pool->map[from] = to;
    return kWglOk;
}

#include "framework/kernel/tkresource_access.h"

#include <map>
#include <tuple>
#include <vector>

namespace {

struct Stored {
    uint32_t module;
    std::vector<uint8_t> bytes;
};

std::map<std::tuple<uint32_t, uint16_t, uint16_t>, uint32_t> index;
std::map<uint32_t, Stored> stored;
uint32_t nextHandle = 1;

const Stored* Get(uint32_t handle)
{
    auto it = stored.find(handle);
    return it == stored.end() ? nullptr : &it->second;
}

}  // namespace

uint32_t TKResFind(uint32_t module, uint16_t type, uint16_t id)
{
    auto it = index.find({module, type, id});
    return it == index.end() ? 0 : it->second;
}

uint32_t TKResLoad(uint32_t module, uint32_t resource)
{
    const Stored* s = Get(resource);
    return s && s->module == module ? resource : 0;
}

const void* TKResLock(uint32_t handle)
{
    const Stored* s = Get(handle);
    return s ? s->bytes.data() : nullptr;
}

uint32_t TKResSize(uint32_t module, uint32_t resource)
{
    const Stored* s = Get(resource);
    return s && s->module == module ? uint32_t(s->bytes.size()) : 0;
}

void TKResInstall(uint32_t module, uint16_t type, uint16_t id, const void* bytes, size_t size)
{
    uint32_t handle = nextHandle++;
    auto* p = static_cast<const uint8_t*>(bytes);
    stored[handle] = Stored{module, std::vector<uint8_t>(p, p + size)};
    index[{module, type, id}] = handle;
}

void TKResClear()
{
    index.clear();
    stored.clear();
}

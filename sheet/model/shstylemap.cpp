// Style maps over the style manager's pools.
#include "sheet/model/shstylemap.h"

#include <map>
#include <memory>

namespace {

// Adapts the style manager's subscribe and unsubscribe calls to the kernel's map interface, with
// one adapter for each manager handle.
class PoolMap final : public TKStyleMap {
public:
    explicit PoolMap(WSMHANDLE manager) : manager_(manager) {}
    void Subscribe(uint16_t id, int count) override { WSMSubscribe(manager_, id, uint32_t(count)); }
    void Unsubscribe(uint16_t id, int count) override { WSMUnsubscribe(manager_, id, uint32_t(count)); }

private:
    WSMHANDLE manager_;
};

}  // namespace

TKStyleMap* SHStyleMapFor(WSMHANDLE manager)
{
    static std::map<WSMHANDLE, std::unique_ptr<PoolMap>> maps;
    // The first request for a manager inserts an empty pointer, filled below; later requests get
    // the same object.
    auto& map = maps[manager];
    if (!map) map = std::make_unique<PoolMap>(manager);
    return map.get();
}

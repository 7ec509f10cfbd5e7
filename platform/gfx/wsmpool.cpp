// Style pools: making and ending them, interning styles, subscriptions and watchers.
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/wsm_internal.h"
#include "platform/win32/w32handles.h"

namespace {

W32HandleTable<WsmPool>& Pools()
{
    static W32HandleTable<WsmPool> pools(0x5000);
    return pools;
}

}  // namespace

std::shared_ptr<WsmPool> WsmGetPool(WSMHANDLE manager) { return manager ? Pools().Get(manager) : nullptr; }

WSMHANDLE WSMInit(uint32_t flags)
{
    auto pool = std::make_shared<WsmPool>();
    pool->attribs = flags & 1;
    return Pools().Add(pool);
}

uint32_t WSMTerm(WSMHANDLE manager)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    WsmNotify(manager, *pool, WSM_NONE);
    if (pool->sysContext) WGLDestroyContext(pool->sysContext);
    Pools().Remove(manager);
    return kWglOk;
}

uint32_t WSMSetStylePoolAttribs(WSMHANDLE manager, uint32_t attribs)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    pool->attribs = attribs;
    return kWglOk;
}

WSMID WsmIntern(WsmPool& pool, const WsmValues& values, bool named)
{
    std::string key = values.Key();
    if (!named) {
        auto it = pool.interned.find(key);
        if (it != pool.interned.end()) return it->second;
    }
    // Ids run from 0x6000 up and then through 1..0x0FFF, missing the fixed ones and those in use.
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        WSMID id = pool.next;
        pool.next = id >= 0xFFEF ? 1 : static_cast<WSMID>(id + 1);
        if (id == 0 || (id >= 0x1000 && id < 0x6000) || WsmIsFixed(id) || pool.styles.count(id)) continue;
        WsmStyle& s = pool.styles[id];
        s.values = values;
        s.named = named;
        if (!named) pool.interned.emplace(std::move(key), id);
        return id;
    }
    return WSM_PLAIN;  // every id is taken: the plain style stands in
}

void WsmAddRefs(WsmPool& pool, WSMID id, uint32_t count)
{
    auto it = pool.styles.find(id);
    if (it != pool.styles.end()) it->second.refs += count;
}

void WsmDropRefs(WSMHANDLE manager, WsmPool& pool, WSMID id, uint32_t count)
{
    auto it = pool.styles.find(id);
    if (it == pool.styles.end()) return;
    WsmStyle& s = it->second;
    s.refs = count >= s.refs ? 0 : s.refs - count;
    if (s.refs != 0 || !(pool.attribs & 1) || id == pool.registered) return;
    if (!s.named) pool.interned.erase(s.values.Key());
    pool.styles.erase(it);
    WsmNotify(manager, pool, id);
}

uint32_t WSMSubscribe(WSMHANDLE manager, WSMID id, uint32_t count)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    WsmAddRefs(*pool, id, count);
    return kWglOk;
}

uint32_t WSMUnsubscribe(WSMHANDLE manager, WSMID id, uint32_t count)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    WsmDropRefs(manager, *pool, id, count);
    return kWglOk;
}

uint32_t WSMSubscriptions(WSMHANDLE manager, WSMID id)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return 0;
    auto it = pool->styles.find(id);
    return it == pool->styles.end() ? 0 : it->second.refs;
}

void WsmNotify(WSMHANDLE manager, WsmPool& pool, WSMID id)
{
    auto watchers = pool.watchers;  // a watcher may unwatch while told
    for (auto& [cookie, w] : watchers) w.first(w.second, manager, id);
}

uint32_t WSMWatch(WSMHANDLE manager, WSMWatcher watcher, void* user)
{
    auto pool = WsmGetPool(manager);
    if (!pool || !watcher) return 0;
    uint32_t cookie = pool->nextCookie++;
    pool->watchers.push_back({cookie, {watcher, user}});
    return cookie;
}

uint32_t WSMUnwatch(WSMHANDLE manager, uint32_t cookie)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    std::erase_if(pool->watchers, [cookie](const auto& w) { return w.first == cookie; });
    return kWglOk;
}

uint32_t WSMRegisterDefaultStyle(WSMHANDLE manager, WSMID id)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    if (id == WSM_DEFAULT || pool->registered == id) return kWglOk;
    pool->registered = id;
    WsmNotify(manager, *pool, WSM_DEFAULT);
    return kWglOk;
}

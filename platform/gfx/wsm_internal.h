// The style manager's pools: styles as element values, interned so that equal values share
// one id, with their subscriptions, marks and the map of a transfer.
#pragma once

#include "platform/gfx/wsm.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct WsmValues {
    std::array<int32_t, WSM_ELEMENT_COUNT> v{};
    std::string face;  // element 35
    bool operator==(const WsmValues& o) const { return v == o.v && face == o.face; }
    std::string Key() const;  // the values as bytes, for interning
    intptr_t Get(uint16_t element) const;
    void Set(uint16_t element, intptr_t value);  // keeps the two size elements in step
};

struct WsmStyle {
    WsmValues values;
    uint32_t refs = 0;
    bool named = false;  // made by WSMCreateNamedStyle: never shared with equal values
};

struct WsmPool {
    uint32_t attribs = 0;
    std::unordered_map<WSMID, WsmStyle> styles;
    std::map<std::string, WSMID> interned;
    WSMID next = 0x6000;
    WSMID registered = WSM_NONE;  // what WSM_DEFAULT stands for; none: the base
    bool marking = false;
    std::vector<WSMID> marks;
    bool mapMode = true;
    std::unordered_map<WSMID, WSMID> map;
    std::vector<std::pair<uint32_t, std::pair<WSMWatcher, void*>>> watchers;
    uint32_t nextCookie = 1;
    uint32_t sysContext = 0;
    std::vector<std::string> fontNames;
    std::vector<const char*> fontList;
};

std::shared_ptr<WsmPool> WsmGetPool(WSMHANDLE manager);
// The values an id stands for in a pool: fixed ids, the registered default, its styles;
// an unknown id reads as the plain style.
const WsmValues& WsmLookup(const WsmPool& pool, WSMID id);
bool WsmIsFixed(WSMID id);
bool WsmKnown(const WsmPool& pool, WSMID id);
// The id of values in a pool (a new style when no equal one is there); not subscribed.
WSMID WsmIntern(WsmPool& pool, const WsmValues& values, bool named);
void WsmAddRefs(WsmPool& pool, WSMID id, uint32_t count);
void WsmDropRefs(WSMHANDLE manager, WsmPool& pool, WSMID id, uint32_t count);
void WsmNotify(WSMHANDLE manager, WsmPool& pool, WSMID id);

// Element values of styles and the fixed styles every pool has.
#include "platform/gfx/wsm_internal.h"

#include <cstring>

namespace {

WsmValues PlainValues()
{
    WsmValues s;
#define WSM_ELEMENT_DEFAULT(name, id, value) s.v[id] = value;
    WSM_ELEMENTS(WSM_ELEMENT_DEFAULT)
#undef WSM_ELEMENT_DEFAULT
    s.face = "Arial";
    return s;
}

WsmValues With(std::initializer_list<std::pair<uint16_t, int32_t>> changes)
{
    WsmValues s = PlainValues();
    for (auto [e, value] : changes) s.Set(e, value);
    return s;
}

struct FixedStyle {
    WSMID id;
    WsmValues values;
};

const std::vector<FixedStyle>& FixedStyles()
{
    static const std::vector<FixedStyle> fixed = {
        {WSM_TEXT_DEFAULT, PlainValues()},
        {0x1000, With({{kWsmLineColor, 242}, {kWsmFillPattern, 0}})},  // dark outline
        {0x1001, With({{kWsmLineColor, 241}, {kWsmFillPattern, 0}})},  // light outline
        {0x1003, With({{kWsmLineColor, 95}, {kWsmFillPattern, 0}})},  // grid lines, light grey
        {0x1088, With({{kWsmLineColor, 245}, {kWsmFillPattern, 0}})},  // feedback
        {0x2000, With({{kWsmFillPattern, 1}, {kWsmFillColor, 244}, {kWsmLineKind, 1}})},  // background
        {0x2001, With({{kWsmFillPattern, 1}, {kWsmFillColor, 240}, {kWsmLineColor, 243}})},  // face
        {0x2002, With({{kWsmFillPattern, 1}, {kWsmFillColor, 242}, {kWsmLineColor, 242}})},  // dark fill
        {0x2003, With({{kWsmFillPattern, 1}, {kWsmFillColor, 240}, {kWsmLineKind, 1}})},
        {WSM_PLAIN, PlainValues()},
        {0x4002, With({{kWsmFillPattern, 1}, {kWsmFillColor, 245}, {kWsmLineColor, 245}})},  // handles
        {WSM_DEFAULT_BASE, With({{kWsmFillPattern, 2}, {kWsmLineKind, 1}})},
    };
    return fixed;
}

}  // namespace

std::string WsmValues::Key() const
{
    std::string key(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(int32_t));
    key += face;
    return key;
}

intptr_t WsmValues::Get(uint16_t element) const
{
    if (element == kWsmFace) return reinterpret_cast<intptr_t>(face.c_str());
    if (element >= WSM_ELEMENT_COUNT) return 0;
    return v[element];
}

void WsmValues::Set(uint16_t element, intptr_t value)
{
    if (element == kWsmFace) {
        const char* name = reinterpret_cast<const char*>(value);
        face = name && *name ? std::string(name, strnlen(name, 63)) : "Arial";
        return;
    }
    if (element >= WSM_ELEMENT_COUNT) return;
    v[element] = static_cast<int32_t>(value);
    if (element == kWsmPoints) v[kWsmSize] = WSMPointsToSize(static_cast<int32_t>(value));
    if (element == kWsmSize) v[kWsmPoints] = WSMSizeToPoints(static_cast<int32_t>(value));
}

int32_t WSMSizeToPoints(int32_t size) { return static_cast<int32_t>((int64_t(size) * 100 / 83 + 16) / 32); }

int32_t WSMPointsToSize(int32_t points) { return static_cast<int32_t>(int64_t(points) * 2656 / 100); }

bool WsmIsFixed(WSMID id)
{
    if (id == WSM_DEFAULT) return true;
    for (const FixedStyle& f : FixedStyles())
        if (f.id == id) return true;
    return false;
}

bool WsmKnown(const WsmPool& pool, WSMID id) { return WsmIsFixed(id) || pool.styles.count(id) != 0; }

const WsmValues& WsmLookup(const WsmPool& pool, WSMID id)
{
    if (id == WSM_DEFAULT) id = pool.registered != WSM_NONE ? pool.registered : WSM_DEFAULT_BASE;
    auto it = pool.styles.find(id);
    if (it != pool.styles.end()) return it->second.values;
    for (const FixedStyle& f : FixedStyles())
        if (f.id == id) return f.values;
    static const WsmValues plain = PlainValues();
    return plain;
}

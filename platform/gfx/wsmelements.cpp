// Reading and setting the elements of styles, text attributes, property elements, face
// names, named styles and styles taken from another pool.
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/wsm_internal.h"

intptr_t WSMElemQuery(WSMHANDLE manager, WSMID id, uint16_t element)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return 0;
    return WsmLookup(*pool, id).Get(element);
}

namespace {

uint32_t SetValues(WSMHANDLE manager, WSMID* id, const WSMELEMVALUE* values, size_t count, uint32_t flags)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    if (!id || (!values && count)) return kWglBadArgument;
    WsmValues v = WsmLookup(*pool, *id);
    for (size_t i = 0; i < count && values[i].element != WSM_END; ++i)
        v.Set(values[i].element, values[i].value);
    WSMID old = *id;
    WSMID now = WsmIntern(*pool, v, false);
    if (flags & 1) {
        WsmAddRefs(*pool, now, 1);
        WsmDropRefs(manager, *pool, old, 1);
    }
    *id = now;
    return kWglOk;
}

}  // namespace

uint32_t WSMElemSet(WSMHANDLE manager, WSMID* id, uint16_t element, intptr_t value, uint32_t flags)
{
    WSMELEMVALUE one{element, value};
    return SetValues(manager, id, &one, 1, flags);
}

uint32_t WSMElemSetMulti(WSMHANDLE manager, WSMID* id, const WSMELEMVALUE* values, uint32_t flags)
{
    size_t n = 0;
    if (values)
        while (values[n].element != WSM_END && n < 4096) ++n;
    return SetValues(manager, id, values, n, flags);
}

uint32_t WSMApplyTextID(WSMHANDLE manager, WSMID id, WSMTEXTATTRS* attrs)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    const WsmValues& v = WsmLookup(*pool, id);
    if (attrs) {
        attrs->size = v.v[kWsmSize];
        attrs->points = v.v[kWsmPoints];
        attrs->wrap = v.v[kWsmWrap];
        attrs->orientation = v.v[kWsmOrientation];
        attrs->align = v.v[kWsmAlign];
        attrs->valign = v.v[kWsmVAlign];
        attrs->fontStyle = v.v[kWsmFontStyle];
        attrs->color = v.v[kWsmTextColor];
        attrs->face = v.face.c_str();
    }
    WGLSetTextStyle(WGLGetSysContext(manager), id);
    return kWglOk;
}

uint16_t WSMTraitIDtoStyleElem(uint32_t trait)
{
    uint32_t cls = (trait >> 8) & 0xFF, member = trait & 0x7F;
    switch (cls) {
    case 0:  // text properties are the text elements themselves
    case 5:  // and so are those of the text-style trait of cells and sheets
        return member < WSM_ELEMENT_COUNT ? static_cast<uint16_t>(member) : WSM_NONE;
    case 1:  // lines
    case 3:  // grid lines
        return member <= 4 ? static_cast<uint16_t>(kWsmLineWidth + member) : WSM_NONE;
    case 2:  // fills
    case 4:  // the fill trait of cells and sheets
        return member <= 2 ? static_cast<uint16_t>(kWsmFillPattern + member) : WSM_NONE;
    default:
        return WSM_NONE;
    }
}

const char* const* WSMGetFontList(WSMHANDLE manager, int32_t* count)
{
    auto pool = WsmGetPool(manager);
    if (count) *count = 0;
    if (!pool) return nullptr;
    pool->fontNames = GfxFontFamilies();
    pool->fontList.clear();
    for (const std::string& n : pool->fontNames) pool->fontList.push_back(n.c_str());
    pool->fontList.push_back(nullptr);
    if (count) *count = static_cast<int32_t>(pool->fontNames.size());
    return pool->fontList.data();
}

uint32_t WSMCreateNamedStyle(WSMHANDLE manager, WSMID* id, WSMID base, uint32_t count)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    if (!id) return kWglBadArgument;
    WsmValues v = WsmLookup(*pool, base);
    *id = WsmIntern(*pool, v, true);
    WsmAddRefs(*pool, *id, count);
    return kWglOk;
}

WSMID WSMMapStyleID(WSMHANDLE from, WSMID id, WSMHANDLE to, uint32_t count)
{
    auto src = WsmGetPool(from), dst = WsmGetPool(to);
    if (!src || !dst) return id;
    if (WsmIsFixed(id) && id != WSM_DEFAULT) return id;
    WSMID now = WsmIntern(*dst, WsmLookup(*src, id), false);
    WsmAddRefs(*dst, now, count);
    return now;
}

uint32_t WSMCopy(WSMHANDLE from, WSMHANDLE to, WSMID* id)
{
    if (!WsmGetPool(from) || !WsmGetPool(to)) return kWglBadHandle;
    if (!id) return kWglBadArgument;
    *id = WSMMapStyleID(from, *id, to, 1);
    return kWglOk;
}

uint32_t WSMNamedStylesIdentical(WSMHANDLE a, WSMID idA, WSMHANDLE b, WSMID idB, WSMID* mapped)
{
    if (!a) a = b;
    auto pa = WsmGetPool(a), pb = WsmGetPool(b);
    if (!pa || !pb) return 0;
    const WsmValues& va = WsmLookup(*pa, idA);
    const WsmValues& vb = WsmLookup(*pb, idB);
    if (mapped) *mapped = a == b ? (WsmAddRefs(*pa, idB, 1), idB) : WSMMapStyleID(b, idB, a, 1);
    return va == vb ? 1 : 0;
}

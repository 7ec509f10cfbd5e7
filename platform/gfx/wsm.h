// The named-style manager: pools of styles named by 16-bit ids. A style is a set of
// element values (font, colours, lines, fills, alignment, ...); setting an element gives
// the id of the style with the new values (the same one whenever the values are the same),
// so callers keep ids and store what the calls hand back. Subscriptions count the users of
// an id; watchers hear when what an id stands for changes. A pool is saved and read back
// whole through caller callbacks, and transfers between pools mark what they write and map
// the ids they read. User-interface thread only.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstddef>
#include <cstdint>

// Fixed ids: always there, never changed (setting an element derives a new style).
inline constexpr WSMID WSM_TEXT_DEFAULT = 0;  // the plain text style
inline constexpr WSMID WSM_PLAIN = 0x4000;  // a shape's defaults ("no style")
inline constexpr WSMID WSM_DEFAULT_BASE = 0x5000;  // the base of a document's default style
inline constexpr WSMID WSM_DEFAULT = 0x5001;  // the registered default style
inline constexpr WSMID WSM_NONE = 0xFFFF;

// Elements (16-bit ids; values are pointer-sized: element 35 carries a face name).
// clang-format off
#define WSM_ELEMENTS(X) \
    X(kWsmPoints, 1, 10) /* font size in points (kept with 76) */ \
    X(kWsmFontStyle, 2, 0) /* 1 bold, 2 italic, 4 underline, 8 strike-out */ \
    X(kWsmOrientation, 4, 0) /* 0 across, 1 turned to read upwards, 2 downwards, 5 and 6 stacked */ \
    X(kWsmIndent, 5, 0) \
    X(kWsmAlign, 12, 0) /* 0 general, 1 left, 2 right, 3 centre, 4 general, 5 repeat, 6 across */ \
    X(kWsmVAlign, 13, 4) /* 0 top, 2 middle, 4 bottom */ \
    X(kWsmTextColor, 14, 239) \
    X(kWsmLineWidth, 16, 0) /* the width plus one; 0 the thinnest */ \
    X(kWsmLineKind, 17, 0) /* 0 drawn, 1 no outline */ \
    X(kWsmLineColor, 18, 239) \
    X(kWsmLineDash, 20, 0) /* a dash pattern number (WGLSetEdgeDashedStyle) */ \
    X(kWsmFillPattern, 21, 1) /* WGLSetFillPattern numbers */ \
    X(kWsmFillBack, 22, 239) \
    X(kWsmFillColor, 23, 244) \
    X(kWsmRotation, 24, 0) /* degrees a text of orientation 6 is turned by */ \
    X(kWsmFace, 35, 0) /* the face name, "Arial" when none is set */ \
    X(kWsmWrap, 72, 0) /* 1 words wrap */ \
    X(kWsmNamedLink, 73, 0) /* the named style a cell style follows */ \
    X(kWsmSpill, 74, 0) /* 6: text spilled from a neighbour may cross */ \
    X(kWsmSize, 76, 265) /* font size in 1/26.56 points (points = (v * 100 / 83 + 16) / 32) */ \
    X(kWsmArrows, 83, 0) /* arrowheads at the ends of a line */
// clang-format on
enum WsmElement : uint16_t {
#define WSM_ELEMENT_ENUM(name, id, value) name = id,
    WSM_ELEMENTS(WSM_ELEMENT_ENUM)
#undef WSM_ELEMENT_ENUM
};
inline constexpr uint16_t WSM_ELEMENT_COUNT = 128;  // ids 0..127 hold values
inline constexpr uint16_t WSM_END = 0xFFFF;  // ends an element list

// The font size unit of element 76 (1/26.56 points) and points, both ways.
int32_t WSMSizeToPoints(int32_t size);  // (size x 100 / 83 + 16) / 32
int32_t WSMPointsToSize(int32_t points);  // points x 2656 / 100

struct WSMELEMVALUE {
    uint16_t element;
    intptr_t value;
};

// Pools. Attribute 1: a style goes as soon as its last subscription does (else it stays
// until the pool ends, so ids handed out without a subscription stay valid).
WSMHANDLE WSMInit(uint32_t flags);
uint32_t WSMTerm(WSMHANDLE manager);  // a second call on the same handle answers kWglBadHandle
uint32_t WSMSetStylePoolAttribs(WSMHANDLE manager, uint32_t attribs);

// An element of a style (an unknown id reads as the plain style); 0 for an unknown pool.
intptr_t WSMElemQuery(WSMHANDLE manager, WSMID id, uint16_t element);
// Sets one element (or a list ended by WSM_END) on the style *id and stores the resulting
// id there. flags 1: *id holds a subscription, which moves to the new id.
uint32_t WSMElemSet(WSMHANDLE manager, WSMID* id, uint16_t element, intptr_t value, uint32_t flags);
uint32_t WSMElemSetMulti(WSMHANDLE manager, WSMID* id, const WSMELEMVALUE* values, uint32_t flags);
uint32_t WSMSubscribe(WSMHANDLE manager, WSMID id, uint32_t count);
uint32_t WSMUnsubscribe(WSMHANDLE manager, WSMID id, uint32_t count);
// Test API: the subscriptions an id holds.
uint32_t WSMSubscriptions(WSMHANDLE manager, WSMID id);

// Watchers: told (manager, id) when what an id stands for changes: the registered default
// (WSM_DEFAULT), a style that went (its id may be handed out again), or everything
// (WSM_NONE: a pool read or ended). Answers a cookie for WSMUnwatch.
using WSMWatcher = void (*)(void* user, WSMHANDLE manager, WSMID id);
uint32_t WSMWatch(WSMHANDLE manager, WSMWatcher watcher, void* user);
uint32_t WSMUnwatch(WSMHANDLE manager, uint32_t cookie);

// The text attributes of a style; the style also becomes the text style of the manager's
// system context (WGLGetSysContext), so that measuring there uses it.
struct WSMTEXTATTRS {
    int32_t size;  // element 76
    int32_t points;
    int32_t wrap;  // element 72
    int32_t orientation;  // element 4
    int32_t align;  // element 12
    int32_t valign;  // element 13
    int32_t fontStyle;  // element 2
    int32_t color;  // element 14
    const char* face;  // the pool's copy
};
uint32_t WSMApplyTextID(WSMHANDLE manager, WSMID id, WSMTEXTATTRS* attrs);
// What WSM_DEFAULT stands for from now on.
uint32_t WSMRegisterDefaultStyle(WSMHANDLE manager, WSMID id);
// The style element of a property: (class index << 8) | member; WSM_NONE when none.
uint16_t WSMTraitIDtoStyleElem(uint32_t trait);
// The face names that styles may use (the pool's copy, until the next call).
const char* const* WSMGetFontList(WSMHANDLE manager, int32_t* count);

// Named styles: a new id of its own (never shared with equal styles) with base's values.
uint32_t WSMCreateNamedStyle(WSMHANDLE manager, WSMID* id, WSMID base, uint32_t count);
// Whether two styles have the same values (manager a 0: the same pool as b); mapped (may
// be null) gets b's style in a's pool, subscribed once.
uint32_t WSMNamedStylesIdentical(WSMHANDLE a, WSMID idA, WSMHANDLE b, WSMID idB, WSMID* mapped);

// Between pools: the style of id in from, as an id of to, subscribed count times.
WSMID WSMMapStyleID(WSMHANDLE from, WSMID id, WSMHANDLE to, uint32_t count);
uint32_t WSMCopy(WSMHANDLE from, WSMHANDLE to, WSMID* id);  // *id becomes to's, subscribed once

// Transfers. Marking: WSMSWrite writes only the marked styles. Mapping: WSMSRead merges the
// styles it reads and remembers their new ids for WSMMapID (map mode off: ids map to
// themselves). WSMReset ends either.
uint32_t WSMInitMark(WSMHANDLE manager);
uint32_t WSMMark(WSMHANDLE manager, WSMID id, uint32_t count);
uint32_t WSMInitMap(WSMHANDLE manager);
uint32_t WSMDisableMapMode(WSMHANDLE manager);
WSMID WSMMapID(WSMHANDLE manager, WSMID id, uint32_t count);  // subscribes the answer count times
uint32_t WSMReset(WSMHANDLE manager);
// Records that named style from now is to in the pool that maps last.
uint32_t WSMNamedStyleTransitionTableEntry(WSMID from, WSMID to);

// The saved form: "WSMP", u16 version 1, u32 length of what follows, then u16 default id,
// u32 style count and per style u16 id, u16 element count and per element u8 id, u8 kind
// (0 a 32-bit value, 1 a text: u16 length and its bytes). Little-endian. The callbacks
// answer 0 when they moved all the bytes asked.
using WSMReader = uint32_t (*)(void* stream, void* buffer, uint32_t length);
using WSMWriter = uint32_t (*)(void* stream, const void* data, uint32_t length);
uint32_t WSMSWrite(WSMHANDLE manager, void* stream, WSMWriter writer, uint32_t flags);
// Reads a saved pool whole; bad bytes are refused (kWglBadData, kWglBadVersion, kWglReadFailed)
// and leave the pool as it was.
uint32_t WSMSRead(WSMHANDLE manager, void* stream, WSMReader reader, uint32_t flags);
// WSMSRead over the bytes of a saved pool in memory; bytes left after the pool are not read.
uint32_t WSMSReadBytes(WSMHANDLE manager, const void* data, size_t size);

// Name registry state and the lookups of tool, class and trait names.
#include "framework/kernel/tknamereg.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <strings.h>
#include <array>
#include <cstddef>

namespace {

// Tool numbers in group order.
// clang-format off
#define TK_TOOL_NAMES(X)                                                                      \
    X(DESKTOP) X(OSTRTRT1) X(COMCHART) X(SHARED) X(VARDLE) X(BOOK) X(SHEET) X(UDF) X(DRAW)      \
    X(RIDIDIRI) X(SCRIPT) X(CLASSIC) X(CELLENGINE) X(DATABASE) X(WSL) X(WKVI) X(PRINT)          \
    X(PUZZLE) X(ANIM) X(SYSTEM) X(CUSTOM) X(CHART) X(TABLE) X(OLE) X(VERSMGR) X(SOLVER) X(MAP) \
    X(QETOOL) X(HANJA) X(PREFS) X(DATAOTHER) X(FFTEXT) X(FFXL) X(FFWK) X(SPELLFIND) X(FMEM)    \
    X(QEMM) X(CORVEX) X(KESTRASHARE) X(NETINTER) X(SBOBJ) X(VLMRTOOL) X(TRAITS) X(EXF)         \
    X(CHTMGR) X(HLIGHTER) X(SPECIAL) X(FFWJ) X(FFHTML) X(EXCELSWKT) X(FFOAS) X(WEB) X(SERVER)  \
    X(WPS) X(UNIV) X(TESK)
// clang-format on

constexpr const char* kToolNames[] = {
#define TK_TOOL_NAME_ROW(name) #name,
    TK_TOOL_NAMES(TK_TOOL_NAME_ROW)
#undef TK_TOOL_NAME_ROW
};
// A name's position is its group number, and the lookups run up to kTKToolNameCount, so adding or
// dropping a name must change that constant too.
static_assert(sizeof kToolNames / sizeof kToolNames[0] == kTKToolNameCount);

// The kernel's application-level classes (group 0) by index: names[i] has the index i + 1.
constexpr size_t kApplicationClassCount = [] {
    size_t count = 0;
    for (const TKClassNameRow& row : kTKClassNames) count += TKClassGroup(row.id) == 0;
    return count;
}();
// Names are placed by class index, not by table order: index 1 goes to slot 0. An index above the
// count would write outside the array, which stops compilation, so the group 0 indexes have to run
// from 1 without gaps.
constexpr auto kApplicationClasses = [] {
    std::array<const char*, kApplicationClassCount> names{};
    for (const TKClassNameRow& row : kTKClassNames)
        if (TKClassGroup(row.id) == 0) names[TKClassIndex(row.id) - 1] = row.name;
    return names;
}();

// Lives in zero-filled pool memory without a constructor call, so zero has to be a valid start for
// each field. The lists hold pointers only, so the name arrays must outlive the state.
struct State {
    TKPoolId pool;
    TKNameList classes[kTKClassNameGroups];
    TKNameList traits[kTKTraitNameGroups];
    uint16_t nesting;
};

State* gState = nullptr;

// The 1-based index of name in a list, or 0.
uint32_t IndexIn(const TKNameList& list, const char* name)
{
    // A null slot is skipped but still counted: a match in slot 2 gives 3. Case is ignored and the
    // first match wins.
    for (uint16_t i = 0; i < list.count; ++i)
        if (list.names[i] && strcasecmp(list.names[i], name) == 0) return i + 1u;
    return 0;
}

}  // namespace

void TKNameRegistryInit(const TKNameDescriptor* descriptor)
{
    // A repeated start drops the earlier state and its pool first, which also brings the nesting
    // count back to 0.
    TKNameRegistryTerm();
    TKPoolId pool = TKPoolCreate(0, 0, "CmdHeap", 0);
    auto* state = static_cast<State*>(TKMemAlloc(pool, sizeof(State), kTKMemZeroFill, 0));
    state->pool = pool;
    if (descriptor) {
        for (uint32_t g = 0; g < kTKClassNameGroups; ++g) state->classes[g] = descriptor->classes[g];
        for (uint32_t g = 0; g < kTKTraitNameGroups; ++g) state->traits[g] = descriptor->traits[g];
    }
    // Also applies without a descriptor, since the zero fill leaves each count at 0.
    if (state->classes[0].count == 0)
        state->classes[0] = {kApplicationClasses.data(), uint16_t(kApplicationClasses.size())};
    gState = state;
}

void TKNameRegistryTerm()
{
    if (!gState) return;
    // The pool id lies inside the block about to be freed, so it is read first.
    TKPoolId pool = gState->pool;
    TKMemFree(gState);
    gState = nullptr;
    TKPoolDestroy(pool);
}

const char* TKToolNameOf(uint32_t group) { return group < kTKToolNameCount ? kToolNames[group] : nullptr; }

TKClassId VRDToolIdByName(const char* name)
{
    if (!name) return 0;
    for (uint32_t g = 0; g < kTKToolNameCount; ++g)
        if (strcasecmp(kToolNames[g], name) == 0) return TKToolIdOfGroup(g);
    return 0;
}

TKClassId VRDClassIdByName(const char* name)
{
    if (!gState || !name) return 0;
    // Indexes start at 1, so 0 can stand for no match. When two groups share a name, the lower
    // group wins.
    for (uint32_t g = 0; g < kTKClassNameGroups; ++g)
        if (uint32_t index = IndexIn(gState->classes[g], name)) return TKMakeClassId(g, index);
    return 0;
}

TKClassId VRDTraitIdByName(const char* name)
{
    if (!gState || !name) return 0;
    for (uint32_t g = 0; g < kTKTraitNameGroups; ++g)
        if (uint32_t index = IndexIn(gState->traits[g], name)) return TKMakeTraitId(g, index);
    return 0;
}

void TKRegistryEnter()
{
    if (gState) ++gState->nesting;
}

void TKRegistryLeave()
{
    // Returning here keeps the counter from wrapping from 0 to 65535. Entering without a state is
    // ignored, but leaving without one is reported.
    if (!gState || gState->nesting == 0) {
        TKReportError(kTKErrNoRecorder, nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    --gState->nesting;
}

uint16_t TKRegistryNesting() { return gState ? gState->nesting : 0; }

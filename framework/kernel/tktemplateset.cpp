// Checking a compiled template module before anything runs from it, and finding a template of a
// set by its handle. Every read is bounded by the module's size.
#include "framework/kernel/tktemplateset.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32resource.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks a packed template module completely before copying it into a set, which lets later
// lookups follow its offsets without testing them again. After the 12-byte header comes a table of
// 16-bit offsets, then the templates, each a handle, a step count and its steps. A handle carries
// the tool index in its upper 16 bits and the template's own offset in the lower 16. A search goes
// through a chain of sets and copies the steps out.
constexpr size_t kHeaderBytes = 12;
constexpr size_t kTemplateHead = 5;  // the handle and the step count
constexpr size_t kStepBytes = 5;

uint16_t Read16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
uint32_t Read32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool IsStep(uint8_t op)
{
    switch (TKTemplateStep(op)) {
    case TKTemplateStep::kEnable:
    case TKTemplateStep::kDisable:
    case TKTemplateStep::kCheck:
    case TKTemplateStep::kUncheck:
    case TKTemplateStep::kShow:
    case TKTemplateStep::kHide:
    case TKTemplateStep::kRun:
        return true;
    }
    return false;
}

[[noreturn]] void Refuse() { TKThrow(kTKErrReadFailed); }

// The offset of the handle's template in a checked module, or 0.
size_t OffsetOf(const TKTemplateSet& set, uint32_t handle)
{
    const std::vector<uint8_t>& b = set.bytes;
    // Handles of another tool are turned away without a search. The answer 0 can stand for not
    // found because no template begins inside the header.
    if (b.size() < kHeaderBytes || (handle >> 16) != set.toolIndex) return 0;
    const uint16_t count = Read16(&b[6]);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = Read16(&b[kHeaderBytes + 2 * i]);
        if (Read32(&b[at]) == handle) return at;
    }
    return 0;
}

}  // namespace

void TKTemplateSetLoad(TKTemplateSet* set, const uint8_t* bytes, size_t size)
{
    if (!bytes || size < kHeaderBytes || std::memcmp(bytes, "VTM1", 4) != 0) Refuse();
    const uint16_t tool = Read16(bytes + 4);
    const uint16_t count = Read16(bytes + 6);
    if (Read32(bytes + 8) != size || size > 0x10000 || tool > 63) Refuse();
    const size_t table = kHeaderBytes + 2 * size_t(count);
    if (table > size) Refuse();
    size_t floor = table;  // where the next template may begin
    std::vector<uint32_t> handles, runs;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = Read16(bytes + kHeaderBytes + 2 * i);
        // Templates must lie in table order without overlapping. The test against size comes
        // before the subtraction, which is unsigned and would wrap to a huge number.
        if (at < floor || at > size || size - at < kTemplateHead) Refuse();
        // For tool 3 and offset 0x20 the handle must read 0x00030020.
        if (Read32(bytes + at) != (uint32_t(tool) << 16 | at)) Refuse();
        const size_t steps = bytes[at + 4];
        // A template at 20 with 2 steps ends at 20 + 5 + 10 = 35, and the next one may begin there
        // or later.
        const size_t end = at + kTemplateHead + steps * kStepBytes;
        const size_t limit = i + 1 < count ? Read16(bytes + kHeaderBytes + 2 * (i + 1)) : size;
        if (end > size || end > limit) Refuse();
        for (size_t s = 0; s < steps; ++s) {
            const uint8_t* step = bytes + at + kTemplateHead + s * kStepBytes;
            if (!IsStep(step[0])) Refuse();
            if (TKTemplateStep(step[0]) == TKTemplateStep::kRun) runs.push_back(Read32(step + 1));
        }
        handles.push_back(uint32_t(tool) << 16 | at);
        floor = end;
    }
    // A run step may name a template further on, so its target can be checked only once all
    // handles are known. It must lie in this same module.
    for (uint32_t run : runs)
        if (std::find(handles.begin(), handles.end(), run) == handles.end()) Refuse();
    // The set is changed only after the last check, so a refused module leaves it as it was.
    set->toolIndex = tool;
    set->bytes.assign(bytes, bytes + size);
}

bool TKTemplateSetFromModule(TKTemplateSet* set, uint32_t module)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kTKTemplateResourceId),
                                MAKEINTRESOURCEA(kTKTemplateResourceType));
    HGLOBAL loaded = found ? LoadResource(module, found) : 0;
    const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    // A module without the resource answers false, while one whose contents fail the checks raises
    // an error.
    if (!bytes) return false;
    TKTemplateSetLoad(set, bytes, SizeofResource(module, found));
    return true;
}

bool TKTemplateFind(const TKTemplateSet* set, uint32_t handle,
                    std::vector<std::pair<TKTemplateStep, uint32_t>>* steps)
{
    for (; set; set = set->next) {
        if (const size_t at = OffsetOf(*set, handle)) {
            const uint8_t* t = set->bytes.data() + at;
            // The list is emptied only on a match, so a failed search leaves the caller's steps
            // alone.
            steps->clear();
            for (size_t s = 0; s < t[4]; ++s) {
                const uint8_t* step = t + kTemplateHead + s * kStepBytes;
                steps->push_back({TKTemplateStep(step[0]), Read32(step + 1)});
            }
            return true;
        }
        // The inner sets of a set are searched before the next one in the chain.
        if (set->inner && TKTemplateFind(set->inner, handle, steps)) return true;
    }
    return false;
}

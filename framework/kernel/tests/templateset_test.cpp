// A tool's template module: a whole one is found by its handles with its steps in order (a
// step may run another of its templates), the sets chained to it are searched after it, and a
// module that does not hold together is refused at load with the read error, the set left empty.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktemplateset.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Numbers in a module are stored low byte first.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites four bytes that must already be there; it does not grow the buffer.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Tool 6 with two templates: 0x20 enables 0x68091 and disables 0x68092; 0x40 checks 0x68093.
std::vector<uint8_t> Module()
{
    // The header is the magic at 0, the tool index at 4, the number of templates at 6, the total
    // size at 8 and 16-bit offsets from 12. A template is its handle, a byte with its number of
    // steps, and five bytes for each step: a letter and a handle.
    std::vector<uint8_t> b = {'V', 'T', 'M', '1'};
    Put16(b, 6);
    Put16(b, 2);
    // A place for the total size, which is known only at the end and filled in there.
    Put32(b, 0);
    Put16(b, 0x20);
    Put16(b, 0x40);
    // Padding, so that the template begins exactly where its offset says.
    b.resize(0x20, 0);
    // A handle is the tool index in the upper 16 bits and the template's offset in the lower ones:
    // tool 6 at 0x20 is 0x60020.
    Put32(b, 0x60020);
    // The first step's letter lands at 0x25 and its handle at 0x26, the second step's letter at
    // 0x2A. The tests below patch these positions directly.
    b.push_back(2);
    b.push_back('e');
    Put32(b, 0x68091);
    b.push_back('d');
    Put32(b, 0x68092);
    b.resize(0x40, 0);
    Put32(b, 0x60040);
    b.push_back(1);
    b.push_back('c');
    Put32(b, 0x68093);
    // 0x40 bytes, then 4 for the handle, 1 for the count and 5 for the step make 0x4A.
    Set32(b, 8, uint32_t(b.size()));
    return b;
}

using Steps = std::vector<std::pair<TKTemplateStep, uint32_t>>;

TEST(TemplateSet, AWholeModuleFindsEachTemplateByItsHandle)
{
    const std::vector<uint8_t> bytes = Module();
    TKTemplateSet set;
    TKTemplateSetLoad(&set, bytes.data(), bytes.size());
    Steps steps;
    ASSERT_TRUE(TKTemplateFind(&set, 0x60020, &steps));
    EXPECT_EQ(steps, (Steps{{TKTemplateStep::kEnable, 0x68091}, {TKTemplateStep::kDisable, 0x68092}}));
    ASSERT_TRUE(TKTemplateFind(&set, 0x60040, &steps));
    EXPECT_EQ(steps, (Steps{{TKTemplateStep::kCheck, 0x68093}}));
    EXPECT_FALSE(TKTemplateFind(&set, 0x60030, &steps)) << "no template begins there";
    EXPECT_FALSE(TKTemplateFind(&set, 0x50020, &steps)) << "another tool's handle";

    // A step that runs the other template.
    std::vector<uint8_t> running = Module();
    // Only the first step changes: its letter at 0x25 and its handle at 0x26. The lookup must hand
    // back the run step itself, not the steps of the template it names.
    running[0x25] = 'r';
    Set32(running, 0x26, 0x60040);
    TKTemplateSet second;
    TKTemplateSetLoad(&second, running.data(), running.size());
    ASSERT_TRUE(TKTemplateFind(&second, 0x60020, &steps));
    EXPECT_EQ(steps.front(), (std::pair{TKTemplateStep::kRun, 0x60040u}));
}

TEST(TemplateSet, TheChainedSetsAreSearchedInnerFirstThenNext)
{
    const std::vector<uint8_t> bytes = Module();
    std::vector<uint8_t> other = Module();
    // The tool index and both handles have to change together, since a handle that disagrees with
    // its place is refused at load.
    other[4] = 5;  // tool 5: its handles say so
    Set32(other, 0x20, 0x50020);
    Set32(other, 0x40, 0x50040);
    TKTemplateSet first, inner, next;
    TKTemplateSetLoad(&first, bytes.data(), bytes.size());
    TKTemplateSetLoad(&inner, other.data(), other.size());
    TKTemplateSetLoad(&next, other.data(), other.size());
    // The edit is made in the set's own bytes after loading, so inner, loaded from the same
    // buffer, keeps its enabling step. That difference tells which set answered.
    next.bytes[0x25] = 'u';  // the next set's copy unchecks instead
    Set32(next.bytes, 0x26, 0x68094);
    first.inner = &inner;
    first.next = &next;
    Steps steps;
    ASSERT_TRUE(TKTemplateFind(&first, 0x50020, &steps));
    EXPECT_EQ(steps.front(), (std::pair{TKTemplateStep::kEnable, 0x68091u})) << "the inner set's";
    // With the inner set unhooked, the same handle must now be found through next.
    first.inner = nullptr;
    ASSERT_TRUE(TKTemplateFind(&first, 0x50020, &steps));
    EXPECT_EQ(steps.front(), (std::pair{TKTemplateStep::kUncheck, 0x68094u})) << "the next set's";
}

TEST(TemplateSet, AModuleThatDoesNotHoldTogetherIsRefusedAtLoad)
{
    // Each entry spoils a whole module in one respect and leaves the rest valid as far as it can,
    // so that the refusal comes from the check the entry is named after.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(7); }},
        {"another magic", [](std::vector<uint8_t>& b) { b[3] = '2'; }},
        {"cut inside the last template",
         [](std::vector<uint8_t>& b) {
             // The size field is corrected after the cut; otherwise the wrong size alone would
             // cause the refusal.
             b.resize(b.size() - 2);
             Set32(b, 8, uint32_t(b.size()));
         }},
        {"a size the bytes do not have",
         [](std::vector<uint8_t>& b) { Set32(b, 8, uint32_t(b.size() + 1)); }},
        {"a tool index beyond 63", [](std::vector<uint8_t>& b) { b[4] = 64; }},
        {"more offsets than bytes", [](std::vector<uint8_t>& b) { b[7] = 0x80; }},
        {"an offset past the end", [](std::vector<uint8_t>& b) { b[14] = 0xF0; }},
        {"an offset inside the table", [](std::vector<uint8_t>& b) { b[12] = 4; }},
        {"offsets out of order",
         [](std::vector<uint8_t>& b) {
             b[12] = 0x40;
             b[14] = 0x20;
         }},
        {"a handle that names another place", [](std::vector<uint8_t>& b) { Set32(b, 0x20, 0x60021); }},
        {"a template that runs into the next", [](std::vector<uint8_t>& b) { b[0x24] = 6; }},
        {"steps past the end", [](std::vector<uint8_t>& b) { b[0x44] = 200; }},
        {"a step that is no opcode", [](std::vector<uint8_t>& b) { b[0x2A] = 'x'; }},
        {"a run of a handle that names no template",
         [](std::vector<uint8_t>& b) {
             // The letter is a valid one; only the target is wrong, as 0x60030 lies in the padding
             // between the two templates.
             b[0x25] = 'r';
             Set32(b, 0x26, 0x60030);
         }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = Module();
        c.spoil(bytes);
        // The exact bytes, so that a read past them is one past the buffer.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        // A new set for each case, so that the emptiness checked below is not left over from the
        // case before.
        TKTemplateSet set;
        const TKCaught caught = TKCatch([&] { TKTemplateSetLoad(&set, exact.data(), exact.size()); });
        EXPECT_TRUE(caught.raised) << c.what;
        EXPECT_EQ(caught.code, kTKErrReadFailed) << c.what;
        EXPECT_TRUE(set.bytes.empty()) << c.what;
    }
}

}  // namespace

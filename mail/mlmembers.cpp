// The member table of the mail-routing tool (group 37): the send methods of the routing
// object's %Mailable part (class index 3), with their script names and arguments.
#include "mail/mltool.h"

#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

constexpr uint32_t kText = TKTypeWord(1, 1) | kTKTypeOptional;
constexpr uint32_t kLong = TKTypeWord(1, 2) | kTKTypeOptional;

// The fifteen send arguments: texts for the recipients, addresses, note, attachment and reply,
// numbers for the others. Any number of them may be given.
constexpr uint32_t kArguments[] = {kText, kText, kText, kText, kLong, kLong, kLong, kLong,
                                   kLong, kLong, kText, kLong, kLong, kLong, kLong};
constexpr auto Variants()
{
    std::array<TKCommandRecord, std::size(kArguments) + 1> variants{};
    for (uint32_t n = 0; n < variants.size(); ++n) variants[n] = {0, n, kArguments};
    return variants;
}
constexpr auto kVariants = Variants();
// Send takes the first fourteen.
constexpr uint8_t kSendVariants = std::size(kArguments);

constexpr TKCommandRow kMailableRows[] = {
    {kMLCmdSend, {"Send", 0, kVariants.data(), kSendVariants, 0, 0}},
    {kMLCmdSend15, {"Send15", 0, kVariants.data(), uint8_t(kVariants.size()), 0, 0}},
    {kMLCmdStartToSend, {"StartToSend", 0, kVariants.data(), uint8_t(kVariants.size()), 0, 0}},
};
constexpr auto kMailable = TKMemberTable<kMailableRows>();

const TKClassTable kClasses[] = {
    {},  // %Corvex
    {},  // %Mail
    {kMailable.data(), uint16_t(kMailable.size()), nullptr, 0, nullptr, 0},
};
static_assert(std::size(kClasses) == TKClassSlot(kMLTraitMailable) + 1);
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void MLRegisterMembers() { TKRegisterToolTable(kMLToolGroup, &kTool); }
void MLWithdrawMembers() { TKRegisterToolTable(kMLToolGroup, nullptr); }

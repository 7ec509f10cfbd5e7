// The member table of the mail-routing tool (group 37): the methods of the application's %Mail
// part and the send methods of the routing object's %Mailable part, with their script names
// and arguments.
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

// The application's mail object: UserLogin's three texts; SendMail's four texts, a truth value
// and three numbers; SendMail9 with a ninth number.
constexpr uint32_t kBool = TKTypeWord(1, 5) | kTKTypeOptional;
constexpr uint32_t kLoginArguments[] = {kText, kText, kText};
constexpr uint32_t kMailArguments[] = {kText, kText, kText, kText, kBool, kLong, kLong, kLong, kLong};
template <uint32_t N>
constexpr auto VariantsOf(const uint32_t* arguments)
{
    std::array<TKCommandRecord, N + 1> variants{};
    for (uint32_t n = 0; n <= N; ++n) variants[n] = {0, n, arguments};
    return variants;
}
constexpr auto kLoginVariants = VariantsOf<std::size(kLoginArguments)>(kLoginArguments);
constexpr auto kMailVariants = VariantsOf<std::size(kMailArguments)>(kMailArguments);
constexpr TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
constexpr TKCommandRow kMailRows[] = {
    {kMLCmdUserLogin, {"UserLogin", 0, kLoginVariants.data(), uint8_t(kLoginVariants.size()), 0, 0}},
    {kMLCmdSendMail, {"SendMail", 0, kMailVariants.data(), uint8_t(kMailVariants.size() - 1), 0, 0}},
    {kMLCmdSendMail9, {"SendMail9", 0, kMailVariants.data(), uint8_t(kMailVariants.size()), 0, 0}},
    {kMLCmdReadMail, {"ReadMail", 0, kNoArguments, 1, 0, 0}},
};
constexpr auto kMail = TKMemberTable<kMailRows>();

const TKClassTable kClasses[] = {
    {},  // %Corvex
    {kMail.data(), uint16_t(kMail.size()), nullptr, 0, nullptr, 0},
    {kMailable.data(), uint16_t(kMailable.size()), nullptr, 0, nullptr, 0},
};
static_assert(std::size(kClasses) == TKClassSlot(kMLTraitMailable) + 1);
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void MLRegisterMembers() { TKRegisterToolTable(kMLToolGroup, &kTool); }
void MLWithdrawMembers() { TKRegisterToolTable(kMLToolGroup, nullptr); }

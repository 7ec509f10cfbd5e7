// Help topics of the @functions for the edit line, by function index + 1. The topics are numbers
// of the help system; the functions without a topic of their own answer the general one.
#include "core/formula/fmscan.h"

namespace {

// X(entry, topic)
#define FM_HELP_TOPICS(X) \
    X(1, 2216) \
    X(3, 2048)

struct Topics {
    uint32_t entry[352];
    constexpr Topics() : entry()
    {
        for (uint32_t& t : entry) t = kFMTopicNoFunction;
#define FM_HELP_TOPIC(i, topic) entry[i] = topic;
        FM_HELP_TOPICS(FM_HELP_TOPIC)
#undef FM_HELP_TOPIC
    }
};
constexpr Topics kTopics;

}  // namespace

uint32_t FMFunctionHelpTopic(uint32_t entry)
{
    return entry < 352 ? kTopics.entry[entry] : kFMTopicNoFunction;
}

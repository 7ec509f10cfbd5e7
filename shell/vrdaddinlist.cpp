// The stored list of add-ins: value 59 holds one 32-bit number per add-in (not 0: opened at
// start), value 60 the names, each ended by a 0 byte, in the system's character set.
#include "shell/vrdaddinlist.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknest.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tksched.h"
#include "framework/windows/tkwcollection.h"
#include "platform/codepage/cplibrary.h"
#include "shell/vrdappl.h"
#include "shell/vrdopenqueue.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the add-in list as two parallel stored values joined only by position: the n-th number
// belongs to the n-th name. Reading pairs them into collection items, and start-up goes through
// that same reader before it queues add-ins to open. Writing walks the collection once and
// replaces both values together, which keeps the positions in step. The remaining routines
// recognise an add-in document by its option bit and have the add-in manager close up at the end.
constexpr uint16_t kLoadFlags = 59;
constexpr uint16_t kNames = 60;
constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kSystemCodePage = 2;

// A stored value's bytes; empty when it is missing or cannot be read.
std::vector<char> Stored(uint16_t record)
{
    uint32_t size = 0;
    uint8_t type = 0;
    if (!TKRegQuery(record, &size, &type) || size == 0) return {};
    std::vector<char> bytes(size);
    TKRegData data{};
    data.data = bytes.data();
    data.kind = 1;
    if (!TKRegReadIfPresent(record, &data, &size)) return {};
    bytes.resize(size);
    return bytes;
}

// The text converted between the two sets, whole: the converter is asked for the size first.
std::string Converted(const char* text, size_t length, TKCodePage from, TKCodePage to)
{
    uint32_t size = 0;
    TKCharConvertCount(text, int32_t(length), from, nullptr, &size, 0, to, nullptr);
    // One byte more than the counted size leaves space for the ending 0 that kCPLTerminate asks
    // for.
    std::string out(size_t(size) + 1, '\0');
    uint32_t room = uint32_t(out.size());
    // A failed conversion hands back the text unconverted, so a name is not lost and the pairing
    // with its number holds.
    if (TKCharConvert(text, int32_t(length), from, out.data(), &room, kCPLTerminate, to, nullptr) != 0)
        return std::string(text, length);
    out.resize(std::strlen(out.c_str()));
    return out;
}

}  // namespace

void TKReadAddinList(void*, TKCollection* collection)
{
    const std::vector<char> numbers = Stored(kLoadFlags);
    const std::vector<char> names = Stored(kNames);
    size_t at = 0;
    // With 8 bytes of numbers and the names "a", "bc", at goes 0, 2, 5 and the loop ends after two
    // items.
    for (size_t i = 0; (i + 1) * sizeof(int32_t) <= numbers.size() && at < names.size(); ++i) {
        // A name runs to its 0 byte or to the end of the value, never beyond.
        const char* name = names.data() + at;
        const void* end = std::memchr(name, 0, names.size() - at);
        const size_t length = end ? size_t(static_cast<const char*>(end) - name) : names.size() - at;
        if (length == 0) break;
        // For a last name without its 0 byte this lands one past the end, which the loop's test
        // then stops.
        at += length + 1;
        int32_t number = 0;
        // Copied bytewise because the buffer is plain char data, not an array of int32_t.
        std::memcpy(&number, numbers.data() + i * sizeof number, sizeof number);
        const std::string text = Converted(name, length, kSystemCodePage, kInterfaceCodePage);
        TKCollectionAdd(collection, text.c_str(), number, kTKItemOwnsName, 0);
    }
}

void TKWriteAddinList(void*, TKCollection* collection)
{
    std::vector<char> numbers;
    std::string names;
    for (uint32_t i = 0; i < collection->Count(); ++i) {
        const int32_t number = TKCollectionGetValue(collection, int32_t(i));
        const char* bytes = reinterpret_cast<const char*>(&number);
        numbers.insert(numbers.end(), bytes, bytes + sizeof number);
        const char* name = TKCollectionGetName(collection, int32_t(i));
        // A null name is stored as an empty one, so that each number still has its entry.
        names +=
            Converted(name ? name : "", name ? std::strlen(name) : 0, kInterfaceCodePage, kSystemCodePage);
        names += '\0';
    }
    TKRegData data{};
    data.kind = 1;
    data.data = numbers.data();
    TKRegWrite(kLoadFlags, &data, uint32_t(numbers.size()), false);
    data.data = names.data();
    TKRegWrite(kNames, &data, uint32_t(names.size()), false);
}

bool VRDIsAddinDocument(TKcObject* document)
{
    // A null document, or one without nesting counters, counts as no add-in.
    auto* options = document ? static_cast<TKNestCounters*>(document->CastTo(kTKNestCountersTrait)) : nullptr;
    return options && (options->Mask() & kVRDAddinDocument);
}

// Init calls this before it queues the automatic-open folder and the command line's document, so
// the add-ins are queued ahead of those.
void VRDOpenStartupAddins(VRDcAppl* app)
{
    TKCollection list(0, 0);
    TKReadAddinList(nullptr, &list);
    for (uint32_t i = 0; i < list.Count(); ++i)
        if (TKCollectionGetValue(&list, int32_t(i)))
            VRDQueueOpenDoc(app, TKCollectionGetName(&list, int32_t(i)), kVRDOpenAddIn, false, nullptr);
}

void VRDSaveAndCloseAddins(VRDcAppl* app)
{
    // Terminate calls this first, while the desktop's windows still exist.
    auto* addins =
        static_cast<VRDcAddinIface*>(TKContainerFindObject(&app->collection, kSBIfaceMacroCommands));
    if (addins && addins->SaveAndCloseAddins() && app->scheduler) TKSchedulerDispatch(app->scheduler, 1, 0);
}

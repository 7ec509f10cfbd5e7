// The edit line's reference commands on the construct at the cursor: cycling the "$" signs of a
// reference, and showing a reference by its range name.
#include "core/formula/fmscan_internal.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmdecomp_internal.h"

#include "core/cellmgr/cellmgr.h"

#include <cstring>
#include <string>

namespace {

struct NameSearch {
    const CMRefRecord* range;
    uint32_t matches;
    const char* first;
    bool analysisNames;  // names of the data-analysis tool were met
};

int32_t MatchName(const CMRefRecord* entry, const char* name, void* user)
{
    NameSearch& s = *static_cast<NameSearch*>(user);
    uint8_t kind = entry->kind & 0x0F;
    if (kind == kCMRefAnalysisName) s.analysisNames = true;
    if (kind != kCMRefLocalName || entry->first != s.range->first || entry->last != s.range->last) return 0;
    if (!s.matches++) s.first = name;
    return 0;
}

// The names of the open document whose range equals the reference.
NameSearch FindNames(const CMRefRecord* range, bool empty)
{
    NameSearch s{range, 0, nullptr, false};
    if (empty || (range->fileId < -2 && !CMLinkIsLoaded(range->fileId))) return s;
    CMRefRecord ordered = *range;
    CMRangeOrder(&ordered);
    s.range = &ordered;
    CMRangeNameForEach(MatchName, &s, 0);
    s.range = range;
    return s;
}

bool Put(const std::string& text, char** out, size_t room)
{
    if (text.size() + 1 > room) return false;
    std::memcpy(*out, text.c_str(), text.size() + 1);
    *out += text.size();
    return true;
}

// "$" put in at the operand's start, after its file part, or taken away when one stands there.
std::string ToggleDollar(const std::string& operand, size_t filePart)
{
    std::string text = operand;
    if (filePart < text.size() && text[filePart] == '$')
        text.erase(filePart, 1);
    else
        text.insert(filePart, 1, '$');
    return text;
}

// Each corner's relative bits counted on by one, so that the eight combinations follow in turn.
uint8_t CycleMarks(uint8_t flags)
{
    uint8_t first = uint8_t(((flags & 0x07) + 1) & 0x07), last = uint8_t((((flags >> 3) & 0x07) + 1) & 0x07);
    return uint8_t((flags & 0xC0) | first | last << 3);
}

bool SeveralSheets()
{
    int32_t file = CMSheetFileIndex(CMAddrSheet(FMCurrentCell()));
    uint32_t last = 0;
    uint32_t first = CMFileSheetRange(int16_t(file < 0 ? 0 : file), &last);
    return last > first;
}

}  // namespace

uint32_t FMRangeTextCommand(uint32_t mode, const char* text, uint32_t* position, uint32_t* length, char** out,
                            size_t room)
{
    CMRefRecord range;
    int parse = 0;
    size_t filePart = 0;
    uint32_t code = FMRangeTextAtFor(mode, text, position, length, &range, &parse, &filePart);
    if (room) **out = '\0';
    std::string operand(text + *position, code >= kFMPosReference ? *length : 0);
    if (code == kFMPosOperand && mode == kFMScanCycleAbsolute)
        return Put(ToggleDollar(operand, filePart), out, room) ? code : kFMPosNoName;
    if (code != kFMPosReference && !(code == kFMPosOperand && mode == kFMScanReplaceByName)) return code;

    bool empty = code == kFMPosOperand;
    NameSearch names = FindNames(&range, empty);
    bool allRelative = (range.flags & 0x3F) == 0x3F;
    if (mode == kFMScanCycleAbsolute) {
        if (names.matches == 1)
            return Put((allRelative ? "$" : "") + std::string(names.first), out, room) ? code : kFMPosNoName;
        CMRefRecord cycled = range;
        cycled.flags = CycleMarks(range.flags);
        std::string written = operand.substr(0, filePart);
        // A sheet written in the reference stays written.
        bool sheetWritten = operand.find(':') != std::string::npos;
        FMAppendRangeText(written, cycled, sheetWritten ? 0xFFFFFFFFu : CMAddrSheet(FMCurrentCell()));
        return Put(written, out, room) ? code : kFMPosNoName;
    }
    if (mode != kFMScanReplaceByName) return code;
    if (names.matches == 1)
        return Put((allRelative ? "" : "$") + std::string(names.first), out, room) ? code : kFMPosNoName;
    if (names.matches > 1 || names.analysisNames || SeveralSheets()) return kFMPosNoName;
    return kFMPosNothing;
}

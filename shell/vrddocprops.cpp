// Reading and setting the document properties of a container, and the limits of its texts.
#include "shell/vrddocprops.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocstate.h"
#include "shell/vrdpropset.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kPasswordMask = 780;
constexpr uint32_t kMinutesOfDay = 24 * 60;

struct TextMember {
    uint32_t id;
    int slot;  // in the document information
    uint32_t limit;  // characters
};
// Read and Write both look in this table before their switch, so an id listed here is handled as
// text and never reaches a case below. The slot is the index into the text array of the document
// information, and the numbers jump from 5 to 9, so a row's place in the table is not its slot.
constexpr TextMember kTexts[] = {
    {kVRDDocDescription, 0, 257}, {kVRDDocTitle, 1, 257},      {kVRDDocSubject, 2, 257},
    {kVRDDocKeywords, 3, 257},    {kVRDDocRevisions, 4, 2049}, {kVRDDocLastEditor, 5, 129},
    {kVRDDocAuthor, 9, 129},
};

const TextMember* TextOf(uint32_t id)
{
    for (const TextMember& t : kTexts)
        if (t.id == id) return &t;
    return nullptr;
}

struct FlagMember {
    uint32_t id;
    uint32_t bit;
};
// These rows serve reading only. Write has its own cases for four of them (AlwaysReserve,
// NoDocInfo, DataProtected and DesignMode); setting Embedded, HasPassword or FormatProtected ends
// in its default case and changes nothing.
constexpr FlagMember kFlags[] = {
    {kVRDDocAlwaysReserve, kVRDDocFlagAlwaysReserve}, {kVRDDocEmbedded, kVRDDocFlagEmbedded},
    {kVRDDocHasPassword, kVRDDocFlagHasPassword},     {kVRDDocFormatProtected, kVRDDocFlagFormatProtected},
    {kVRDDocDataProtected, kVRDDocFlagDataProtected}, {kVRDDocDesignMode, kVRDDocFlagDesignMode},
    {kVRDDocNoDocInfo, kVRDDocFlagNoDocInfo},
};

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void SetText(TKValue* value, const std::string& text) { TKValueSetString(value, text.c_str(), 0); }
void SetLong(TKValue* value, uint32_t v) { TKValueSet(value, v, kTKValLong); }
void SetBool(TKValue* value, bool v) { TKValueSet(value, v ? 1 : 0, kTKValBool); }
void SetReal(TKValue* value, double v) { TKValueSetReal(value, v); }

double RealOf(const TKValue* value)
{
    // A value that is not a real is taken as a signed 32-bit number, so a payload of 0xFFFFFFFF
    // gives -1.0 and not 4294967295.0.
    return value->type == kTKValReal ? TKValueReal(value) : double(int32_t(value->payload));
}

// The value's text, or empty when it holds none.
const char* TextOfValue(const TKValue* value)
{
    return value->type == kTKValText && value->payload ? reinterpret_cast<const char*>(value->payload) : "";
}

// Sets or clears the bit through the undo log.
void SetFlag(VRDcCNVardle* doc, uint32_t bit, bool on)
{
    // Setting a flag to the state it already has must not leave an entry in the undo log.
    if (bool(doc->flags & bit) == on) return;
    // The word has to be saved before it changes, or the log would keep the new state as the old
    // one.
    TKUndoSaveWord(&doc->flags, kTKUndoMode);
    doc->flags = on ? doc->flags | bit : doc->flags & ~bit;
}

void Read(VRDcCNVardle* doc, TKValue* value, uint32_t id)
{
    if (const TextMember* t = TextOf(id)) {
        SetText(value, doc->info.texts[t->slot]);
        return;
    }
    for (const FlagMember& f : kFlags)
        if (f.id == id) {
            SetBool(value, doc->flags & f.bit);
            return;
        }
    switch (id) {
    case kVRDDocIsOpen:
        SetBool(value, true);
        return;
    case kVRDDocShortName:
        SetText(value, doc->fileName ? VRDFileNameGetNameExt(doc->fileName) : "");
        return;
    case kVRDDocLocation:
    case kVRDDocPath:
        // A placeholder name still answers the short name above, but it gives an empty text for
        // the location and the path.
        SetText(value, doc->fileName && !doc->fileName->IsPlaceholder()
                           ? doc->fileName->GetDirectoryPath(true)
                           : "");
        return;
    case kVRDDocChanged:
        SetBool(value, VRDDocIsChanged(doc));
        return;
    case kVRDDocCreationDateVal:
    case kVRDDocModifiedDateVal:
    case kVRDDocLastPrintedVal:
        // The subtraction needs the three ids to be consecutive in this order: creation is date 0,
        // modification 1 and last printing 2. VRDDocInitFromFile fills dates 0 and 1 by the same
        // numbering.
        SetReal(value, doc->info.dates[id - kVRDDocCreationDateVal]);
        return;
    case kVRDDocOpenDateVal:
        SetReal(value, doc->openDate);
        return;
    case kVRDDocSize:
        SetLong(value, doc->size);
        return;
    case kVRDDocRevs:
        SetLong(value, doc->info.revision);
        return;
    case kVRDDocEditingTime: {
        // Serials count days, so 0.0625 of a day since opening is 90 minutes; with 30 minutes
        // stored, the answer is 120. An open date of 0 means none is known and adds nothing.
        const double since = doc->openDate ? (VRDDocSerialNow() - doc->openDate) * kMinutesOfDay : 0;
        // Part of a minute is dropped, and a clock set back behind the open date counts as 0,
        // because a negative double must not be converted to an unsigned number. Reading leaves
        // the stored minutes as they were.
        SetLong(value, doc->info.editingMinutes + uint32_t(since > 0 ? std::floor(since) : 0));
        return;
    }
    case kVRDDocPassword:
        // A mask only: the password itself is never kept.
        SetText(value, doc->flags & kVRDDocFlagHasPassword ? VRDToolText(kPasswordMask) : "");
        return;
    case kVRDDocBlock: {
        static const uint8_t none[16] = {};
        if (std::memcmp(doc->block, none, sizeof none) == 0) {
            SetText(value, "");
            return;
        }
        TKValueSet(value, reinterpret_cast<uintptr_t>(doc->block), kTKValRecord);
        return;
    }
    case kVRDDocTextCodePage:
        SetLong(value, doc->textCodePage);
        return;
    default:
        return;
    }
}

void Write(VRDcCNVardle* doc, const TKValue* value, uint32_t id)
{
    if (TextOf(id)) {
        // A value that holds no text arrives here as an empty string, so setting a text member
        // from a number clears it.
        VRDDocSetText(doc, TextOfValue(value), id);
        return;
    }
    const uint32_t word = uint32_t(value->payload);
    switch (id) {
    case kVRDDocChanged:
        // NoteModified takes its flag the other way round: 0 marks the document changed and 1
        // marks it saved. Setting the property to true therefore passes 0.
        doc->NoteModified(word != 0 ? 0 : 1, kTKUndoMode);
        return;
    case kVRDDocAlwaysReserve:
        // Only exactly 1 turns this flag and the next one on; a 2 turns them off. The two
        // protection and design flags after them take any non-zero word as on.
        SetFlag(doc, kVRDDocFlagAlwaysReserve, word == 1);
        return;
    case kVRDDocNoDocInfo:
        SetFlag(doc, kVRDDocFlagNoDocInfo, word == 1);
        return;
    case kVRDDocDataProtected:
        SetFlag(doc, kVRDDocFlagDataProtected, word != 0);
        return;
    case kVRDDocDesignMode:
        SetFlag(doc, kVRDDocFlagDesignMode, word != 0);
        return;
    case kVRDDocCreationDateVal:
    case kVRDDocModifiedDateVal:
    case kVRDDocLastPrintedVal:
        // From here on the members are stored directly, without the undo entry that SetFlag makes
        // for the flags.
        doc->info.dates[id - kVRDDocCreationDateVal] = RealOf(value);
        return;
    case kVRDDocOpenDateVal:
        doc->openDate = RealOf(value);
        return;
    case kVRDDocLastPrinted:
        // Fail does not return, so control cannot run on into the size case.
        Fail(kTKErrReadOnly);
    case kVRDDocSize:
        doc->size = word;
        return;
    case kVRDDocRevs:
        doc->info.revision = uint16_t(word);
        return;
    case kVRDDocEditingTime:
        doc->info.editingMinutes = word;
        return;
    case kVRDDocPassword:
        // Setting a password only checks its length: 15 bytes pass and 16 raise. Nothing is
        // stored, and the HasPassword flag stays as it is.
        if (std::strlen(TextOfValue(value)) >= 16) Fail(kVRDErrPasswordTooLong);
        return;
    case kVRDDocTextCodePage:
        doc->textCodePage = uint16_t(word);
        return;
    default:
        return;
    }
}

double FileSerial(uint32_t missing, const VRDFileDate& d, const VRDFileClock& t)
{
    // A non-zero result of the file time calls means there is no time to use; the serial is then 0
    // and the date and clock are not looked at.
    return missing ? 0 : VRDDocSerialOfDate(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

}  // namespace

void VRDDocInitFromFile(VRDcCNVardle* doc)
{
    if (doc->fileName) {
        VRDFileDate date{};
        VRDFileClock clock{};
        uint32_t missing = doc->fileName->GetCreationTime(&date, &clock);
        doc->info.dates[0] = FileSerial(missing, date, clock);
        missing = doc->fileName->GetLastWriteTime(&date, &clock);
        doc->info.dates[1] = FileSerial(missing, date, clock);
        uint32_t size = 0;
        doc->size = doc->fileName->GetSize(&size) ? 0 : size;
    } else {
        // Memory is taken first and the name is built in it afterwards, so the two failures are
        // handled apart: no memory raises at once, while a failing constructor has its memory
        // freed below. The container's pointer is assigned only after the constructor has
        // finished, so it stays null on both.
        void* memory = TKMemAlloc(kTKObjectsPool, sizeof(VRDFileName), 0, kTKCleanupNone);
        if (!memory) Fail(kTKErrOutOfMemory);
        const TKCaught failed = TKCatch(
            [&] { doc->fileName = ::new (memory) VRDFileName("", 0, kVRDParseAll | kVRDParseUnique); });
        if (failed) {
            TKMemFree(memory);
            TKThrow(failed.code);
        }
        doc->size = 0;
    }
    // This is the start from which Read counts the running part of the editing time.
    doc->openDate = VRDDocSerialNow();
}

int VRDDocTextSlot(uint32_t memberId)
{
    const TextMember* t = TextOf(memberId);
    return t ? t->slot : -1;
}

void VRDDocProperty(VRDcCNVardle* doc, TKValue* value, uint32_t memberId, uint32_t mode)
{
    if (mode == kVRDDocReadMode)
        Read(doc, value, memberId);
    else
        Write(doc, value, memberId);
}

void VRDDocSetText(VRDcCNVardle* doc, const char* text, uint32_t memberId)
{
    const TextMember* t = TextOf(memberId);
    if (!t) return;
    // The text is cut in a copy, so the caller's string stays whole. A null text stores an empty
    // one.
    std::string value = text ? text : "";
    if (value.size() > t->limit) {
        TKReportError(kVRDWarnTextCut, nullptr, nullptr, nullptr, 0, 0);
        value.resize(t->limit);
    }
    doc->info.texts[t->slot] = value;
}

// The print settings' records: written in the stream's format, read back within their bounds.
#include "print/prsetrecord.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktext.h"
#include "print/prsetobj.h"
#include "shell/vrdarchive.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr int kReferences = 5;  // source, print selection, print range, column and row titles
constexpr uint16_t kPageMost = 9999;  // what a stream before 4101 holds of a page number
constexpr uint16_t kScaleLeast = 15, kScaleMost = 1000, kScaleDefault = 100;

[[noreturn]] void Refuse() { TKThrow(kTKErrReadFailed); }

void Put16(TKcArchive* a, uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    TKArchivePutBytes(a, bytes, 2);
}

uint16_t Get16(TKcArchive* a)
{
    uint8_t bytes[2];
    TKMemStreamRead(a, bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

void PutText(TKcArchive* a, const char* text) { TKArchivePutBytes(a, text, uint32_t(std::strlen(text) + 1)); }

// The zero-terminated text at the cursor, which must end within the record and fit size bytes.
void GetText(TKcArchive* a, char* buffer, uint32_t size)
{
    const uint8_t* at = a->cursor;
    if (!TKCopyTextAtCursor(&at, a->recordEnd, buffer, size)) Refuse();
    a->cursor = const_cast<uint8_t*>(at);
}

// What a stream of the version keeps of a text: before 4101 only its first line.
std::string KeptText(const char* text, uint16_t version, bool* lost)
{
    std::string kept = text ? text : "";
    if (version >= kPRFormatCurrent) return kept;
    const size_t cr = kept.find('\r');
    if (cr == std::string::npos) return kept;
    kept.resize(TKStrCharStart(kept.c_str() + cr, kept.c_str(), kUiCodePage));
    *lost = true;
    return kept;
}

// Everything a load reads, taken over only once every record was read whole.
struct Read {
    int32_t measures[6];
    uint16_t styles[kPRStyles];
    uint32_t references[kReferences];
    uint32_t options;
    uint16_t pages[kPRPageNumbers];
    uint16_t choices[5];  // fit to page, fit drawn object, orientation, what to print, for scripts
    char name[kPRNameBytes];
    char description[kPRDescriptionBytes];
    bool heights = false;
    int32_t headerHeight = 0, footerHeight = 0;
    std::string texts[kPRTexts];
};

// A reference read back: the object loaded before under the number, when it is one a cell can
// hold; a number of nothing loaded leaves the cell empty rather than waiting on the file.
void Resolve(TKPtrCell* cell, uint32_t number, const TKArchiveRecord* record)
{
    TKcRefCountObj* loaded = number && record->loadMap ? TKLoadMapFind(record->loadMap, number) : nullptr;
    TKPtrAssign(cell, loaded ? TKCastTo<TKcSafeObj>(loaded, kTKcSafeObjId) : nullptr);
}

uint16_t BoundedScale(uint16_t scale)
{
    if (scale == 0) return kScaleDefault;
    return std::clamp(scale, kScaleLeast, kScaleMost);
}

}  // namespace

bool PRSettingsWrite(PRcSetObj* s, TKArchiveRecord* record, PRRecordFormat format)
{
    TKcArchive* a = record->saving;
    bool lost = false;
    TKPersistSaveHeader(s, record);
    // The ranges the settings refer to are the document's, saved with it: none is embedded.
    TKArchiveBeginList(record);
    TKArchiveEndList(record);

    a->BeginRecord(kPRTagSettings);
    for (int i = 0; i < 6; ++i) TKArchivePutWord(a, uint32_t(s->measures[i]));
    for (uint16_t style : s->styles) Put16(a, style);
    for (int i = 0; i < kReferences; ++i) TKArchivePutWord(a, 0);
    uint32_t options = s->options;
    if (format.version < kPRFormatSeparate && !(options & kPROptionSeparatePages) &&
        (s->flags & kPRSetSeparateSet)) {
        options |= kPROptionSeparatePages;
        lost = true;
    }
    TKArchivePutWord(a, options);
    for (int i = 0; i < kPRPageNumbers; ++i) {
        uint16_t page = s->pages[i];
        if (format.version < kPRFormatCurrent && i >= kPRPagesFrom && i <= kPRPagesStart &&
            page > kPageMost) {
            page = kPageMost;
            lost = true;
        }
        Put16(a, page);
    }
    // The source is written empty: printing it again asks for the sheet, not a selection.
    const uint16_t what =
        s->printWhat == kPRPrintWhatSelection && s->source.object ? kPRPrintWhatSheet : s->printWhat;
    for (uint16_t choice : {s->fitToPage, s->fitDrawnObject, s->orientation, what, s->printWhatScript})
        Put16(a, choice);
    char name[kPRNameBytes];
    s->GetName(name, sizeof name);
    PutText(a, name);
    PutText(a, s->description);
    if (format.version >= kPRFormatCurrent) {
        TKArchivePutWord(a, uint32_t(s->headerHeight));
        TKArchivePutWord(a, uint32_t(s->footerHeight));
    } else if (s->flags & kPRSetHeightsSet) {
        lost = true;
    }
    a->EndRecord();

    for (int i = 0; i < kPRTexts; ++i) {
        const std::string text = KeptText(s->Text(i), format.version, &lost);
        a->BeginRecord(kPRTagText);
        const uint8_t index = uint8_t(i);
        TKArchivePutBytes(a, &index, 1);
        Put16(a, uint16_t(text.size()));
        if (text.empty())
            TKArchivePutWord(a, 0);
        else
            PutText(a, text.c_str());
        a->EndRecord();
    }
    return lost;
}

void PRSettingsRead(PRcSetObj* s, TKArchiveRecord* record, PRRecordFormat format)
{
    TKcArchive* a = record->loading;
    TKPersistLoadHeader(s, record);
    if (format.date >= kPRDateEmbeddedList) {
        TKArchiveOpenList(record);
        while (TKArchiveListHasMore(record)) TKArchiveSkipObject(record);
        TKArchiveCloseList(record);
    }

    Read r{};
    a->BeginRecord(kPRTagSettings);
    for (int32_t& measure : r.measures) measure = int32_t(TKArchiveGetWord(a));
    for (uint16_t& style : r.styles) style = Get16(a);
    for (uint32_t& reference : r.references) reference = TKArchiveGetWord(a);
    r.options = TKArchiveGetWord(a);
    for (uint16_t& page : r.pages) page = Get16(a);
    for (uint16_t& choice : r.choices) choice = Get16(a);
    GetText(a, r.name, sizeof r.name);
    GetText(a, r.description, sizeof r.description);
    if (format.version >= kPRFormatCurrent) {
        r.heights = true;
        r.headerHeight = int32_t(TKArchiveGetWord(a));
        r.footerHeight = int32_t(TKArchiveGetWord(a));
    }
    a->EndRecord();

    for (int n = 0; n < kPRTexts; ++n) {
        uint16_t tag = 0;
        if (!a->Peek(&tag, nullptr)) Refuse();
        a->BeginRecord(tag);
        uint8_t index = 0;
        TKMemStreamRead(a, &index, 1);
        if (index >= kPRTexts) Refuse();
        const auto length = int16_t(Get16(a));
        if (length < 0) Refuse();
        if (length == 0) {
            TKArchiveGetWord(a);
        } else {
            // The text and its terminator lie within the record; only 1 to 255 bytes are kept.
            if (a->recordEnd - a->cursor < length + 1 || a->cursor[length] != 0) Refuse();
            const char* text = reinterpret_cast<const char*>(a->cursor);
            if (length <= int16_t(kPRTextMost)) r.texts[index].assign(text, strnlen(text, size_t(length)));
            a->cursor += length + 1;
        }
        a->EndRecord();
    }

    // Every record was whole: the settings take what they hold.
    std::copy(std::begin(r.measures), std::end(r.measures), s->measures);
    for (int32_t& margin : s->measures) margin = std::max(margin, 0);
    std::copy(std::begin(r.styles), std::end(r.styles), s->styles);
    TKPtrCell* cells[kReferences] = {&s->source, &s->printSelection, &s->printRange, &s->columnTitles,
                                     &s->rowTitles};
    for (int i = 0; i < kReferences; ++i) Resolve(cells[i], r.references[i], record);
    s->options = r.options &
                 (0xFFFFu | kPROptionFitLargestHeader | kPROptionFitLargestFooter | kPROptionSeparatePages);
    if (format.version < kPRFormatSeparate) s->options |= kPROptionSeparatePages;
    std::copy(std::begin(r.pages), std::end(r.pages), s->pages);
    s->pages[kPRCopies] = std::max<uint16_t>(s->pages[kPRCopies], 1);
    s->pages[kPRScale] = BoundedScale(s->pages[kPRScale]);
    s->fitToPage = r.choices[0] >= kPRFitNone && r.choices[0] <= kPRFitLast ? r.choices[0] : kPRFitNone;
    s->fitDrawnObject = r.choices[1];
    s->orientation = r.choices[2] == kPRLandscape ? kPRLandscape : kPRPortrait;
    s->printWhat = r.choices[3];
    s->printWhatScript = r.choices[4];
    std::memcpy(s->name, r.name, sizeof s->name);
    s->name[kPRNameBytes - 1] = 0;
    s->SetDescription(r.description);
    for (int i = 0; i < kPRTexts; ++i) s->SetText(i, r.texts[i].c_str(), 0);
    if (r.heights) {
        s->headerHeight = std::max(r.headerHeight, 0);
        s->footerHeight = std::max(r.footerHeight, 0);
    } else {
        s->options &= ~(kPROptionFitLargestHeader | kPROptionFitLargestFooter);
        PRSettingsHeaderHeights(s, false, 0);
    }
    s->kind = kPRKindNamed;
}

void PRSettingsSave(PRcSetObj* settings, TKArchiveRecord* record)
{
    auto* stream = dynamic_cast<VRDcStreamArchive*>(record->saving);
    PRRecordFormat format;
    if (stream && stream->format) format.version = stream->format;
    if (PRSettingsWrite(settings, record, format) && stream) stream->WarnOnce();
}

void PRSettingsLoad(PRcSetObj* settings, TKArchiveRecord* record)
{
    auto* stream = dynamic_cast<VRDcStreamArchive*>(record->loading);
    PRRecordFormat format;
    if (stream && stream->format) format.version = stream->format;
    for (TKcNRoot* at = settings->owner; at; at = at->owner)
        if (auto* doc = TKCastTo<VRDcCNVardle>(at, kVRDcCNVardleId)) {
            format.date = doc->streamVersion;
            break;
        }
    PRSettingsRead(settings, record, format);
}

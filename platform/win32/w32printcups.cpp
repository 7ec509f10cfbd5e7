// The CUPS side of printing: the server's queues, what each supports, and jobs sent to them.
#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32print_internal.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Turns CUPS destinations into the shared printer and capability records, and streams finished
// spool files to a queue as jobs. Reading capabilities and submitting both start with Open, which
// fills a Queue whose connection, destination and support record the later CUPS calls take
// together; it lasts for that one call. The Read functions change caps only where the queue
// reports something usable, so the caller hands in workable values first. Texts from CUPS are
// turned from UTF-8 into the system code page and job titles back again, while queue names stay as
// CUPS gave them.
constexpr int kConnectMs = 5000;  // a queue that does not answer within this is unusable
constexpr double kIoSeconds = 30;  // nor may a dead connection hold the job for ever
constexpr size_t kChunk = 64 * 1024;

// Owns the array that cupsGetDests2 allocates and frees it whole with its count. A copy of this
// struct would free the same array twice.
struct DestList {
    cups_dest_t* dests = nullptr;
    int count = 0;
    ~DestList() { cupsFreeDests(count, dests); }
};

// A single destination counts as an array of one, hence the 1.
struct DestDeleter {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};
struct HttpDeleter {
    void operator()(http_t* h) const { httpClose(h); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;
using Info = std::unique_ptr<cups_dinfo_t, InfoDeleter>;
using Http = std::unique_ptr<http_t, HttpDeleter>;

// A queue, its server's connection and what it supports.
struct Queue {
    // Members are destroyed in reverse order: the support record first, then the connection, then
    // the destination.
    Dest dest;
    Http http;
    Info info;
};

// Queues are the scheduler's: the connection goes to it, not to the printer.
bool Open(const std::string& name, Queue& q)
{
    // Each step needs the ones before it: the connection fetches the destination, and both fetch
    // the support record. After a failure, what was already filled is released with q.
    q.http.reset(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr));
    if (!q.http) return false;
    httpSetTimeout(q.http.get(), kIoSeconds, nullptr, nullptr);
    // Null when the server has no queue of this name, for instance one removed since it was
    // listed.
    q.dest.reset(cupsGetNamedDest(q.http.get(), name.c_str(), nullptr));
    if (!q.dest) return false;
    q.info.reset(cupsCopyDestInfo(q.http.get(), q.dest.get()));
    return q.info != nullptr;
}

// Finds the values the queue accepts for option, its "-supported" attribute; null when the queue
// reports none. The attribute belongs to q.info, so it must not be used after q is gone.
ipp_attribute_t* Supported(Queue& q, const char* option)
{
    return cupsFindDestSupported(q.http.get(), q.dest.get(), q.info.get(), option);
}

// The same for the "-default" attribute, with the same lifetime and the same null result.
ipp_attribute_t* Default(Queue& q, const char* option)
{
    return cupsFindDestDefault(q.http.get(), q.dest.get(), q.info.get(), option);
}

// A null attribute has no values here, so an option the queue does not report answers false.
bool HasValue(ipp_attribute_t* a, const char* value)
{
    for (int i = 0; a && i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr); s && std::strcmp(s, value) == 0) return true;
    return false;
}

// The text belongs to the attribute and lives no longer than it.
const char* StringOf(ipp_attribute_t* a) { return a ? ippGetString(a, 0, nullptr) : nullptr; }

// An option that the destination lacks gives an empty string, which W32CupsPrinters tests before
// it falls back on another one.
std::string Option(const cups_dest_t& d, const char* name)
{
    const char* v = cupsGetOption(name, d.num_options, d.options);
    return v ? v : "";
}

// The standard numbers of paper sources by their IPP keyword.
short BinIdOf(std::string_view source)
{
    // "main" and "top" share DMBIN_UPPER, so a queue with both needs another number for one of
    // them; ReadBins sees to that.
    static const std::pair<const char*, short> kBins[] = {
        {"auto", DMBIN_AUTO},         {"main", DMBIN_UPPER},
        {"top", DMBIN_UPPER},         {"bottom", DMBIN_LOWER},
        {"middle", DMBIN_MIDDLE},     {"manual", DMBIN_MANUAL},
        {"envelope", DMBIN_ENVELOPE}, {"large-capacity", DMBIN_LARGECAPACITY},
    };
    for (auto& [name, id] : kBins)
        if (source == name) return id;
    // 0 makes ReadBins give the source a number of its own.
    return 0;
}

// Only the horizontal figure is used, so 1200 x 600 counts as 1200. A value per centimetre is
// converted and rounded: 118 gives 299.72 and so 300. The attribute must hold resolutions, which
// the callers check by its tag.
INT DotsPerInch(ipp_attribute_t* a, int i)
{
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    int x = ippGetResolution(a, i, &y, &units);
    return units == IPP_RES_PER_CM ? static_cast<INT>(std::lround(x * 2.54)) : x;
}

// Collects the media in a local list and hands it over only when at least one size is usable;
// otherwise caps keeps the papers it came with and is never left without one.
void ReadPapers(Queue& q, W32PrinterCaps& caps)
{
    std::vector<W32Paper> papers;
    short next = DMPAPER_FIRST_OWN;
    int count = cupsGetDestMediaCount(q.http.get(), q.dest.get(), q.info.get(), 0);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(q.http.get(), q.dest.get(), q.info.get(), i, 0, &size)) continue;
        std::string media = size.media;
        // Borderless and other variants of one size share its name: the first stands.
        if (std::any_of(papers.begin(), papers.end(), [&](const W32Paper& p) { return p.media == media; }))
            continue;
        W32Paper p;
        p.media = media;
        p.id = W32PaperIdOfMedia(media);
        // Numbers must be unique within the list, as a device mode can name its paper by number. A
        // size without a standard number, or whose number an earlier paper has, gets the next one
        // from DMPAPER_FIRST_OWN upwards, so these numbers depend on the order in which the queue
        // lists its media.
        if (p.id == 0 ||
            std::any_of(papers.begin(), papers.end(), [&](const W32Paper& o) { return o.id == p.id; }))
            p.id = next++;
        const char* shown = cupsLocalizeDestMedia(q.http.get(), q.dest.get(), q.info.get(), 0, &size);
        p.name = W32Utf8ToAnsi(shown ? shown : size.media);
        // CUPS gives hundredths of a millimetre; width and length become tenths, rounded: 10477
        // gives 1048. The margins stay in hundredths.
        p.width = (size.width + 5) / 10;
        p.length = (size.length + 5) / 10;
        p.left = size.left;
        p.top = size.top;
        p.right = size.right;
        p.bottom = size.bottom;
        if (p.width > 0 && p.length > 0) papers.push_back(std::move(p));
    }
    if (papers.empty()) return;
    caps.papers = std::move(papers);
    caps.defaultPaper = 0;
    // The default is matched by media name. When the list does not hold it, the first paper stays
    // the default.
    cups_size_t def{};
    if (cupsGetDestMediaDefault(q.http.get(), q.dest.get(), q.info.get(), 0, &def))
        for (size_t i = 0; i < caps.papers.size(); ++i)
            if (caps.papers[i].media == def.media) caps.defaultPaper = i;
}

void ReadBins(Queue& q, W32PrinterCaps& caps)
{
    ipp_attribute_t* a = Supported(q, "media-source");
    short next = DMBIN_USER;
    for (int i = 0; a && i < ippGetCount(a); ++i) {
        const char* source = ippGetString(a, i, nullptr);
        if (!source) continue;
        W32Bin b;
        b.source = source;
        b.id = BinIdOf(source);
        // Of "main" and "top", the one listed first keeps DMBIN_UPPER and the other gets a number
        // counted up from DMBIN_USER.
        if (b.id == 0 ||
            std::any_of(caps.bins.begin(), caps.bins.end(), [&](const W32Bin& o) { return o.id == b.id; }))
            b.id = next++;
        // Without a localized label the bare keyword is shown.
        const char* shown =
            cupsLocalizeDestValue(q.http.get(), q.dest.get(), q.info.get(), "media-source", source);
        b.name = W32Utf8ToAnsi(shown ? shown : source);
        caps.bins.push_back(std::move(b));
    }
    caps.defaultBin = caps.bins.empty() ? 0 : caps.bins.front().id;
    if (const char* def = StringOf(Default(q, "media-source")))
        for (const W32Bin& b : caps.bins)
            if (b.source == def) caps.defaultBin = b.id;
}

// Keeps distinct values in the queue's order, so the first can serve as the default. If the
// attribute is absent or of another type, caps stays as it was.
void ReadResolutions(Queue& q, W32PrinterCaps& caps)
{
    ipp_attribute_t* a = Supported(q, "printer-resolution");
    std::vector<INT> dpi;
    for (int i = 0; a && ippGetValueTag(a) == IPP_TAG_RESOLUTION && i < ippGetCount(a); ++i) {
        INT d = DotsPerInch(a, i);
        if (d > 0 && std::find(dpi.begin(), dpi.end(), d) == dpi.end()) dpi.push_back(d);
    }
    if (dpi.empty()) return;
    caps.resolutions = dpi;
    caps.defaultResolution = dpi.front();
    // A reported default that the list lacks is ignored, which keeps defaultResolution one of
    // resolutions.
    if (ipp_attribute_t* d = Default(q, "printer-resolution"); d && ippGetValueTag(d) == IPP_TAG_RESOLUTION)
        if (INT v = DotsPerInch(d, 0); std::find(dpi.begin(), dpi.end(), v) != dpi.end())
            caps.defaultResolution = v;
}

}  // namespace

// The whole name is compared, dimensions included, so another name for the same size gives 0.
short W32PaperIdOfMedia(std::string_view media)
{
    static const std::pair<const char*, short> kSizes[] = {
        {"na_letter_8.5x11in", DMPAPER_LETTER},
        {"na_legal_8.5x14in", DMPAPER_LEGAL},
        {"na_executive_7.25x10.5in", DMPAPER_EXECUTIVE},
        {"iso_a3_297x420mm", DMPAPER_A3},
        {"iso_a4_210x297mm", DMPAPER_A4},
        {"iso_a5_148x210mm", DMPAPER_A5},
        {"jis_b5_182x257mm", DMPAPER_B5},
        {"iso_b5_176x250mm", DMPAPER_ISO_B5},
        {"na_number-10_4.125x9.5in", DMPAPER_ENV_10},
        {"iso_dl_110x220mm", DMPAPER_ENV_DL},
    };
    for (auto& [name, id] : kSizes)
        if (media == name) return id;
    return 0;
}

// Goes by way of UTF-16, the form W32WideToAnsi takes. U+FFFD is turned into a question mark
// beforehand.
std::string W32Utf8ToAnsi(std::string_view text)
{
    std::u16string wide;
    for (char32_t cp : W32Utf8CodePoints(text)) {
        if (cp == 0xFFFD) {
            wide.push_back(u'?');
        } else if (cp >= 0x10000) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and
            // whose lower ten give 0xDE00.
            wide.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(cp));
        }
    }
    return W32WideToAnsi(wide);
}

std::string W32AnsiToUtf8(std::string_view text)
{
    std::u16string wide = W32AnsiToWide(text);
    std::string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < wide.size())
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
        // The size of the code point sets the number of bytes, and each byte after the first
        // carries six bits: U+20AC takes the three-byte branch and becomes E2 82 AC.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::vector<W32PrinterInfo> W32CupsPrinters(std::string* defaultQueue)
{
    // The server is looked up anew (CUPS_SERVER, client.conf) for every list, not once
    // for the process, so that a changed setting takes effect.
    cupsSetServer(nullptr);
    DestList list;
    list.count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list.dests);
    std::vector<W32PrinterInfo> printers;
    if (defaultQueue) defaultQueue->clear();
    for (int i = 0; i < list.count; ++i) {
        const cups_dest_t& d = list.dests[i];
        // An instance is a saved set of options for a queue and has the same d.name; listing it
        // would give two printers of one name.
        if (d.instance) continue;
        W32PrinterInfo p;
        // queue keeps the exact name for later CUPS calls, as the conversion to the code page may
        // lose characters.
        p.queue = d.name;
        p.name = W32Utf8ToAnsi(d.name);
        p.port = Option(d, "device-uri");
        if (p.port.empty()) p.port = Option(d, "printer-uri-supported");
        p.driver = "CUPS";
        p.comment = W32Utf8ToAnsi(Option(d, "printer-info"));
        p.location = W32Utf8ToAnsi(Option(d, "printer-location"));
        p.isDefault = d.is_default != 0;
        if (p.isDefault && defaultQueue) *defaultQueue = p.queue;
        printers.push_back(std::move(p));
    }
    return printers;
}

// False comes only from Open; a missing attribute is no failure. Copies, default duplex and color
// then keep the caller's values, while duplex and postscript are set in any case, to false when
// nothing is reported.
bool W32CupsCapabilities(const std::string& queue, W32PrinterCaps* caps)
{
    Queue q;
    if (!Open(queue, q)) return false;
    ReadPapers(q, *caps);
    ReadBins(q, *caps);
    ReadResolutions(q, *caps);
    // A range of 1 to 99 gives 99; an upper end below 1 is raised to 1.
    if (ipp_attribute_t* a = Supported(q, "copies"); a && ippGetValueTag(a) == IPP_TAG_RANGE) {
        int upper = 1;
        ippGetRange(a, 0, &upper);
        caps->maxCopies = std::max(1, upper);
    }
    ipp_attribute_t* sides = Supported(q, "sides");
    caps->duplex = HasValue(sides, "two-sided-long-edge");
    if (const char* s = StringOf(Default(q, "sides")))
        caps->defaultDuplex = std::strcmp(s, "two-sided-long-edge") == 0    ? DMDUP_VERTICAL
                              : std::strcmp(s, "two-sided-short-edge") == 0 ? DMDUP_HORIZONTAL
                                                                            : DMDUP_SIMPLEX;
    if (ipp_attribute_t* c = Supported(q, "print-color-mode")) caps->color = HasValue(c, "color");
    ipp_attribute_t* formats = Supported(q, "document-format");
    // A queue that takes both formats counts as a PDF queue, and so does one that does not report
    // its formats.
    caps->postscript =
        formats && !HasValue(formats, CUPS_FORMAT_PDF) && HasValue(formats, CUPS_FORMAT_POSTSCRIPT);
    return true;
}

// Queue and spool file are opened before the job is created, so a failure there leaves nothing on
// the server. From then on ok carries the result through create, start, send and finish: the first
// failure skips the remaining steps, and the cleanup below runs either way.
INT W32CupsSubmit(const std::string& queue, const std::string& title, const std::string& path,
                  const char* format, const std::vector<std::pair<std::string, std::string>>& options)
{
    Queue q;
    if (!Open(queue, q)) return SP_ERROR;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SP_ERROR;
    int count = 0;
    cups_option_t* opts = nullptr;
    // cupsAddOption replaces an option of the same name, so the last value of a repeated name
    // counts. It may move the array, hence both count and opts are taken anew each time.
    for (auto& [name, value] : options) count = cupsAddOption(name.c_str(), value.c_str(), count, &opts);
    std::string utf8Title = W32AnsiToUtf8(title);
    int job = 0;
    bool ok = cupsCreateDestJob(q.http.get(), q.dest.get(), q.info.get(), &job, utf8Title.c_str(), count,
                                opts) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    // The last argument marks this as the job's final document, so the server expects no other.
    ok = ok && cupsStartDestDocument(q.http.get(), q.dest.get(), q.info.get(), job, utf8Title.c_str(), format,
                                     0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    std::vector<char> chunk(kChunk);
    while (ok) {
        ssize_t n = read(fd, chunk.data(), chunk.size());
        // An interrupted read is repeated. 0 is the end of the file and leaves ok true; a read
        // error makes it false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = cupsWriteRequestData(q.http.get(), chunk.data(), static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
    }
    ok = ok &&
         cupsFinishDestDocument(q.http.get(), q.dest.get(), q.info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    // A job that was created but not completed would otherwise stay on the server with its data
    // missing or cut short.
    if (!ok && job > 0) cupsCancelDestJob(q.http.get(), q.dest.get(), job);
    close(fd);
    cupsFreeOptions(count, opts);
    // Success must be above 0, even if the server gave no job number.
    return ok ? std::max(job, 1) : SP_ERROR;
}

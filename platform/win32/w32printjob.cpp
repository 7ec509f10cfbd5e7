// Print jobs on printer DCs: the document spooled page by page onto a PDF or PostScript
// surface in a private temporary file, then sent to the CUPS queue or moved to its file.
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32gdi_internal.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32print_internal.h"
#include "platform/win32/w32userdirs.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kFileOutput[] = "FILE:";
constexpr size_t kLongestTitle = 100;  // bytes of a document name in a file name

std::atomic<INT> lastJobId{0};

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where the PDF file printer puts what it prints.
std::string PrintFolder()
{
    if (const char* dir = std::getenv("VYN_PRINT_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    if (home && IsFolder(std::string(home) + "/Documents")) return std::string(home) + "/Documents";
    if (home && IsFolder(home)) return home;
    return W32UserDataDir();
}

std::string TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && IsFolder(dir) ? dir : "/tmp";
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A document name as part of a file name: no folder separators, controls or leading dots,
// cut at a character boundary.
std::string FileTitle(const std::string& title)
{
    std::string utf8 = W32AnsiToUtf8(title), out;
    for (char c : utf8) {
        unsigned char u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", c) ? '_' : c);
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
    if (out.size() > kLongestTitle) {
        size_t cut = kLongestTitle;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out.empty() ? "Document" : out;
}

cairo_status_t WriteSpool(void* closure, const unsigned char* data, unsigned int length)
{
    auto* dev = static_cast<W32PrintDevice*>(closure);
    while (length > 0) {
        ssize_t n = write(dev->spoolFd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            dev->writeError = n < 0 ? errno : EIO;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

bool PostScript(const W32PrintDevice& dev) { return !dev.printer.pdfFile && dev.caps.postscript; }

// The printer DC of a handle, or null with the last error set.
std::shared_ptr<W32Dc> PrinterDc(HDC handle)
{
    auto dc = W32DcGet(handle);
    if (dc && dc->printer) return dc;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Points the DC at a surface (a job's page, or a blank one after the job).
void UseSurface(W32Dc& dc, cairo_surface_t* surface)
{
    if (dc.cairo) {
        cairo_destroy(dc.cairo);
        dc.cairo = nullptr;
        dc.cairoDepth = 0;
    }
    cairo_surface_destroy(dc.surface->surface);
    dc.surface->surface = cairo_surface_reference(surface);
}

void EndJob(W32Dc& dc)
{
    W32PrintDevice& dev = *dc.printer;
    if (!dev.raw && dev.surface) {
        double width = 0, height = 0;
        W32ModePagePoints(dev.caps, W32Mode(dev.mode), &width, &height);
        cairo_surface_t* blank = cairo_pdf_surface_create_for_stream(nullptr, nullptr, width, height);
        UseSurface(dc, blank);
        cairo_surface_destroy(blank);
    }
    dev.Discard();
}

// The spooler result of a failed write or surface.
INT Failure(const W32PrintDevice& dev)
{
    if (dev.writeError == ENOSPC || dev.writeError == EDQUOT) {
        SetLastError(ERROR_DISK_FULL);
        return SP_OUTOFDISK;
    }
    if (dev.surface && cairo_surface_status(dev.surface) == CAIRO_STATUS_NO_MEMORY) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return SP_OUTOFMEMORY;
    }
    return SP_ERROR;
}

bool Failed(const W32PrintDevice& dev)
{
    return dev.writeError != 0 || (dev.surface && cairo_surface_status(dev.surface) != CAIRO_STATUS_SUCCESS);
}

// The file a "FILE:" output goes to, as the user chooses it; false when cancelled.
bool AskForFile(HWND owner, const std::string& title, bool postscript, std::string& linuxPath)
{
    char file[MAX_PATH] = {};
    std::string initial = FileTitle(title) + (postscript ? ".ps" : ".pdf");
    std::strncpy(file, W32Utf8ToAnsi(initial).c_str(), sizeof file - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = postscript ? "PostScript files\0*.ps\0" : "PDF files\0*.pdf\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Print to File";
    ofn.lpstrDefExt = postscript ? "ps" : "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&ofn)) {
        SetLastError(ERROR_CANCELLED);
        return false;
    }
    return W32DosToLinux(file, linuxPath);
}

// Where the job goes: the file it becomes (chosen or in the print folder), or the queue.
bool ChooseTarget(W32PrintDevice& dev, LPCSTR output)
{
    dev.target.clear();
    dev.targetChosen = false;
    if (output && strcasecmp(output, kFileOutput) == 0) {
        dev.targetChosen = AskForFile(GetActiveWindow(), dev.title, PostScript(dev), dev.target);
        return dev.targetChosen;
    }
    if (output && *output && output != dev.printer.port) {
        dev.targetChosen = W32DosToLinux(output, dev.target);
        return dev.targetChosen;
    }
    if (!dev.rawFile.empty()) {
        dev.target = dev.rawFile;
        dev.targetChosen = true;
    } else if (dev.printer.pdfFile) {
        dev.target = PrintFolder();
    }
    return true;
}

bool OpenSpool(W32PrintDevice& dev)
{
    // A file's job is spooled beside it, so that it becomes the file in one step.
    std::string folder = dev.target.empty() ? TempFolder()
                         : dev.targetChosen ? FolderOf(dev.target)
                                            : dev.target;
    std::string path = folder + "/.vyn-print-XXXXXX";
    int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return false;
    }
    dev.spoolFd = fd;
    dev.spoolPath = path;
    return true;
}

bool CloseSpool(W32PrintDevice& dev)
{
    if (!dev.rawBytes.empty() && !dev.writeError)
        WriteSpool(&dev, reinterpret_cast<const unsigned char*>(dev.rawBytes.data()),
                   static_cast<unsigned int>(dev.rawBytes.size()));
    if (!dev.writeError && fsync(dev.spoolFd) != 0 && errno != EINVAL) dev.writeError = errno;
    if (close(dev.spoolFd) != 0 && !dev.writeError) dev.writeError = errno;
    dev.spoolFd = -1;
    return !dev.writeError;
}

// Gives the spooled job to its file or queue.
INT Deliver(W32PrintDevice& dev)
{
    if (!dev.target.empty()) {
        // A file the user keeps gets the permissions of any file the user makes.
        mode_t mask = umask(0);
        umask(mask);
        chmod(dev.spoolPath.c_str(), 0666 & ~mask);
    }
    if (dev.targetChosen) {
        if (rename(dev.spoolPath.c_str(), dev.target.c_str()) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return SP_ERROR;
        }
        dev.spoolPath.clear();
        return dev.jobId;
    }
    if (!dev.target.empty()) {
        // A new name in the print folder, never one that is there already.
        const std::string stem = dev.target + "/" + FileTitle(dev.title) + "-";
        const char* extension = dev.raw ? ".prn" : PostScript(dev) ? ".ps" : ".pdf";
        for (int n = 1; n < 100000; ++n) {
            std::string name = stem + std::to_string(n) + extension;
            if (renameat2(AT_FDCWD, dev.spoolPath.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
                dev.spoolPath.clear();
                return dev.jobId;
            }
            // A file system that cannot refuse to replace: a link can (the spool file goes after).
            if (errno == EINVAL && link(dev.spoolPath.c_str(), name.c_str()) == 0) return dev.jobId;
            if (errno != EEXIST) break;
        }
        SetLastError(ERROR_ACCESS_DENIED);
        return SP_ERROR;
    }
    const char* format = dev.raw           ? CUPS_FORMAT_RAW
                         : PostScript(dev) ? CUPS_FORMAT_POSTSCRIPT
                                           : CUPS_FORMAT_PDF;
    std::vector<std::pair<std::string, std::string>> options;
    if (!dev.raw) options = W32ModeJobOptions(dev.caps, W32Mode(dev.mode));
    return W32CupsSubmit(dev.printer.queue, dev.title, dev.spoolPath, format, options) > 0 ? dev.jobId
                                                                                           : SP_ERROR;
}

}  // namespace

W32PrintDevice::~W32PrintDevice() { Discard(); }

void W32PrintDevice::Discard()
{
    if (surface) {
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    if (spoolFd >= 0) close(spoolFd);
    spoolFd = -1;
    if (!spoolPath.empty()) unlink(spoolPath.c_str());
    spoolPath.clear();
    rawBytes.clear();
    writeError = 0;
    state = W32JobState::None;
}

INT SetAbortProc(HDC handle, ABORTPROC proc)
{
    auto dc = PrinterDc(handle);
    if (!dc) return SP_ERROR;
    dc->printer->abortProc = proc;
    return 1;
}

INT StartDocA(HDC handle, const DOCINFOA* info)
{
    auto dc = PrinterDc(handle);
    if (!dc) return SP_ERROR;
    W32PrintDevice& dev = *dc->printer;
    if (!info || dev.state != W32JobState::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    dev.title = info->lpszDocName ? info->lpszDocName : "";
    if (!ChooseTarget(dev, info->lpszOutput) || !OpenSpool(dev)) {
        dev.Discard();
        return SP_ERROR;
    }
    if (!dev.raw) {
        double width = 0, height = 0;
        W32ModePagePoints(dev.caps, W32Mode(dev.mode), &width, &height);
        dev.surface = PostScript(dev) ? cairo_ps_surface_create_for_stream(WriteSpool, &dev, width, height)
                                      : cairo_pdf_surface_create_for_stream(WriteSpool, &dev, width, height);
        if (cairo_surface_status(dev.surface) != CAIRO_STATUS_SUCCESS) {
            INT result = Failure(dev);
            dev.Discard();
            return result;
        }
        if (!PostScript(dev))
            cairo_pdf_surface_set_metadata(dev.surface, CAIRO_PDF_METADATA_TITLE,
                                           W32AnsiToUtf8(dev.title).c_str());
        UseSurface(*dc, dev.surface);
    }
    dev.state = W32JobState::Document;
    dev.jobId = ++lastJobId;
    return dev.jobId;
}

INT StartPage(HDC handle)
{
    auto dc = PrinterDc(handle);
    if (!dc) return SP_ERROR;
    W32PrintDevice& dev = *dc->printer;
    if (dev.state != W32JobState::Document) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (dev.surface) {
        double width = 0, height = 0;
        W32ModePagePoints(dev.caps, W32Mode(dev.mode), &width, &height);
        if (PostScript(dev))
            cairo_ps_surface_set_size(dev.surface, width, height);
        else
            cairo_pdf_surface_set_size(dev.surface, width, height);
    }
    dev.state = W32JobState::Page;
    return 1;
}

INT EndPage(HDC handle)
{
    auto dc = PrinterDc(handle);
    if (!dc) return SP_ERROR;
    W32PrintDevice& dev = *dc->printer;
    if (dev.state != W32JobState::Page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (dev.surface) cairo_surface_show_page(dev.surface);
    if (Failed(dev)) {
        INT result = Failure(dev);
        EndJob(*dc);
        return result;
    }
    dev.state = W32JobState::Document;
    if (dev.abortProc && !dev.abortProc(handle, 0)) {
        EndJob(*dc);
        SetLastError(ERROR_PRINT_CANCELLED);
        return SP_APPABORT;
    }
    return 1;
}

INT EndDoc(HDC handle)
{
    auto dc = PrinterDc(handle);
    if (!dc) return SP_ERROR;
    W32PrintDevice& dev = *dc->printer;
    if (dev.state == W32JobState::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (dev.state == W32JobState::Page && dev.surface) cairo_surface_show_page(dev.surface);
    if (dev.surface) cairo_surface_finish(dev.surface);
    INT result = Failed(dev) || !CloseSpool(dev) ? Failure(dev) : Deliver(dev);
    EndJob(*dc);
    return result;
}

INT AbortDoc(HDC handle)
{
    auto dc = PrinterDc(handle);
    if (!dc) return SP_ERROR;
    if (dc->printer->state == W32JobState::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    EndJob(*dc);
    return 1;
}

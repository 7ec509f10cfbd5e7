// The reservation of a document's file: a lock of the user's session named by the file's real
// path, held while the document has it; a document that let it go reads its file shared.
#include "shell/vrdprotection.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/locks/lockmgr.h"
#include "platform/win32/w32path.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kErrFileGone = 0x803FC119;
constexpr uint32_t kErrReadOnly = 0x8000C12F;
constexpr uint32_t kErrNotReserved = 0x8000C130;
constexpr uint32_t kErrReservedAlready = 0x8000C131;
constexpr uint32_t kErrNoFile = 0x8000C133;
constexpr uint32_t kErrReserveFailed = 0x8000C134;
constexpr uint32_t kErrChangedByOther = 0x8000C13E;
constexpr double kSecondsOfDay = 86400;

[[noreturn]] void Refuse(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

std::string LinuxPath(VRDcCNVardle* doc)
{
    char path[1024] = {};
    doc->fileName->CopyPath(path, sizeof path);
    std::string linux;
    return W32DosToLinux(path, linux) ? linux : std::string(path);
}

// The lock's name: the file's real path, which every name leading to the file shares and which
// a save keeps (it puts a new file in the old one's place).
std::string LockName(VRDcCNVardle* doc)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(LinuxPath(doc).c_str(), nullptr), &std::free);
    return real ? "vyn-reserve-" + std::string(real.get()) : std::string();
}

// The file's last write as a serial of whole seconds, 0 when it cannot be read.
double LastWrite(VRDcCNVardle* doc)
{
    VRDFileDate date{};
    VRDFileClock clock{};
    if (doc->fileName->GetLastWriteTime(&date, &clock)) return 0;
    return VRDDocSerialOfDate(date.year, date.month, date.day, clock.hour, clock.minute, clock.second);
}

bool SameSecond(double a, double b)
{
    return std::llround(a * kSecondsOfDay) == std::llround(b * kSecondsOfDay);
}

// Takes the file's lock for the document: false when another holds it.
bool Take(VRDcCNVardle* doc)
{
    const std::string name = LockName(doc);
    if (name.empty()) return false;
    auto* lock = new LockMgr;
    if (!lock->BindName(name.c_str())) {
        delete lock;
        return false;
    }
    delete doc->reservation;
    doc->reservation = lock;
    doc->shared = false;
    return true;
}

void Let(VRDcCNVardle* doc)
{
    delete doc->reservation;
    doc->reservation = nullptr;
    doc->shared = true;
    doc->info.dates[1] = LastWrite(doc);
}

void Menus(VRDcCNVardle* doc, bool held)
{
    TKMenuEnableItem(&doc->listener, kVRDItemReserve, held ? 0 : 1);
    TKMenuEnableItem(&doc->listener, kVRDItemRelease, held ? 1 : 0);
}

struct ReservationUndo {
    VRDcCNVardle* doc;
    bool got;  // the step got the reservation: undoing lets it go
};

void Restore(void* payload)
{
    const auto* kept = static_cast<const ReservationUndo*>(payload);
    if (kept->got)
        Let(kept->doc);
    else
        Take(kept->doc);
    Menus(kept->doc, !kept->got);
}

void Record(VRDcCNVardle* doc, bool got)
{
    auto* kept = static_cast<ReservationUndo*>(TKUndoAlloc(Restore, nullptr, sizeof(ReservationUndo), true));
    if (!kept) return;
    *kept = {doc, got};
    TKUndoCommit();
}

}  // namespace

bool VRDContainerHasFile(VRDcCNVardle* doc) { return doc->fileName && !doc->fileName->IsPlaceholder(); }

void VRDContainerReservationGet(VRDcCNVardle* doc)
{
    if (!VRDContainerHasFile(doc)) Refuse(kErrNoFile);
    if (!doc->fileName->Exists()) Refuse(kErrFileGone);
    if (doc->reservation) Refuse(kErrReservedAlready);
    if (doc->fileName->IsReadOnly()) Refuse(kErrReadOnly);
    if (doc->info.dates[1] != 0 && !SameSecond(LastWrite(doc), doc->info.dates[1]))
        Refuse(kErrChangedByOther);
    if (!Take(doc)) Refuse(kErrReserveFailed);
    Record(doc, true);
    Menus(doc, true);
}

void VRDContainerReservationRelease(VRDcCNVardle* doc)
{
    if (!VRDContainerHasFile(doc)) Refuse(kErrNotReserved);
    if (!doc->fileName->Exists()) Refuse(kErrFileGone);
    if (!doc->reservation) Refuse(kErrNotReserved);
    Let(doc);
    Record(doc, false);
    Menus(doc, false);
}

void VRDContainerCheckReservation(VRDcCNVardle* doc)
{
    if (doc->shared) Refuse(kErrNotReserved);
    if (doc->reservation || !VRDContainerHasFile(doc)) return;
    // Another document holds the file's reservation when its lock cannot be had now.
    const std::string name = LockName(doc);
    if (name.empty()) return;
    LockMgr probe;
    if (!probe.BindName(name.c_str())) Refuse(kErrNotReserved);
}

void VRDContainerDropReservation(VRDcCNVardle* doc)
{
    delete doc->reservation;
    doc->reservation = nullptr;
    doc->shared = false;
}

void VRDContainerNoteFileWritten(VRDcCNVardle* doc)
{
    if (VRDContainerHasFile(doc)) doc->info.dates[1] = LastWrite(doc);
}

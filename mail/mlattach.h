// The temporary file that carries a workbook to the mail provider: made fresh (mkstemp) in the
// user's own 0700 folder under drive C:, so that no other user can put a file or a link in its
// place, and removed when the object goes, on every way out of a send.
#pragma once

#include "framework/kernel/tkpath.h"

#include <functional>

#include <string>

class MailAttachmentTemp {
public:
    MailAttachmentTemp() = default;
    ~MailAttachmentTemp();  // removes the file
    MailAttachmentTemp(const MailAttachmentTemp&) = delete;
    MailAttachmentTemp& operator=(const MailAttachmentTemp&) = delete;

    // Makes the empty temporary file, unless there is one: its name is known before the send
    // writes it. No folder or file: kTKErrWriteFailed.
    void Prepare();
    // Has the writer write the workbook into the temporary file (made first when there is
    // none; a second write replaces the first). A failed write raises its code, the file
    // removed.
    void Write(const std::function<void(TKPathRecord* name)>& write);
    void Remove();

    const std::string& DosPath() const { return dosPath_; }  // empty before a write
    const std::string& LinuxPath() const { return linuxPath_; }

private:
    std::string linuxPath_, dosPath_;
};

// Shared by the file dialog answered from the queue and the one a user answers on screen:
// how a chosen name is completed, checked and handed back to the caller.
#pragma once

#include "platform/win32/w32commdlg.h"

#include <functional>
#include <string>
#include <vector>

// What the dialog's hook answers to one of the registered messages (0 without a hook).
using W32AskHook = std::function<LRESULT(const char* message, LPARAM lParam)>;

// The full DOS name of a chosen file: a name without a folder is taken in `folder`, and one
// without an extension gets the request's default extension. False when it is no DOS name.
bool W32ResolveFileName(const std::string& file, const std::string& folder, const OPENFILENAMEA* r,
                        std::string& full);
// Whether the chosen names are taken: they exist as the flags ask, pass the share check and
// the hook's share answer. `why`, when given, gets what a refused name lacks ("File not
// found.", "Path not found.") and stays empty when the share check refused it.
bool W32AcceptsFileNames(OPENFILENAMEA* r, const W32AskHook& ask, bool save,
                         const std::vector<std::string>& names, std::string* why);
// Fills the caller's buffers with the chosen full names; false with FNERR_BUFFERTOOSMALL.
bool W32FillFileNames(OPENFILENAMEA* r, const std::vector<std::string>& names);
// After a dialog took its names: into their folder unless OFN_NOCHANGEDIR.
void W32EnterChosenFolder(const OPENFILENAMEA* r);
// The file dialog shown to a user (W32InteractiveInput): TRUE with the names filled in; FALSE
// for Cancel (no extended error) or a failure (CommDlgExtendedError says which).
BOOL W32ShowFileDialog(OPENFILENAMEA* r, bool save, LPOFNHOOKPROC hook);
// Sets what CommDlgExtendedError answers on this thread.
void W32SetCommDlgError(DWORD error);

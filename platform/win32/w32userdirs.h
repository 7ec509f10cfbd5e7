// The per-user folders of the stand-ins on Linux.
// Tests point them elsewhere through the usual XDG variables.
#pragma once

#include <string>

// Configuration: the registry's per-user tree and the profile files.
// $XDG_CONFIG_HOME/vyn, else ~/.config/vyn. Created on first use.
std::string W32UserConfigDir();

// The application's own files; drive C: maps here.
// $XDG_DATA_HOME/vyn, else ~/.local/share/vyn. Created on first use.
std::string W32UserDataDir();

// Named locks and request sockets: $XDG_RUNTIME_DIR/vyn, else /tmp/vyn-<uid>.
// Created with mode 0700; a folder that is not ours, is a link or is open to others is
// refused, since other users must not reach our locks and sockets: then $XDG_CACHE_HOME/vyn
// (else ~/.cache/vyn) serves, under the same checks. Empty when neither is ours.
std::string W32UserRuntimeDir();
// The first runtime folder when it was refused (another user's, a link, open to others), so
// that the start can say so; empty when it is ours.
std::string W32UserRuntimeRefused();

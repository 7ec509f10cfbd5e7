// Presentation Manager services: dialog templates in the Presentation Manager's format
// from Win32-style descriptions, whether a print queue's driver answers the device
// queries, a printer's printing offset, and the parts of a frame window.
#pragma once

#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

#include <cstdint>

// Class kinds of template items (the predefined class numbers).
inline constexpr uint16_t kTKDlgFrame = 1;
inline constexpr uint16_t kTKDlgCombo = 2;
inline constexpr uint16_t kTKDlgButton = 3;
inline constexpr uint16_t kTKDlgStatic = 5;
inline constexpr uint16_t kTKDlgEntry = 6;
inline constexpr uint16_t kTKDlgListBox = 7;
inline constexpr uint16_t kTKDlgMultiEdit = 10;

inline constexpr uint32_t kTKDlgHeaderSize = 14;
inline constexpr uint32_t kTKDlgItemSize = 30;

// Writes the 14-byte header; answers where the texts begin, behind the frame item and
// items further items.
uint8_t* TKDlgTemplateInit(uint8_t* dlgTemplate, uint16_t totalSize, uint16_t codePage, uint16_t items);
// The bytes a template needs: 30 per item, the header, the frame item, its control data and
// the texts, and the font parameter when fontNameLength is not 0.
uint32_t TKDlgTemplateSize(uint32_t items, uint32_t textBytes, uint32_t fontNameLength);
// Fills item index and copies its text to dest; answers the address behind what it wrote
// (for item 0 behind its font parameter and control data).
uint8_t* TKDlgTemplateItem(uint8_t* dlgTemplate, uint8_t* dest, uint16_t index, uint16_t kind,
                           uint16_t children, uint32_t style, int16_t x, int16_t y, int16_t width,
                           int16_t height, uint16_t id, const char* text, const char* fontName);

// 1 when the driver of the queue answers the device queries, else 0; the answer is kept
// per queue until TKPrintQueueCacheFree.
uint32_t TKPrintQueueSupported(const char* queue);
void TKPrintQueueCacheFree();

// Escape 13 (the printing offset) is answered from the current form's clip limits: 1 with
// the offset in output (two LONGs), or -1 with the last error set; every other escape goes
// to the DC unchanged.
INT TKPrinterEscape(HDC dc, INT escape, INT inSize, LPCSTR input, LPVOID output);

// Frame windows: the owner, set and read; the title-bar control (frame id 0x8003) and the client (0x8008),
// each the frame itself when it has none; a new window procedure, answering the old one.
inline constexpr INT kTKFidTitleBar = 0x8003;
inline constexpr INT kTKFidClient = 0x8008;
HWND TKWinOwner(HWND window);
// The owner link of a window that has no parent set to another window (0: none): TRUE, or
// FALSE for no window or a child window, which has its parent and no owner.
BOOL TKSetNativeOwner(HWND window, HWND owner);
HWND TKWinTitleBar(HWND frame);
HWND TKWinClient(HWND frame);
WNDPROC TKWinSubclass(HWND window, WNDPROC procedure);

// The record of an enumeration by owner and id; TKFindByOwnerAndId stores the first window
// whose owner and id both match and ends the enumeration (FALSE), else goes on (TRUE).
struct TKFindOwnerId {
    HWND owner;
    uint16_t id;
    HWND found;
};
BOOL TKFindByOwnerAndId(HWND window, LPARAM record);

// Fonts and text of the Win32 layer: logical fonts, text output, measuring and metrics, and
// the choice of text backend. Texts of the A functions are in the system code page, of the W
// functions in UTF-16. Included by w32gdi.h.
//
// Two backends measure and draw: pango (fonts found through fontconfig by face, weight,
// slant and pitch) and the fixed-metric backend that tests select, in which every character
// of a font has one width w and height 2w: w is 3/5 of the font's em height in device
// pixels, rounded (at least 1), or the logical width the font asks for. A 10-point font on
// the 96-dpi screen (em 13 pixels) is 8 by 16 pixels a character: 120 by 240 twips, so
// widths counted in characters or in twips come out whole and the same on every machine.
// The fixed-metric backend still draws glyphs: DejaVu Sans Mono scaled to the cell.
#pragma once

#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

using HFONT = HANDLE;
using COLORREF = DWORD;

inline constexpr INT LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;  // < 0: em height, > 0: cell height, 0: the default (logical units)
    LONG lfWidth;  // average character width, 0: from the height
    LONG lfEscapement;  // tenths of a degree
    LONG lfOrientation;
    LONG lfWeight;  // FW_*
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;  // TMPF_FIXED_PITCH set means variable pitch
    BYTE tmCharSet;
};

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE OEM_CHARSET = 255;

inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// Text alignment (SetTextAlign): where the reference point lies on the text.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;  // draw at and advance the current position
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;  // fill the rectangle with the background colour
inline constexpr UINT ETO_CLIPPED = 0x0004;  // clip the text to the rectangle

// DrawText formats.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;  // single lines only
inline constexpr UINT DT_BOTTOM = 0x00000008;  // single lines only
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;  // bits 8..15 give the tab width in characters
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;  // measure only: the rectangle grows or shrinks to the text
inline constexpr UINT DT_NOPREFIX = 0x00000800;  // "&" is a character, not the underline mark
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;  // "&" marks are dropped without underline

HFONT CreateFontA(INT height, INT width, INT escapement, INT orientation, INT weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* font);

// Draws count bytes (count < 0: up to the terminator) with the DC's font at the reference
// point given by the text alignment; an OPAQUE background fills the text's cell box with
// the background colour. widths: the advance of each character in logical units, or null.
BOOL TextOutA(HDC dc, INT x, INT y, LPCSTR text, INT count);
BOOL ExtTextOutA(HDC dc, INT x, INT y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* widths);
BOOL ExtTextOutW(HDC dc, INT x, INT y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                 const INT* widths);
// Formatted text in a rectangle (DT_*); answers the height of the text in logical units, 0
// on failure. The "&" prefix underlines the next character unless DT_NOPREFIX.
INT DrawTextA(HDC dc, LPCSTR text, INT count, LPRECT rect, UINT format);
INT DrawTextW(HDC dc, const char16_t* text, INT count, LPRECT rect, UINT format);

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, INT count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, INT count, LPSIZE size);
// How many characters fit into maxExtent (when fit is given) and the extent after each
// character (when extents is given), in logical units.
BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, INT count, INT maxExtent, INT* fit, INT* extents,
                           LPSIZE size);
BOOL GetTextExtentExPointW(HDC dc, const char16_t* text, INT count, INT maxExtent, INT* fit, INT* extents,
                           LPSIZE size);
// The advances of the characters first..last of the code page.
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
INT GetTextFaceA(HDC dc, INT size, LPSTR face);  // answers the characters copied

UINT SetTextAlign(HDC dc, UINT align);  // answers the old one, GDI_ERROR on failure
UINT GetTextAlign(HDC dc);
INT SetTextCharacterExtra(HDC dc, INT extra);  // logical units added after every character
INT GetTextCharacterExtra(HDC dc);

// Test API: the text backend of the process. Pango until told otherwise.
enum class W32TextBackend { Pango, FixedMetric };
void W32SetTextBackend(W32TextBackend backend);
W32TextBackend W32GetTextBackend();

// Error codes of the framework (one list; each subsystem adds its rows) and the rules of
// the 32-bit code: severity in bits 31-30 (0 silent, 1 warning, 2 error, 3 fatal), the
// owning tool in bits 29-16, 0xC1 in bits 15-8, the message number in bits 7-0.
#pragma once

#include <cstdint>

// X(name, code). The message text of each code is the string resource TKErrorTextId(code).
#define TK_ERROR_CODES(X) \
    X(kTKErrCondition1, 0x803FC100) /* condition 1 */ \
    X(kTKErrCondition2, 0x803FC101) /* condition 2 */ \
    X(kTKErrCondition4, 0x803FC102) /* condition 4 */ \
    X(kTKErrCondition8, 0x803FC103) /* condition 8 */ \
    X(kTKErrCondition16, 0x803FC104) /* condition 16 */ \
    X(kTKErrCondition32, 0x803FC105) /* condition 32 */ \
    X(kTKErrCondition64, 0x803FC106) /* condition 64 */ \
    X(kTKErrCondition128, 0x803FC107) /* condition 128 */ \
    X(kTKErrCondition256, 0x803FC108) /* condition 256 */ \
    X(kTKWarnCondition512, 0x403FC109) /* condition 512 */ \
    X(kTKWarnCondition1024, 0x403FC10A) /* condition 1024 */ \
    X(kTKWarnCondition2048, 0x403FC10B) /* condition 2048 */ \
    X(kTKWarnCondition4096, 0x403FC10C) /* condition 4096 */ \
    X(kTKWarnCondition8192, 0x403FC10D) /* condition 8192 */ \
    X(kTKWarnCondition16384, 0x403FC10E) /* condition 16384 */ \
    X(kTKErrBadFileName, 0x803FC10F) /* a path with "/", a bad name or one too long */ \
    X(kTKErrCloseFailed, 0x803FC110) /* a file or container could not be closed */ \
    X(kTKErrFileNotFound, 0x803FC111) /* the file does not exist */ \
    X(kTKErrPathNotFound, 0x803FC112) /* the folder of the file does not exist */ \
    X(kTKErrWriteProtected, 0x803FC113) /* truncating failed: the medium is write-protected */ \
    X(kTKErrSharing, 0x803FC114) /* the file is in use by another program */ \
    X(kTKErrShortWrite, 0x803FC116) /* a write stored fewer bytes than asked */ \
    X(kTKErrAccessDenied, 0x803FC117) /* access to the file is denied */ \
    X(kTKErrTooManyFiles, 0x803FC118) /* too many files are open */ \
    X(kTKErrWriteFailed, 0x803FC11A) /* a write failed */ \
    X(kTKErrReadFailed, 0x803FC11B) /* positioning or reading failed */ \
    X(kTKErrCannotOpen, 0x803FC11C) /* the file or the value cannot be opened */ \
    X(kTKErrTranslateIn, 0x803FC11D) /* the translator cannot turn the file into a document */ \
    X(kTKErrTruncateFailed, 0x803FC11E) /* truncating failed */ \
    X(kTKErrLockFailed, 0x803FC11F) /* the file cannot be locked or unlocked */ \
    X(kTKErrDamaged, 0x803FC121) /* a container file whose pages, layout or values are damaged */ \
    X(kTKErrNotSupported, 0x803FC122) /* not supported, unknown name, or a text given directly */ \
    X(kTKErrNameTaken, 0x803FC123) /* a rename to a name already in use */ \
    X(kTKErrNameInvalid, 0x803FC124) /* a rename to a name that is not valid */ \
    X(kTKErrNoNameIndex, 0x803FC125) /* a rename of an object that no name index holds */ \
    X(kTKErrNoMenuRange, 0x803FC126) /* a menu command id of a tool that has no popups in the bar */ \
    X(kTKErrNoToolEntry, 0x803FC127) /* a tool's library has no constructor entry */ \
    X(kTKErrNoToolObject, 0x803FC128) /* a tool's constructor entry returned no tool */ \
    X(kTKErrLibraryLoad, 0x803FC129) /* a library cannot be loaded */ \
    X(kTKErrNoDialogTemplate, 0x803FC12A) /* no module of the searched tools holds the dialog's template */ \
    X(kTKErrOutOfBounds, 0x803FC12B) /* a value outside the bounds of its argument */ \
    X(kTKErrCannotConvert, 0x803FC12C) /* a value of a type that cannot be converted or checked */ \
    X(kTKErrUnknownChoice, 0x803FC12D) /* a word that names no enumerator of its enumeration */ \
    X(kTKErrListPosition, 0x803FC12E) /* a position beyond the entries of a value list */ \
    X(kTKErrNoRecorder, 0x803FC12F) /* no script recorder, or a member kind not known */ \
    X(kTKErrTextTooLong, 0x803FC132) /* a text result does not fit */ \
    X(kTKErrListIndex, 0x803FC133) /* a list or enumeration index beyond the registry's count */ \
    X(kTKErrBadClass, 0x803FC134) /* a class index 0 or beyond the tool's classes */ \
    X(kTKErrNoInterface, 0x803FC135) /* the target does not serve the member's class */ \
    X(kTKErrNoMember, 0x803FC136) /* no member or command variant for the id */ \
    X(kTKErrNoRecordingTarget, 0x803FC137) /* no target for recorded script text */ \
    X(kTKErrRegistryBusy, 0x803FC139) /* the member registry is being changed */ \
    X(kTKErrReadOnly, 0x803FC13A) /* the property is read-only, or the object keeps no name */ \
    X(kTKErrBadProperty, 0x803FC13B) /* a property id out of range */ \
    X(kTKErrBadCommand, 0x803FC13C) /* a command id out of range */ \
    X(kTKErrNoMemberTable, 0x803FC13D) /* the tool has no member tables */ \
    X(kTKErrNoCollection, 0x803FC13E) /* the object is not a collection */ \
    X(kTKErrNotReadable, 0x803FC13F) /* the property cannot be read */ \
    X(kTKErrUnavailableNow, 0x803FC140) /* the command is not available now */ \
    X(kTKErrNotInList, 0x803FC141) /* a text not in its value list */ \
    X(kTKErrNoTarget, 0x803FC143) /* no target object */ \
    X(kTKErrLocked, 0x803FC144) /* the property is locked */ \
    X(kTKErrDisabled, 0x803FC145) /* the command is disabled */ \
    X(kTKErrResultReleased, 0x803FC146) /* a command's result went while queued script calls ran */ \
    X(kTKErrNoIconSize, 0xC03FC148) /* the mail provider or a size of icons cannot be loaded */ \
    X(kTKErrNoPanelEntry, 0xC03FC149) /* a library lacks an entry (the dialogs' 50, the mail provider's) */ \
    X(kTKErrNoPanelLanguage, 0x803FC14A) /* no further language for the dialogs or the mail provider */ \
    X(kTKErrPanelRefused, 0x803FC14D) /* the dialog component refused to start */ \
    X(kTKErrNoTranslateEntry, 0x803FC149) /* the translation library has no entry "Translate" */ \
    X(kTKErrPrefsWrite, 0x803FC14F) /* a preference cannot be written to the registry */ \
    X(kTKErrRegSetValue, 0x803FC150) /* a registry value cannot be set */ \
    X(kTKErrRegCreateKey, 0x803FC151) /* a registry key cannot be created or opened for writing */ \
    X(kTKErrRegRead, 0x803FC152) /* a registry key or value cannot be read */ \
    X(kTKErrRegType, 0x803FC153) /* a registry value holds another type than its record's */ \
    X(kTKErrOutOfMemory, 0x803FC154) /* out of memory */ \
    X(kTKErrAssertion, 0x803FC155) /* an assertion failed while assertion boxes are off */ \
    X(kTKErrMenuPosition, 0x803FC158) /* menu position 0, or a popup with no shown entry */ \
    X(kTKErrMenuTextNotCustom, 0x803FC159) /* the text of a menu item that no script made */ \
    X(kTKErrMenuValueNotCustom, 0x803FC15A) /* the value of a menu item that no script made */ \
    X(kTKErrMenuCheckNotCustom, 0x803FC15B) /* a check mark on a menu item that no script made */ \
    X(kTKErrNoSubMenu, 0x803FC15C) /* no sub-menu at the menu position */ \
    X(kTKErrMenuNothingToRun, 0x803FC15D) /* a script-made menu item with no procedure or macro */ \
    X(kTKErrMenuNotShown, 0x803FC15E) /* a menu bar made current whose menu the frame does not show */ \
    X(kTKErrNotContainer, 0x803FC15F) /* a menu item's script container is no container */ \
    X(kTKErrScriptNotFound, 0x403FC160) /* an icon's script cannot be found */ \
    X(kTKErrReadOnlyTrait, 0x803FC161) /* a write to a read-only property of an object part */ \
    X(kTKErrNoMethod, 0x803FC162) /* a method call names no member */ \
    X(kTKErrNoMethodPart, 0x803FC163) /* a method call to an object without its method part */ \
    X(kTKErrScriptNameEmpty, 0x403FC164) /* an icon's script action names no script */ \
    X(kTKErrUnavailable21, 0x803FC166) /* the command is not available in this state */ \
    X(kTKErrWindowBlocked, 0x803FC167) /* a window cannot be opened while another one is modal */ \
    X(kTKErrCreateWindow, 0x803FC168) /* a window could not be created */ \
    X(kTKErrSessionEndRefused, 0x803FC16A) /* the session cannot end while a command runs */ \
    X(kTKErrBadArgument, 0x803FC170) /* a container or string call given an argument it cannot take */ \
    X(kTKErrScriptTooDeep, 0x803FC171) /* scripts calling scripts beyond the depth bound */ \
    X(kTKErrNoToolList, 0xC000C116) /* the configuration names no tools: the process ends */

enum TKErrorCode : uint32_t {
#define TK_ERROR_ENUM(name, code) name = code,
    TK_ERROR_CODES(TK_ERROR_ENUM)
#undef TK_ERROR_ENUM
};

// Codes of other tools that the kernel raises itself; their texts are those tools'.
// X(name, code)
#define TK_FOREIGN_ERROR_CODES(X) \
    X(kTKErrCoreUnusable, 0x800CC107) /* the cell store's: a reference, name or object it cannot use */ \
    X(kTKErrNotARange, 0x8000C11B) /* a range field's text that names no range */

enum TKForeignErrorCode : uint32_t {
#define TK_ERROR_ENUM(name, code) name = code,
    TK_FOREIGN_ERROR_CODES(TK_ERROR_ENUM)
#undef TK_ERROR_ENUM
};

// The code raised when the current action is abandoned after an ignored assertion.
inline constexpr uint32_t kTKErrAbandon = 0xFFFFFFFF;

constexpr uint32_t TKErrorSeverity(uint32_t code) { return code >> 30; }
// The string id of a code's message: bits 31, 30 and 15 cleared when bits 15 and 14 are set.
constexpr uint32_t TKErrorTextId(uint32_t code)
{
    return (code & 0xC000) == 0xC000 ? code & 0x3FFF7FFF : code;
}

// The name of a listed code, or null.
const char* TKErrorCodeName(uint32_t code);
// Single-bit condition codes 1..16384 of the system services become framework codes;
// every other value is returned unchanged.
uint32_t TKMapSmallCode(uint32_t code);

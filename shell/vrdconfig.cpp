// The built-in configuration table, as data, and its lookup.
#include "shell/vrdconfig.h"

#include <cstring>
#include <strings.h>

namespace {

// Answers configuration queries from a constant table in memory, with no file access. Each row is
// a section that carries its own small array of key and value strings. The lookup walks the rows
// until a section name matches, then that row's slots until the key matches, and copies the value
// into the caller's buffer. The first matching section settles the result, whether or not it holds
// the key. Nothing but that buffer is written, so calls share no changing state and can come in
// any order.
constexpr int kMaxKeys = 6;

// One setting, kept as a plain aggregate so that the table can be written as nested braces and
// built at compile time. The pointers refer to string literals, which live as long as the program,
// so nothing here is owned or freed. A slot that a row leaves out is zero-initialised, and both of
// its pointers are then null.
struct ConfigKey {
    // Null marks an unused slot. The two members have the same type and the table fills them by
    // position, so exchanging their order would still compile but would turn each name into its
    // value.
    const char* key;
    // Has to be non-null wherever the key is, because the lookup takes its length without a test.
    // Values are text even where they look like a number or a flag: TOOLID of TVYNR6_DESKTOP is
    // the one-character string 0, and HASMENURESOURCE is YES or NO. A list is also one string,
    // which the lookup hands over unsplit.
    const char* value;
};

// One row of the table, with its keys held inline, so it needs neither a count nor a pointer to a
// separate array. The price is a fixed size, the same for TVYNR6_WSL_BUFFER with one key as for
// TVYNR6_BOOK with six.
struct ConfigSection {
    // The full section name, prefix included, since the lookup compares it whole and does not
    // build it from parts. What follows the prefix is the name used in TOOLS, which can differ
    // from the row's own TOOLID: the tool listed as HI is described by TVYNR6_HI, whose TOOLID is
    // HLIGHTER.
    const char* name;
    // TVYNR6_BOOK uses all six slots, so a seventh key there does not compile until kMaxKeys is
    // raised. A shorter row leaves its tail null: TVYNR6_SBOBJ fills two slots and leaves four
    // empty. Raising the bound costs two pointers per row for each added slot and needs no change
    // in the lookup, which takes the count from the array.
    ConfigKey keys[kMaxKeys];
};

// "TVYNR6" lists the tools in load order; "TVYNR6_<tool>" describes a tool and
// "TVYNR6_<tool>_<object>" one of its objects.
constexpr ConfigSection kSections[] = {
    {"TVYNR6", {{"TOOLS", "PREFS,UDF,CELLENGINE,CLASSIC,VERSMGR,PRINT,OLE,BOOK,VARDLE,SHEET,DRAW,FRMMGMT,SCRIPT,DATABASE,WSL,WKVI,ANIM,SYSTEM,CHART,CHTMGR,TABLE,DATAFORM,SOLVER,MAP,QETOOL,QECMD,DATAOTHER,FFTEXT,FFXL,FFWK,FFWJ,FFHTML,SPELLFIND,FMEM,QEMM,SBOBJ,CORVEX,KESTRASHARE,VLMRTOOL,DESKTOP,TRAITS,RIDIDIRI,HANJA,SPECIAL,HI,EXF,Net,PUZZLE,WEB,EXCELSWKT,SERVER,WPS"}}},
    {"TVYNR6_DESKTOP", {{"TOOLID", "0"}, {"DLLFILE", "NONE"}, {"OBJECTS", "HASRANGESELECTOR, HASRUN"}}},
    {"TVYNR6_PREFS", {{"TOOLID", "PREFS"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "DeskPrefs, FilePrefs, ZintLabel"}}},
    {"TVYNR6_ANIM", {{"TOOLID", "ANIM"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "AnimDS"}}},
    {"TVYNR6_WKVI", {{"TOOLID", "WKVI"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "SCRIPT"}, {"OBJECTS", "IDE, RECORDER, ADDINMGR"}}},
    {"TVYNR6_WSL", {{"TOOLID", "WSL"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "SESSION, MODULE, BUFFER"}}},
    {"TVYNR6_SYSTEM", {{"TOOLID", "SYSTEM"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "SYSOBJ, DEBUGOBJ, APPLOPTS, DLGMGR"}}},
    {"TVYNR6_CELLENGINE", {{"TOOLID", "CELLENGINE"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "CELL"}, {"OBJECTS", "NEWCELLARRAY, FPCALC"}}},
    {"TVYNR6_DATAOTHER", {{"TOOLID", "DATAOTHER"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "DOTHR"}, {"OBJECTS", "DATASET"}}},
    {"TVYNR6_DATABASE", {{"TOOLID", "DATABASE"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "QUERY"}, {"OBJECTS", "DBMGR, DATACLASSIC, QUERY, QUERYIDX, DBCONNECT"}}},
    {"TVYNR6_VARDLE", {{"TOOLID", "VARDLE"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "FILE, STYLEMANAGER, DIRTBAGMANAGER"}}},
    {"TVYNR6_BOOK", {{"TOOLID", "BOOK"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "BOOK"}, {"OBJECTS", "BOOKMVDS"}, {"INITIALTOOL", "WORKSHEET"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_SHEET", {{"TOOLID", "SHEET"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "SHEET"}, {"OBJECTS", "WKSHEET, RNGVIEW, CADB"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_UDF", {{"TOOLID", "UDF"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "UDF"}, {"OBJECTS", "UDFDB"}}},
    {"TVYNR6_DRAW", {{"TOOLID", "DRAW"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "DRAW"}, {"OBJECTS", "DRAWLAYER, LAYOUT"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_FMEM", {{"TOOLID", "FMEM"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "FMem"}}},
    {"TVYNR6_RIDIDIRI", {{"TOOLID", "RIDIDIRI"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "RIDIDIRI"}}},
    {"TVYNR6_CLASSIC", {{"TOOLID", "CLASSIC"}, {"DLLFILE", "KX9CLASS"}, {"RESFILE", "CLASS"}, {"OBJECTS", "CLASSICMVDS"}}},
    {"TVYNR6_PRINT", {{"TOOLID", "PRINT"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "PRINT"}, {"OBJECTS", "PRINTMGR, PRINTJOB, PRINTSETMGR, PUBLISHMGR"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_PUZZLE", {{"TOOLID", "PUZZLE"}, {"DLLFILE", "KX9PZL"}, {"RESFILE", "PZL"}, {"OBJECTS", "PUZZLE"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_CHART", {{"TOOLID", "CHART"}, {"DLLFILE", "KX9CHART"}, {"RESFILE", "CHART"}, {"OBJECTS", "CHART"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_TABLE", {{"TOOLID", "TABLE"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "DTBL"}, {"OBJECTS", "DATATBL"}}},
    {"TVYNR6_DATAFORM", {{"TOOLID", "DATAFORM"}, {"DLLFILE", "KX9DV"}, {"OBJECTS", "FORM"}}},
    {"TVYNR6_OLE", {{"TOOLID", "OLE"}, {"DLLFILE", "KX9OLE"}, {"RESFILE", "OLE"}, {"OBJECTS", "OLEMVDS, OLEAPPLICATION, OLECONTAINER, OLEIPVIEWDATA, OLEDATATRANSFERMGR, OLESRVOBJMGR, FXMGMT, LINKCLIENT, DDEMANAGER"}}},
    {"TVYNR6_VERSMGR", {{"TOOLID", "VERSMGR"}, {"DLLFILE", "KX9VM"}, {"RESFILE", "VM"}, {"OBJECTS", "VERSMGR"}}},
    {"TVYNR6_MAP", {{"TOOLID", "MAP"}, {"DLLFILE", "KX9MAPS"}, {"RESFILE", "MAPS"}, {"OBJECTS", "MAP"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_WEB", {{"TOOLID", "WEB"}, {"DLLFILE", "KX9WEB"}, {"RESFILE", "WEB"}, {"OBJECTS", "WEBcManager"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_CHTMGR", {{"TOOLID", "CHTMGR"}, {"DLLFILE", "KX9CHART"}, {"OBJECTS", "CHTMGR"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_SPELLFIND", {{"TOOLID", "SPELLFIND"}, {"DLLFILE", "MAINVYNW"}, {"OBJECTS", "SPELLFINDDS"}}},
    {"TVYNR6_SERVER", {{"TOOLID", "SERVER"}, {"DLLFILE", "KX9ESERV"}, {"RESFILE", "ESERV"}, {"OBJECTS", "SERVERDS"}, {"HASMENURESOURCE", "NO"}}},
    {"TVYNR6_QETOOL", {{"TOOLID", "QETOOL"}, {"DLLFILE", "QETOOL"}, {"OBJECTS", "QEUNDODS"}}},
    {"TVYNR6_QECMD", {{"TOOLID", "QECMD"}, {"DLLFILE", "QECMD"}, {"RESFILE", "QECMD"}, {"OBJECTS", "QEDSET2, QEDSETMEM, QEDSETARG, QEDSETAPI"}}},
    {"TVYNR6_FFTEXT", {{"TOOLID", "FFTEXT"}, {"DLLFILE", "KX9TEXT"}, {"OBJECTS", "READ, WRITE"}}},
    {"TVYNR6_FFXL", {{"TOOLID", "FFXL"}, {"DLLFILE", "KX9EXCEL"}, {"RESFILE", "EXCEL"}, {"OBJECTS", "READ, XLS4WRITE, XLW4WRITE, XLS5WRITE"}}},
    {"TVYNR6_FFWK", {{"TOOLID", "FFWK"}, {"DLLFILE", "KX9WK"}, {"OBJECTS", "READ, WK1WRITE, WK3WRITE, WK4WRITE, FM3READ, FM3WRITE, CR3READ, CR3WRITE, DQAREAD, DQAWRITE, WK1READ, FMTREAD, FMTWRITE"}}},
    {"TVYNR6_QEMM", {{"TOOLID", "QEMM"}, {"DLLFILE", "QEMM"}, {"OBJECTS", "QEMMMVIEWDSET"}}},
    {"TVYNR6_CORVEX", {{"TOOLID", "CORVEX"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "CX"}, {"OBJECTS", "Mail, Corvex"}, {"PRELOAD", "YES"}}},
    {"TVYNR6_HI", {{"TOOLID", "HLIGHTER"}, {"DLLFILE", "kx9hlght"}, {"RESFILE", "hlght"}, {"OBJECTS", "HLightDSet"}}},
    {"TVYNR6_Net", {{"TOOLID", "NETINTER"}, {"DLLFILE", "kx9net"}, {"RESFILE", "net"}, {"OBJECTS", "INetDset"}}},
    {"TVYNR6_SBOBJ", {{"TOOLID", "SBOBJ"}, {"DLLFILE", "MAINVYNW"}}},
    {"TVYNR6_KESTRASHARE", {{"TOOLID", "KESTRASHARE"}, {"DLLFILE", "KX9KS"}, {"RESFILE", "KS"}, {"OBJECTS", "KestraShare"}}},
    {"TVYNR6_VLMRTOOL", {{"TOOLID", "VLMRTOOL"}, {"DLLFILE", "KX9VLMR"}, {"RESFILE", "VLMR"}, {"OBJECTS", "VMRcManager"}}},
    {"TVYNR6_WPS", {{"TOOLID", "WPS"}, {"DLLFILE", "KX9WPW"}, {"OBJECTS", "WPScManager"}}},
    {"TVYNR6_TRAITS", {{"TOOLID", "TRAITS"}, {"DLLFILE", "MAINVYNW"}, {"RESFILE", "TRAIT"}}},
    {"TVYNR6_EXF", {{"TOOLID", "EXF"}, {"DLLFILE", "KX9EXF"}, {"RESFILE", "EXF"}, {"OBJECTS", "ExfApp, ExfCnt, Hyper"}}},
    {"TVYNR6_HANJA", {{"TOOLID", "HANJA"}, {"DLLFILE", "HANJA"}, {"OBJECTS", "HANJADS"}}},
    {"TVYNR6_SPECIAL", {{"TOOLID", "SPECIAL"}, {"DLLFILE", "SPECIAL"}, {"OBJECTS", "SPECIALDS"}}},
    {"TVYNR6_EXCELSWKT", {{"TOOLID", "EXCELSWKT"}, {"DLLFILE", "KX9XCLSW"}, {"RESFILE", "XCLSW"}, {"OBJECTS", "XSWApplication"}, {"HASMENURESOURCE", "YES"}}},
    {"TVYNR6_FFHTML", {{"TOOLID", "FFHTML"}, {"DLLFILE", "KX9HTML"}, {"OBJECTS", "READ, WRITE"}}},
    {"TVYNR6_DESKTOP_HASRANGESELECTOR", {{"CTORVERB", "VRDCHASRANGESELECTOR"}, {"TRAITS", "HASRANGESELECTOR"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_DESKTOP_HASRUN", {{"CTORVERB", "VRDCHASRUN"}, {"TRAITS", "HASRUN"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_PREFS_DeskPrefs", {{"CTORVERB", "PREFcDeskPrefs"}, {"TRAITS", "%IntlDeskPrefs, %DeskPrefs, %FileViewPrefs, %WksViewPrefs, %SessionPrefs, HasInitColorObj, HasGridColorObj, %FileViewPrefs"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_PREFS_ZintLabel", {{"CTORVERB", "PREFcZintLabel"}, {"TRAITS", "%ZintLabel"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_PREFS_FilePrefs", {{"CTORVERB", "PREFcFilePrefs"}, {"TRAITS", "%FileViewPrefs, %WksViewPrefs, HasGridColorObj"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_ANIM_AnimDS", {{"CTORVERB", "ANCDSET"}, {"TRAITS", "%Anim, %AnimCt"}, {"SCOPE", "VRDcCNVardle"}}},
    {"TVYNR6_WKVI_ADDINMGR", {{"CTORVERB", "AMcAddinMgrDset"}, {"TRAITS", "Addin"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_WKVI_RECORDER", {{"CTORVERB", "RECcRecorderDSet"}, {"TRAITS", "%Record"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_WKVI_IDE", {{"CTORVERB", "IDEcMViewDSet"}, {"TRAITS", "IDE"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_WSL_SESSION", {{"CTORVERB", "SEcSession"}}},
    {"TVYNR6_WSL_MODULE", {{"CTORVERB", "SEcModule"}}},
    {"TVYNR6_WSL_BUFFER", {{"CTORVERB", "SEcBuffer"}}},
    {"TVYNR6_SYSTEM_SYSOBJ", {{"CTORVERB", "VRDCSYSTEM"}, {"TRAITS", "%System"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_SYSTEM_DEBUGOBJ", {{"CTORVERB", "VRDCDEBUG"}, {"TRAITS", "%Debug"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_SYSTEM_APPLOPTS", {{"CTORVERB", "VRDCAPPLOPTIONS"}, {"TRAITS", "%ApplOptions"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_SYSTEM_DLGMGR", {{"CTORVERB", "DLGcMgr"}, {"TRAITS", "DLGMGR"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_CELLENGINE_FPCALC", {{"CTORVERB", "FPCCALC"}, {"TRAITS", "%FPCalc, %CalcCommand"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_CELLENGINE_NEWCELLARRAY", {{"CTORVERB", "CLCFOLDER"}, {"TRAITS", "NonRangePresets, RangePresets, %CellDataSet, %FPCalc, %RangeNames, %MakeCell, %PersistentRangeRef, %DBMGR, %VersMgr, %VersDoc"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_DATAOTHER_DATASET", {{"CTORVERB", "DOCDSET"}, {"TRAITS", "DataOther"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_DATABASE_DBCONNECT", {{"CTORVERB", "DQcDatabaseConnection"}, {"TRAITS", "DBConnect"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_DATABASE_DBMGR", {{"CTORVERB", "DQcDBMgr"}, {"TRAITS", "%DBMGR"}, {"SCOPE", "CLCFOLDER"}}},
    {"TVYNR6_DATABASE_DATACLASSIC", {{"CTORVERB", "DQcDataClassic"}, {"TRAITS", "DATACLASSIC"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_DATABASE_QUERY", {{"CTORVERB", "DQcQuery"}, {"TRAITS", "Query"}}},
    {"TVYNR6_DATABASE_QUERYIDX", {{"CTORVERB", "DQcQryNameIndex"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_VARDLE_FILE", {{"CTORVERB", "VRDCCNVARDLE"}}},
    {"TVYNR6_VARDLE_STYLEMANAGER", {{"CTORVERB", "SMCDSET"}, {"TRAITS", "0x1fcc800"}, {"SCOPE", "VRDCCNVARDLE, VRDcAppl"}}},
    {"TVYNR6_VARDLE_DIRTBAGMANAGER", {{"CTORVERB", "VRDCDIRTBAGMANAGER"}, {"TRAITS", "VRDCDIRTBAGMANAGER"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_BOOK_BOOKMVDS", {{"CTORVERB", "BKCMVIEWDSET"}, {"DEFFILE", "Book"}}},
    {"TVYNR6_SHEET_WKSHEET", {{"CTORVERB", "SHcMVDS"}, {"SHEET", "Worksheet"}}},
    {"TVYNR6_SHEET_RNGVIEW", {{"CTORVERB", "RangeFrame"}, {"FRAME", "Range View"}}},
    {"TVYNR6_UDF_UDFDB", {{"CTORVERB", "UFCUDFFMTDB"}, {"TRAITS", "%UdfDB"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_DRAW_DRAWLAYER", {{"CTORVERB", "DRCDRAWMVIEWDSET"}}},
    {"TVYNR6_DRAW_LAYOUT", {{"CTORVERB", "DRCDRAWLAYOUT"}, {"SHEET", "Layout"}}},
    {"TVYNR6_FMEM_FMem", {{"CTORVERB", "FMEMcFMem"}, {"TRAITS", "%FMem"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_RIDIDIRI_RIDIDIRI", {{"CTORVERB", "LTCDSET"}, {"TRAITS", "%RididIri"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_CLASSIC_CLASSICMVDS", {{"CTORVERB", "LCCDSET"}, {"TRAITS", "%Classic"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_PRINT_PRINTMGR", {{"CTORVERB", "PRCMGMTDSET"}, {"TRAITS", "%PrintMgmt"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_PRINT_PRINTSETMGR", {{"CTORVERB", "PRCSETMGMT"}, {"TRAITS", "%PrintSetMgmt, %PrintSet, %ClassicPrint"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_PRINT_PRINTJOB", {{"CTORVERB", "PRCMVIEWDSET"}, {"TRAITS", "%Preview"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_PRINT_PUBLISHMGR", {{"CTORVERB", "PBCMANAGER"}, {"TRAITS", "%Publishable, %PublishSet"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_PUZZLE_PUZZLE", {{"CTORVERB", "PUZZLEMVDS"}, {"SHEET", "Puzzle"}}},
    {"TVYNR6_CHART_CHART", {{"CTORVERB", "WCHCMVDS"}, {"SHEET", "Chrt"}}},
    {"TVYNR6_TABLE_DATATBL", {{"CTORVERB", "DTcMVDS"}, {"SHEET", "Table"}}},
    {"TVYNR6_DATAFORM_FORM", {{"CTORVERB", "Form"}, {"SHEET", "Form"}}},
    {"TVYNR6_OLE_OLEMVDS", {{"CTORVERB", "OLEcMVDS"}}},
    {"TVYNR6_OLE_OLEAPPLICATION", {{"CTORVERB", "OLEcApplication"}, {"TRAITS", "%OLEApplication"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_OLE_OLECONTAINER", {{"CTORVERB", "OLEcContainer"}, {"TRAITS", "%OLEContainer, %LINKCLIENT"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_OLE_OLEIPVIEWDATA", {{"CTORVERB", "OLEcInPlaceViewData"}}},
    {"TVYNR6_OLE_OLEDATATRANSFERMGR", {{"CTORVERB", "OLEcDataTransferMgr"}, {"TRAITS", "0x1fc4c00, %EDITPASTESPECIALDIALOG"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_OLE_LINKCLIENT", {{"CTORVERB", "OLEcLinkClient"}, {"TRAITS", "%LINKCLIENT"}, {"SCOPE", "OLECCONTAINER"}}},
    {"TVYNR6_OLE_DDEMANAGER", {{"CTORVERB", "DDEcManager"}, {"TRAITS", "%DDE"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_OLE_OLESRVOBJMGR", {{"CTORVERB", "OLEcSrvObjMgr"}, {"TRAITS", "%OLEEnabled"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_OLE_FXMGMT", {{"CTORVERB", "FXcFXManager"}, {"TRAITS", "%FXMgmt"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_VERSMGR_VERSMGR", {{"CTORVERB", "VMCDSET"}, {"TRAITS", "%VersMgr, %VersDoc"}, {"SCOPE", "CLCFOLDER"}}},
    {"TVYNR6_MAP_MAP", {{"CTORVERB", "MAPCMVIEWDSET"}, {"SHEET", "Map"}}},
    {"TVYNR6_WEB_WEBcManager", {{"CTORVERB", "WEBcManager"}, {"TRAITS", "%WEBMgr"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_CHTMGR_CHTMGR", {{"CTORVERB", "CHCCHARTMANAGER"}, {"TRAITS", "%ChtMgr"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_SPELLFIND_SPELLFINDDS", {{"CTORVERB", "SPcSpellFindDSet"}, {"TRAITS", "%SpellText"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_SERVER_SERVERDS", {{"CTORVERB", "SERVERcServerDSet"}, {"TRAITS", "%Server"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_QETOOL_QEUNDODS", {{"CTORVERB", "QEUndoDS"}, {"TRAITS", "%QETrait"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_QECMD_QEDSET2", {{"CTORVERB", "QEDSet2"}, {"TRAITS", "%QEcmd"}, {"SCOPE", "VRDcAppl"}, {"SHEET", "QEcmd"}}},
    {"TVYNR6_QECMD_QEDSETMEM", {{"CTORVERB", "QEDSetMem"}, {"TRAITS", "%QEcmdMem"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_QECMD_QEDSETARG", {{"CTORVERB", "QEDSetArg"}, {"TRAITS", "%QEcmdArg"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_QECMD_QEDSETAPI", {{"CTORVERB", "QEDSetApi"}, {"TRAITS", "%QEcmdApi"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_FFTEXT_READ", {{"CTORVERB", "FFcTextRead"}, {"TRAITS", "FFTextRead"}}},
    {"TVYNR6_FFTEXT_WRITE", {{"CTORVERB", "FFcTextWrite"}, {"TRAITS", "FFTextWrite"}}},
    {"TVYNR6_FFXL_READ", {{"CTORVERB", "FFcExcelRead"}, {"TRAITS", "FFXLRead"}}},
    {"TVYNR6_FFXL_XLS4WRITE", {{"CTORVERB", "FFcExcelWrite"}, {"TRAITS", "FFXLS4Write"}}},
    {"TVYNR6_FFXL_XLW4WRITE", {{"CTORVERB", "FFcExcelWrite4"}, {"TRAITS", "FFXLW4Write"}}},
    {"TVYNR6_FFXL_XLS5WRITE", {{"CTORVERB", "FFcExcelWrite5"}, {"TRAITS", "FFXLS5Write"}}},
    {"TVYNR6_FFWK_READ", {{"CTORVERB", "FFcWk3Read"}, {"TRAITS", "FFWKRead"}}},
    {"TVYNR6_FFWK_FMTREAD", {{"CTORVERB", "FFcFMTRead"}, {"TRAITS", "FFFMTRead"}}},
    {"TVYNR6_FFWK_FMTWRITE", {{"CTORVERB", "FFcFMTWrite"}, {"TRAITS", "FFFMTWrite"}}},
    {"TVYNR6_FFWK_WK1READ", {{"CTORVERB", "FFcWk1Read"}, {"TRAITS", "FFWK1Read"}}},
    {"TVYNR6_FFWK_WK1WRITE", {{"CTORVERB", "FFcWK1Write"}, {"TRAITS", "FFWK1Write"}}},
    {"TVYNR6_FFWK_WK3WRITE", {{"CTORVERB", "FFcWk3Write"}, {"TRAITS", "FFWK3Write"}}},
    {"TVYNR6_FFWK_WK4WRITE", {{"CTORVERB", "FFWK4Write"}, {"TRAITS", "FFWK4Write"}}},
    {"TVYNR6_FFWK_FM3WRITE", {{"CTORVERB", "FFcFm3Write"}, {"TRAITS", "FFFM3Write"}}},
    {"TVYNR6_FFWK_FM3READ", {{"CTORVERB", "FFcFm3Read"}, {"TRAITS", "FFFM3Read"}}},
    {"TVYNR6_FFWK_CR3WRITE", {{"CTORVERB", "FFCR3Write"}, {"TRAITS", "FFCR3Write"}}},
    {"TVYNR6_FFWK_CR3READ", {{"CTORVERB", "FFCR3Read"}, {"TRAITS", "FFCR3Read"}}},
    {"TVYNR6_FFWK_DQAWRITE", {{"CTORVERB", "FFDQAWrite"}, {"TRAITS", "FFDQAWrite"}}},
    {"TVYNR6_FFWK_DQAREAD", {{"CTORVERB", "FFDQARead"}, {"TRAITS", "FFDQARead"}}},
    {"TVYNR6_QEMM_QEMMMVIEWDSET", {{"CTORVERB", "QEMMMVIEWDSET"}, {"TRAITS", "%QEmm"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_CORVEX_MAIL", {{"CTORVERB", "MLAPCDSET"}, {"TRAITS", "%Corvex, %Mail"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_CORVEX_CORVEX", {{"CTORVERB", "MAILCDSET"}, {"TRAITS", "%Corvex, %Mailable"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_HI_HLightDSet", {{"CTORVERB", "HLightDSet"}, {"TRAITS", "%HLight"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_Net_INetDset", {{"CTORVERB", "INetDset"}, {"TRAITS", "%Net"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_KESTRASHARE_KESTRASHARE", {{"CTORVERB", "KSCDSET"}, {"TRAITS", "%KestraShare, %Distribute"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_VLMRTOOL_VMRcManager", {{"CTORVERB", "VMRcManager"}, {"TRAITS", "%VMRMgr"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_WPS_WPScManager", {{"CTORVERB", "WPScManager"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_EXF_ExfApp", {{"CTORVERB", "ExFilecApplication"}, {"TRAITS", "%ExfApp"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_EXF_ExfCnt", {{"CTORVERB", "ExFilecContainer"}, {"TRAITS", "%ExfCnt"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_EXF_Hyper", {{"CTORVERB", "HyperlinkContainer"}, {"TRAITS", "Hyperlink"}, {"SCOPE", "VRDCCNVARDLE"}}},
    {"TVYNR6_HANJA_HANJADS", {{"CTORVERB", "HJcHanjaDSet"}, {"TRAITS", "%HanjaText"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_SPECIAL_SPECIALDS", {{"CTORVERB", "SCIcSpecialDSet"}, {"TRAITS", "%SpecialCharInput"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_EXCELSWKT_XSWApplication", {{"CTORVERB", "XSWcApplication"}, {"TRAITS", "ExcelSw"}, {"SCOPE", "VRDcAppl"}}},
    {"TVYNR6_FFHTML_READ", {{"CTORVERB", "FFcHTMLRead"}, {"TRAITS", "FFHTMLRead"}}},
    {"TVYNR6_FFHTML_WRITE", {{"CTORVERB", "FFcHTMLWrite"}, {"TRAITS", "FFHTMLWrite"}}},
};

}  // namespace

// Scans rows and then slots in table order and stops at the first hit. A query for tvynr6_book and
// dllfile with size 32 passes over the earlier rows, skips TOOLID, matches DLLFILE, copies
// MAINVYNW and returns 8, the length without the terminator. The default text is not copied on a
// miss, so a caller that wants a fallback has to apply it itself when the result is 0.
uint32_t TKGetBuiltinProfileString(uint32_t, const char*, const char*, const char* section, const char* key,
                                   const char*, char* buffer, uint32_t size)
{
    // These tests come first because strcasecmp cannot take null, and because size - 1 below would
    // wrap to 4294967295 for a size of 0 and so disable the cut. A null section or key is simply a
    // miss; it does not ask for a list of names. Empty strings pass here and then match nothing in
    // the table.
    if (!section || !key || !buffer || size == 0) return 0;
    // Taken by reference, so that a row with its whole key array is not copied at each step. The
    // rows need no sorting and a new one can go anywhere, provided its name is not already in use
    // in some other mix of case.
    for (const ConfigSection& s : kSections) {
        // Ignoring case joins names that the table itself spells differently: OBJECTS of
        // TVYNR6_CORVEX lists Mail, while the row for it is TVYNR6_CORVEX_MAIL. The whole name has
        // to agree, so TVYNR6 does not match TVYNR6_DESKTOP. A caller that splits OBJECTS at the
        // commas has to drop the blank after each comma before it builds a section name, or the
        // name will miss.
        if (strcasecmp(s.name, section) != 0) continue;
        for (const ConfigKey& k : s.keys) {
            // The null test must stay on the left: when a key is not found among the filled slots,
            // the loop goes on into the unused ones, and strcasecmp would read through a null
            // pointer there. If a row held the same key twice, the earlier one would win.
            if (!k.key || strcasecmp(k.key, key) != 0) continue;
            size_t length = std::strlen(k.value);
            // Leaves one byte for the terminator. With a size of 5, MAINVYNW is cut from 8 to 4
            // and gives MAIN; with 9 it fits whole. The result is size - 1 both for a cut and for
            // an exact fit, so that number alone does not tell a caller which happened. A cut can
            // fall inside a list: size 9 turns TOOLS into PREFS,UD.
            if (length > size - 1) length = size - 1;
            std::memcpy(buffer, k.value, length);
            // Written separately, since the copied bytes do not include a terminator. The index is
            // at most size - 1. With a size of 1, length is 0 and this is the only byte written.
            buffer[length] = '\0';
            // The cast loses nothing, because length is below size, which is itself 32 bits wide.
            // The result can be 0 after a match too, when size is 1; the buffer then holds an
            // empty string, whereas a miss leaves it as it was.
            return static_cast<uint32_t>(length);
        }
        // The section exists but lacks the key, and the search ends here instead of going on to
        // later rows. There is no fallback to a parent section: TVYNR6_DESKTOP_HASRUN has no
        // DLLFILE, and the one in TVYNR6_DESKTOP is not consulted.
        return 0;
    }
    // No row has this name. The caller gets the same 0 as for a missing key, so the result does
    // not show which of the two was absent.
    return 0;
}

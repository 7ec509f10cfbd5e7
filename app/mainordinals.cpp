// The ordinal table of the main library: the functions that sibling libraries import by
// number, handed to the Win32 layer's module lookup through VynModuleEntries.
#include "cellengine/ceaddin.h"
#include "cellengine/ceaddrtext.h"
#include "cellengine/ceautoformatctx.h"
#include "cellengine/cecalc.h"
#include "cellengine/cecells.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/ceconvert.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/cedocnames.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefilter.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatdate.h"
#include "cellengine/ceformattool.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/ceitemgroup.h"
#include "cellengine/celabel.h"
#include "cellengine/cemove.h"
#include "cellengine/cenote.h"
#include "cellengine/cenotify.h"
#include "cellengine/ceparse.h"
#include "cellengine/cerange.h"
#include "cellengine/cerangearray.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cerangeextent.h"
#include "cellengine/cerangeiter.h"
#include "cellengine/cerangewatch.h"
#include "cellengine/cerefholder.h"
#include "cellengine/cereport.h"
#include "cellengine/cesheet.h"
#include "cellengine/cesortprefs.h"
#include "cellengine/cetasks.h"
#include "cellengine/cewords.h"
#include "core/atfunc/ataggregate.h"
#include "core/atfunc/atcriteria.h"
#include "core/atfunc/atdate.h"
#include "core/atfunc/atmath.h"
#include "core/atfunc/atstat.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmparse.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmsave.h"
#include "core/cellmgr/cmsheetname.h"
#include "core/cellmgr/cmshift.h"
#include "core/cellmgr/cmsort.h"
#include "core/cellmgr/cmvisit.h"
#include "core/cellmgr/cmwatch.h"
#include "core/dbase/dbase.h"
#include "core/dbase/dxconnect.h"
#include "core/filter/cmfilewk1write.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmcode.h"
#include "core/formula/fmcompile.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmscan.h"
#include "core/formula/fmsheetname.h"
#include "core/formula/fmsheets.h"
#include "core/formula/fmsheetset.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmsyntax.h"
#include "core/formula/fmxchg.h"
#include "core/string/cmstring.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "draw/drframeinsert.h"
#include "draw/drinterface.h"
#include "draw/drlisting.h"
#include "draw/drproxyhandlers.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkchunk.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkfile.h"
#include "framework/kernel/tkfixpool.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkhash.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextclass.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwframeops.h"
#include "framework/windows/tkwframeside.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwmark.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwpm.h"
#include "framework/windows/tkwtip.h"
#include "print/prpreview.h"
#include "query/dqdbfile.h"
#include "query/dqtool.h"
#include "script/idedebug.h"
#include "script/scconvert.h"
#include "script/sctask.h"
#include "script/wkvitool.h"
#include "script/wsltool.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shfill.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shrowsearch.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/sheetviews.h"
#include "shell/base/vrdfilename.h"
#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdunits.h"
#include "shell/vrdaddinlist.h"
#include "shell/vrdcellscanner.h"
#include "shell/vrdcommdlg.h"
#include "shell/vrddirtbag.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdfilename.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdlastentry.h"
#include "shell/vrdmenustates.h"
#include "shell/vrdscriptholder.h"
#include "shell/vrdzintlabel.h"
#include "udf/udf.h"

#include "platform/win32/w32module.h"

#include <iterator>

namespace {

// X(ordinal, function)
// clang-format off
#define VYN_ORDINALS(X)                                                                              \
    X(48, TKPtrSet) X(50, CECheckCellAddr) X(61, CELoadString) X(63, CEInfoKeywordIndex)             \
    X(64, CEUnitIndex) X(65, CEUnitPrefixIndex) X(66, CEFunctionIndex) X(67, CEFunctionName)         \
    X(68, CESetRecalcTaskFlag) X(70, CECalcYield) X(74, CELabelWithPrefix) X(75, CEGetActiveDoc)     \
    X(72, CEUpdateRangeObjects)                                                                      \
    X(77, CEGetSortPreferences)                                                                      \
    X(78, CEIsReservedName) X(83, CEScanNumber) X(84, CEActivateTask) X(85, CESuspendRangeNotices)   \
    X(86, CESetAppMode) X(87, CEFormatNumberGeneral) X(89, CMRangeCheck) X(90, CEAddInCall)          \
    X(88, RGRangeNotify)                                                                             \
    X(82, CEForwardRecord) X(94, CECellChanged)                                                      \
    X(91, CEFindAddIn) X(92, CEIsAddInName) X(93, CERunScriptText) X(95, CEInterchangeFunctionName)  \
    X(96, TKAddRef) X(104, UFFormatByCode) X(105, CEFormatValueCounted) X(106, CEFormatExponential)  \
    X(107, TKDateToSerial) X(109, CEValueToDate) X(110, CEValueToTime)                               \
    X(111, CEFormatCategoryOfCode) X(112, CEFormatValueText) X(113, CEIsValueLead)                   \
    X(114, CELabelPrefixTest) X(115, CMIsLeapYear) X(116, CEParseValue) X(117, CEParseDateTime)      \
    X(118, TKParseInt) X(119, CEParseNumberText) X(120, CEDecimalExponent) X(121, CEFormatDigits)    \
    X(122, FMNStackPopToValue) X(123, FMNStackPushValue) X(131, CEFindFileByNumber)                  \
    X(133, CEGetDecimalSeparator) X(135, TKGetToolEntry) X(147, CECurrentCellAddr)                   \
    X(155, TKUndoBeginStep) X(158, TKUndoCommit) X(159, TKUndoAlloc) X(160, TKUndoHoldFlush)         \
    X(162, TKSetErrorReportHook) X(163, TKUndoAllowFlush) X(165, TKUndoEndStep)                      \
    X(167, TKReportError) X(169, TKUndoIsSuspended) X(170, TKUndoFlushHeld)                          \
    X(171, TKUndoDropLastRecord) X(173, TKUndoReserveEnd) X(177, TKUndoSavepoint)                    \
    X(178, TKLoadString) X(182, TKStrCharStart) X(183, TKStrAppend) X(184, TKStrAppendChar)          \
    X(185, TKCharConvertRec) X(189, TKStrFind) X(190, TKStrScanSetAfter) X(192, TKStrReadChar)       \
    X(193, TKStrGetFoldedChar) X(194, TKStrGetCharAsByte) X(195, TKStrGetUpperChar)                  \
    X(196, TKCharsetGetInfo) X(197, TKCharsetGetTable) X(198, TKStrNextChar) X(199, TKStrSkipChars)  \
    X(200, TKStrPrevChar) X(201, TKCharTypeBit100) X(202, TKCharTypeBit02) X(205, TKCharIsDouble)    \
    X(207, TKStrGetChar) X(208, TKStrWriteChar) X(209, TKStrPutByte) X(211, TKStrPutChar)            \
    X(213, TKCharsetSetInfo) X(214, TKStrSkipBlanks) X(215, TKStrCompare) X(216, TKStrCompareByChar) \
    X(217, TKStrByteLen) X(218, TKStrCharCount) X(219, TKStrCopyMapped) X(220, TKCharHasClass)       \
    X(221, TKCharConvert) X(223, TKMemAlloc) X(224, TKMemFree) X(226, TKMemFreeInPool)               \
    X(227, TKMemRealloc) X(228, TKPoolCreate) X(229, TKPoolDestroy) X(231, CEAddrFromTriple)         \
    X(235, CECheckRange) X(241, TKCatchRestoreFpu) X(242, TKRegisterCleanup) X(243, TKThrow)         \
    X(236, CERefHolderIsResolvable) X(237, CERefHolderTarget) X(238, CERefHolderIsExternal)          \
    X(239, CERefHolderSetRef)                                                                        \
    X(244, TKPushFrame) X(245, TKCatchEnd) X(246, TKMarkFrame) X(247, TKPopFrame)                    \
    X(250, CESetAlignmentFromPrefix) X(251, TKValueSet) X(254, CENotifyCellsChanged)                 \
    X(275, TKChunkListElemSize) X(280, CMRecalcIndicator) X(284, TKCreateByClassId)                  \
    X(278, CERangeContains) X(286, CERefHolderInit) X(289, CERefHolderDestroy)                       \
    X(290, TKPtrFree) X(292, TKValueFree) X(294, TKNew) X(310, VKMFreeComponentLibrary)              \
    X(314, CEGetCellValue) X(315, TKGetNamedObject) X(334, TKLoadComponentLibrary)                   \
    X(335, TKPersistMarkPass) X(337, TKCreateObject) X(344, TKObjectCommonProperty)                  \
    X(354, TKConstructed) X(367, TKDelete) X(377, TKInvokeById) X(378, TKExecuteCommand)             \
    X(372, CEMoveCells)                                                                              \
    X(376, CEForEachName)                                                                            \
    X(379, TKSetById) X(383, CMStrToSecond) X(384, CMStrConvert) X(393, FMNStackDrop2)               \
    X(385, CERangeColCount) X(386, CERangeRowCount)                                                  \
    X(396, CEGetCellValueRecord) X(420, CMRefMakeRange) X(431, TKStrMatchWild)                       \
    X(443, FMNStackPushNumber)                                                                       \
    X(444, CMQuickSort)                                                                              \
    X(446, CERefHolderAssign)                                                                        \
    X(457, CESetCellValue) X(463, TKValueSetString) X(469, CMStrCompare)                             \
    X(433, CMRefGetName)                                                                             \
    X(434, CMRefMarkChanged)                                                                         \
    X(440, CMLookupName)                                                                             \
    X(470, CMStrMatchKeyword) X(472, FMNStackCompare) X(473, CMRefKind) X(476, CMRefFirstAddr)       \
    X(540, TKToolCreateObject) X(600, FMPutColumnLetters) X(691, TKResourceRelease)                  \
    X(596, CEFindGroupOfItem)                                                                        \
    X(661, CEInsertSheets)                                                                           \
    X(692, TKStrDupIn) X(744, CMIsSheetLetters) X(832, TKFindClassObject)                            \
    X(833, VRDNotifyPropertyChanged) X(852, TKStringDelete) X(886, CETypedToCellValue)               \
    X(888, FMNStackDrop) X(889, CMRecalc) X(893, FMNStackAdd) X(894, FMNStackDiv)                    \
    X(891, CECellOutOfBounds)                                                                        \
    X(895, FMNStackMul) X(896, FMNStackSub) X(897, FMNStackPopValue) X(898, FMNStackPopNumber)       \
    X(899, FMNStackPushDouble) X(900, FMNStackPushShort) X(901, FMNStackPushLong)                    \
    X(902, FMNStackPushOne) X(903, FMNStackPushZero) X(905, FMNStackTopSign)                         \
    X(904, RGRangeForEachCell)                                                                       \
    X(906, CMSheetAnyChanged2) X(907, CMSheetAnyChanged) X(908, AtTodaySerial)                       \
    X(909, CMRecalcTaskStep)                                                                         \
    X(910, CMFormulaEvalInto) X(911, CMFormulaEvalPlain) X(915, FMEvalCellAddr)                      \
    X(914, CECellValueKind)                                                                          \
    X(916, CMSaveRangeBegin)                                                                         \
    X(913, CMAttachKinds)                                                                            \
    X(919, FMFormulaReleaseRefs) X(922, CMRangeChangeEnd) X(923, CMSheetClearMarks2)                 \
    X(924, CMSheetClearMarks) X(926, TKGetCodePage) X(930, FMCompileFormula) X(932, CMAddrInRange)   \
    X(928, CEClassIdFromShort)                                                                       \
    X(933, CMCopyRange)                                                                              \
    X(934, CMCopyAcrossSheets)                                                                       \
    X(935, CMFormulaStore)                                                                           \
    X(938, CMParseMakeFormat)                                                                        \
    X(939, CMParseRun)                                                                               \
    X(941, CMDataSort)                                                                               \
    X(943, FMDecompileFormula)                                                                       \
    X(944, CMWatchRemoveAll)                                                                         \
    X(945, CMWatchRemove)                                                                            \
    X(947, CMRemoveFile) X(950, CMDeleteSheets)                                                      \
    X(936, CMNameCreate)                                                                             \
    X(937, CMNameDefineRef)                                                                          \
    X(948, CMCellRemoveAttachment)                                                                   \
    X(949, CMRefRelease)                                                                             \
    X(952, CMDeleteColumns)                                                                          \
    X(953, CMRefDelete)                                                                              \
    X(954, CMDeleteRows)                                                                             \
    X(955, CMRefToTextInFile) X(956, CMRangeToText)                                                  \
    X(957, CMParseCheckFormat)                                                                       \
    X(959, FMColumnLetters) X(960, CMAddrToText)                                                     \
    X(961, CMAppendDecimal) X(972, FMInlineCellToFile) X(973, CMRefToFileRange)                      \
    X(963, CMRangeMarkChanged)                                                                       \
    X(964, CMNameDelete)                                                                             \
    X(974, CMRefResolveToFile) X(978, CMLinkIsLoaded) X(987, CMFileFirstSheet)                       \
    X(976, CMLinksRebindFile)                                                                        \
    X(977, CMLinkFileId)                                                                             \
    X(979, CMLinkRefreshAll)                                                                         \
    X(980, CMLinkRebindAll)                                                                          \
    X(981, CMLinkRefreshUnloaded)                                                                    \
    X(982, CMLinkName)                                                                               \
    X(983, CMSaveSkippedEntries)                                                                     \
    X(984, CMSaveRestrictEntries)                                                                    \
    X(989, CMSheetFileIndex) X(990, CMFileLastSheet) X(991, CMFileSheetCount) X(992, CMSheetsUsed)   \
    X(993, CMRecalcWait) X(994, CMRecalcSettle) X(995, CMRecalcIfNeeded) X(996, FMExportCode)        \
    X(997, FMImportCode) X(1000, CMRefTargetFileId) X(1001, CMCellLookupInFile)                      \
    X(998, CMRelinkStep)                                                                             \
    X(1003, CMGetCellExtra)                                                                          \
    X(1013, CMRefResolve) X(1014, CMCellPeek) X(1015, FMPackedToInt) X(1016, CMSheetName)            \
    X(1017, CMVisibleRowsActive) X(1019, CMCircularInfo) X(1020, CMRangeIterNext)                    \
    X(1021, CMRangeIterNextInRow) X(1022, CMRangeIterNextInCol) X(1024, TKHashOp)                    \
    X(1025, TKHashCreate) X(1030, CMRangeIterInit)                                                   \
    X(1029, CMRefMakeRangeInFile)                                                                    \
    X(1031, CMWatchAdd)                                                                              \
    X(1032, CMAppendSheets) X(1033, CMInsertSheets)                                                  \
    X(1035, CMInsertColumns)                                                                         \
    X(1036, CMInsertRows)                                                                            \
    X(1037, CERefIsNameKind)                                                                         \
    X(1041, CMRefTestMark) X(1043, TKQuietReportHook) X(1048, TKKeepToolString)                      \
    X(1052, TKStrGetPrevChar) X(1053, CMFormulaGet) X(1054, CMRefLastAddr) X(1055, CMCoreTerm)       \
    X(1056, CMCellAddAttachment)                                                                     \
    X(1057, CMPutPackedRel) X(1058, CMSetCellFromText) X(1064, CMPutNumberFromShort)                 \
    X(1060, CMNameSetAnnotation)                                                                     \
    X(1062, CMNameMakeTempFor)                                                                       \
    X(1063, CMNameMakeTemp)                                                                          \
    X(1065, AtRangeAfterSubtotals)                                                                   \
    X(1066, CMNameDefine) X(1067, CMFormulaCompileStore) X(1068, CMPutLabel)                         \
    X(1069, CMNameFromRefText)                                                                       \
    X(1070, CMNameMakeTempText)                                                                      \
    X(1071, CMRecalcOnDemand) X(1075, FMOpArgCount) X(1076, CMRecalcPending) X(1079, TKTaskDestroy)  \
    X(1073, CMCopyBlock)                                                                             \
    X(1074, CMNameIndexCompactStep)                                                                  \
    X(1080, CMRefColCount) X(1081, CMRefRowCount) X(1082, CMRefSheetCount) X(1083, CMCodeElemLength) \
    X(1085, CMParseRef) X(1087, FMNStackPopDouble) X(1088, FMNStackPopString)                        \
    X(1086, CMParseRefAtCell)                                                                        \
    X(1090, FMNStackPushPacked32) X(1091, FMNStackPushBlank) X(1092, FMNStackPushLabel)              \
    X(1093, FMNStackPushNA) X(1094, CMPushExternalCellValue) X(1095, FMNStackPushPackedShort)        \
    X(1096, FMNStackPushStringRef) X(1097, FMNStackPushErr) X(1098, CMRefFileId)                     \
    X(1099, CMNamesFromLabels)                                                                       \
    X(1100, CMNameDeleteAll)                                                                         \
    X(1101, CMRefIsUnresolved) X(1102, CMRefIsResolvable) X(1104, CMRecalcRangeNow)                  \
    X(1105, CMRecalcRangeNowEx)                                                                      \
    X(1106, CMRangeVisit)                                                                            \
    X(1107, CMRefUse) X(1109, CMRefEntryRange)                                                       \
    X(1113, CMLoadSheetName)                                                                         \
    X(1114, CMFileCellRecord)                                                                        \
    X(1108, CMTranspose)                                                                             \
    X(1112, CMFileAttachRecord)                                                                      \
    X(1116, CMRangeIterRewindCol) X(1117, CMRangeIterRewindRow) X(1118, CMRefDeref)                  \
    X(1119, CMPutCell) X(1121, CMGetCell) X(1125, FMSetArgSeparator) X(1126, CMSetUndoEnabled)       \
    X(1120, CMNameCheckText)                                                                         \
    X(1127, CMRangeChangeBegin) X(1130, FMSetDecimalChar) X(1131, CMRecalcPropagate)                 \
    X(1132, CMPropagationSuppress) X(1133, FMSetThousandsChar) X(1134, CMSetRecalcAutomatic)         \
    X(1135, CMSetOrder1) X(1136, CMSetIterations) X(1137, CMSetRecalcManual)                         \
    X(1138, CMSetOrderNatural) X(1139, CMRefOrderedMark) X(1140, CMSetOrder2)                      \
    X(1141, CMSheetMarkChanged) X(1142, CMRecalcHeldRequest) X(1143, CMRangeIterStepCol)             \
    X(1144, CMRangeIterStepRow) X(1145, CMRangeIterStepSheet) X(1146, CMRefIndirectTarget)           \
    X(1147, TKTaskSetBarrier) X(1148, TKTaskActivate) X(1149, TKTaskSetPriority)                     \
    X(1150, TKTaskSetPeriod) X(1151, TKToolFromId) X(1152, FMNStackClassifyTop)                      \
    X(1155, CMWatchersNotifyRange)                                                                   \
    X(1156, CMAddrFromFileRelative)                                                                  \
    X(1157, CMRangeToGlobal)                                                                         \
    X(1158, CMRangeToFileRelative)                                                                   \
    X(1178, CMWriteBlanks)                                                                           \
    X(1179, CMSaveCells)                                                                             \
    X(1180, CMSaveNames)                                                                             \
    X(1181, CMSaveColumns)                                                                           \
    X(1182, CMSaveSheetNames)                                                                        \
    X(1183, CMSaveCellsAlt)                                                                          \
    X(1184, CMSaveAttachments)                                                                       \
    X(1185, CMSaveNamesAlt)                                                                          \
    X(1186, CMSaveColumnsAlt)                                                                        \
    X(1187, CMSaveSheetNamesAlt)                                                                     \
    X(1189, CMAddrMake)                                                                              \
    X(1245, TKTextSeekChar) X(1292, AtRoundDigits) X(1295, CEFormulaTextToValueText)                 \
    X(1248, CERangeObjAttach) X(1253, CERefHolderParseRef) X(1256, CERefHolderShareRef) X(1257, CERefHolderInOwnerFile)              \
    X(1258, CERefHolderSetText) X(1262, CERangeOverlaps) X(1278, CERefHolderInit)                    \
    X(1281, CERefHolderDestroy)                                                                      \
    X(1348, CERangeIterNext) X(1372, CERangeIterInit) X(1444, CERangeIterDestroy)                    \
    X(2548, NStackCheckPatA) X(2549, NStackCheckPatB)                                                \
    X(2384, CERangeIterCurrentCell) X(2390, CERangeIterNextInRow) X(2419, CERangeIterStepRow)        \
    X(3219, CERangeIterStepSheet)                                                                    \
    X(1296, CEFormulaCtxEvaluateAt) X(1300, CEViewCurrentCell) X(1301, CECurrentSelection)           \
    X(1299, RGRangeErase)                                                                            \
    X(1308, AtCompareToInt) X(1309, CEFormulaCtxCompile) X(1310, FMCompareNumbers)                   \
    X(1315, FMNStackPushCopy) X(1324, CEParseNumber) X(1327, CEValuePush) X(1328, CEIntegerToValue)  \
    X(1336, CERangeLastColumn) X(1337, CERangeLastRow)                                               \
    X(1342, CEFormulaCtxResult) X(1385, TKStrAppendCharNoEnd) X(1388, TKStrBackChar)                 \
    X(1358, CERangeFirstColumn) X(1360, CERangeFirstRow)                                             \
    X(1390, TKCharTypeBit800) X(1395, FMRangeTextCommand) X(1397, FMNStackPopInt)                    \
    X(1400, CERangeOutOfBounds) X(1401, CERefHolderTargetName) X(1402, CERefHolderName)              \
    X(1403, CERefHolderIsUnresolved) X(1405, RGRangeRecalc)                                          \
    X(1425, UFFormatNumberFromCode) X(1431, CEFormulaCtxReset) X(1443, CEFormulaCtxDestroy)          \
    X(1452, CMStrPoolAlloc) X(1453, AtAbsolute) X(1454, AtListAverage) X(1455, AtSquareRoot)         \
    X(1457, CMLinkCacheClear)                                                                        \
    X(1458, CEReportError) X(1459, CMAddrUnpack) X(1462, CMStrPoolFree) X(1463, FMNStackDup)         \
    X(1460, CMCacheStoreTop)                                                                         \
    X(1461, CMRefFree)                                                                               \
    X(1464, CMCacheCellAt)                                                                           \
    X(1466, CMRangeIterInitStrip) X(1467, CMRefIsNotRange) X(1468, CMStoreTopInCell)                 \
    X(1469, CMStoreTopNumber)                                                                        \
    X(1470, CMStoreTopValue)                                                                         \
    X(1471, CMNameMakeValueRange)                                                                    \
    X(1472, FMNStackLess) X(1473, FMNStackGreater) X(1474, FMNStackPopToCell)                        \
    X(1475, CMPushCellValue)                                                                         \
    X(1476, FMNStackPushRef) X(1477, CMRangeIterStoreRow) X(1481, CMAddrIsValid)                     \
    X(1478, CMCacheEnter)                                                                            \
    X(1479, CMCacheLeave)                                                                            \
    X(1480, CMRefCacheRange)                                                                         \
    X(1510, CERangeEquals)                                                                           \
    X(1548, TKGetMainModule) X(1549, TKFindToolById) X(1646, FMEvalFormula)                          \
    X(1569, CECopyMoveRange)                                                                         \
    X(1648, CMRangeChangeEnd) X(1654, FMRound15) X(1655, CMFormulaDecompile)                         \
    X(1656, CEFormulaCtxExport) X(1657, CEFormulaCtxText) X(1659, CEFormulaCtxConvertForeign)        \
    X(1666, CESpecialValueText) X(1667, FMImportCodeFor) X(1668, CMRangeNormalize)                     \
    X(1677, CEFormulaCtxCopyCode) X(1680, FMAddInFunctionNumber) X(1685, TKStringConvBufferSize)     \
    X(1686, FMOpInfoTable) X(1694, CEFormulaCtxLoadCell) X(1695, CEFormulaCtxStore)                  \
    X(1696, TKMemSize) X(1697, FMNStackEqual) X(1699, CMParseRefText) X(1700, packNumber)            \
    X(1702, FMNStackPackShort) X(1703, FMPushExtended) X(1708, TKStringCompareOption4)               \
    X(1704, CERefHolderKind)                                                                         \
    X(1706, CMAttachIndexVisit)                                                                      \
    X(1719, UFMapFormatCode) X(1724, CMIsValidSheetName) X(1726, TKStringFromResourceCtor)           \
    X(1731, TKMemZero) X(1734, VKMComponentLibraryName) X(1749, CEParseSignedNumber)                 \
    X(1737, AppNextFallbackLanguage)                                                                 \
    X(1762, FMFormulaEnd) X(1763, CMPeekCharUpper) X(1835, CEFormatFixed) X(2113, CMRangeErase)      \
    X(2127, RGRangePasteLink)                                                                        \
    X(2181, TKGetErrorReportHook) X(2199, CERangeFromExtent) X(2231, TKStringCompareOption2)         \
    X(2183, TKActiveFrameState)                                                                      \
    X(2283, CEDatePartsToValue) X(2284, CETimePartsToValue) X(2285, CEValueToDateParts)              \
    X(2286, CEValueToTimeParts) X(2368, CEViewCurrentSheet) X(2382, CEAppendDecimal16)               \
    X(2369, CEIdToResIndex)                                                                          \
    X(2442, CMStrPoolAllocToSlot) X(2444, CEEnterTextAt) X(2445, CMCharSetCase)                      \
    X(2487, FMNStackDropN) X(2488, CMGlobalRangeToTextAtSheet) X(2495, DBFindEnd)                    \
    X(2489, CMLinkPath)                                                                              \
    X(2496, DBFindRowMatches) X(2497, CMStrFindNextCharAfter)                                        \
    X(2498, CMMbFindChar) X(2500, CMStrFindLastChar) X(2502, CMStrPoolRelease)                       \
    X(2499, CMParseNameRef)                                                                          \
    X(2503, CEClassicFormatByte) X(2505, CECurrentCellSheet) X(2507, CMMbNextChar)                   \
    X(2508, CMMbPrevChar) X(2512, CMRefLastAddrChecked) X(2514, CMMemFree) X(2515, CMMemRealloc)     \
    X(2513, CMNameDefineRange)                                                                       \
    X(2516, CEMoveCellsGuarded)                                                                      \
    X(2518, FMNStackStringAt) X(2519, FMNStackPushString) X(2527, CMRefFirstAddrChecked)             \
    X(2520, CERefHolderForwardTarget)                                                                \
    X(2528, AtNaturalLog) X(2529, CMStrFindChar) X(2534, CMCharIsBlank) X(2535, CMMbCharAt)          \
    X(2536, TKWithdrawCleanup) X(2537, CMMbStepChar) X(2538, CMStrSkipBlanks) X(2545, AtTruncate)    \
    X(2546, NStackArgToString) X(2547, NStackIsRange) X(2550, FMNStackCheckStr2)                     \
    X(2551, FMExtendedToDouble) X(2553, CMRangeCornersToText) X(2554, NStackDropPushErr)             \
    X(2556, CMShiftCornerCheck)                                                                      \
    X(2557, CEFormatNumberFromOldFile) X(2558, CEFormatNumberForOldFile) X(2561, FMNStackPopPointer) \
    X(2564, AtDbSetHook) X(2566, FMNStackDepth) X(2567, CMAddrSplit) X(2569, CEDateTimeNow)          \
    X(2572, AtArcCosine) X(2573, AtArcSine) X(2574, AtCosine) X(2575, AtSine)                        \
    X(2576, CMBulkChangeFlagClear)                                                                   \
    X(2579, FMNStackPopFixed16) X(2580, FMNStackPushFixed16) X(2594, CMCodePageByte)                 \
    X(2584, CECellValueKind)                                                                         \
    X(2595, CMNameAnnotation)                                                                        \
    X(2599, FMNStackPushPi) X(2609, CMBulkChangeFlagSet) X(2657, TKToolIdOf)                         \
    X(2612, CELoadBegin) X(2613, CELoadFinish) X(2617, CESaveFolder) X(2618, CEPutFileRecord)        \
    X(2619, CEApplyLabelPrefixes)                                                                    \
    X(2673, CERefHolderSetFlag40)                                                                    \
    X(2683, CEFormulaCtxEvaluate)                                                                    \
    X(2708, CMFormulasRecheck)                                                                       \
    X(2711, CMPushRefCellValue) X(2757, FMPackedToDigits)                                            \
    X(2792, UFFormatValue) X(2793, CEValueSign) X(2794, FMDigitsToValue) X(2795, FMFracOperand)      \
    X(2831, CERangeTestAndNormalize)                                                                 \
    X(2840, FMFormulaCodeAt) X(2884, TKContainerContextTerm) X(2885, TKFreeResourceData)             \
    X(2893, TKLoadResource) X(2900, TKCharTypeBit40) X(2903, CMCoreInit) X(2905, TKPoolIdentity)     \
    X(2906, TKPoolAlloc) X(2907, TKPoolFree) X(2908, TKPoolRealloc) X(2909, TKMMInit)                \
    X(2923, CEDigitsOfNumber) X(2944, TKSetKernelFlag) X(2988, TKLoadTool)                           \
    X(2981, CEDispatchRangeNotice)                                                                   \
    X(2993, TKStringFreeBuffer) X(3011, VRDToolCtor) X(3077, CEColumnText)                           \
    X(3076, RGRangeCellAt) X(3080, CERangeColumnsInside) X(3083, RGRangeFillFromFirst)               \
    X(3085, CERangeSheetCount) X(3087, RGRangeParseFormat) X(3088, RGRangeCheckFormatLine)           \
    X(3089, RGRangeParseText) X(3091, RGRangeDeleteColumns) X(3094, RGRangeDeleteRows)               \
    X(3095, CMRemoveSheetName) X(3111, CENegateValue) X(3112, CEParseByFormat)                       \
    X(3096, CEDeleteSheets) X(3106, RGRangeStampNow) X(3109, CEFindCellInRange)                      \
    X(3113, CEWriteExponent) X(3114, CETrimTrailingZeros) X(3115, CEParseDateByFormat)               \
    X(3144, RGRangeInsertColumns) X(3146, RGRangeInsertRows)                                         \
    X(1538, TKStateMachineDispatch) X(1594, TKStateMachineStart) X(3103, TKStateMachineStop)         \
    X(727, TKWindowSendEvent) X(2379, TKControlOnKey)                                                \
    X(42, DXCheckListChoice) X(43, DXSelectTableLevel) X(44, DXSetConnectText)                       \
    X(45, DXListItemDescription) X(966, DBConnectText) X(2446, DBCommitNamed)                        \
    X(2447, DXSaveDatabaseFile) X(2450, DXDatabaseNeedsPassword) X(2451, DXDatabaseNeedsUserId)      \
    X(2452, DXDescribeTable) X(2453, DXCreateTable) X(2454, DXEndTableDefinition)                    \
    X(2455, DXBeginTableDefinition) X(2456, DXLookUpDatabase) X(2457, DXOpenDatabase)                \
    X(2458, DXSelectFirstDriver) X(2459, DXLookUpDriver) X(2460, DXOpenDriver)                       \
    X(2461, DXSelectDriver) X(2462, DXSelectDatabase) X(2463, DXDatabaseNameBuffer)                  \
    X(2464, DXDatabasePassword) X(2465, DXDatabaseUserId) X(2466, DXDriverPassword)                  \
    X(2467, DXDriverUserId) X(2468, DXDriverNameBuffer) X(2469, DXTableNameBuffer)                   \
    X(2470, DXListAvailable) X(2471, DXListOpen) X(2472, DXAppendSelectionPrefix)                    \
    X(2473, DXCheckConfiguration) X(2474, DXCheckNewName) X(2475, DXExecute) X(2476, DXDropTable)    \
    X(2477, DXReleaseNotedTable) X(2478, DXUseTable) X(2485, DXDriverNeedsPassword)                  \
    X(2486, DXDriverNeedsUserId) X(2490, DXSetDatabasePassword) X(2491, DXSetDatabaseUserId)         \
    X(2492, DXSetDriverPassword) X(2493, DXSetDriverUserId) X(2494, DXProposeRangeName)              \
    X(2504, DXMakeUniqueName) X(2506, DXLastNativeError) X(2509, DBCommitAll)                        \
    X(2510, DBRollbackAll) X(2511, DXNoteTableRef) X(2517, DXOpenDatabaseFile)                       \
    X(2521, DBRollbackNamed) X(2523, DXEndBatch) X(2524, DXTableExists)                              \
    X(3160, CMSetSheetName) X(3166, CEAddrMakeInFile)                                                \
    X(3169, CEParseRangeText) X(3173, RGRangeCopyTo) X(3174, CERangeCopyMove)                        \
    X(3181, RGRangeNoteProperty)                                                                     \
    X(3117, RGRangeFreeArray) X(3118, RGRangeReadArray) X(3197, RGRangeWriteArray)                   \
    X(3175, RGRangeMoveTo) X(3182, RGRangeCopyToRecalc) X(3183, CERangeToOffset)                     \
    X(3184, CERefHolderShowsBothCorners) X(3190, CEExtentCornersInside) X(3191, CEExtentOverlaps)    \
    X(3194, CERangeRowsInside) X(3202, CERememberSelection) X(3213, RGRangeNotifyCellsChanged)       \
    X(3214, RGRangeNotifyCellsRegistered) X(3215, RGRangeSignal) X(3218, RGRangeSort)                \
    X(3221, RGRangeTranspose)                                                                        \
    X(375, TKMenuSetWindowId) X(1219, TKItemTableRemove) X(1220, TKMenuRemoveItemAt)                 \
    X(2226, TKCmdStateRefresh) X(2235, TKMenuItemShareHandle) X(2241, TKItemSetNativeMenu)           \
    X(2707, TKItemTableRemoveCommand) X(2754, TKMenuBarResetItems)                                   \
    X(1209, TKQandelSend) X(2706, TKQandelStart) X(2715, TKGetProcByOrdinal)                         \
    X(1286, TKDlgSizeInDialogUnits) X(3186, TKDlgFinishCreate)                                      \
    X(2752, TKDlgReleaseControl) X(2974, TKDlgCreateControl)                                         \
    X(1497, TKTipShow) X(3107, TKTipEnd) X(1588, TKSetCaptionById)
// clang-format on

// The format catalogue, the automatic format and the width units; X(ordinal, function).
// clang-format off
#define VYN_FORMAT_ORDINALS(X)                                                                       \
    X(1005, UFFormatCode) X(1008, UFMgrFormatAt) X(1332, UFMgrCategoryAt) X(1341, UFListItemDataAt)  \
    X(1347, UFFormatDescription) X(1362, UFEntrySymbolPosition) X(1363, UFEntrySymbolText)           \
    X(1393, UFSetEntrySymbol) X(1487, CEScaleBy2656) X(1645, VRDStyleSizeConvert)                    \
    X(1661, CEAutoFormatOfFormula) X(1674, CEGetAutoFormatCtx) X(1681, UFMgrSymbolPosition)          \
    X(1682, UFMgrSymbolText) X(1720, loadLocalizedText) X(1721, UFFreeText) X(1756, CEGruToChars)    \
    X(2583, CEColumnCharsToLogical) X(2592, CEStyleFontPoints) X(2598, CECharsToLogical)             \
    X(2751, UFMgrRegisterNameTables) X(2808, UFFormatIsFlagged) X(2809, UFGetAllFormatNames)         \
    X(2820, PRPrinterAvailable) X(2834, UFGetFormatName) X(2919, UFParseByCategory)                  \
    X(2920, UFParseEntry) X(3001, UFParseEntryDate) X(3104, CEClampToMaxWidth)
// clang-format on

// File names, the container's file name and the common dialogs' extensions; X(ordinal, function).
// clang-format off
#define VYN_FILE_ORDINALS(X)                                                                         \
    X(283, VRDNewFileName) X(929, VRDFileNameCompare) X(1289, VRDFileNameAddExtension)               \
    X(1653, VRDFileNameParts) X(1746, VRDFileNameSetName) X(2395, VRDFileNameGetNameExt)             \
    X(2247, VRDContainerSetFileName) X(2365, VRDDlgPopupCreate) X(2376, VRDDlgPopupDestroy)          \
    X(2378, VRDDlgDrawBitmapButton) X(2380, VRDDlgRedraw) X(2403, VRDDlgShowControl)                 \
    X(2423, VRDCommDlgError) X(2425, VRDDlgItemGet) X(2426, VRDPrintDlg) X(2427, VRDDlgSetItemText)  \
    X(2429, VRDDlgItemSet) X(1745, VRDFileNameSetText) X(1615, VRDFileDialogObjDtor)                 \
    X(2056, VRDFileDialogDelete) X(2236, VRDDocProtectData)
// clang-format on

// The window operations that dialogs and the sibling libraries call with the window first: its
// slots, the default answers of the window class and the native owner link.
TKcWindow* TKWindowRefresh(TKcWindow* window)
{
    // A pointer to a member function cannot be cast to FARPROC, so a method of the window needs a
    // free function like this one to get a row in the table. The row macro writes &::function, and
    // that also finds functions of this unnamed namespace, because its names are visible from the
    // global scope. For the same reason a global function of the same name and parameters would
    // make the row ambiguous. X(507, TKWindowRefresh) thus expands to {nullptr, 507,
    // reinterpret_cast<FARPROC>(&::TKWindowRefresh)}.
    window->Refresh();
    // The caller gets back the pointer it passed, whatever the refresh did, so this result says
    // nothing about success. The window must not be null, since the method is called on it without
    // a test; that goes for each of these functions that takes a window.
    return window;
}
// Reached by number as 770. The cast to FARPROC drops the parameter types, so the importing
// library has to repeat this signature exactly: adding a parameter, or widening the 16-bit zone,
// would compile here and go wrong only in the callers built for the old form.
TKcWindow* TKWindowSetOwnerObject(TKcWindow* window, TKcWindow* owner, uint16_t zone)
{
    // Here the method's own result goes back to the caller, unlike TKWindowRefresh, which answers
    // with its argument. A caller must therefore not take the returned pointer for the window it
    // passed.
    return window->SetOwnerObject(owner, zone);
}
// Reached by number as 614. There is no return value; the two results go through the pointers,
// width first. Both have the same type, so a caller that swaps them gets no message from the
// compiler and a size with its sides exchanged.
void TKWindowGetSizeInUnits(TKcWindow* window, int32_t* width, int32_t* height)
{
    // Both pointers go on as they came, without a test here. What they may be is decided by the
    // window's method, so this wrapper promises nothing about null.
    window->GetSizeInUnits(width, height);
}
// Reached by number as 628. The results are doubles, so each pointer has to lead to storage for a
// double, twice as wide as the 32-bit integers of TKWindowGetSizeInUnits. With the type lost in
// the table, a caller that passes integers here would have the memory behind them overwritten.
void TKWindowGetScale(TKcWindow* window, double* x, double* y) { window->GetScale(x, y); }
// Reached by number as 746. It returns nothing, so a caller must not read a result from it,
// although its row looks like those of the functions that have one.
void TKWindowStackChildren(TKcWindow* window) { window->StackChildren(); }
// Reached by number as 590. It looks at no window and keeps no state, so the answer is the same
// for whichever window the caller has in mind. It serves callers that expect a 32-bit number;
// those that expect a pointer have TKWindowDefaultNull.
uint32_t TKWindowDefaultZero() { return 0; }
// Reached by number as 593. It is separate from TKWindowDefaultZero because a pointer can be wider
// than 32 bits: where it is, a function returning uint32_t promises only the lower half of the
// result, and a caller reading a whole pointer could not count on null.
void* TKWindowDefaultNull() { return nullptr; }

// clang-format off
#define VYN_WINDOW_ORDINALS(X)                                                                       \
    X(507, TKWindowRefresh) X(590, TKWindowDefaultZero) X(593, TKWindowDefaultNull)                  \
    X(614, TKWindowGetSizeInUnits) X(628, TKWindowGetScale) X(746, TKWindowStackChildren)            \
    X(769, TKWindowSetActiveChild) X(770, TKWindowSetOwnerObject) X(2749, TKSetNativeOwner)          \
    X(2965, TKWindowSetFlag0)
// clang-format on

// The worksheet ranges: corners, owner and shape, data entry, fitting, cell format, position
// and shown text, showing a range; X(ordinal, function).
// clang-format off
#define VYN_SHEET_RANGE_ORDINALS(X)                                                                  \
    X(132, SHCellFormatCode) X(136, SHRangeOwnerSheet) X(137, SHGetRangeExtent)                      \
    X(240, SHFitRowHeights) X(298, SHRangeEnterData) X(402, SHRangeEndCol) X(403, SHRangeEndRow)     \
    X(404, SHRangeEndSheet) X(410, SHRangeStartCol) X(411, SHRangeStartRow)                          \
    X(412, SHRangeStartSheet) X(912, SHEnterCellData) X(1227, SHFindCellInRow) X(1235, SHGetGraphicsPort)                     \
    X(1349, SHGetRangeExtentEx) X(1356, SHGetRangeState) X(1359, SHRangeOwnerSheet)                  \
    X(1361, SHRangeStartSheetEx) X(1365, SHShowRange) X(1488, SHCellOffset) X(1748, SHRangeColumnTextWidth)               \
    X(1751, SHCellDisplayText) X(2443, SHRangeContains) X(2581, SHDefineNamedStyle)                 \
    X(3206, VRDApplSetProperty)
// clang-format on

// The worksheet model's series, row searches, sheet numbering and run collecting, and the
// command items and scroll bars they drive; X(ordinal, function).
// clang-format off
#define VYN_SHEET_ORDINALS(X)                                                                        \
    X(277, SHFillLeadingZeros) X(739, SHRenumberSheets) X(1023, SHCadbCollectRuns)                  \
    X(1122, CMNextCellInRow) X(1123, CMPrevCellInRow) X(1224, VRDSetCommandState)                   \
    X(2367, TKCmdItemSetFlag) X(2394, TKScrollBarGetRange)                                           \
    X(2415, TKScrollBarSetRange) X(2416, TKScrollBarSetPos) X(3136, TKScrollBarGetPos)
// clang-format on

// The worksheet views: the cell pointer services, the entry controller's view-state test and
// the edit console's suspension and read-only switch; X(ordinal, function).
// clang-format off
#define VYN_SHEET_VIEW_ORDINALS(X)                                                                   \
    X(312, SHGetCursorCell) X(1408, SHNotifyViewsCell) X(1673, SHRangeEndSheetEx)                    \
    X(2933, TDConsoleResume) X(2953, TDConsoleSuspend) X(3208, TDEditSetReadOnly)                    \
    X(3228, SHViewStateCount12)
// clang-format on

// The cell scanner of automatic formulas and the label synonyms' lookup; X(ordinal, function).
// clang-format off
#define VYN_SCANNER_ORDINALS(X)                                                                      \
    X(3105, PREFScanFillBlock) X(3120, PREFScanNumberLeft) X(3121, PREFScanNumberAbove)              \
    X(3135, PREFZintLabelLookup) X(3233, PREFScanInit) X(3240, PREFScanDone)
// clang-format on

// The query tables' output reference, their fields by name and the computed-field test, the
// query definitions of a document saved and adopted, the database selection, and the range
// objects' queries; X(ordinal, function).
// clang-format off
#define VYN_QUERY_ORDINALS(X)                                                                        \
    X(139, DQOutputReference) X(140, DQFindField) X(1376, DQIsComputedField)                         \
    X(2839, DQActiveRangeObject) X(2916, DQSaveDefinitions) X(2997, DQAdoptDefinitions)              \
    X(3092, RGRangeDatabaseRun) X(3110, RGRangeQuery)
// clang-format on

// The query tool's text services: whether a text starts like a formula, a table reference text
// split into its parts, an input table added by its range name; X(ordinal, function).
// clang-format off
#define VYN_QUERY_TEXT_ORDINALS(X) X(47, DQAddTableByName) X(152, DQIsFormulaStart) X(232, DQSplitTableName)
// clang-format on

// The file layer's request of a database file opened or saved as a worksheet; X(ordinal, function).
// clang-format off
#define VYN_DATABASE_FILE_ORDINALS(X) X(2770, DQDatabaseFileRequest)
// clang-format on

// The event task's mode and the frame operations that script code calls; X(ordinal, function).
// clang-format off
#define VYN_FRAME_ORDINALS(X)                                                                        \
    X(1415, TKEventTaskSetMode) X(1429, TKAppModeIsSet) X(2746, TKFrameActivate)                     \
    X(2769, TKFrameCreateWindow) X(2807, TKFrameCurrentChild) X(2869, TKFrameQueryIface)             \
    X(2931, TKFrameRegisterClass) X(2960, TKFrameSetCurrentChild) X(2979, TKFrameShow)
// clang-format on
// The drawing interface's operations, the listing's lines and the change notice of drawn objects;
// X(ordinal, function).
// clang-format off
#define VYN_DRAW_ORDINALS(X)                                                                         \
    X(1772, DRModelAddObject) X(1778, DRInsertArc) X(1779, DRInsertArrow) X(1784, DRProxyChangeNotice) \
    X(1787, DRModelClampPoint) X(1808, DRInsertDoubleArrow) X(1814, DRInsertEllipse) X(1880, GetLabel) \
    X(1923, DRInsertButton) X(1924, DRInsertLine) X(1931, DRSelectInRect) X(1968, DRInsertRectangle)  \
    X(1979, DRInsertRoundRect) X(2010, SetTextStyle) X(2026, DRInsertTextBlock)                        \
    X(2372, DRReattachAllViews) X(2409, DRListingClear) X(2417, DRForEachTextBlock)                    \
    X(2680, DRListingAppendLine)
// clang-format on
// The tool of an id, only when it is loaded; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_ORDINALS(X) X(2740, TKToolIfLoaded)
// clang-format on
// The scripting tables' lookups, class registration, call depth and error numbers; X(ordinal,
// function).
// clang-format off
#define VYN_SCRIPT_TABLE_ORDINALS(X)                                                                 \
    X(2688, TKScriptPartNames) X(2695, TKScriptConstantText) X(2697, TKScriptEnumByName)             \
    X(2698, TKScriptEnumCode) X(2700, TKScriptEnumValue) X(2701, TKScriptRegisterClassControl)       \
    X(2704, TKScriptCallEnter) X(2705, TKScriptCallLeave) X(2725, TKScriptErrorNumber)
// clang-format on
// The stored list of add-ins; X(ordinal, function).
// clang-format off
#define VYN_ADDIN_LIST_ORDINALS(X) X(2712, TKReadAddinList) X(2732, TKWriteAddinList)
// clang-format on
// The scripting-interface tool's type library and handles; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_TOOL_ORDINALS(X) X(2100, SCGetTypeLibrary) X(2145, SCMakeHandleFor) X(2251, SCSetHandleWord)
// clang-format on
// The script tasks and deferred events; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_TASK_ORDINALS(X) X(2099, SCFreeGlobalLists) X(3012, SCProcTaskCtor2) X(3013, SCEventTaskCtor)
// clang-format on
// The queues of deferred script calls and the running task's barrier; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_QUEUE_ORDINALS(X) X(276, TKRunningTaskBarrier) X(1307, SCRunEventQueue)
// clang-format on
// The WSL tool's run of a script file and its empty entry; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_SESSION_ORDINALS(X) X(2948, RunScriptFile) X(2949, WSLNoOperation)
// clang-format on
// The application's message hook that the script runtime takes; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_HOOK_ORDINALS(X) X(2684, TKClearMessageHook) X(2733, TKSetMessageHook)
// clang-format on
// The member value converters' services: a value's target and a member's descriptor; X(ordinal,
// function).
// clang-format off
#define VYN_MEMBER_VALUE_ORDINALS(X) X(413, SCHandleTarget) X(2689, TKMemberDescriptorLookup)
// clang-format on
// The attached-script holder's records and the strings their writer uses; X(ordinal, function).
// clang-format off
#define VYN_SCRIPT_HOLDER_ORDINALS(X)                                                                \
    X(1207, TKStringAttachText) X(1267, TKStringSetCodePageFlag) X(2867, SCScriptHolderWrite)        \
    X(2868, SCScriptHolderRead)
// clang-format on

// The print preview: its previewer's requests, the text of a command item and the scroll frame
// of its page view with the bars' scale; X(ordinal, function).
// clang-format off
#define VYN_PREVIEW_ORDINALS(X)                                                                      \
    X(536, TKFrameLayout) X(546, TKPaneFrameShowScrollBar) X(1266, TKCmdItemSetText)                 \
    X(2205, PRPreviewerTaskRun) X(2413, TKScrollBarSetScale)
// clang-format on

// The drawing's insertions of the frames around ranges; X(ordinal, function).
// clang-format off
#define VYN_DRAW_FRAME_ORDINALS(X) X(1964, DRInsertDataFrame) X(2052, DRInsertVersionFrame)
// clang-format on

const W32ModuleEntry kOrdinals[] = {
#define VYN_ORDINAL_ROW(ordinal, function) {nullptr, ordinal, reinterpret_cast<FARPROC>(&::function)},
    VYN_ORDINALS(VYN_ORDINAL_ROW) VYN_FORMAT_ORDINALS(VYN_ORDINAL_ROW) VYN_FILE_ORDINALS(VYN_ORDINAL_ROW)
        VYN_SHEET_RANGE_ORDINALS(VYN_ORDINAL_ROW) VYN_SHEET_ORDINALS(VYN_ORDINAL_ROW)
            VYN_SHEET_VIEW_ORDINALS(VYN_ORDINAL_ROW) VYN_SCANNER_ORDINALS(VYN_ORDINAL_ROW)
                VYN_QUERY_ORDINALS(VYN_ORDINAL_ROW) VYN_WINDOW_ORDINALS(VYN_ORDINAL_ROW)
    // clang-format off
                    VYN_FRAME_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_TABLE_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_TOOL_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_ADDIN_LIST_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_TASK_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_QUEUE_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_HOOK_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_SESSION_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_MEMBER_VALUE_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_SCRIPT_HOLDER_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_QUERY_TEXT_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_DATABASE_FILE_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_DRAW_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_PREVIEW_ORDINALS(VYN_ORDINAL_ROW)
                    VYN_DRAW_FRAME_ORDINALS(VYN_ORDINAL_ROW)
// clang-format on
#undef VYN_ORDINAL_ROW
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const W32ModuleEntry* VynModuleEntries(size_t* count)
{
    *count = std::size(kOrdinals);
    // The rows stand in the order of the lists, not of their numbers: 75 comes before 72, and 42
    // follows 2379. A search by number must not assume a sorted table. Nothing here detects a
    // number used twice, so a new row needs one that is free, also among the 1, 16, 32 and 38 of
    // the tool entries that VynPrepareLaunch appends. The reverse is allowed: CERefHolderInit
    // stands under both 286 and 1278. The array is static and stays the library's; the caller
    // copies from it and does not free it.
    return kOrdinals;
}

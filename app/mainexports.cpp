// The entries of the main library that the launcher and the sibling libraries find by name.
// Each forwards to the subsystem function of the same name; bootstrap first prepares the
// process for the application.
#include "app/mainlaunch.h"
#include "book/bktool.h"
#include "cellengine/cetool.h"
#include "core/dbase/dqc/dqc.h"
#include "dataother/dataother.h"
#include "draw/animtool.h"
#include "draw/drtool.h"
#include "framework/kernel/tkmemory.h"
#include "mail/mail.h"
#include "platform/win32/w32module.h"
#include "print/prtool.h"
#include "query/dcl.h"
#include "query/dqtool.h"
#include "script/script.h"
#include "script/wsltool.h"
#include "sheet/views/shtool.h"
#include "shell/vrdbootstrap.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdprefstool.h"
#include "shell/vrdsmalltools.h"
#include "shell/vrdspellfind.h"
#include "shell/vrdsystemtool.h"
#include "udf/uftool.h"

#include <string>

// Two things make a wrapper findable by its plain name: extern "C" keeps the symbol unmangled, so
// the library's symbol table holds "bootstrap" and not a C++ name, and default visibility keeps it
// exported when the rest is built with hidden symbols. As C names carry no parameter types, a
// changed signature still links with callers built for the old one; both sides have to change
// together.
#define VYN_EXPORT extern "C" __attribute__((visibility("default")))

namespace vyn_exports {

// The wrapper shares its name with the function it calls, so the namespace keeps the two apart and
// the leading :: picks the global one. Without the :: the name would be found in vyn_exports first
// and the wrapper would call itself until the stack ran out. The same holds for the wrappers
// below. This one has no row in kToolEntries; the ordinal table lists the global TKMMInit under
// 2909.
VYN_EXPORT uint32_t TKMMInit() { return ::TKMMInit(); }
// The one tool entry whose target has another name: the tool is asked for as CELLENGINE, the
// function behind it is CEToolCt. Like the other tool entries it also needs its row in
// kToolEntries, since the exported symbol alone does not put it into the table that
// VynPrepareLaunch registers. The string in the row has to be spelled exactly like the wrapper, as
// nothing compares the two.
VYN_EXPORT TKcTool* CELLENGINEToolCt(uint32_t module) { return ::CEToolCt(module); }
VYN_EXPORT TKcTool* UDFToolCt(uint32_t module) { return ::UDFToolCt(module); }
VYN_EXPORT TKcTool* DATAOTHERToolCt(uint32_t module) { return ::DATAOTHERToolCt(module); }
VYN_EXPORT TKcTool* SHEETToolCt(uint32_t module) { return ::SHEETToolCt(module); }
VYN_EXPORT TKcTool* DRAWToolCt(uint32_t module) { return ::DRAWToolCt(module); }
VYN_EXPORT TKcTool* ANIMToolCt(uint32_t module) { return ::ANIMToolCt(module); }
VYN_EXPORT TKcTool* BOOKToolCt(uint32_t module) { return ::BOOKToolCt(module); }
VYN_EXPORT TKcTool* DATABASEToolCt(uint32_t module) { return ::DATABASEToolCt(module); }
VYN_EXPORT TKcTool* VARDLEToolCt(uint32_t module) { return ::VARDLEToolCt(module); }
VYN_EXPORT TKcTool* PREFSToolCt(uint32_t module) { return ::PREFSToolCt(module); }
VYN_EXPORT TKcTool* TRAITSToolCt(uint32_t module) { return ::TRAITSToolCt(module); }
VYN_EXPORT TKcTool* FMEMToolCt(uint32_t module) { return ::FMEMToolCt(module); }
VYN_EXPORT TKcTool* RIDIDIRIToolCt(uint32_t module) { return ::RIDIDIRIToolCt(module); }
VYN_EXPORT TKcTool* SYSTEMToolCt(uint32_t module) { return ::SYSTEMToolCt(module); }
VYN_EXPORT TKcTool* SBOBJToolCt(uint32_t module) { return ::SBOBJToolCt(module); }
VYN_EXPORT TKcTool* SPELLFINDToolCt(uint32_t module) { return ::SPELLFINDToolCt(module); }
VYN_EXPORT TKcTool* CORVEXToolCt(uint32_t module) { return ::CORVEXToolCt(module); }
VYN_EXPORT TKcTool* PRINTToolCt(uint32_t module) { return ::PRINTToolCt(module); }
VYN_EXPORT TKcTool* WKVIToolCt(uint32_t module) { return ::WKVIToolCt(module); }
VYN_EXPORT TKcTool* WSLToolCt(uint32_t module) { return ::WSLToolCt(module); }
// Not a tool constructor, though it shares their table: it takes no module and returns a 16-bit
// result instead of a tool. Its row there carries ordinal 1 beside the name.
VYN_EXPORT int16_t SEDefaultClassControl(uint16_t message, SCClassRecord* record, const char* name)
{
    return ::SEDefaultClassControl(message, record, name);
}

// The order is prepare, translate, run, end. The inner bootstrap relies on what VynPrepareLaunch
// sets up, such as the registered module table, the dialog factories and the display, so nothing
// of the application may run before it.
VYN_EXPORT uint32_t bootstrap(uint32_t instance, uint32_t reserved, const char* commandLine,
                              uint32_t startTick)
{
    VynPrepareLaunch();
    // Held in a local because the shell gets a pointer into it, which has to stay valid for the
    // whole run of the application. Tokens that look like Linux paths are converted:
    // "/home/ann/a.wk4" has a second '/', so it becomes a DOS path, while "/s" has none and is
    // only two characters long, so it stays a switch. If a token is too long, the original line
    // comes back unchanged.
    std::string line = VynDosCommandLine(commandLine);
    // A null command line gives an empty string above, so the test on the original pointer is what
    // keeps null as null; passing line.c_str() in every case would turn "no command line" into an
    // empty one.
    uint32_t result = ::bootstrap(instance, reserved, commandLine ? line.c_str() : nullptr, startTick);
    // Runs only after the application has returned, since it stops the display and takes back the
    // dialog factories and the print line hook that the running application uses. The result is
    // kept in a variable so that this can come between the run and the return.
    VynEndLaunch();
    return result;
}

// The criteria matrices of the query tool.
VYN_EXPORT uint32_t DQC_CreateMatrix(uint32_t tag, uint32_t* handle, uint32_t rows, uint32_t columns)
{
    // Creation and deletion take the address of the handle, while the calls that work on an
    // existing matrix take its value. The status of the query tool is returned as it is, here and
    // in the wrappers that follow.
    return ::DQC_CreateMatrix(tag, handle, rows, columns);
}
VYN_EXPORT uint32_t DQC_DeleteMatrix(uint32_t* handle) { return ::DQC_DeleteMatrix(handle); }
VYN_EXPORT uint32_t DQC_GetMatrixInfo(uint32_t handle, uint32_t* tag, uint32_t* rows, uint32_t* columns,
                                      uint32_t* rowCapacity, uint32_t* columnCapacity)
{
    // The last four arguments all have the same type, so a swapped pair would compile: the sizes
    // in use come first, rows before columns, then the capacities in the same order.
    return ::DQC_GetMatrixInfo(handle, tag, rows, columns, rowCapacity, columnCapacity);
}
VYN_EXPORT uint32_t DQC_AddRow(uint32_t handle, uint32_t position) { return ::DQC_AddRow(handle, position); }
VYN_EXPORT uint32_t DQC_AddColumn(uint32_t handle, uint32_t position)
{
    return ::DQC_AddColumn(handle, position);
}
// Unlike DQC_AddRow, this takes no position, and neither does DQC_DeleteColumn; which row or
// column goes is settled inside the query tool.
VYN_EXPORT uint32_t DQC_DeleteRow(uint32_t handle) { return ::DQC_DeleteRow(handle); }
VYN_EXPORT uint32_t DQC_DeleteColumn(uint32_t handle) { return ::DQC_DeleteColumn(handle); }
// The argument order differs from DQC_SetCell: the caller's size comes before the type, and type
// and length are pointers here because they are results, while the setter takes both by value.
VYN_EXPORT uint32_t DQC_GetCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t size, uint32_t* type,
                                void* buffer, uint32_t* length)
{
    return ::DQC_GetCell(handle, row, column, size, type, buffer, length);
}
VYN_EXPORT uint32_t DQC_SetCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t type,
                                const void* data, uint32_t length)
{
    return ::DQC_SetCell(handle, row, column, type, data, length);
}
VYN_EXPORT uint32_t DQC_DeleteCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t type)
{
    // The type is part of the request here, while DQC_DeleteDQACell below does with row and column
    // alone.
    return ::DQC_DeleteCell(handle, row, column, type);
}
VYN_EXPORT uint32_t DQC_GetCellInfo(uint32_t handle, uint32_t row, uint32_t column, uint32_t* type,
                                    uint32_t* length)
{
    return ::DQC_GetCellInfo(handle, row, column, type, length);
}
VYN_EXPORT uint32_t DQC_GetDQACell(uint32_t handle, uint32_t row, uint32_t column, DQACritEntry* entry)
{
    return ::DQC_GetDQACell(handle, row, column, entry);
}
VYN_EXPORT uint32_t DQC_SetDQACell(uint32_t handle, uint32_t row, uint32_t column, const DQACritEntry* entry)
{
    return ::DQC_SetDQACell(handle, row, column, entry);
}
VYN_EXPORT uint32_t DQC_DeleteDQACell(uint32_t handle, uint32_t row, uint32_t column)
{
    return ::DQC_DeleteDQACell(handle, row, column);
}
// Has the same parameters as DQC_GetDQACell, so the compiler would not notice if one were
// forwarded to the other.
VYN_EXPORT uint32_t DQC_GetDQACellInfo(uint32_t handle, uint32_t row, uint32_t column, DQACritEntry* entry)
{
    return ::DQC_GetDQACellInfo(handle, row, column, entry);
}
// The query tool's answers about a query definition's fields, which sibling libraries hand to the
// database engine with a definition's context.
VYN_EXPORT uint64_t CILCoreCallBack(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t out)
{
    // The three last arguments are pointer-sized integers, so that one signature can carry either
    // a number or an address, depending on the request. They are passed on without being read
    // here.
    return ::CILCoreCallBack(context, request, a, b, out);
}
// Criteria and formula text compiled in the current query definition, its field names as handles.
VYN_EXPORT uint32_t DCLCompile(DCLContext* c, FMCode* block, uint32_t* length, const char* text,
                               uint32_t mode)
{
    return ::DCLCompile(c, block, length, text, mode);
}

// The tool entries as the Win32 layer's module lookup finds them by name: the tool loader asks
// the main library's module for "<tool>ToolCt".
const W32ModuleEntry kToolEntries[] = {
    {"CELLENGINEToolCt", 0, reinterpret_cast<FARPROC>(&CELLENGINEToolCt)},
    {"UDFToolCt", 0, reinterpret_cast<FARPROC>(&UDFToolCt)},
    {"DATAOTHERToolCt", 0, reinterpret_cast<FARPROC>(&DATAOTHERToolCt)},
    {"SHEETToolCt", 0, reinterpret_cast<FARPROC>(&SHEETToolCt)},
    {"DRAWToolCt", 0, reinterpret_cast<FARPROC>(&DRAWToolCt)},
    {"ANIMToolCt", 38, reinterpret_cast<FARPROC>(&ANIMToolCt)},
    {"BOOKToolCt", 0, reinterpret_cast<FARPROC>(&BOOKToolCt)},
    {"VARDLEToolCt", 0, reinterpret_cast<FARPROC>(&VARDLEToolCt)},
    {"PREFSToolCt", 0, reinterpret_cast<FARPROC>(&PREFSToolCt)},
    {"TRAITSToolCt", 0, reinterpret_cast<FARPROC>(&TRAITSToolCt)},
    {"FMEMToolCt", 0, reinterpret_cast<FARPROC>(&FMEMToolCt)},
    {"RIDIDIRIToolCt", 0, reinterpret_cast<FARPROC>(&RIDIDIRIToolCt)},
    {"SYSTEMToolCt", 0, reinterpret_cast<FARPROC>(&SYSTEMToolCt)},
    {"SBOBJToolCt", 0, reinterpret_cast<FARPROC>(&SBOBJToolCt)},
    {"SPELLFINDToolCt", 0, reinterpret_cast<FARPROC>(&SPELLFINDToolCt)},
    {"DATABASEToolCt", 0, reinterpret_cast<FARPROC>(&DATABASEToolCt)},
    {"CORVEXToolCt", 16, reinterpret_cast<FARPROC>(&CORVEXToolCt)},
    {"PRINTToolCt", 0, reinterpret_cast<FARPROC>(&PRINTToolCt)},
    {"WKVIToolCt", 0, reinterpret_cast<FARPROC>(&WKVIToolCt)},
    {"WSLToolCt", 32, reinterpret_cast<FARPROC>(&WSLToolCt)},
    // The class control's entry for names, which the script engine finds by name.
    {"SEDefaultClassControl", 1, reinterpret_cast<FARPROC>(&SEDefaultClassControl)},
};

}  // namespace vyn_exports

// Stays outside vyn_exports and without VYN_EXPORT, because mainlaunch.h declares it as an
// ordinary C++ function for use inside the library. The table is const at namespace scope and so
// has internal linkage, which makes this function the way to it for other sources. The count is
// taken from the array, so a new row is counted by itself: the present rows give 21. The pointer
// for the count is written without a test and must not be null.
const W32ModuleEntry* VynToolEntries(size_t* count)
{
    *count = sizeof vyn_exports::kToolEntries / sizeof vyn_exports::kToolEntries[0];
    // The caller gets the static array itself and must not free it. VynPrepareLaunch copies the
    // rows behind the ordinal rows: with n ordinals, the first tool lands at index n and the last
    // at n + 20.
    return vyn_exports::kToolEntries;
}

// The engine's one start-up and shutdown: the layers below it brought up in order and wired to
// one another, and the check that every hook table they need is registered.
#pragma once

#include <cstdint>

// Brings the engine up, in order: the kernel's memory and code pages when they are not up yet
// (the code pages from the profile), the cell store, the window layer (its share of the
// application and the hooks the kernel keeps for it), the formula engine, the @function
// bodies, then the cell engine's registrations below it (value text for the decompiler and
// for the conversion @functions, dates, date text and settings for the date and information
// @functions, the add-in finder for the compiler, the add-in call and current cell for the
// evaluator, its answers to the store, the notices of its range watchers, its answers to the
// recalculation and the files the shell's FMEM object asks about), and the UDF tool's number
// formats when the application's registry has the tool (CELoadNumberFormatTool); last the hook
// check. 0, the store's or the window layer's
// error or kCEErrLayerMissing, with what it started taken back. The files and their
// documents are the caller's to open. Once up, the CELLENGINE tool (when the application's
// registry has it) makes its calculation object, whose tasks then do the store's deferred
// work. While the engine is up a second call answers 0 and changes nothing.
//
// The database engine starts here too (its hooks in the store's recalculation, the cells'
// formats it reads through the engine) and takes its entries of the evaluator's table.
//
// Later layers join here: the worksheet tool (CESetSheetServices), the scripting side
// (CESetScriptServices), the PREFS tool's international settings (CESetIntlSettings). A layer
// whose table is registered at start-up adds its row to the hook check.
uint32_t CEEngineStartup();
// Takes back what the start-up made, newest first: the registrations, the formula engine's
// hooks, the store and the window layer. The kernel stays up: it is the application's. Nothing
// while not up.
void CEEngineShutdown();
// 0 when every hook table that the engine's layers register is in place, else
// kCEErrLayerMissing.
uint32_t CEEngineCheckHooks();

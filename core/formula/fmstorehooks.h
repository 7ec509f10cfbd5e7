// The engine's answers to the store's text and file-load questions.
#pragma once

// Registers compiling, decompiling and the import of a file's formulas with the store; part of
// the engine's start-up.
void FMRegisterStoreHooks();

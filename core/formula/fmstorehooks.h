// The engine's answers to the store's text and file-load questions.
#pragma once

// Registers compiling, decompiling, the import of a file's formulas and the data sort's order of
// values with the store; part of the engine's start-up.
void FMRegisterStoreHooks();

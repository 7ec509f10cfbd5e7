// What the shell base asks of the application object: the language it was given and its file
// index. The application sets the table when it is made and withdraws it when it goes.
#pragma once

class TKcNameIndexObj;

struct VRDAppHooks {
    const char* (*language)() = nullptr;  // the application's language code, "" before it is given one
    TKcNameIndexObj* (*fileIndex)() = nullptr;  // the application's file index, made on first use
};
void VRDSetAppHooks(const VRDAppHooks* hooks);  // the table stays the caller's; null: no application
const VRDAppHooks* VRDGetAppHooks();  // null while there is no application

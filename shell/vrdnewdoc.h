// New documents: the NewDocument command of the application's file operations, an empty
// document from nothing or a new one from a template, and the empty document entered in the
// file index.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;
class VRDcAppl;
class VRDcCNVardle;
class VRDcFileIface;

inline constexpr uint32_t kVRDNewDocumentArgs = 8;
// Flags of VRDCreateDocument.
inline constexpr uint32_t kVRDCreateUnindexed = 0x02;

// VRDNewDocument: the handler of NewDocument (eight arguments: file name, directory,
// template, two texts and a text and a number passed on to the open, the result). A name
// with any of :*?/"<>| after its drive ends the command with nothing made and nothing shown.
// With a template, the new document is its untitled copy; without one an empty document with
// its first window. The result holds the document.
void VRDNewDocument(VRDcFileIface* file, TKcObject* context, TKValue* args);
// VRDCreateDocument: an empty document owned by the creator (the application), entered in the
// file index unless kVRDCreateUnindexed is set: after the document that the name record
// names when its number is 257 or it is missing, else before it. Its file name is a
// placeholder (type 240) and it is unchanged.
VRDcCNVardle* VRDCreateDocument(VRDcAppl* app, TKcObject* creator, const TKValue* name, uint32_t flags);

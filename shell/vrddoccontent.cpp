// The registered maker of documents' contents.
#include "shell/vrddoccontent.h"

namespace {

const VRDDocumentContent* gContent = nullptr;

}  // namespace

void VRDSetDocumentContent(const VRDDocumentContent* content) { gContent = content; }

const VRDDocumentContent* VRDGetDocumentContent() { return gContent; }

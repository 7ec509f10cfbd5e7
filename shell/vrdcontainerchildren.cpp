// A document container's children: its document, made from the document class when first
// asked for, the walk over the document and the items of its collection, and the search for a
// child by name; its current window.
#include "shell/vrdframeworktool.h"

#include "shell/vrdappl.h"
#include "shell/vrddoccontent.h"

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkmemory.h"

namespace {

constexpr uint32_t kTypeName = 782;

// The walk over a container's children: its document (with kTKIterDSets), the document's
// children (with kTKIterDescend, or kTKIterDescendUnnamed for an unnamed document), then the
// items of its collection; kTKIterNamedOnly answers only children with a name.
class ChildWalk final : public TKcDSetChildIter {
public:
    ChildWalk(VRDcCNVardle* doc, uint16_t filter) : TKcDSetChildIter(nullptr, filter, kTKModeBase), doc_(doc)
    {
        TKConstructed(this, 0);
    }
    TKcObject* First() override
    {
        delete nested;
        nested = nullptr;
        visited_ = started_ = false;
        return Next();
    }
    TKcObject* Next() override
    {
        for (;;) {
            TKcObject* found = Step();
            if (!found) return nullptr;
            TKcNRoot* root = TKCastTo<TKcNRoot>(found, kTKcNRootId);
            if (!(filter & kTKIterNamedOnly) || (root && root->HasName())) return found;
        }
    }

private:
    static constexpr uint16_t kEntersDocument = kTKIterDSets | kTKIterDescend;

    TKcObject* Step()
    {
        for (;;) {
            if (nested) {
                if (TKcObject* child = nested->Next()) return child;
                delete nested;
                nested = nullptr;
            }
            if (!visited_ && (filter & kEntersDocument)) {
                visited_ = true;
                TKcObject* document = doc_->GetDocument();
                TKcNRoot* root = TKCastTo<TKcNRoot>(document, kTKcNRootId);
                if (root && root->IsDSet() &&
                    ((filter & kTKIterDescend) || ((filter & kTKIterDescendUnnamed) && !root->HasName())))
                    nested = static_cast<TKcDSet*>(root)->NewChildIterator(filter);
                if (document && (filter & kTKIterDSets)) return document;
                continue;
            }
            if (!started_ && (filter & kEntersDocument)) {
                started_ = true;
                nested = doc_->collection.NewIterator(filter);
                continue;
            }
            return nullptr;
        }
    }

    VRDcCNVardle* doc_;
    bool visited_ = false;  // the document was visited
    bool started_ = false;  // the collection's walk was started
};

// The class of the document that the tool registry names for new files (its DEFFILE view
// kind), or 0.
TKClassId RegistryDocumentClass()
{
    VRDcAppl* app = VRDGetApp();
    if (!app) return 0;
    const VRDToolRegistry& registry = app->registry;
    for (uint16_t i = 0; i < registry.viewKindCount; ++i) {
        const VRDViewKindRecord& kind = registry.viewKinds[i];
        if (kind.kind != kVRDViewDefFile) continue;
        return kind.objectIndex < registry.tools.classCount ? registry.tools.classMap[kind.objectIndex].id
                                                            : 0;
    }
    return 0;
}

}  // namespace

void VRDcCNVardle::GetTypeName(char* buffer, size_t size)
{
    if (size) VRDShellText(kTypeName, buffer, uint32_t(size));
}

TKcObject* VRDcCNVardle::CreateDocument(TKClassId classId)
{
    // The registry's class is the workbook, which lives in the content the workbook's layer
    // makes; any other class is made as the container's child.
    const VRDDocumentContent* content = VRDGetDocumentContent();
    TKcObject* document = nullptr;
    if (content && content->make && (!classId || classId == RegistryDocumentClass()))
        document = content->make(this);
    else if (classId)
        document = NewChild(classId, nullptr, nullptr, 0, false);
    if (!document) return nullptr;
    delete streamObject;
    streamObject = document;
    return document;
}

TKcObject* VRDcCNVardle::GetDocument()
{
    if (!streamObject && documentClass) {
        const TKClassId classId = documentClass;
        documentClass = 0;
        CreateDocument(classId);
    }
    return streamObject;
}

TKcNRoot* VRDcCNVardle::FindChildByName(const char* name)
{
    if (!name) return nullptr;
    if (TKcNRoot* document = TKCastTo<TKcNRoot>(GetDocument(), kTKcNRootId)) {
        if (document->HasName()) {
            if (document->MatchName(name, nullptr)) return document;
        } else if (document->IsDSet()) {
            if (TKcNRoot* found = static_cast<TKcDSet*>(document)->FindChildByName(name)) return found;
        }
    }
    return collection.FindByName(name);
}

TKcDSetChildIter* VRDcCNVardle::NewChildIterator(uint16_t filter)
{
    return new (kTKAllocTracked, kTKGeneralPool) ChildWalk(this, filter);
}

void VRDContainerSetDocClass(VRDcCNVardle* doc, TKClassId classId)
{
    doc->documentClass = classId ? classId : RegistryDocumentClass();
}

VRDcCNVDS* VRDContainerCurrentView(VRDcCNVardle* doc)
{
    for (TKListLink* l = doc->views.First(); l != &doc->views.sentinel; l = l->next) {
        auto* view = TKCastTo<VRDcCNVDS>(l->object, kVRDcCNVDSId);
        if (view && !(view->flags & kVRDViewAuxiliary)) return view;
    }
    return nullptr;
}

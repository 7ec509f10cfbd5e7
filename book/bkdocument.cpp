// A new document's engine document and workbook.
#include "book/bkdocument.h"

#include "book/bkbook.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "shell/vrdframeworktool.h"

namespace {

template <typename T>
T* As(TKcObject* object, TKClassId id)
{
    return object ? static_cast<T*>(object->CastTo(id)) : nullptr;
}

}  // namespace

TKcObject* BKMakeDocumentContent(VRDcCNVardle* doc)
{
    auto* folder = As<CLcFolder>(TKCreateByClassId(kCLcFolderId, doc, 0, nullptr, false), kCLcFolderId);
    if (!folder) return nullptr;
    const TKCaught caught = TKCatch([&] {
        folder->CreateDisplayDatabase();
        auto* book =
            As<BKcMViewDSet>(TKCreateByClassId(kBKcMViewDSetId, folder, 0, nullptr, false), kBKcMViewDSetId);
        if (!book) TKThrow(kTKErrNotSupported);
        folder->model = book;
        book->InitNew();
    });
    if (caught) {
        delete folder;
        TKThrow(caught.code);
    }
    return folder;
}

BKcMViewDSet* BKDocumentWorkbook(VRDcCNVardle* doc)
{
    auto* folder = doc ? As<CLcFolder>(doc->streamObject, kCLcFolderId) : nullptr;
    return folder ? As<BKcMViewDSet>(folder->model, kBKcMViewDSetId) : nullptr;
}

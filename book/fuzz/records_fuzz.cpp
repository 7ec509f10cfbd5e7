// Any bytes as a saved workbook read into a new workbook of a document of three sheets: the
// first byte chooses the format version and whether texts are stored converted, the rest is
// the archive. A workbook that reads is written again; damaged ones are refused without
// reading out of bounds, and leave nothing behind.
#include "book/tests/book_fixture.h"
#include "framework/kernel/tkdsetrecords.h"
#include "testsupport/kernel/archive_fixture.h"

#include <memory>

namespace {

// The workbook tests' document, made once per fuzzing process; its own workbook goes, so
// that each input's workbook is the only one of the document.
class Harness final : public BookTest {
public:
    Harness()
    {
        SetUp();
        delete book_;
        book_ = nullptr;
        view_ = nullptr;
        EndUndoLog();
    }
    void TestBody() override {}

    void Read(const uint8_t* data, size_t size)
    {
        static constexpr uint32_t kVersions[] = {kBKVersionViewReference, kBKVersionPaneRects,
                                                 kBKVersionPageViews, kBKVersionScrollBars,
                                                 kBKVersionCurrent};
        const uint32_t version = kVersions[data[0] % 5];
        const bool converted = data[0] & 0x80;
        const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
        auto* book = static_cast<BKcMViewDSet*>(
            TKToolCreateObject(bookTool_, kBKcMViewDSetId, folder_, nullptr, nullptr, 0, false));
        auto archive = std::make_unique<MemoryArchive>();
        const TKCaught caught = TKCatch([&] {
            archive->Read(bytes, kTKPersistDeep, [&](TKArchiveRecord* r) {
                if (converted) r->loading->flags |= kTKArchiveConvertTexts;
                BKLoadWorkbook(book, r, version);
            });
        });
        archive.reset();
        if (!caught) {
            MemoryArchive out;
            (void)TKCatch([&] { out.Write(kTKPersistDeep, [&](TKArchiveRecord* r) { book->Save(r); }); });
        }
        delete book;
        EndUndoLog();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness;
    if (size < 2) return 0;
    harness->Read(data, size);
    return 0;
}

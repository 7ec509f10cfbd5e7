// The fixture of the drawing's record tests: drawings written to memory and read back from it
// under a chosen format version and date, in models made by the DRAW tool.
#pragma once

#include "draw/draw.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

// An archive over memory: written by one function, read by another.
inline Bytes Write(const std::function<void(SHStream*)>& write, uint16_t version = kDRVersionCurrent)
{
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveWriting);
    SHStream s{&archive};
    s.version = version;
    write(&s);
    archive.Close();
    Bytes bytes(size_t(stream.Size()));
    stream.Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
    return bytes;
}

inline TKCaught Read(const Bytes& bytes, const std::function<void(SHStream*)>& read,
                     uint16_t version = kDRVersionCurrent, uint32_t date = kDRDateWritten)
{
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    SHStream s{&archive};
    s.version = version;
    s.date = date;
    TKQuietSection quiet;
    return TKCatch([&] { read(&s); });
}

// A document of another tool that drawings refer to.
class StreamDocument : public TKcSafeObj {
public:
    StreamDocument() { TKConstructed(this, 0); }
};

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
    }
    void TearDown() override
    {
        for (DRcDrawMViewDSet* m : models_) delete m;
        delete tool_;
        TKUndoTerminate();
    }
    DRcDrawMViewDSet* Model()
    {
        models_.push_back(
            static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0)));
        return models_.back();
    }
    static DRcDrawObject* Rect(DRRect r)
    {
        return new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
    }
    static DRcDrawGroup* Group(std::initializer_list<DRcDrawObject*> members)
    {
        auto* g = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
        for (DRcDrawObject* m : members) g->AddChild(m, nullptr, 0);
        return g;
    }
    Bytes SaveDrawing(DRcDrawMViewDSet* m, uint16_t version = kDRVersionCurrent, bool* warned = nullptr)
    {
        return Write(
            [&](SHStream* s) {
                TKObjectNumbers numbers;
                TKArchiveRecord record{kTKPersistDeep, TKPersistNewPass(), nullptr,
                                       s->archive,     &numbers,           nullptr};
                for (TKcRefCountObj* o : savedBefore_) TKPersistSaveHeader(o, &record);
                s->record = &record;
                DRStream st{s};
                DRDrawingSave(m, &st);
                if (warned) *warned = st.warned;
            },
            version);
    }
    TKCaught LoadDrawing(DRcDrawMViewDSet* m, const Bytes& b, uint16_t version = kDRVersionCurrent,
                         uint32_t date = kDRDateWritten)
    {
        return Read(
            b,
            [&](SHStream* s) {
                TKLoadMap map;
                TKArchiveRecord record{
                    kTKPersistDeep, TKPersistNewPass(), s->archive, nullptr, nullptr, &map};
                const TKCaught caught = TKCatch([&] {
                    for (TKcRefCountObj* o : savedBefore_) TKPersistLoadHeader(o, &record);
                    s->record = &record;
                    DRStream st{s};
                    DRDrawingLoad(m, &st);
                });
                TKLoadMapFree(&map);
                if (caught) TKThrow(caught.code);
            },
            version, date);
    }
    // A drawing of one rectangle over the bounds.
    Bytes OneRect(DRRect r, uint16_t version = kDRVersionCurrent, bool* warned = nullptr)
    {
        DRcDrawMViewDSet* m = Model();
        m->AddObject(Rect(r), 0);
        return SaveDrawing(m, version, warned);
    }

    DRcDrawTool* tool_ = nullptr;
    std::vector<DRcDrawMViewDSet*> models_;
    // Objects that every save writes before the drawing (their headers, numbered while the
    // drawing holds them) and every load reads back under their numbers before it, as the
    // saves and loads of the documents that hold drawings do.
    std::vector<TKcRefCountObj*> savedBefore_;
};

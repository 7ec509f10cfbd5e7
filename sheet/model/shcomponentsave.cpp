// A component's runs in the display database stream: record 2052 with the levels and their
// extents, then level by level record 2048 per run (its length), 2049 with the value of a
// run that is not default, and 2050 and 2051 that write a shared list once and refer to it
// after. Loading checks every count and length and rebuilds the lists with equal
// neighbours joined; bad data raises kTKErrReadFailed and leaves the component as it was.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shstream.h"

#include <algorithm>
#include <vector>

namespace {

enum : uint16_t {
    kTagRun = 2048,
    kTagValue = 2049,
    kTagNumber = 2050,
    kTagShared = 2051,
    kTagHeader = 2052,
};

constexpr uint32_t kOldFormBias = 0xE000;  // extents of 65535 or more in the old form
constexpr uint32_t kMostNumbers = 0xFFFF;

[[noreturn]] void Damaged() { TKThrow(kTKErrReadFailed); }

// The numbering of the lists shared by two or more runs in one save.
struct SavePass {
    uint32_t next = 1;
    SHcCadbRunList* numbered = nullptr;
    ~SavePass()
    {
        while (numbered) {
            SHcCadbRunList* l = numbered;
            numbered = l->nextSaved;
            l->saveNumber = 0;
            l->nextSaved = nullptr;
        }
    }
};

struct Saver {
    SHcCadbComponent* c;
    SHStream& s;
    uint32_t first[kSHMaxDims];
    uint32_t last[kSHMaxDims];
    SavePass pass;

    void Length(uint32_t length)
    {
        s.Begin(kTagRun);
        if (s.OldForm())
            s.PutU16(uint16_t(length));
        else
            s.PutU32(length);
        s.End();
    }

    void List(SHcCadbRunList* list, uint32_t level)
    {
        uint32_t start;
        SHcCadbNode* run = SHRunListFind(list, first[level], &start);
        for (; run && start <= last[level]; start += run->Length(), run = run->Next()) {
            uint32_t from = std::max(start, first[level]);
            uint32_t to = std::min(start + run->Length() - 1, last[level]);
            Length(to - from + 1);
            if (c->Innermost(level)) {
                if (!run->IsDefault()) {
                    s.Begin(kTagValue);
                    run->SaveBody(s);
                    s.End();
                }
                continue;
            }
            SHcCadbRunList* sub = static_cast<SHcCadbBranch*>(run)->Sub();
            if (sub->saveNumber) {
                s.Begin(kTagShared);
                s.PutU16(uint16_t(sub->saveNumber));
                s.End();
                continue;
            }
            if (sub->useCount >= 2 && pass.next <= kMostNumbers) {
                sub->saveNumber = pass.next++;
                sub->nextSaved = pass.numbered;
                pass.numbered = sub;
                s.Begin(kTagNumber);
                s.PutU16(uint16_t(sub->saveNumber));
                s.End();
            }
            List(sub, level + 1);
        }
    }
};

// The extent a level is written with: old forms keep 16-bit values.
uint32_t WrittenExtent(uint32_t extent, bool old)
{
    if (!old) return extent;
    return extent >= 0xFFFF ? extent - kOldFormBias : extent;
}

struct Loader {
    SHcCadbComponent* c;
    SHStream& s;
    uint32_t dims;
    uint32_t extents[kSHMaxDims];  // outermost first: the component's
    uint32_t stored[kSHMaxDims];  // what the stream's lists cover (an old form's 8192 rows)
    std::vector<SHcCadbRunList*> numbered;  // each holds a use
    std::vector<SHcCadbRunList*> open;  // the lists being read, owned by no run yet

    ~Loader()
    {
        for (SHcCadbRunList* l : open) c->DeleteList(l);
        for (SHcCadbRunList* l : numbered) SHRunListRelease(c, l);
    }

    uint32_t Length()
    {
        s.Begin(kTagRun);
        uint32_t n = s.OldForm() ? s.GetU16() : s.GetU32();
        s.End();
        return n;
    }

    uint32_t Number(uint16_t tag)
    {
        s.Begin(tag);
        uint32_t n = s.GetU16();
        s.End();
        return n;
    }

    SHcCadbRunList* List(uint32_t level)
    {
        SHcCadbRunList* list = SHRunListNew(c, nullptr);
        open.push_back(list);
        uint32_t total = 0;
        while (total < stored[level]) {
            if (!s.NextIs(kTagRun)) Damaged();
            uint32_t length = Length();
            if (length == 0 || length > stored[level] - total) Damaged();
            SHcCadbNode* run;
            if (level + 1 >= dims) {
                run = c->NewValue();
                SHRunListInsertAfter(c, list, list->tail, run, false);
                if (s.NextIs(kTagValue)) {
                    s.Begin(kTagValue);
                    run->SetDefaultFlag(false);
                    run->LoadBody(c, s);
                    s.End();
                    c->RemapLoaded(run);
                }
            } else {
                run = Branch(level);
                SHRunListInsertAfter(c, list, list->tail, run, false);
            }
            run->SetLength(length);
            total += length;
        }
        if (total < extents[level])
            SHRunListInsertAfter(c, list, list->tail, c->NewDefaultRun(level, extents[level] - total), false);
        c->JoinEqual(list, 0, extents[level] - 1, nullptr, level, false);
        open.pop_back();
        return list;
    }

    SHcCadbNode* Branch(uint32_t level)
    {
        if (s.NextIs(kTagShared)) {
            uint32_t n = Number(kTagShared);
            if (n == 0 || n > numbered.size() || !numbered[n - 1]) Damaged();
            return new (c) SHcCadbBranch(numbered[n - 1]);
        }
        uint32_t n = 0;
        if (s.NextIs(kTagNumber)) {
            n = Number(kTagNumber);
            if (n != numbered.size() + 1) Damaged();  // numbered in the order written
            numbered.push_back(nullptr);
        }
        SHcCadbRunList* sub = List(level + 1);
        auto* branch = new (c) SHcCadbBranch(sub);
        --sub->useCount;  // the branch holds the list's first use
        if (n) {
            numbered[n - 1] = sub;
            ++sub->useCount;
        }
        return branch;
    }
};

}  // namespace

void SHcCadbComponent::SaveRuns(SHStream& s, const SHCadbBlock* part)
{
    bool old = s.OldForm();
    Saver saver{this, s, {}, {}, {}};
    for (uint32_t l = 0; l < dims; ++l) {
        uint32_t limit = WrittenExtent(Extent(l), old) - 1;
        saver.first[l] = part ? uint32_t(part->pair[l][0]) : 0;
        saver.last[l] = std::min(part ? uint32_t(part->pair[l][1]) : limit, limit);
    }
    s.Begin(kTagHeader);
    s.PutU16(3);
    s.PutU16(uint16_t(dims));
    for (uint32_t i = 0; i < dims; ++i) {
        uint32_t level = dims - 1 - i;  // innermost first
        uint32_t span = saver.last[level] - saver.first[level] + 1;
        if (old)
            s.PutU16(uint16_t(span));
        else
            s.PutU32(span);
    }
    s.End();
    if (root) saver.List(root, 0);
}

void SHcCadbComponent::LoadRuns(SHStream& s)
{
    s.Begin(kTagHeader);
    if (s.GetU16() != 3) Damaged();
    uint32_t n = s.GetU16();
    if (n == 0 || n > kSHMaxDims || (dims && n != dims)) Damaged();
    Loader loader{this, s, n, {}, {}, {}, {}};
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t e = s.OldForm() ? s.GetU16() : s.GetU32();
        if (e == 0 || e > 0x10001) Damaged();
        uint32_t level = n - 1 - i;
        loader.stored[level] = e;
        // An old form cuts 65536 rows (65537 edges) to what 16 bits hold.
        bool cut = s.OldForm() && e + kOldFormBias >= 0xFFFF && e + kOldFormBias <= 0x10001;
        loader.extents[level] = cut ? e + kOldFormBias : e;
    }
    s.End();
    // The lists are built with the stream's levels; a failure puts the old ones back.
    struct Shape {
        SHcCadbComponent* c;
        uint32_t dims;
        uint32_t extents[kSHMaxDims];
        bool kept = false;
        ~Shape()
        {
            if (kept) return;
            c->dims = dims;
            for (uint32_t l = 0; l < kSHMaxDims; ++l) c->extents[l] = extents[l];
        }
    } shape{this, dims, {extents[0], extents[1], extents[2]}};
    dims = n;
    for (uint32_t l = 0; l < n; ++l) extents[n - 1 - l] = loader.extents[l];
    SHcCadbRunList* list = loader.List(0);
    shape.kept = true;
    if (root) DeleteList(root);
    root = list;
}

// A container carrier in memory and the fixture of the container tests: a library context
// whose errors are kept, and a container of one value made and read back.
#pragma once

#include "platform/storage/storage.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A carrier in memory; writes fail once failAfter bytes more have been written.
struct Carrier {
    std::string bytes;
    uint64_t pos = 0;
    // Negative means no limit. Each successful write lowers it by its size: with 10, writes of 6
    // and 4 bytes succeed and leave 0, after which a write of one byte fails. A write larger than
    // what is left fails whole and does not lower the count.
    int64_t failAfter = -1;
    int64_t failBeyond = -1;  // writes that would grow the carrier past this size fail (a full disk)
    std::string atFailure;  // the carrier's bytes when the first write failed
    std::function<void()> onFailure;
    // The write handler reports a failure here, so it must be set before a write can fail; the
    // fixture's SetUp does so.
    StgContext* context = nullptr;
    int flushes = 0;
    uint64_t written = 0;  // bytes of every write that succeeded
};
// Finds a stream handler by its exact name. The handlers are lambdas without captures, turned into
// plain function pointers by the unary plus and cast to one common type, so a caller must cast
// each back to its own signature. They get the Carrier as their first argument and keep no state
// of their own.
inline StgHandler Lookup(const char* name)
{
    static const struct {
        const char* name;
        StgHandler fn;
    } table[] = {
        {"Apple:OpenStream", reinterpret_cast<StgHandler>(+[](void*) -> uint32_t { return 0; })},
        {"Apple:CloseStream", reinterpret_cast<StgHandler>(+[](void*) {})},
        {"Apple:SetPosStream",
         reinterpret_cast<StgHandler>(+[](void* c, uint64_t p) { static_cast<Carrier*>(c)->pos = p; })},
        {"Apple:GetPosStream",
         reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t { return static_cast<Carrier*>(c)->pos; })},
        {"Apple:ReadStream", reinterpret_cast<StgHandler>(+[](void* v, void* b, uint32_t n) -> uint32_t {
             auto* c = static_cast<Carrier*>(v);
             // At or past the end nothing is read; this also keeps the subtraction below from
             // wrapping around.
             if (c->pos >= c->bytes.size()) return 0;
             // A read across the end is cut short: 10 bytes held, position 8 and 4 asked for gives
             // 2.
             uint32_t got = uint32_t(std::min<uint64_t>(n, c->bytes.size() - c->pos));
             std::memcpy(b, c->bytes.data() + c->pos, got);
             c->pos += got;
             return got;
         })},
        {"Apple:WriteStream",
         reinterpret_cast<StgHandler>(+[](void* v, const void* d, uint32_t n) -> uint32_t {
             auto* c = static_cast<Carrier*>(v);
             // Both limits are checked before anything changes, so a failed write leaves the
             // bytes, the position and the count as they were. With failBeyond 100 and position
             // 98, 2 bytes pass and 3 fail.
             if ((c->failAfter >= 0 && int64_t(n) > c->failAfter) ||
                 (c->failBeyond >= 0 && int64_t(c->pos + n) > c->failBeyond)) {
                 if (c->atFailure.empty()) {
                     // Copied before the callback runs, so whatever the callback does to the
                     // carrier is not in the copy.
                     c->atFailure = c->bytes;
                     if (c->onFailure) c->onFailure();
                 }
                 StgContextError(c->context, kStgErrWrite);
                 return 0;
             }
             if (c->failAfter >= 0) c->failAfter -= n;
             c->written += n;
             // Grows but never shrinks, so a write in the middle keeps the tail. A write past the
             // end leaves zero bytes in the gap: 4 bytes held, position 6 and 2 written gives 8,
             // with bytes 4 and 5 zero.
             if (c->bytes.size() < c->pos + n) c->bytes.resize(c->pos + n);
             std::memcpy(c->bytes.data() + c->pos, d, n);
             c->pos += n;
             return n;
         })},
        {"Apple:SizeStream", reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t {
             return static_cast<Carrier*>(c)->bytes.size();
         })},
        {"Apple:FlushStream",
         reinterpret_cast<StgHandler>(+[](void* c) { ++static_cast<Carrier*>(c)->flushes; })},
        {"Apple:TruncateStream", reinterpret_cast<StgHandler>(+[](void* c, uint64_t size) {
             // A size above the present one grows the carrier with zero bytes; the position stays
             // where it was either way.
             static_cast<Carrier*>(c)->bytes.resize(size);
         })},
    };
    for (const auto& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    // An unknown name answers null.
    return nullptr;
}

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback gets the address of errors as its data, so that vector must stay in place
        // until TearDown has closed the context.
        ASSERT_EQ(StgContextOpen([](StgContext*, uint32_t n,
                                    void* d) { static_cast<std::vector<uint32_t>*>(d)->push_back(n); },
                                 &errors, &context),
                  kStgOk);
        carrier.context = context;
    }
    void TearDown() override { EXPECT_EQ(StgContextClose(context), kStgOk); }

    // A container with one value "Doc" of type "T" holding text.
    void Make(const std::string& text)
    {
        // The ASSERT macros leave only Make when they fail, not the test that called it.
        StgContainer* c = nullptr;
        ASSERT_EQ(StgContainerCreate(context, Lookup, &carrier, journal, "WK3", &c), kStgOk);
        int32_t type = StgTypeHandle(c, "T", kStgTypeCreate);
        ASSERT_GT(type, 0);
        StgValue v = 0;
        ASSERT_EQ(StgValueCreate(c, "Doc", type, &v), kStgOk);
        ASSERT_EQ(StgValueWrite(c, v, 0, text.data(), uint32_t(text.size())), kStgOk);
        ASSERT_EQ(StgContainerClose(c), kStgOk);
    }
    // Opens the carrier's container anew and reads "Doc" whole. It uses EXPECT because the ASSERT
    // macros return nothing and cannot stand in a function that returns a string.
    std::string Read(uint32_t options = 0)
    {
        StgContainer* c = nullptr;
        EXPECT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, options, &c), kStgOk);
        // Stands for a failed open, so that it is not mistaken for an empty value.
        if (!c) return "<none>";
        StgValue v = 0;
        EXPECT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
        uint64_t size = 0;
        EXPECT_EQ(StgValueSize(c, v, &size), kStgOk);
        std::string out(size, '\0');
        uint32_t got = 0;
        EXPECT_EQ(StgValueRead(c, v, 0, out.data(), uint32_t(size), &got), kStgOk);
        EXPECT_EQ(StgContainerClose(c), kStgOk);
        // Cut to what was really read, so a short read shows as a shorter text and not as trailing
        // zero bytes.
        return out.substr(0, got);
    }

    std::vector<uint32_t> errors;
    const char* journal = nullptr;  // a memory carrier has no path
    StgContext* context = nullptr;
    Carrier carrier;
};

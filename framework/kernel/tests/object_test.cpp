// Objects: class ids, casts, allocation types and their frames.
#include "testsupport/kernel/tkobject_fixture.h"

#include "framework/kernel/tkclass.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tknroot.h"

namespace {

using ObjectTest = KernelObjectTest;

// One level more, so that a cast has a base class id of a tool to find.
class DerivedObj final : public TestObj {
public:
    static constexpr TKClassId kId = TKMakeClassId(5, 2);
    // The base is built with kTKModeBase and the caller's mode goes to TKConstructed here, in the
    // body of the last constructor to run, so the object is reported as built once and with its
    // full type.
    DerivedObj(Life* life, uint16_t mode) : TestObj(life, kTKModeBase) { TKConstructed(this, mode); }
    void* CastTo(TKClassId id) override
    {
        // The answer is the address of the TKcObject base, not of the class itself. It travels as
        // a void pointer, so whoever receives it has to go back through TKcObject before casting
        // down.
        if (id == kId) return static_cast<TKcObject*>(this);
        return TestObj::CastTo(id);
    }
};

}  // namespace

TEST(ClassIdTest, LayoutOfIds)
{
    EXPECT_EQ(kTKcRefCountObjId, 0x01FE0A00u);
    EXPECT_EQ(kTKcSafeObjId, 0x01FE0E00u);
    EXPECT_EQ(kTKcWindowId, 0x01FE3C00u);
    EXPECT_EQ(kTKcAppViewDataId, 0x01FE3000u);
    EXPECT_EQ(kVRDcRunId, 0x01021400u);
    EXPECT_EQ(TKMakeTraitId(63, 3), kTKTraitLinkIface);
    // 0x01100000 equals 0x01000000 + (4 << 18). The command id 0x01120205 belongs to the same
    // tool: it exceeds the tool id by 0x20205, which TKClassToolId strips, and the class id
    // 0x01120200 by 5.
    EXPECT_EQ(TKToolIdOfGroup(4), 0x01100000u);
    EXPECT_EQ(TKClassToolId(0x01120205), 0x01100000u);
    EXPECT_TRUE(TKIsClassId(0x01120200));
    EXPECT_FALSE(TKIsClassId(0x01100000));  // a tool id
    EXPECT_FALSE(TKIsClassId(0x01120205));  // a command id
    EXPECT_FALSE(TKIsClassId(0x01FC0600));  // a trait id
    EXPECT_STREQ(TKClassName(0x01FE1200), "TKcNRoot");
    // An id without a name gives null, not an empty string, so callers have to test before
    // printing.
    EXPECT_EQ(TKClassName(0x01FE0000), nullptr);
}

TEST_F(ObjectTest, CastAnswersOwnIdThenBasesThenTraitsAndZeroWithTheObject)
{
    Life life;
    auto* obj = new (kTKAllocUnmanaged, kTKGeneralPool) DerivedObj(&life, 0);
    // The expected addresses are taken by static casts, which the compiler resolves, so the table
    // checks the run-time answers against the real layout.
    TKcObject* self = obj;
    struct Case {
        const char* name;
        TKClassId id;
        void* expected;
    } cases[] = {
        {"own id", DerivedObj::kId, self},
        {"base of the tool", TestObj::kId, self},
        {"safe object", kTKcSafeObjId, self},
        {"counted object", kTKcRefCountObjId, self},
        {"zero", 0, self},
        {"trait part", kTKTraitListenIface, static_cast<TKcListenIface*>(obj)},
        {"unrelated class", kTKcNRootId, nullptr},
        {"unrelated trait", kTKTraitLinkIface, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(obj->CastTo(c.id), c.expected) << c.name;
        // QueryIface has to agree with CastTo for each id, the null answers included.
        EXPECT_EQ(obj->QueryIface(c.id), c.expected) << c.name;
    }
    // The listening part must lie at another address than the object. If the two were equal, a
    // CastTo that returned self for a trait would pass the table unnoticed.
    EXPECT_NE(static_cast<void*>(static_cast<TKcListenIface*>(obj)), static_cast<void*>(self));
    delete obj;
    EXPECT_EQ(life.destroyed, 1);
}

namespace {

// An object whose TKcObject base does not start it: a cast straight from CastTo's answer
// would land on the padding.
struct Padding {
    // The virtual destructor gives Padding a table pointer of its own. Together with the word it
    // takes up room at the front, which pushes the TestObj base to a non-zero offset.
    virtual ~Padding() = default;
    int64_t word = 0;
};
class OffsetObj final : public Padding, public TestObj {
public:
    static constexpr TKClassId kId = TKMakeClassId(5, 3);
    explicit OffsetObj(Life* life) : TestObj(life, kTKModeNotNew) {}
    void* CastTo(TKClassId id) override
    {
        // Returning plain this would give the address of Padding, while TestObj::CastTo gives that
        // of TKcObject. The static_cast applies the offset, so both paths answer alike.
        if (id == kId) return static_cast<TKcObject*>(this);
        return TestObj::CastTo(id);
    }
};

}  // namespace

TEST_F(ObjectTest, TypedCastAnswersTheObjectAsTheClassOrNull)
{
    Life life;
    OffsetObj obj(&life);
    TKcObject* self = &obj;
    // This is a precondition and not a result: with an offset of zero the checks below would pass
    // even if TKCastTo made no adjustment.
    ASSERT_NE(static_cast<void*>(self), static_cast<void*>(&obj));
    TKcObject* none = nullptr;
    EXPECT_EQ(TKCastTo<OffsetObj>(none, OffsetObj::kId), nullptr) << "null object";
    EXPECT_EQ(TKCastTo<TKcNRoot>(self, kTKcNRootId), nullptr) << "a class it is not";
    // CastTo answers self here, so the cast has to subtract the offset of the base again to arrive
    // at &obj.
    EXPECT_EQ(TKCastTo<OffsetObj>(self, OffsetObj::kId), &obj) << "its own class";
    EXPECT_EQ(TKCastTo<TKcSafeObj>(self, kTKcSafeObjId), static_cast<TKcSafeObj*>(&obj)) << "a base class";
    // Starting from the listening part reaches the same object, as the virtual call finds the
    // override of the whole object whichever base it enters by.
    EXPECT_EQ(TKCastTo<OffsetObj>(static_cast<TKcListenIface*>(&obj), OffsetObj::kId), &obj) << "from a part";
}

TEST_F(ObjectTest, BasicObjectAnswersOnlyZero)
{
    TKcBasicObject basic(kTKModeNotNew);
    EXPECT_EQ(basic.CastTo(0), &basic);
    EXPECT_EQ(basic.CastTo(kTKcRefCountObjId), nullptr);
    EXPECT_EQ(basic.flags, 0);
    EXPECT_STREQ(basic.classTag, "Root");
    EXPECT_EQ(basic.GetClassId(), 0u);
    EXPECT_EQ(basic.GetNamedObject(), &basic);
}

// Runs each type through creation and its own way of disposal, and expects exactly one destruction
// at the end. Types 0 and 7 share the word 0x11, so a number without a row of its own type gets
// the same flags as type 0.
TEST_F(ObjectTest, AllocationTypesWriteTheirFlagsWord)
{
    struct Case {
        uint16_t type;
        uint16_t flags;
    } cases[] = {{1, 0x21}, {2, 0x41}, {16, 0x81}, {0x2000, 0x09}, {0x4000, 0x101}, {0, 0x11}, {7, 0x11}};
    for (const Case& c : cases) {
        Life life;
        // The catch gives each case a frame of its own. The frame-temporary object needs it, since
        // it is destroyed when this frame ends.
        TKCaught caught = TKCatch([&] {
            TestObj* obj = NewObj(&life, c.type);
            EXPECT_EQ(obj->flags, c.flags) << "type " << c.type;
            // A frame-temporary object goes with its frame; an undoably created one through the log.
            if (c.type == kTKAllocUndoable)
                obj->UndoableDelete();
            else if (c.type != kTKAllocFrameTemp)
                delete obj;
        });
        EXPECT_FALSE(caught);
        // Discarding the log finishes the undoable deletion, which until then leaves the object
        // alive. The count below may be read only after it.
        TKUndoResetAndFlush();
        EXPECT_EQ(life.destroyed, 1) << "type " << c.type;
    }
}

namespace {

// The replay callback is a plain function whose argument goes unused, so its finding leaves
// through this variable.
uint16_t flagsDuringReplay = 0;

// Builds an object while the log replays, when nothing can be recorded.
void BuildDuringReplay(void*)
{
    Life life;
    TestObj* obj = NewObj(&life, kTKAllocTracked);
    // The flags are copied out before the delete, as the word lies in the object itself.
    flagsDuringReplay = obj->flags;
    delete obj;
}

}  // namespace

TEST_F(ObjectTest, LoggedTypesAreFrameObjectsWhileTheLogIsSuspended)
{
    Step([] {
        // The step holds one hand-made record with BuildDuringReplay as its callback. Undoing the
        // step calls it, and so NewObj runs in the middle of the replay.
        TKUndoAlloc(BuildDuringReplay, nullptr, sizeof(int), true);
        TKUndoCommit();
    });
    TKUndoPerform(nullptr);
    // 0x11 is the word that type 0 gets in the table of AllocationTypesWriteTheirFlagsWord: the
    // object asked for as tracked is handled as if no log were there.
    EXPECT_EQ(flagsDuringReplay, 0x11);
}

TEST_F(ObjectTest, ObjectMadeOutsideTKNewIsNeverHandedToTheLog)
{
    Life life;
    {
        TestObj local(&life, kTKModeNotNew);
        EXPECT_EQ(local.flags, 0);
        Step([&] { local.UndoableDelete(); });
        // If the log had taken the local object, this flush would destroy it and the end of the
        // scope would do so again, giving a count of 2 on memory that no pool owns.
        TKUndoFlush();
    }
    EXPECT_EQ(life.destroyed, 1);
}

TEST_F(ObjectTest, FrameTypesDecideWhenTheFrameDeletesTheObject)
{
    Life temp, keptByCaller, onError;
    TestObj* kept = nullptr;
    // Both objects are made in the same frame, so the way the frame ends is what separates them: a
    // normal end takes the temporary one and lets the on-error one go to the caller.
    TKCatch([&] {
        NewObj(&temp, kTKAllocFrameTemp);
        kept = NewObj(&keptByCaller, kTKAllocOnError);
    });
    EXPECT_EQ(temp.destroyed, 1);  // the frame ended normally
    EXPECT_EQ(keptByCaller.destroyed, 0);  // no error unwound it
    TKCaught caught = TKCatch([&] {
        NewObj(&onError, kTKAllocOnError);
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(onError.destroyed, 1);
    // Once its frame has ended normally, the on-error object belongs to the caller and nothing
    // else will delete it.
    delete kept;
}

TEST_F(ObjectTest, ObjectDeletedBeforeItsFrameUnwindsIsNotDeletedAgain)
{
    Life life;
    TKCaught caught = TKCatch([&] {
        TestObj* obj = NewObj(&life, kTKAllocOnError);
        // The delete has to take the object off the frame's list. A stale entry would be followed
        // by the unwinding below and raise the count to 2.
        delete obj;
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(life.destroyed, 1);
}

TEST_F(ObjectTest, AConstructorThatRaisesLeavesNothingBehind)
{
    // Two rounds of six types. With the savepoint the failure also rolls the log back, so a record
    // of a half-made object would be acted on there.
    for (bool savepoint : {false, true}) {
        for (uint16_t type : {0, 1, 2, 16, 0x2000, 0x4000}) {
            Life life;
            TKCaught caught = TKCatch([&] {
                if (savepoint) TKUndoSavepoint();
                // The last argument makes the constructor raise after the memory has been
                // allocated, so the allocation has to be given back although no destructor runs.
                new (TKAllocType(type), kTKGeneralPool) TestObj(&life, 0, true);
            });
            EXPECT_EQ(caught.code, kTKErrNotSupported) << "type " << type;
            EXPECT_EQ(life.destroyed, 0) << "type " << type;  // never built, never destroyed
            // The pool must be back at the fixture's starting figure in each of the twelve runs; a
            // block lost in one would also fail the later ones.
            EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore) << "type " << type;
        }
        TKUndoResetAndFlush();
    }
}

TEST_F(ObjectTest, ReleaseRunsLastReleaseOnceOnTheLastUse)
{
    Life life;
    TestObj* obj = NewObj(&life);
    // The use count runs 0, 1, 2, 1, 0, -1 through this test. LastRelease is called on the step
    // from 1 to 0 and not on the one from 0 to -1.
    obj->AddRef(0);
    obj->AddRef(0);
    obj->Release(0);
    EXPECT_EQ(life.lastReleases, 0);
    obj->Release(0);
    EXPECT_EQ(life.lastReleases, 1);
    EXPECT_EQ(life.lastReleaseMode, 0);
    obj->Release(0);  // past zero: no second LastRelease
    EXPECT_EQ(life.lastReleases, 1);
    EXPECT_EQ(obj->useCount, -1);
    delete obj;
}

TEST_F(ObjectTest, UndoOfAnUndoableReleaseRestoresBothCounts)
{
    Life life;
    TestObj* obj = NewObj(&life);
    obj->AddRef(0);
    // Takes the count from 1 to 0, but leaves one release pending in the log, so the object has to
    // stay allocated for the undo to restore it.
    Step([&] { obj->Release(kTKUndoMode); });
    EXPECT_EQ(life.lastReleases, 1);
    EXPECT_EQ(life.lastReleaseMode, kTKUndoMode);  // its release is still pending in the log
    EXPECT_EQ(obj->pendingUndoReleases, 1u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(obj->useCount, 1);
    EXPECT_EQ(obj->refCount, 1u);
    EXPECT_EQ(obj->pendingUndoReleases, 0u);
    // After the undo nothing is pending, and so this second last release reports mode 0 instead of
    // kTKUndoMode.
    obj->Release(0);
    EXPECT_EQ(life.lastReleaseMode, 0);
    delete obj;
}

TEST_F(ObjectTest, AddRefInAFrameModeIsReleasedWhenTheFrameUnwinds)
{
    Life life;
    TestObj* obj = NewObj(&life);
    TKCatch([&] {
        // The frame now owes a release for this use. The object was created outside the frame, so
        // the unwinding takes the count from 1 to 0 but does not delete it.
        obj->AddRef(kTKCleanupOnError);
        EXPECT_EQ(obj->useCount, 1);
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_EQ(obj->useCount, 0);
    EXPECT_EQ(life.lastReleases, 1);
    delete obj;
}

TEST_F(ObjectTest, ObjectCreatedUndoablyInAStepIsGoneAfterUndo)
{
    Life undoable, tracked, trackedKept;
    TestObj* survivor = nullptr;
    Step([&] {
        // Creation is logged in two ways: by the undoable type, or by the tracked type when the
        // constructor is given kTKUndoMode. The third object uses the tracked type with mode 0,
        // leaves no record and survives the undo.
        NewObj(&undoable, kTKAllocUndoable, 0);
        NewObj(&trackedKept, kTKAllocTracked, kTKUndoMode);
        survivor = NewObj(&tracked, kTKAllocTracked, 0);
    });
    TKUndoPerform(nullptr);
    EXPECT_EQ(undoable.destroyed, 1);
    EXPECT_EQ(trackedKept.destroyed, 1);
    EXPECT_EQ(tracked.destroyed, 0);  // an ordinary long-lived object once built
    delete survivor;
}

TEST_F(ObjectTest, AnUndoableObjectDeletedOutrightIsNotDeletedAgainByUndo)
{
    Life undoable, trackedKept, kept;
    TestObj* survivor = nullptr;
    Step([&] {
        // Deleting the object must also disarm its creation record. The undo below would otherwise
        // dispose of it a second time.
        delete NewObj(&undoable, kTKAllocUndoable, 0);
        delete NewObj(&trackedKept, kTKAllocTracked, kTKUndoMode);
        survivor = NewObj(&kept, kTKAllocUndoable, 0);
    });
    TKUndoPerform(nullptr);
    EXPECT_EQ(undoable.destroyed, 1);
    EXPECT_EQ(trackedKept.destroyed, 1);
    EXPECT_EQ(kept.destroyed, 1);  // the one still alive is disposed of by the undo
    (void)survivor;
}

TEST_F(ObjectTest, AKeptCreationDiscardedWithItsStepLeavesTheObjectAlive)
{
    Life life;
    TestObj* obj = nullptr;
    Step([&] { obj = NewObj(&life, kTKAllocUndoable, 0); });
    // Discarding a step is not undoing it: the creation stands, its record goes, and the object
    // passes to the caller.
    TKUndoResetAndFlush();
    EXPECT_EQ(life.destroyed, 0);
    delete obj;
    EXPECT_EQ(life.destroyed, 1);
}

TEST_F(ObjectTest, ACommandThatRaisesMidwayLeavesNoObjectItCreated)
{
    Life first, second;
    TKCaught caught = TKCatch([&] {
        // The savepoint lies inside the catch, so the raise rolls the log back to it and disposes
        // of both objects created since.
        TKUndoSavepoint();
        NewObj(&first, kTKAllocUndoable);
        NewObj(&second, kTKAllocUndoable);
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 1);
}

TEST_F(ObjectTest, ObjectDeleteByMode)
{
    Life outright, undoable, untouched;
    TestObj* a = NewObj(&outright, kTKAllocTracked);
    TestObj* b = NewObj(&undoable, kTKAllocTracked);
    TestObj* c = NewObj(&untouched, kTKAllocTracked);
    TKObjectDelete(nullptr, a, 0);
    EXPECT_EQ(outright.destroyed, 1);
    Step([&] { TKObjectDelete(nullptr, b, kTKUndoMode); });
    EXPECT_EQ(undoable.destroyed, 0);  // the log holds it until the step is discarded
    // Mode 1 leaves the object alone, which is why the test has to delete c itself at the end.
    TKObjectDelete(nullptr, c, 1);
    EXPECT_EQ(untouched.destroyed, 0);
    TKUndoResetAndFlush();
    EXPECT_EQ(undoable.destroyed, 1);
    delete c;
}

namespace {

// Deletes itself when its last user lets it go.
class SelfDeleting final : public TestObj {
public:
    using TestObj::TestObj;
    void LastRelease(uint16_t mode) override
    {
        TestObj::LastRelease(mode);
        // Must stay the last statement, as the object is gone after it. The base call comes first
        // because it still writes to the object's Life.
        delete this;
    }
};

}  // namespace

TEST_F(ObjectTest, ObjectDeleteKeepsTheObjectAliveWhileItsWatchersLetGo)
{
    Life life;
    TestObj* obj = new (kTKAllocTracked, kTKGeneralPool) SelfDeleting(&life, 0);
    TKPtrCell cell;
    Listener watcher;
    TKPtrAssign(&cell, obj);
    TKPtrSetTarget(&cell, &watcher);
    // Runs while the object is being deleted and empties the one cell that counts a use. Without a
    // use held by the deletion itself the count would reach zero here, and SelfDeleting would
    // delete itself inside its own deletion.
    watcher.on = [&](uint32_t, uintptr_t) {
        TKPtrAssign(&cell, nullptr);  // its last use, but the deletion still holds it
        return 0u;
    };
    TKObjectDelete(nullptr, obj, 0);
    EXPECT_EQ(life.destroyed, 1);
    // LastRelease is not called at all, so the single destruction comes from TKObjectDelete and
    // not from the class's own delete.
    EXPECT_EQ(life.lastReleases, 0);
}

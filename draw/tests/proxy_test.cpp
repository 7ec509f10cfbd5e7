// Drawn-object proxies: made once on demand, answering the object's name and kind (and, for the
// kinds that carry them, its attached scripts), cut from the object by its deletion and given
// back by undo.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

namespace {

using ProxyTest = DrawModelTest;

TEST_F(ProxyTest, AnObjectMakesItsProxyOnceAndItAnswersForTheObject)
{
    auto* r = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 10, 10}, false, 0);
    model_->AddObject(r, 0);
    // The first request makes the proxy, and the second must answer the same pointer.
    DRcDrawProxy* proxy = DRGetProxy(r);
    EXPECT_EQ(DRGetProxy(r), proxy);
    EXPECT_EQ(proxy->GetClassId(), kDRDrawProxyClass);
    EXPECT_EQ(proxy->GetOleClassTag(), kDRRectangleKind);
    auto* core = static_cast<DRProxyCore*>(proxy->CastTo(kDRProxyCoreIface));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->object, r);
    EXPECT_EQ(core->model, model_);
    EXPECT_EQ(proxy->QueryIface(kDRDrawObjectClass), static_cast<TKcObject*>(r)) << "the object's own answer";
    EXPECT_EQ(proxy->QueryIface(kTKIfaceObjects),
              static_cast<TKcMemberIface*>(proxy->parts.For(kTKIfaceObjects)))
        << "the proxy's own part for the fill trait, never the object's";
    // The name set through the proxy lands in the object's own field, so the object is the one
    // place that holds it.
    proxy->SetName("Box");
    char name[8];
    proxy->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Box");
    EXPECT_STREQ(r->name, "Box");
    r->Lock(true);
    EXPECT_EQ(proxy->GetNestMask() & 0x200000, 0x200000u) << "a protected object";
}

TEST_F(ProxyTest, TheProxiesOfScriptedKindsAnswerForTheObjectsAttachedScripts)
{
    const struct {
        TKClassId kind;
        bool scripted;
    } cases[] = {{kDRButtonKind, true}, {kDRRectangleKind, true}, {kDRLineKind, true},
                 {kDRTextKind, true},   {kDRPictureKind, true},   {kDRPageTextKind, false}};
    for (const auto& c : cases) {
        DRcDrawObject* object = DRMakeObject(c.kind);
        ASSERT_NE(object, nullptr) << std::hex << c.kind;
        model_->AddObject(object, 0);
        DRcDrawProxy* proxy = DRGetProxy(object);
        // The answer points at a member inside the proxy, so it is valid only as long as the proxy
        // is. For the one kind without scripts the same request gives null.
        EXPECT_EQ(proxy->CastTo(kCETraitScriptHolder), c.scripted ? &proxy->scripts : nullptr)
            << std::hex << c.kind;
    }
}

TEST_F(ProxyTest, TheFactoryMakesAProxyWithoutAnObject)
{
    // The model is known from the start while the object is null, so each answer that would come
    // from the object must have its own empty form: tag 0, null or an empty name.
    TKcObject* made = tool_->CreateObject(kDRDrawProxyClass, model_, nullptr, 0);
    ASSERT_NE(made, nullptr);
    auto* proxy = static_cast<DRcDrawProxy*>(made);
    EXPECT_EQ(proxy->core.object, nullptr);
    EXPECT_EQ(proxy->core.model, model_);
    EXPECT_EQ(proxy->GetOleClassTag(), 0u);
    EXPECT_EQ(proxy->QueryIface(kDRDrawObjectClass), nullptr) << "no object to ask";
    EXPECT_EQ(proxy->CastTo(kCETraitScriptHolder), nullptr) << "no object's scripts to answer for";
    // The buffer starts as "x", so reading it back empty shows that GetName wrote a terminator
    // even with no object to name.
    char name[4] = "x";
    proxy->GetName(name, sizeof name);
    EXPECT_STREQ(name, "");
    // No object holds this proxy, so the test deletes it itself.
    delete proxy;
}

TEST_F(ProxyTest, DeletingTheObjectCutsItsProxyAndUndoGivesBothBack)
{
    auto* r = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 10, 10}, false, 0);
    model_->AddObject(r, 0);
    DRcDrawProxy* proxy = DRGetProxy(r);
    TKUndoBeginStep(uintptr_t("delete"), kTKStepUndoable, true);
    // The deletion runs inside an undoable step, which is why the object and its proxy can still
    // be read afterwards. They are cut from each other: the object's pointer becomes null and the
    // proxy's core is marked released.
    r->UndoableDelete();
    TKUndoEndStep();
    EXPECT_EQ(r->proxy, nullptr);
    EXPECT_EQ(proxy->core.released, 1);
    TKUndoPerform(nullptr);
    ASSERT_EQ(model_->Count(), 1u);
    // Undo joins the same two instances again rather than making a new proxy, so a pointer to the
    // proxy held since before the deletion is good again.
    EXPECT_EQ(r->proxy, proxy);
    EXPECT_EQ(proxy->core.released, 0);
    EXPECT_EQ(proxy->core.object, r);
}

}  // namespace

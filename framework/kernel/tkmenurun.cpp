// Running menu items: the action template of an item run on a copy while its bar is held,
// and the "Execute item" task through which a chosen item runs after the message that chose
// it is done.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkundo.h"

#include <vector>

namespace {

// Keeps a counted object alive for a scope.
template <typename T>
class Held {
public:
    explicit Held(T* object) : object_(object)
    {
        if (object_) object_->AddRef(0);
    }
    ~Held()
    {
        if (object_) object_->Release(0);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    T* object_;
};

class TKcExecuteItemTask : public TKcTask {
public:
    TKcExecuteItemTask(TKcItem* menuItem, TKcMenuBar* menuBar, uintptr_t runArgument)
        : TKcTask("Execute item", nullptr, 0, 0, kTKTaskReady | kTKTaskDeleteOnError, kTKModeBase),
          item(menuItem),
          bar(menuBar),
          argument(runArgument)
    {
        item->AddRef(0);
        if (bar) bar->AddRef(0);
        TKConstructed(this, kTKAllocUnmanaged);
    }
    ~TKcExecuteItemTask() override
    {
        item->Release(0);
        if (bar) bar->Release(0);
    }
    void Run() override
    {
        TKTaskDestroy(this);
        item->Run(bar, argument);
    }
    TKcItem* item;
    TKcMenuBar* bar;
    uintptr_t argument;
};

}  // namespace

void TKcItem::Run(TKcMenuBar* bar, uintptr_t argument)
{
    Held<TKcMenuBar> holdBar(bar);
    if (!kind) return;
    // The template runs on a copy, so that an action that changes the item's own template
    // does not pull the bytes away under the run.
    const uint8_t* cursor = kind;
    uint32_t length = TKRunItemTemplate(bar, &cursor, this, nullptr, 0, argument, false, false);
    std::vector<uint8_t> copy(kind, kind + length);
    const uint8_t* run = copy.data();
    TKRunItemTemplate(bar, &run, this, nullptr, 0, argument, false, true);
}

void TKMenuItemExecute(TKcItem* item, TKcMenuBar* bar, uintptr_t argument)
{
    if (item->itemFlags & (kTKItemUnavailable | kTKItemNotShown)) return;
    TKcTask* task = nullptr;
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        task = new (kTKAllocUnmanaged, kTKGeneralPool) TKcExecuteItemTask(item, bar, argument);
    });
    if (caught || !task->scheduler) {
        delete task;
        item->Run(bar, argument);
    }
}

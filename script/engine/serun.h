// A run of a script on a fiber of its own: it starts at once and, when the script yields (a
// DoEvents or a wait), gives way back to its starter, which answers "running"; a step resumes
// it. A run started while another runs on its fiber goes on that fiber, so its yields are the
// outer run's: yields nest.
#pragma once

#include <cstdint>
#include <functional>

struct TKFiber;

class SEcRun {
public:
    explicit SEcRun(std::function<uint32_t()> body, void* task);
    ~SEcRun();
    SEcRun(const SEcRun&) = delete;
    SEcRun& operator=(const SEcRun&) = delete;

    bool Start();  // true when the body has ended
    bool Continue();  // resumes a run that gave way; true when the body has ended
    uint32_t Result() const { return result_; }  // the body's answer once it has ended
    void* Task() const { return task_; }
    // From inside the run: gives way to its starter; returns when stepped again.
    void GiveWay();
    bool OnItsFiber() const;

private:
    static void Job(void* run);

    std::function<uint32_t()> body_;
    void* task_;
    TKFiber* fiber_ = nullptr;
    bool ended_ = false;
    uint32_t result_ = 0;
};

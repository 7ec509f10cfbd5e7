// Ranges in archives: the object a save or a load was begun for. A range that is that object
// carries the worksheets it spans in a shallow save (a copied range takes its cells along);
// the scope is set by the code that begins such a save or load (the range's data transfer).
#pragma once

class TKcObject;

class SHArchiveRootScope {
public:
    explicit SHArchiveRootScope(TKcObject* root);  // the previous root comes back at the end
    ~SHArchiveRootScope();
    SHArchiveRootScope(const SHArchiveRootScope&) = delete;
    SHArchiveRootScope& operator=(const SHArchiveRootScope&) = delete;

private:
    TKcObject* previous_;
};

// An application that answers %ZintLabel with label synonyms given by the test (no registry).
#pragma once

#include "shell/vrdzintlabel.h"
#include "testsupport/kernel/appl_fixture.h"

#include <string>

class ZintLabelAppl final : public TestAppl {
public:
    ZintLabelAppl() : labels(new (kTKAllocUnmanaged, kTKGeneralPool) PREFcZintLabel(nullptr, kTKModeBase)) {}
    ~ZintLabelAppl() override { delete labels; }
    void* QueryIface(TKClassId id) override
    {
        return id == kPREFTraitZintLabel ? labels->CastTo(id) : TestAppl::QueryIface(id);
    }
    // A label of a new entry: its formula template, format (-1: automatic) and gap.
    void Add(const char* label, const char* formula, int32_t format = kPREFZintAutoFormat,
             int32_t gap = kPREFZintDefaultGap)
    {
        PREFZintLists& lists = labels->lists;
        PREFZintEntry entry;
        entry.formula = std::string(formula);
        entry.format = format;
        entry.gap = gap;
        entry.number = uint32_t(lists.entries.size() + 1);
        entry.synonyms.push_back(int32_t(lists.names.size()));
        lists.names.push_back({std::string(label), int32_t(lists.entries.size())});
        lists.entries.push_back(entry);
    }

    PREFcZintLabel* labels;
};

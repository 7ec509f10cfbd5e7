// Label synonyms (class 0x01760600 of the PREFS tool, the application's %ZintLabel 0x0100DA00):
// labels that share a formula template, a format and a gap, kept per user and language under
// "Software\Tarvo\Vyn\98.0\ZintLabels\<language>" (one sub-key per entry, numbered from 1,
// with "Formula", "Format", an optional "Gap" and the labels as values "1", "2", ... of its
// "Synonyms"), changed by the trait's commands with undo and written through at once.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknroot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TKCollection;
struct PREFScanner;

enum : uint32_t {
    kPREFErrEmptyLabel = 0x8000C16C,
    kPREFErrLabelDefined = 0x8000C16D,
    kPREFErrLabelNotFound = 0x8000C16E,
    kPREFErrEmptyFormula = 0x8000C16F,
    kPREFErrRegistryValue = 0x803FC150,
    kPREFErrRegistryKey = 0x803FC151,
};
inline constexpr int32_t kPREFZintDefaultGap = 2;
inline constexpr int32_t kPREFZintAutoFormat = -1;

// The per-user key of the entries of the user-interface language.
std::string PREFZintLabelsKey();

// One entry: the labels of one formula and format.
struct PREFZintEntry {
    std::optional<std::string> formula;
    int32_t format = kPREFZintAutoFormat;
    int32_t gap = kPREFZintDefaultGap;
    uint32_t number = 0;  // its registry key's name
    std::vector<int32_t> synonyms;  // indexes into the label names
};

// The lists: a label name's slot is empty once freed (reused by the next label added); its entry
// is the index of its entry.
struct PREFZintLists {
    struct Name {
        std::optional<std::string> text;
        int32_t entry = -1;
    };
    std::vector<PREFZintEntry> entries;
    std::vector<Name> names;
    bool modified = false;  // an entry lost its last label: renumbered at the end
    int32_t defaultGap = kPREFZintDefaultGap;
};

// The catalogue's format code for format number `index` (its entry index + 1) with decimals
// (-1: the entry's own), set by the layer that holds the number-format catalogue.
using PREFZintFormatMapper = bool (*)(uint32_t index, int32_t decimals, uint32_t* code);
void PREFSetZintFormatMapper(PREFZintFormatMapper mapper);

class PREFcZintLabel : public TKcNRoot {
public:
    PREFcZintLabel(TKcNRoot* owner, uint16_t mode);
    ~PREFcZintLabel() override;  // renumbers the registry's entries when one was emptied
    TKClassId GetClassId() override { return kPREFcZintLabelId; }
    void* CastTo(TKClassId id) override;  // the trait part for 0x0100DA00, then the named root's
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    void Hook() override;  // loads the lists

    // The trait's commands; the undo mode 0x2000 records them. Errors are reported and raised,
    // the offending one of the count arguments (when given) flagged 0x10.
    void AddZintLabel(const char* label, const char* formula, const int32_t* format, const int32_t* decimals,
                      uint16_t undoMode, TKValue* args = nullptr, uint32_t count = 0);
    void DeleteZintLabel(const char* label, uint16_t undoMode, TKValue* args = nullptr, uint32_t count = 0);
    void AddZLabelSynonym(const char* label, const char* newLabel, uint16_t undoMode, TKValue* args = nullptr,
                          uint32_t count = 0);
    TKCollection* LabelList();  // new, the caller's: the labels in name order, values their indexes
    // The accessors by entry index: formula (null for none), format, a new collection of labels.
    const char* EntryFormula(int32_t entry) const;
    int32_t EntryFormat(int32_t entry) const;
    TKCollection* EntryLabels(int32_t entry) const;
    // The label-name index of a label (case ignored), or -1.
    int32_t FindLabel(const char* label) const;

    class Part : public TKcMemberIface {
    public:
        explicit Part(PREFcZintLabel* labels) : owner(labels) {}
        void Invoke(TKMemberCall& call) override;
        PREFcZintLabel* owner;
    };

    uint32_t context = 0;
    Part part{this};
    PREFZintLists lists;
};

// The label object the application answers for %ZintLabel (made on first use), or null.
PREFcZintLabel* PREFAppZintLabel();
// The default gap of the application's lists (2 without an application).
int32_t PREFZintDefaultGap();
// PREFZintLabelLookup (ordinal 3135): 1 when the text is a label, the record's formula, format
// and gap then its entry's (the formula stays the entry's); else 0.
uint32_t PREFZintLabelLookup(PREFcZintLabel* labels, const char* text, PREFScanner* out);

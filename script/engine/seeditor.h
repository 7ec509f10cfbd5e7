// The editor of a module's scripts: a plain framework window with a multi-line edit control
// holding the module's source. Its text goes back to the module as the user leaves it or runs
// it; a syntax error is shown with the module, line and column, and the text stays as typed.
#pragma once

#include <cstdint>
#include <string>

class SEcEngineRuntime;
class SEcEditorWindow;
class TKcEdit;

class SEcEditor {
public:
    SEcEditor(SEcEngineRuntime* runtime, uintptr_t module);
    ~SEcEditor();
    SEcEditor(const SEcEditor&) = delete;
    SEcEditor& operator=(const SEcEditor&) = delete;

    void Show();  // made on first show with the module's source, shown and given the focus
    void Hide();  // the text given back first
    bool Shown() const;
    bool Active() const;  // the field has the focus
    void Reload();  // the module's source shown anew
    void Retitle();
    void Enable(bool on);
    // The text given back to the module: 0, or the syntax error's number (told the user).
    uint16_t Leave();
    std::u16string Text() const;
    // The procedure the caret is in: the last one starting at or above the caret's line.
    std::u16string CaretProcedure() const;
    TKcEdit* Field() const { return field_; }
    uintptr_t Module() const { return module_; }

private:
    SEcEngineRuntime* runtime_;
    uintptr_t module_;
    SEcEditorWindow* window_ = nullptr;
    TKcEdit* field_ = nullptr;
    bool leaving_ = false;
};

// The editor that shows a module now, or null: the one the menus' Run looks at.
SEcEditor* SEActiveEditor();

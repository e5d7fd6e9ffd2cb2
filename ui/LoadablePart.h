#pragma once
// The part of every widget loaded from a UI description node: the load protocol with the
// common placement record (visible, anchor, x, y, width, height), and the widget's hint and
// help, read from the node's children "Hint_" and "Help_" once the widget has loaded. The part
// reaches its window by asking the object it belongs to for interface 9.

#include <cstdint>

#include "ui/HelpPart.h"
#include "ui/HintPart.h"
#include "ui/NamedPart.h"

class CWindow;

class CLoadablePart : public CNamedPart {
public:
    static constexpr int kInterfaceId = kIdLoadablePart;

    // The hint and help parts are built for path + "/Hint_" and path + "/Help_", not loaded.
    // Widgets pass loadNow false and load at the end of their own constructor.
    CLoadablePart(uint8_t mark, const CString& path, bool loadNow);
    ~CLoadablePart() override;

    void* GetInterface(int id) override;
    // The placement (visibility kept on a reload), within the load protocol.
    bool Load(bool reload) override;
    // Attaches the hint handler and the help button when the node has them, then the loaded
    // delegate. A reload adds no second help button.
    void OnLoaded() override;
    virtual CHintPart* GetHintPart() { return m_hint; }
    virtual CHelpPart* GetHelpPart() { return m_help; }

    // Reads the placement record and applies it to the window.
    void ApplyPlacement(bool reload);
    // For frame windows: a label for every "Label" child of the node and an image window for
    // every "Icon" child, in order, each loaded from its own node and marked auto-created.
    // Once: a reload makes no second set.
    void CreateStaticChildren();
    // Deletes every descendant window whose part is marked auto-created.
    void DeleteStaticChildren();

    uint8_t GetMark() const { return m_mark; }
    void SetMark(uint8_t mark) { m_mark = mark; }
    CWindow* GetWindow() { return static_cast<CWindow*>(GetInterface(kIdWindow)); }

private:
    void MakeChildren(const char* name, CWindow* (*make)(CWindow* parent));

    uint8_t m_mark;
    CHintPart* m_hint;
    CHelpPart* m_help;
    uint8_t m_helpButtonAdded = 0;
    uint8_t m_staticChildrenMade = 0;
};

#pragma once
// What a dialog that answers a request knows of its own UI description node: whether the
// node was there when the dialog was built, and its whole path. A dialog without its node is
// not run (see RunRequestDialog): its widgets never loaded, and the player could not answer.
//
//   CMyWnd::CMyWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
//   {
//       const bool entered = EnterNode(path);
//       m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
//       LeaveNode();
//       ...
//   }

#include <cstdint>

#include "core/CString.h"

class CWindow;

class CRequestDialog {
public:
    bool IsNodeLoaded() const { return m_nodeLoaded != 0; }
    // The node's path from the top ("/Map/MapWnd/AddWallsWnd"), also when it is missing.
    const CString& GetNodePath() const { return m_nodePath; }

protected:
    CRequestDialog() = default;
    ~CRequestDialog() = default;
    CRequestDialog(const CRequestDialog&) = delete;
    CRequestDialog& operator=(const CRequestDialog&) = delete;

    // Saves the reader's position and enters the node; false when it is missing (or the
    // position stack is full), and the widgets then stay unloaded. LeaveNode restores it.
    bool EnterNode(const CString& path);
    void LeaveNode();

private:
    CString m_nodePath;
    uint8_t m_nodeLoaded = 0;
    uint8_t m_pushed = 0;
};

// Runs a filled request dialog modally and returns its result. A dialog whose node did not
// load is not run: an error box names the node ("UI description missing: <path>"), the result
// is 0 and the record keeps what the sender preset.
uint16_t RunRequestDialog(CWindow& window, const CRequestDialog& dialog);

// For windows that load without checking: true when the description holds the node (absolute,
// or under the reader's place); otherwise the same error box, and the window is not to be run
// (it would come up without the buttons that end it).
bool CheckDialogNode(const CString& path);
template <class Dialog>
uint16_t RunRequestDialog(Dialog& dialog)
{
    return RunRequestDialog(static_cast<CWindow&>(dialog), static_cast<const CRequestDialog&>(dialog));
}

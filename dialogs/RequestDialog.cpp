/*
 * Records, for a request dialog, whether its UI description node could be entered and under which
 * full path, and refuses a modal run when it could not. EnterNode and LeaveNode pair around widget
 * creation.
 */
#include "dialogs/RequestDialog.h"

#include "core/DeviceMgr.h"
#include "ui/UIReader.h"
#include "ui/Window.h"

bool CRequestDialog::EnterNode(const CString& path)
{
    // A relative path is joined to the reader's place, so the error box can name a node that
    // failed to load.
    m_nodePath = !path.IsEmpty() && path[0] == '/' ? path : UIReader.GetCurrentPath() + "/" + path;
    m_pushed = UIReader.PushPos() ? 1 : 0;
    m_nodeLoaded = m_pushed && !path.IsEmpty() && UIReader.Enter(path) ? 1 : 0;
    if (m_nodeLoaded)
        m_nodePath = UIReader.GetCurrentPath();
    return m_nodeLoaded != 0;
}

void CRequestDialog::LeaveNode()
{
    if (m_pushed)
        UIReader.PopPos();
    m_pushed = 0;
}

bool CheckDialogNode(const CString& path)
{
    const bool found = UIReader.HasNode(path);
    if (!found)
        ErrorBox("UI description missing: " + (!path.IsEmpty() && path[0] == '/' ? path : UIReader.GetCurrentPath() + "/" + path));
    return found;
}

uint16_t RunRequestDialog(CWindow& window, const CRequestDialog& dialog)
{
    if (!dialog.IsNodeLoaded()) {
        ErrorBox("UI description missing: " + dialog.GetNodePath());
        return 0;
    }
    return window.DoModal();
}

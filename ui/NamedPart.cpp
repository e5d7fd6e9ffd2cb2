/*
 * Load selects the node recorded by BindToSelection when there is one, and otherwise looks the
 * part up by path. OnLoaded fires the owned delegate only while notification is on.
 */
#include "ui/NamedPart.h"

#include "ui/UIReader.h"

CNamedPart::CNamedPart(const CString& path, bool loadNow) : m_path(path)
{
    if (loadNow)
        CNamedPart::Load(false);
}

CNamedPart::~CNamedPart() { ReleaseDelegate(LoadedDelegate); }

bool CNamedPart::Load(bool)
{
    // A bound node, anything but -1, takes precedence over the path.
    if (m_node >= 0)
        return UIReader.SelectNode(m_node, m_nodePath);
    if (m_path.IsEmpty())
        return false;
    return UIReader.Select(m_path);
}

void CNamedPart::OnLoaded()
{
    // A part loaded with notification off reports nothing here.
    if (m_notify)
        InvokeDelegate(LoadedDelegate, this);
}

bool CNamedPart::SetNotify(bool notify)
{
    const bool old = m_notify != 0;
    m_notify = notify ? 1 : 0;
    return old;
}

void CNamedPart::BindToSelection()
{
    m_node = UIReader.GetSelectedNode();
    m_nodePath = UIReader.GetSelectedPath();
}

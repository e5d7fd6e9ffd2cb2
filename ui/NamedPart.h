#pragma once
// The base of every part read from a UI description node: the node's path and the frame that
// every Load follows, so that OnLoaded runs once, after the outermost Load read everything:
//
//   bool CMyWidget::Load(bool reload)
//   {
//       const bool saved = SetNotify(false);
//       if (!CBase::Load(reload))
//           return RestoreNotify(saved);        // false, no OnLoaded
//       ... this level's values, in the class's order ...
//       return FinishLoad(saved);               // OnLoaded when notification was on
//   }

#include <cstdint>

#include "core/CString.h"
#include "core/Delegate.h"
#include "ui/Interface.h"

class CNamedPart : public CInterface {
public:
    static constexpr int kInterfaceId = kIdNamedPart;

    // Stores the path (relative to the reader's current node unless it starts with "/");
    // loads at once when asked.
    explicit CNamedPart(const CString& path, bool loadNow = false);
    ~CNamedPart() override;
    CNamedPart(const CNamedPart&) = delete;
    CNamedPart& operator=(const CNamedPart&) = delete;

    void* GetInterface(int id) override { return id == kInterfaceId ? this : nullptr; }
    // Selects the node (its first value is next); false for an empty path or a path that
    // names no node.
    virtual bool Load(bool reload);
    // When notification is on: the loaded delegate with the part.
    virtual void OnLoaded();

    bool SetNotify(bool notify); // the previous flag
    bool GetNotify() const { return m_notify != 0; }

    const CString& GetPath() const { return m_path; }
    void SetPath(const CString& path) { m_path = path; }

    // The part reads the node the reader has selected now, from this load on, instead of its
    // path: several siblings of one name each get their own node.
    void BindToSelection();
    int32_t GetBoundNode() const { return m_node; }
    const CString& GetBoundPath() const { return m_nodePath; }

    CDelegate<CNamedPart*>* LoadedDelegate = nullptr; // owned

protected:
    // The protocol's endings: restore the flag and fail; restore it, notify and succeed.
    bool RestoreNotify(bool saved)
    {
        SetNotify(saved);
        return false;
    }
    bool FinishLoad(bool saved)
    {
        SetNotify(saved);
        if (saved)
            OnLoaded();
        return true;
    }

private:
    CString m_path;
    uint8_t m_notify = 1;
    int32_t m_node = -1; // bound node, or -1: the path
    CString m_nodePath;
};

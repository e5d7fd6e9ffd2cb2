#pragma once
// The name a hall-of-fame result is entered under, typed on the on-screen keyboard. The map
// screen fills it with the player, runs it modally and on result 1 takes GetName().

#include <cstdint>

#include "core/CString.h"
#include "ui/DialogWnd.h"

class CKeyboardWnd;
class CLabelWnd;
class CPlayer;
class CTextBtn;

class CPlayerNameWnd : public CDialogWnd {
public:
    // Longer names (from a mission) are shown as they are but take no further character.
    static constexpr int32_t kMaxLength = 21;

    CPlayerNameWnd(CWindow* parent, const CString& path);
    ~CPlayerNameWnd() override;

    void Fill(const CPlayer& player);

    // 8 deletes, 10 accepts a name that is not empty, anything else is typed.
    int OnKey(CKeyboardWnd* keyboard, int32_t character);
    using CDialogWnd::OnKey; // not hidden by the keyboard handler above
    void AppendChar(int8_t character);
    void DeleteLast();
    int OnClear(CWindow* button, Point p);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    const CString& GetName() const { return m_name; }
    CLabelWnd* GetNameLabel() const { return m_nameLabel; }
    CTextBtn* GetClear() const { return m_clear; }
    CKeyboardWnd* GetKeyboard() const { return m_keyboard; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    void SetName(const CString& name);

    CLabelWnd* m_caption = nullptr;
    CLabelWnd* m_nameLabel = nullptr;
    CTextBtn* m_clear = nullptr;
    CKeyboardWnd* m_keyboard = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
    CString m_name;
};

/*
 * Edits a name through an on-screen keyboard. Each key goes through OnKey to AppendChar or
 * DeleteLast, and every change passes through SetName, which copies the text to the label and
 * enables Ok only for a name that is not empty. Clear empties the name. Ok and Cancel end the
 * modal run with their results, and the caller reads GetName afterwards.
 */
#include "dialogs/PlayerNameWnd.h"

#include <new>

#include "ui/UIReader.h"
#include "widgets/KeyboardWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Player.h"

CPlayerNameWnd::CPlayerNameWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    // Widgets are made only when the position was saved and the node entered; otherwise the
    // pointers stay null and the bindings below are skipped.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_caption = new (std::nothrow) CLabelWnd(this, "LblName", true);
            m_nameLabel = new (std::nothrow) CLabelWnd(this, "Name", true);
            m_clear = new (std::nothrow) CTextBtn(this, "BtnClear", true);
            m_keyboard = new (std::nothrow) CKeyboardWnd(this, "Keyboard", true);
            m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
            m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        }
        UIReader.PopPos();
    }
    if (m_clear)
        BindEventDelegate(m_clear->clickDelegate, this, &CPlayerNameWnd::OnClear);
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CPlayerNameWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CPlayerNameWnd::OnCancel);
    if (m_keyboard) {
        // Named by its type: the window's own OnKey shares the name, and not every compiler picks
        // the overload from the delegate alone.
        using KeyHandler = int (CPlayerNameWnd::*)(CKeyboardWnd*, int32_t);
        BindEventDelegate(m_keyboard->charDelegate, this, static_cast<KeyHandler>(&CPlayerNameWnd::OnKey));
    }
}

CPlayerNameWnd::~CPlayerNameWnd() { Teardown(); }

void CPlayerNameWnd::SetName(const CString& name)
{
    // m_name holds the text; the label only shows it and is never read back.
    m_name = name;
    if (m_nameLabel)
        m_nameLabel->SetText(m_name, true);
    // An empty name disables Ok, for example after Clear or after deleting the last character.
    if (m_ok)
        m_ok->Enable(m_name.GetLength() > 0, true);
}

void CPlayerNameWnd::Fill(const CPlayer& player) { SetName(player.name); }

int CPlayerNameWnd::OnKey(CKeyboardWnd*, int32_t character)
{
    // The keyboard widens a signed byte: 0xE9 arrives as -23 and is typed as that byte.
    const auto c = int8_t(character);
    // The comparisons use the narrowed byte, so only the low eight bits of the code count.
    if (c == 8)
        DeleteLast();
    else if (c == 10) {
        // Enter on an empty name is ignored, in line with the disabled Ok.
        if (m_name.GetLength() > 0)
            OnOk(nullptr, Point());
    } else
        AppendChar(c);
    return 0;
}

void CPlayerNameWnd::AppendChar(int8_t character)
{
    // At 21 characters or more nothing is added, so a longer name set by Fill can only shrink.
    if (m_name.GetLength() >= kMaxLength)
        return;
    CString name = m_name;
    name += char(character);
    SetName(name);
}

void CPlayerNameWnd::DeleteLast()
{
    if (m_name.GetLength() == 0)
        return;
    // Drops the last byte: "Ann" becomes "An", and an empty name returned above.
    SetName(m_name.Left(m_name.GetLength() - 1));
}

int CPlayerNameWnd::OnClear(CWindow*, Point)
{
    SetName(CString());
    return 0;
}

int CPlayerNameWnd::OnOk(CWindow*, Point)
{
    CloseWith(kResultOk);
    return 0;
}

int CPlayerNameWnd::OnCancel(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}

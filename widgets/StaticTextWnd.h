#pragma once
// One line of plain text chosen from a small list of texts read from the window's node; the
// first one is shown after the first load.
//
// Node values after the placement: as many text keys as the window was built for, the
// horizontal and vertical alignment, the text colour.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "core/StringList.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"
#include "widgets/TextItem.h"

class CStaticTextWnd : public CWindow, public CTextItem, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdStaticTextWnd;

    CStaticTextWnd(CWindow* parent, const CString& path, uint16_t textCount, bool load);
    ~CStaticTextWnd() override;

    using CWindow::GetText;
    using CWindow::SetText;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnTextChanged() override;
    // The item's change repaints the whole window.
    void OnChanged() override;
    // A reload reads the texts again (replacing them) and keeps the text shown.
    bool Load(bool reload) override;

    void SetTransparent(bool on, bool repaint);

    CStringList& GetTexts() { return m_texts; }
    uint16_t GetTextCount() const { return m_count; }

private:
    CStringList m_texts;
    uint16_t m_count;
};

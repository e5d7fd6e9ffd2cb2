#pragma once
// The program's message box: a framed window (skin "Scroll") with a title, a rich text and,
// by its mode, no button, Ok, or Ok and Cancel (button skin "Btn", faces "/Images/Btn/Ok" and
// "/Images/Btn/Cancel"). It sizes itself to its text, centres itself in its parent, plays a
// sound when shown, and leaves in its modal result which way it was closed:
//
//   mode 0  no button, a tap anywhere on it closes it      1
//   mode 1  Ok, centred                                    1
//   mode 2  Ok left, Cancel right                          1 or 2
//   mode 3  Ok left, Cancel right (a question)             3 or 4
//   mode 4  no button; only the caller hides or deletes it 0
//
// 255 when the program quits during a modal show. The caller creates it, calls Show, reads
// GetModalResult and deletes it. "/Main/MessageWnd" may give four numbers: the smallest and
// largest button width and the smallest text width and height (70, 120, 150, 50).

#include <cstdint>

#include "ui/FrameWnd.h"

class CRichTextView;
class CTextBtn;

class CMessageWnd : public CFrameWnd {
public:
    explicit CMessageWnd(CWindow* parent);
    ~CMessageWnd() override;

    void OnPenUp(Point p) override;
    // Plays the show sound; nothing else (no show delegate, no skin sound).
    void OnShow() override;

    // The title is a text key (the text is shown as given); a relative sound name is under
    // "/Sounds/". Modal: returns when the box is closed. Otherwise it stays up and Show returns
    // at once.
    void Show(const CString& text, const CString& titleKey, int32_t mode, const CString& sound, bool modal);
    // The same with a title already localized or composed, shown as it is.
    void ShowLocalized(const CString& text, const CString& title, int32_t mode, const CString& sound, bool modal);
    void Layout();

    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);
    void OnTap(CWindow* view, Point p);

    int32_t GetMode() const { return m_mode; }
    const CString& GetSoundPath() const { return m_soundPath; }
    CRichTextView* GetView() const { return m_view; }
    CTextBtn* GetOkButton() const { return m_ok; }
    CTextBtn* GetCancelButton() const { return m_cancel; }
    int16_t GetMinButtonWidth() const { return m_minButtonWidth; }
    int16_t GetMaxButtonWidth() const { return m_maxButtonWidth; }
    int16_t GetMinTextWidth() const { return m_minTextWidth; }
    int16_t GetMinTextHeight() const { return m_minTextHeight; }

    // Using the CWindow forms as well.
    using CWindow::Show;

    // A screen that keeps part of itself clear of boxes (a column of controls beside its view)
    // installs this for the boxes opened on it while it is up, and clears it when it goes. In
    // the owner's client coordinates: the area a box centres in, its text wrapped to fit; and
    // the part (at the owner's right) a box that still does not fit covers whole from its top
    // right corner, so that no strip of it shows beside the box. A box taller than that part
    // (height, 0 while it is not known) keeps its own height; the owner may lower the part's
    // foot to where such a box should end. False: the box centres in its parent as usual.
    using PlacementHook = bool (*)(CWindow* owner, int32_t height, Rect& centreIn, Rect& cover);
    static void SetPlacementHook(CWindow* owner, PlacementHook hook);
    // Only the owner's own: another screen's stays.
    static void ClearPlacementHook(CWindow* owner);

private:
    bool GetPlacement(int32_t height, Rect& centreIn, Rect& cover) const;

    int32_t m_mode = 0;
    CString m_soundPath;
    CRichTextView* m_view = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
    int16_t m_minButtonWidth = 70;
    int16_t m_maxButtonWidth = 120;
    int16_t m_minTextWidth = 150;
    int16_t m_minTextHeight = 50;
};

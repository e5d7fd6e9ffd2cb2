#pragma once
// The window drawn with a window frame skin: the nine-piece frame, a title bar made of the
// skin's three title pieces around the window text, and client insets that keep the
// children inside the frame and below the title. Dialogs, the hint bubble, the help window
// and message boxes build on it.
//
// Node values after the placement: title (text key), frame skin name, title colour; child
// nodes "Label" and "Icon" become static labels and pictures.
//
// Closing convention of the windows built on it: a handler sets the modal result, then calls
// EndModal when the window runs modally and hides it otherwise (see CloseWith). Results: 1
// OK, 2 Cancel, 3 and 4 the two answers of a question, 255 when the program quits first.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "ui/LoadablePart.h"
#include "ui/Skin.h"
#include "ui/Window.h"

class CFrameWnd : public CWindow, public CSkinnable, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdFrameWnd;

    enum Result : uint16_t { kResultOk = 1, kResultCancel = 2, kResultYes = 3, kResultNo = 4, kResultQuit = 255 };

    // Hidden, without a rectangle or text, raised on click; loads at once when asked.
    CFrameWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CFrameWnd() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnTextChanged() override;
    void OnShow() override;
    void OnHide() override;

    // A name the skin manager gives no frame skin for (empty, or a button skin's) keeps the
    // skin the window has. Always true.
    bool SetSkin(const CString& name, bool redraw) override;
    bool Load(bool reload) override;

    void SetFullClient(bool fullClient, bool update);
    void FitToSkin();
    void UpdateClientInsets();
    void LayoutTitle();

    // The closing convention: the result, then the end of the modal run or a hide.
    void CloseWith(uint16_t result);

    CWndFrameSkin* GetSkin() const { return m_skin; }
    uint8_t GetTitleColour() const { return m_titleColour; }
    void SetTitleColour(uint8_t colour) { m_titleColour = colour; }
    bool IsFullClient() const { return m_fullClient != 0; }
    const Rect& GetTitleRect() const { return m_titleRect; }
    Point GetTitleTextPos() const { return m_titleTextPos; }

    // Blank columns between the frame and the text on either side, in the windows that set
    // their text inside a frame (the message box, the hint bubble): one look for both.
    static constexpr int32_t kTextMargin = 4;

private:
    uint8_t m_titleColour = 0;
    uint8_t m_fullClient = 0;
    Rect m_titleRect;
    Point m_titleTextPos = UnsetPoint;
    CWndFrameSkin* m_skin = &DefaultFrameSkin;
};

// Where a title bar of the three pieces around a text goes: steps shared by framed and
// full-screen windows. A piece that is empty takes no part; the text width counts only when
// the centre piece exists.
struct TitleBar {
    int32_t width = 0;  // d: the whole bar
    int32_t height = 0; // e
    Point text;         // top-left of the text inside the bar
};
TitleBar MeasureTitleBar(const CString& text, const ImageData& left, const ImageData& centre,
                         const ImageData& right);
// Left piece at the bar's left, right piece at its right end, the centre tiled between, then
// the text in the colour with font 0. The canvas's clip is the caller's.
void DrawTitleBar(CCanvas& canvas, const Rect& bar, Point textPos, const CString& text, uint8_t colour,
                  const ImageData& left, const ImageData& centre, const ImageData& right);

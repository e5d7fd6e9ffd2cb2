// Reads arbitrary bytes as a keyboard layout's text ("kbd") into an on-screen keyboard with a
// small skin, then taps every key in each of the four Caps x Shift states, painting each state;
// uses the same text a second time over the keys, taps each new key once and paints them.
// Every character sent must be a signed byte. The skin's pack is mounted and the keyboard built
// once for the run; each input lays out its own keys on it with Caps and Shift let go, and
// leaves it with a small fixed layout, so that no input's keys or text outlive it.

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/CanvasHolder.h"
#include "core/DeviceMgr.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/TextData.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/Headless.h"
#include "tools/SpriteEncoder.h"
#include "ui/SkinMgr.h"
#include "ui/WindowMgr.h"
#include "widgets/Button.h"
#include "widgets/KeyboardWnd.h"

namespace {

class CFuzzScreenWnd : public CWindow, public CCanvasHolder {
public:
    ~CFuzzScreenWnd() override { Teardown(); }
    void* GetInterface(int id) override
    {
        if (id == kIdScreenWnd || id == kIdWindow)
            return static_cast<CWindow*>(this);
        return id == kIdCanvasHolder ? static_cast<CCanvasHolder*>(this) : nullptr;
    }
    void Paint(const Rect&) override {}
    void OnLayout() override { Attach(GetWindowRect()); }
};

std::string g_dir;
std::string g_font;
CKeyboardWnd* g_keyboard = nullptr;
const char kRestLayout[] = "[LowerCase]\r\na\r\nb\r\nc\r\nd\r\ne\r\n";
TextData g_restText;

void LayOutRest()
{
    if (!g_keyboard->UseLayout(g_restText, true))
        abort();
    CWindowMgr::Pump();
}

std::string Image(int w, int h, uint8_t colour)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    p.index.assign(size_t(w * h), colour);
    p.opaque.assign(size_t(w * h), 1);
    std::string out, error;
    if (!Sprites::BuildImage(p, {0xFE, 0, 0}, out, error))
        abort();
    return out;
}

void OnChar(CKeyboardWnd*, int32_t c)
{
    if (c < -128 || c > 127)
        abort();
}

void Click(CButton* key) { key->OnClick(Point(1, 1)); }

void TapKeys(CKeyboardWnd* kb, CButton*& last)
{
    for (int row = 0; row < CKeyboardWnd::kRows; ++row) {
        for (int32_t i = 0; i < kb->GetKeyCount(row); ++i) {
            last = kb->GetKey(row, i);
            Click(last);
        }
    }
}

void TapEverything(CKeyboardWnd* kb)
{
    for (int state = 0; state < 4; ++state) {
        const bool caps = state & 1, shift = state & 2;
        kb->GetCaps()->SetChecked(caps, false);
        kb->GetShift()->SetChecked(shift, false);
        kb->RefreshCaptions(true);
        // A character lets Shift go and refreshes every caption, so tapping each key with Shift
        // held would cost the whole keyboard per key. The keys keep this state's captions with
        // Shift up instead, each sends its character once, and the last one is tapped again
        // with Shift held.
        if (shift)
            kb->GetShift()->SetChecked(false, false);
        CButton* last = nullptr;
        TapKeys(kb, last);
        if (shift && last) {
            kb->GetShift()->SetChecked(true, false);
            kb->RefreshCaptions(false);
            Click(last);
        }
        // Each special key toggles or sends the same way in every state; Shift and Caps are let
        // go and pressed once each (a toggle refreshes every caption).
        if (state == 0 || state == 3) {
            for (CButton* special : {kb->GetSpace(), kb->GetShift(), kb->GetCaps(), kb->GetEnter(),
                                     kb->GetLayoutKey(), kb->GetBackspace()})
                Click(special);
        }
        CWindowMgr::Pump();
    }
}

} // namespace

CWindow* CreateScreenWnd() { return new (std::nothrow) CFuzzScreenWnd; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Plat::HeadlessReset(); // before the data folder: a reset forgets it
    g_dir = FuzzSupport::MakeDataDir("tarnvale-keyboardfuzz");
    CPathMgr::Init();
    if (!CDeviceMgr::Init() || !CWindowMgr::Create())
        abort();
    // One font: codes 32..127, 6 high, 4 wide.
    g_font = {6, 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        g_font += char(4);
        g_font.append(6, char(0x0F));
    }
    FontData font;
    if (!MakeFontData(reinterpret_cast<const uint8_t*>(g_font.data()), uint16_t(g_font.size()), font) ||
        !FontList.Append(font))
        abort();
    const struct {
        const char* name;
        int width;
    } keys[] = {{"Symbol", 6}, {"Backsp", 9}, {"Enter", 9}, {"Caps", 9}, {"Shift", 9}, {"Space", 12}, {"Layout", 5}};
    std::vector<PackBuilder::Item> skin;
    for (const auto& k : keys) {
        const std::string folder = std::string("Skin/K/") + k.name + "/";
        skin.push_back({folder + "btn_l.img", Image(k.width, 7, 1)});
        skin.push_back({folder + "btn_l_push.img", Image(k.width, 7, 2)});
        skin.push_back({folder + "btn_l_dis.img", Image(k.width, 7, 3)});
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!PackBuilder::Build(skin, {}, bytes, error) || !PackBuilder::WriteFile(g_dir + "skin.pak", bytes, error) ||
        !CResourceMgr::InitGeneric())
        abort();
    g_keyboard = new CKeyboardWnd(nullptr, CString(), false);
    BindFuncDelegate(g_keyboard->charDelegate, OnChar);
    g_keyboard->SetRect(Rect(0, 0, 239, 319), false);
    g_keyboard->SetSkin("K", false);
    g_keyboard->Show(true, false);
    if (!MakeTextData(reinterpret_cast<const uint8_t*>(kRestLayout), uint16_t(sizeof kRestLayout - 1), g_restText))
        abort();
    LayOutRest();
    atexit([] {
        delete g_keyboard;
        CWindowMgr::Destroy();
        CSkinMgr::Done();
        CResourceMgr::DoneGeneric();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    TextData text;
    if (!MakeTextData(data, uint16_t(size), text))
        return 0;

    CKeyboardWnd* kb = g_keyboard;
    // What the last input left pressed goes, so that the keys start as a new keyboard's would.
    kb->GetCaps()->SetChecked(false, false);
    kb->GetShift()->SetChecked(false, false);
    if (kb->UseLayout(text, true)) {
        TapEverything(kb);
        if (!kb->UseLayout(text, true))
            abort(); // the same bytes cannot turn bad
        // The new keys once more: every one tapped and painted.
        CButton* last = nullptr;
        TapKeys(kb, last);
        CWindowMgr::Pump();
        LayOutRest();
    }
    return 0;
}

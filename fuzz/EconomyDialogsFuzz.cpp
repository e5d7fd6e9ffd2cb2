// Arbitrary bytes as a market and a transfer session. The market: byte 0 the resource kinds of
// the world (0..4), then the treasury (a 32-bit amount a kind), the rate of every ordered pair
// (two 32-bit amounts), a step count (0..15) and that many steps of 5 bytes (a kind of step and
// a 32-bit value): a give or a get selection as the buttons allow it, a slider position, Accept. OK hands the treasury back:
// from a treasury without negative amounts none may come back negative. The transfer: the
// rest as army shapes (counts of the campaign squads, of the garrison squads, the length of
// the transfer list) and slider positions of the rows.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/CanvasHolder.h"
#include "core/DeviceMgr.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/Headless.h"
#include "strategy/UiRequests.h"
#include "tools/UICompiler.h"
#include "ui/SkinMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/ScrollBar.h"
#include "widgets/WidgetRegistry.h"
#include "world/Army.h"
#include "world/ResourceSet.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// A screen window that is also a canvas holder: GetInterface answers the screen-window and window
// ids with the window side, the canvas-holder id with the holder side, and anything else with
// null.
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
    // Each layout attaches the holder again to the window's current rect, so the canvas follows
    // the window's size.
    void OnLayout() override { Attach(GetWindowRect()); }
};

// The bytes read in turn; zeros once they run out.
class Reader {
public:
    // Reads advance through the bytes in order; past the end Byte keeps returning 0 without
    // moving, so every later field reads as zero.
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Little-endian: bytes 01 02 00 00 give 513, FF FF FF FF gives -1, and a lone trailing FF
    // gives 255 because the missing bytes count as zero.
    int32_t Int()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    bool More() const { return m_pos < m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The market with the input's rates.
class CFuzzTradingWnd : public CTradingWnd {
public:
    // Stands in the input's rates for the market's own exchange rates.
    CFuzzTradingWnd(const CString& path, std::vector<int32_t> rates) : CTradingWnd(nullptr, path), m_rates(std::move(rates))
    {
    }

protected:
    // Ignores which kinds are asked for and hands out the rates in call order, two per call,
    // always reporting success; with 4 rates the first call gets rates[0] and rates[1], the second
    // rates[2] and rates[3], and any later call 0 and 0.
    bool ExchangeRate(int32_t, int32_t, int32_t& a, int32_t& b) const override
    {
        // Both amounts need a full pair left: with 3 rates and m_next at 2, 3 < 3 fails, so the
        // third rate is never handed out.
        a = m_next + 1 < m_rates.size() ? m_rates[m_next] : 0;
        b = m_next + 1 < m_rates.size() ? m_rates[m_next + 1] : 0;
        m_next += 2;
        return true;
    }

private:
    std::vector<int32_t> m_rates;
    // Mutable because ExchangeRate is const; the count runs for the window's whole life and is
    // never reset.
    mutable size_t m_next = 0;
};

std::string g_dir;
std::string g_font;
UICompiler::Output g_ui;
CUnitType* g_type = nullptr;

// Compiled once at start; the tab depth gives the nesting, and the windows below find their parts
// by the paths /Map/MapWnd/TradingWnd and /Map/MapWnd/TransferWnd.
const char* const kDescription =
    "Map()\n"
    "\tMapWnd(0, 0, 0, 0, 240, 320)\n"
    "\t\tTradingWnd(0, 0, 0, 0, 234, 304, \"\", \"\", 15)\n"
    "\t\t\tBtnResL1(1, 0, 2, 16, 104, 24, \"\", \"\", \"\")\n"
    "\t\t\tBtnResL2(1, 0, 2, 42, 104, 24, \"\", \"\", \"\")\n"
    "\t\t\tBtnResL3(1, 0, 2, 68, 104, 24, \"\", \"\", \"\")\n"
    "\t\t\tBtnResR1(1, 0, 118, 16, 104, 24, \"\", \"\", \"\")\n"
    "\t\t\tBtnResR2(1, 0, 118, 42, 104, 24, \"\", \"\", \"\")\n"
    "\t\t\tBtnResR3(1, 0, 118, 68, 104, 24, \"\", \"\", \"\")\n"
    "\t\t\tFrameWnd(1, 4, 0, 110, 0, 100, \"\", \"\", 15)\n"
    "\t\t\t\tRtTradingIcon(1, 4, 0, 6, 0, 20, 1, \"{img src=%s} %ld for {img src=%s} %ld\", 1, 8)\n"
    "\t\t\t\tScrTrading(1, 4, 6, 30, -6, 14, \"\", 1, 3, 0, 0, 10, 1, 1)\n"
    "\t\t\t\tRtTradingCost(1, 4, 0, 50, 0, 20, 1, \"%s %ld %s %ld\", 1, 8)\n"
    "\t\t\t\tBtnAccept(1, 9, 71, -6, 80, 22, \"\", \"\")\n"
    "\t\t\tResTreasury(1, 4, 0, 212, 0, 18, \"\", 1, 1, 8, 1)\n"
    "\t\t\tBtnOk(1, 9, 16, -2, 70, 22, \"\", \"\")\n"
    "\t\t\tBtnCancel(1, 10, -16, -2, 70, 22, \"\", \"\")\n"
    "\t\tTransferWnd(0, 0, 0, 0, 234, 304, \"\", \"\", 15)\n"
    "\t\t\tRtCampaign(1, 0, 2, 0, 104, 18, 1, \"{ico src=Flag%ld}\", 1, 8)\n"
    "\t\t\tBtnSquadL1(0, 0, 2, 22, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadL2(0, 0, 2, 74, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadL3(0, 0, 2, 126, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadL4(0, 0, 2, 178, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadR1(0, 0, 118, 22, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadR2(0, 0, 118, 74, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadR3(0, 0, 118, 126, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tBtnSquadR4(0, 0, 118, 178, 104, 26, \"\", \"\", \"\")\n"
    "\t\t\tScrTransfer1(0, 0, 6, 50, 210, 14, \"\", 1, 3, 0, 0, 1, 1, 1)\n"
    "\t\t\tScrTransfer2(0, 0, 6, 102, 210, 14, \"\", 1, 3, 0, 0, 1, 1, 1)\n"
    "\t\t\tScrTransfer3(0, 0, 6, 154, 210, 14, \"\", 1, 3, 0, 0, 1, 1, 1)\n"
    "\t\t\tScrTransfer4(0, 0, 6, 206, 210, 14, \"\", 1, 3, 0, 0, 1, 1, 1)\n"
    "\t\t\tImgRevolt(0, 9, 102, -6, 0, 0, \"\", 1, 1)\n";

void Market(Reader& in)
{
    static const uint32_t kKeys[4] = {kResGold, kResMetal, kResStone, CResourceSet::KeyFromText("wood")};
    // Byte 0 modulo 5 binds the first 0..4 of these keys as the world's resource kinds.
    const int32_t kinds = in.Byte() % 5;
    ResourceWorld::Bind(kKeys, kinds);
    TradingRequest request;
    bool negative = false;
    // One 32-bit amount is read for each slot the request holds; any negative amount turns the
    // later non-negativity checks off.
    for (int32_t i = 0; i < request.resources.GetSize(); ++i) {
        request.resources[i] = in.Int();
        negative = negative || request.resources[i] < 0;
    }
    // At most three kinds take part, one per button on each side; three shown kinds need 2*3*2 =
    // 12 rates, two for each of the six ordered pairs, and one shown kind needs none.
    const int32_t shown = kinds < 3 ? kinds : 3;
    std::vector<int32_t> rates;
    for (int32_t k = 0; k < 2 * shown * (shown - 1); ++k)
        rates.push_back(in.Int());
    auto* w = new CFuzzTradingWnd("/Map/MapWnd/TradingWnd", rates);
    w->Fill(&request);
    w->Show(true, false);
    // A few trades show what a long session would: each step lays the texts out again.
    const int32_t steps = in.Byte() % 16;
    for (int32_t step = 0; step < steps; ++step) {
        const uint8_t kind = in.Byte();
        const int32_t value = in.Int();
        // Taken as unsigned so negative values still pick a valid button: -1 is 4294967295, which
        // modulo 3 gives 0.
        const int32_t index = shown > 0 ? int32_t(uint32_t(value) % uint32_t(shown)) : 0;
        switch (kind % 4) {
        case 0:
            if (shown > 0)
                w->SelectGive(index);
            break;
        case 1:
            if (shown > 0 && index != w->GetGive()) // the received kind's button is disabled
                w->SelectGet(index);
            break;
        case 2:
            if (CScrollBar* s = w->GetSlider())
                s->SetPos(value, true, true);
            break;
        default:
            w->OnAccept(nullptr, Point());
            break;
        }
        // The check runs after every step, so a step that briefly drives the working or committed
        // set below zero is caught where it happens.
        if (!negative)
            for (int32_t i = 0; i < w->GetWorking().GetSize(); ++i)
                if (w->GetWorking()[i] < 0 || w->GetCommitted()[i] < 0)
                    abort();
    }
    // Pump lets whatever the steps queued run before OK hands the treasury back into the request.
    CWindowMgr::Pump();
    w->OnOk(nullptr, Point());
    if (!negative)
        for (int32_t i = 0; i < request.resources.GetSize(); ++i)
            if (request.resources[i] < 0)
                abort();
    // Unbind comes last, after the window and its queued work are gone, so the next input binds
    // its kinds from scratch.
    delete w;
    CWindowMgr::Pump();
    ResourceWorld::Unbind();
}

// Two armies of 0..6 squads each, all copies of one squad of the shared unit type with only the
// count changed.
void Transfer(Reader& in)
{
    CArmy army, garrison;
    CSquad squad;
    squad.SetUnitType(g_type);
    for (CArmy* a : {&army, &garrison}) {
        const int32_t n = in.Byte() % 7;
        for (int32_t i = 0; i < n; ++i) {
            // Masking drops the sign bit: -1 becomes 2147483647.
            squad.count = in.Int() & 0x7FFFFFFF; // a squad never holds fewer than 0 units
            a->AddSquadCopy(squad);
        }
    }
    TransferRequest request;
    request.army = &army;
    request.garrison = &garrison;
    // The change list takes 0..6 entries of its own, so it may be shorter or longer than either
    // army.
    request.changes.SetSize(in.Byte() % 7);
    for (int32_t i = 0; i < request.changes.GetSize(); ++i)
        request.changes[i] = in.Int();
    auto* w = new CTransferWnd(nullptr, "/Map/MapWnd/TransferWnd");
    w->Fill(&request);
    w->Show(true, false);
    // Up to eight slider moves, stopping early once the input is used up; a row without a slider
    // is passed over.
    for (int32_t step = 0; step < 8 && in.More(); ++step) {
        const int32_t row = in.Byte() % CTransferWnd::kRows;
        if (CScrollBar* s = w->GetSlider(row))
            s->SetPos(in.Int(), true, true);
    }
    CWindowMgr::Pump();
    w->OnOk(nullptr, Point());
    delete w;
    CWindowMgr::Pump();
}

} // namespace

// Returns null rather than throwing if the allocation fails.
CWindow* CreateScreenWnd() { return new (std::nothrow) CFuzzScreenWnd; }

// The order matters: data folder and pack before the device and window managers, those before the
// font and compiled UI, and the widget classes registered before any window is built from the
// description.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Plat::HeadlessReset();
    g_dir = FuzzSupport::MakeDataDir("tarnvale-economyfuzz");
    CPathMgr::Init();
    FuzzSupport::MountPack(g_dir, "base.pak", {{"Images/Icons/none.txt", "-"}});
    if (!CDeviceMgr::Init() || !CWindowMgr::Create())
        abort();
    // The header bytes, then 96 glyph records for characters 32..127, each a width byte 4 and six
    // bytes of 0x0F.
    g_font = {6, 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        g_font += char(4);
        g_font.append(6, char(0x0F));
    }
    FontData font;
    if (!MakeFontData(reinterpret_cast<const uint8_t*>(g_font.data()), uint16_t(g_font.size()), font) ||
        !FontList.Append(font))
        abort();
    std::string error;
    if (!UICompiler::Compile(kDescription, "fuzz.ui", g_ui, error) ||
        !UIReader.LoadData(reinterpret_cast<const uint8_t*>(g_ui.pool.data()), uint16_t(g_ui.pool.size()),
                           reinterpret_cast<const uint8_t*>(g_ui.table.data()), uint16_t(g_ui.table.size())))
        abort();
    RegisterWidgets();
    // The only unit type; every squad Transfer builds points to it.
    g_type = new CUnitType;
    g_type->internalName = "Nobody";
    atexit([] {
        CWindowMgr::Destroy();
        CSkinMgr::Done();
        UIReader.Unload();
        CResourceMgr::DoneGeneric();
    });
    return 0;
}

// Both sessions share one Reader, so the transfer reads whatever the market left; a short input
// gives a transfer of zeros.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    Market(in);
    Transfer(in);
    return 0;
}

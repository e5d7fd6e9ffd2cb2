// Drives the battle view's hooks and entry points with arbitrary bytes over a small fixture
// pack: placements of any type id and folder, events with any code, cycle count and play
// mode, points up to the 12-bit limits, markers, cell marks, captions, cursor, icons, counts,
// taps, resets and frames, painting as it goes. An event the view could not play must not
// keep its queue entry past the next frame.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"
#include "battle/BattleState.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleView.h"
#include "core/Canvas.h"
#include "core/FontData.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/TaskMgr.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeapDisplay.h"
#include "platform/headless/Headless.h"
#include "tools/SpriteEncoder.h"
#include "world/BattleEvent.h"
#include "world/Castle.h"

namespace {

using Items = std::vector<PackBuilder::Item>;

// A w by h picture of one colour index, opaque except that in the first row every third column (x
// = 0, 3, 6, ...) is transparent.
Sprites::Picture Picture(int w, int h, uint8_t colour)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    p.index.assign(size_t(w * h), colour);
    p.opaque.assign(size_t(w * h), 1);
    for (int x = 0; x < w; ++x)
        p.opaque[size_t(x)] = x % 3 != 0; // some transparency
    return p;
}

// Encodes a still image with palette 0xFE and hotspot (hx, hy); any encoding failure aborts the
// run, as every fixture must build.
std::string Img(int w, int h, uint8_t colour, int hx, int hy)
{
    std::string out, error;
    if (!Sprites::BuildImage(Picture(w, h, colour), {0xFE, hx, hy}, out, error))
        abort();
    return out;
}

// Encodes frames identical pictures at rate 100 with palette 0xFE; loop is passed through as the
// loop frame.
std::string Ani(int frames, int w, int h, uint8_t colour, int hx, int hy, uint8_t loop)
{
    std::vector<Sprites::Picture> pictures(size_t(frames), Picture(w, h, colour));
    Sprites::AnimOptions o;
    o.palette = 0xFE;
    o.hotspotX = hx;
    o.hotspotY = hy;
    o.rate = 100;
    o.loopFrame = loop;
    std::string out, error;
    if (!Sprites::BuildAnimation(pictures, o, out, error))
        abort();
    return out;
}

// The fixture pack: command and state markers, top bars, field tiles, title and number pieces,
// cell images, the pointer, one unit's animations (one of them damaged) and idle animations for
// wall, trebuchet and rock.
Items FixtureItems()
{
    Items items;
    const std::string f = "Images/Battle/";
    const char* markers[] = {"CmdCell", "CmdMove", "CmdSplit", "StateAtk", "CmdAtkCatap", "CmdAtkTreb", "CmdAtkRtDn",
                             "CmdAtkLfDn", "CmdAtkRt", "CmdAtkLf", "CmdAtkRtUp", "CmdAtkLfUp", "CmdRngAtk",
                             "CmdRngAtkHf", "CmdJoin", "StateGuard", "StateEndTurn", "StateInfo"};
    for (const char* m : markers)
        items.push_back({f + m + ".img", Img(24, 20, 7, 12, 10)});
    for (const char* n : {"TopImg", "TopImg1", "TopImg4"})
        items.push_back({f + n + ".img", Img(240, 40, 1, 0, 0)});
    // The field's tiles as large as a screen's: small ones cost thousands of draws a paint.
    items.push_back({f + "grass.img", Img(60, 50, 2, 0, 0)});
    items.push_back({f + "masonry.img", Img(60, 50, 3, 0, 0)});
    for (const char* n : {"title_l", "title_r", "title_c", "LNumBorderL", "LNumBorderR",
                          "RNumBorderL", "RNumBorderR", "LNum1", "RNum1", "LNum5", "RNum5"})
        items.push_back({f + n + ".img", Img(6, 9, 2, 0, 0)});
    items.push_back({f + "cell.img", Img(24, 20, 4, 12, 10)});
    items.push_back({f + "cell_sel.img", Img(24, 20, 5, 12, 10)});
    items.push_back({f + "moat.img", Img(24, 20, 6, 12, 10)});
    items.push_back({f + "pointer.ani", Ani(2, 9, 10, 8, 4, 10, 0)});
    const std::string u = "Objects/Units/Foot/";
    for (const char* n : {"idle_lf", "idle_rt", "move_lf", "move_rt", "miss_lf", "miss_rt"})
        items.push_back({u + n + ".ani", Ani(2, 10, 12, 220, 5, 11, 0)});
    items.push_back({u + "dth_lf.ani", Ani(3, 12, 6, 230, 6, 5, 255)});
    items.push_back({u + "melatk_beg_lf.ani", Ani(1, 10, 12, 100, 5, 11, 255)});
    // A damaged animation: the slot stays empty.
    items.push_back({u + "kick_lf.ani", std::string("\x01\x01\x05\x00", 4)});
    for (const char* w : {"Wall/Dn/", "Wall/Up/", "Trebuchet/", "Rock/"})
        items.push_back({std::string("Objects/Battle/") + w + "idle.ani", Ani(1, 24, 30, 120, 12, 25, 0)});
    return items;
}

// Reads input bytes one at a time; once they run out every read gives 0, so an operation cut short
// still runs on zeros.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t Byte()
    {
        if (!n)
            return 0;
        --n;
        return *p++;
    }
    // Two bytes make one value sign-extended through int16_t, so it lies in -32768 to 32767.
    int32_t Word() { return int16_t(Byte() | (Byte() << 8)); }
    // Near and past the 12-bit limits now and then.
    Point AnyPoint()
    {
        // One kind in eight is unset, one a wide point from -2099 to 2099 on each axis, and the
        // other six a small point from -20 to 235.
        const uint8_t kind = Byte() % 8;
        if (kind == 0)
            return UnsetPoint;
        if (kind == 1)
            return Point(Word() % 2100, Word() % 2100);
        return Point(int32_t(Byte()) - 20, int32_t(Byte()) - 20);
    }
};

// Empty engine callbacks, so taps and cell choices reach no battle logic.
void NoTap(Point) {}
void NoCell(uint8_t) {}
void NoSpecial(int32_t) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // These statics, the fixture pack, the font and the canvas are built once per process and
    // reused by each input.
    static HeapDisplay display;
    static CCanvas canvas;
    static std::string fontBytes;
    static bool ready = [] {
        const std::string dir = FuzzSupport::MakeDataDir("battle-view");
        CPathMgr::Init();
        FuzzSupport::MountPack(dir, "base.pak", FixtureItems());
        // A five-byte header, then nine bytes for each of the 96 codes from 32 to 127.
        fontBytes = std::string("\x08\x00\x20\x00\x01", 5);
        for (int c = 32; c < 128; ++c) {
            fontBytes += char(5);
            fontBytes.append(8, char(0x1F));
        }
        FontData font;
        if (MakeFontData(reinterpret_cast<const uint8_t*>(fontBytes.data()), uint16_t(fontBytes.size()), font))
            FontList.Append(font);
        return CTaskMgr::Init() && canvas.Create(240, 200, DefaultPixelFormat);
    }();
    if (!ready)
        return 0;
    Reader in{data, size};
    // Battle globals the view reads are reset at the start of each input, as an earlier input may
    // have changed them.
    g_battleSilent = 0;
    g_battleAborted = 0;
    g_battleAnimQueue.SetSize(0);
    Prefs.ShowGrid = 1;
    Prefs.ShowNumbers = 1;
    // marks, list, castle and keys sit outside the view's block, so they stay valid until the view
    // is destroyed.
    uint8_t marks[kGridCells] = {};
    CCellMarkList* list = nullptr;
    CCastle castle;
    std::vector<void*> keys;
    // Its address is a key the view never handed out.
    int stranger = 0;
    {
        CBattleView view;
        view.engine = {NoTap, NoTap, NoCell, NoCell, NoSpecial, RemoveQueuedAnimation};
        // 255 gives the foreign key, 254 or an empty key list gives null, and any other byte picks
        // a known key by remainder; example: with 3 keys, byte 7 picks keys[1].
        auto key = [&](uint8_t b) -> void* {
            if (b == 255)
                return &stranger;
            if (keys.empty() || b == 254)
                return nullptr;
            return keys[b % keys.size()];
        };
        // Includes a wrong-case copy, a missing folder, an empty string and a path that climbs out
        // with "..".
        const char* folders[] = {"/Objects/Units/Foot", "/Objects/Battle/Wall", "/Objects/Battle/Trebuchet",
                                 "/Objects/Battle/Rock", "/objects/units/FOOT", "/Nowhere", "", "/Objects/Units/Foot/../.."};
        // Type bytes under 200 pick one of these ten ids; bytes 200 to 255 give 0x2000 plus the
        // byte, 0x20C8 to 0x20FF.
        const uint32_t types[] = {0x2001, 0x2002, 0x2003, 0x2004, 0x2006, 0x2007, 0x2008, 0x2009, 0x2100, 0x2200};
        for (int op = 0; op < 400 && in.n > 0; ++op) {
            // The first byte of each operation, modulo 18, chooses it; at most 400 run, stopping
            // once the input is used up.
            switch (in.Byte() % 18) {
            case 0: {
                BattleViewRecord r;
                const uint8_t t = in.Byte();
                r.typeId = t < 200 ? types[t % 10] : 0x2000u + t;
                r.path = folders[in.Byte() % 8];
                r.point = in.AnyPoint();
                r.attacker = in.Byte();
                r.visible = in.Byte();
                InvokeDelegate(g_onBattleObjectAdded, r);
                // Only placements the view gave a non-null key become targets for later
                // operations.
                if (r.viewKey)
                    keys.push_back(r.viewKey);
                break;
            }
            case 1: {
                void* k = key(in.Byte());
                InvokeDelegate(g_onBattleObjectRemoved, k);
                // Drops the first matching entry only; a key stored twice stays reachable.
                for (size_t i = 0; i < keys.size(); ++i)
                    if (keys[i] == k) {
                        keys.erase(keys.begin() + long(i));
                        break;
                    }
                break;
            }
            case 2:
                InvokeDelegate(g_onBattleObjectShown, key(in.Byte()), in.Byte());
                break;
            case 3: {
                void* k = key(in.Byte());
                BattleEvent e(nullptr, k, 0, uint16_t(in.Word()), int16_t(in.Word() % 4), int32_t(in.Byte() % 5));
                if (in.Byte() & 1) {
                    e.from = in.AnyPoint();
                    e.to = in.AnyPoint();
                }
                // As the battle does: the queue holds this event's key alone.
                g_battleAnimQueue.SetSize(0);
                const int32_t before = view.GetUnplayedCount();
                // The key is queued before or after the event is delivered, so both orders are
                // covered.
                const uint8_t order = in.Byte() % 2;
                if (order == 0)
                    QueueAnimation(k);
                InvokeDelegate(g_onBattleObjectAnimate, static_cast<const BattleEvent&>(e));
                if (order == 1)
                    QueueAnimation(k);
                // Only when the view counted the event as unplayed: one advance of 50 and a task
                // update must leave the queue empty.
                if (k && view.GetUnplayedCount() > before) {
                    Plat::HeadlessAdvance(50);
                    CTaskMgr::Update();
                    if (!g_battleAnimQueue.IsEmpty())
                        abort(); // an unplayable event outlived the frame
                }
                break;
            }
            case 4:
                InvokeDelegate(g_onBattleObjectMoved, key(in.Byte()), in.AnyPoint());
                break;
            case 5: {
                const uint8_t cell = in.Byte();
                // A byte outside the grid leaves marks unchanged and reads no mark byte.
                if (cell < kGridCells)
                    marks[cell] = in.Byte() % 4;
                g_battleCellMarks = in.Byte() & 1 ? marks : nullptr;
                // With marks on, the count is the grid size minus 0 to 7, a little short of the
                // array; with marks off it is 0.
                g_battleCellCount = g_battleCellMarks ? uint8_t(kGridCells - in.Byte() % 8) : 0;
                InvokeDelegate(g_onBattleCellsRedraw);
                break;
            }
            case 6:
                InvokeDelegate(g_onBattleCursor, key(in.Byte()));
                break;
            case 7:
                InvokeDelegate(g_onBattleObjectRedraw, key(in.Byte()), in.Byte());
                break;
            case 8:
                InvokeDelegate(g_onBattleSideHighlight, key(in.Byte()), uint16_t(in.Word()));
                break;
            case 9: {
                // Markers appended to a list stay in it across operations until the list is
                // replaced.
                if (!list || (in.Byte() & 1)) {
                    delete list; // the battle may drop its list without a clear
                    list = new CCellMarkList();
                }
                for (int i = in.Byte() % 25; i > 0; --i) {
                    CellMarker* m = new CellMarker();
                    m->plain = in.Byte();
                    m->point = in.AnyPoint();
                    m->cell = in.Byte();
                    const uint8_t c = in.Byte();
                    // Codes 0 to 19 for bytes below 240; bytes 240 and up give 0xFFFFFFF0 to
                    // 0xFFFFFFFF.
                    m->code = c < 240 ? c % 20 : 0xFFFFFF00u + c;
                    list->Append(m);
                }
                // A byte divisible by 8 sends null instead of the list.
                InvokeDelegate(g_onBattleMarkersChanged, in.Byte() % 8 ? list : nullptr);
                break;
            }
            case 10:
                InvokeDelegate(g_onBattleMarkersCleared);
                break;
            case 11: {
                std::string text;
                for (int i = in.Byte() % 40; i > 0; --i)
                    text += char(in.Byte() | 1);
                InvokeDelegate(g_onBattleCaption, CString(text.c_str()));
                break;
            }
            case 12:
                // Odd bytes send 0xFFFF; even ones send 0x2000 plus the next byte.
                InvokeDelegate(g_onBattleInputMode, int32_t(in.Byte() & 1 ? 0xFFFF : 0x2000 + in.Byte()));
                break;
            case 13: {
                const Point p = in.AnyPoint();
                if (in.Byte() & 1)
                    view.OnTap(p);
                else
                    view.OnDoubleTap(p);
                break;
            }
            case 14:
                // The product of two signed words ranges up to 1073741824, counts far beyond any
                // army.
                view.SetUnitCount(key(in.Byte()), int32_t(in.Word()) * int32_t(in.Word()));
                break;
            case 15:
                // Advances time 1 to 8 times, then paints.
                for (int i = in.Byte() % 8; i >= 0; --i) {
                    Plat::HeadlessAdvance(50);
                    CTaskMgr::Update();
                }
                view.Paint(canvas);
                break;
            case 16:
                if (in.Byte() & 1)
                    view.PauseAnimations();
                else
                    view.ResumeAnimations();
                break;
            case 17: {
                g_battleFieldKind = in.Byte() & 1;
                g_battleObstacleSeed = in.Byte();
                castle.moat = in.Byte() & 1;
                g_battleCastle = in.Byte() & 1 ? &castle : nullptr;
                // The input's gate cell and castle are seen only by ResetField; both are put back
                // at once, so no other operation sees them.
                const uint8_t savedGate = g_battleRules.gateCell;
                g_battleRules.gateCell = in.Byte();
                view.ResetField();
                g_battleRules.gateCell = savedGate;
                g_battleCastle = nullptr;
                break;
            }
            }
        }
        // Paints with grid and numbers on, then with both off, before stopping the view.
        view.Paint(canvas);
        Prefs.ShowNumbers = 0;
        Prefs.ShowGrid = 0;
        view.Paint(canvas);
        view.Stop();
    }
    // The list is freed only once the view is gone.
    delete list;
    g_battleCellMarks = nullptr;
    g_battleCellCount = 0;
    g_battleFieldKind = 0;
    g_battleObstacleSeed = 0;
    // Globals set by the operations are reset so the next input starts from the same state.
    g_battleAnimQueue.SetSize(0);
    ReleaseBattleHooks();
    ReleaseDelegate(g_onBattleInputMode);
    // Each input starts with an empty cache, so nothing outlives the run.
    CBatlAniCacheMgr::Done();
    return 0;
}

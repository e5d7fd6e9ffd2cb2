#pragma once
// Parts and their ids. Every element of the user interface is combined from parts, and the
// only type test is to ask an object for the part of an id: GetInterface hands out that
// part (the object itself, or an embedded sub-part) or null. Callers test the answer.

#include <cstdint>

// The part ids. 36 and every id not listed belong to no part.
enum InterfaceId : int {
    kIdLayoutItem = 1,
    kIdDrawItem = 2,
    kIdAnimItemBase = 3,
    kIdTextItem = 4,
    kIdShadowTextItem = 5,
    kIdAnimItem = 6,
    kIdImageItem = 7,
    kIdIconItem = 8,
    kIdWindow = 9,
    kIdClickable = 10,
    kIdAnimWnd = 11,
    kIdImageWnd = 12,
    kIdLabelWnd = 13,
    kIdRichTextView = 14,
    kIdPanelWnd = 15,
    kIdMenuItemWnd = 16,
    kIdFrameWnd = 17,
    kIdFullScreenWnd = 18,
    kIdImageBtn = 19,
    kIdButton = 20,
    kIdTextBtn = 21,
    kIdHintTextBtn = 22,
    kIdDialogWnd = 23,
    kIdCheckBox = 24,
    kIdScrollBar = 25,
    kIdValueScroller = 26,
    kIdRichTextWnd = 27,
    kIdIconValueList = 28,
    kIdSquadStrip = 29,
    kIdCastleView = 30,
    kIdIconWnd = 31,
    kIdIconTextBtn = 32,
    kIdStaticTextWnd = 33,
    kIdRichTextBtn = 34,
    kIdKeyboardWnd = 35,
    kIdCanvasHolder = 37,
    kIdScreenWnd = 38,
    kIdNamedPart = 39,
    kIdLoadablePart = 40,
    kIdSkin = 41,
    kIdButtonSkin = 42,
    kIdWndFrameSkin = 43,
    kIdSkinnable = 44,
};

inline constexpr int kMaxInterfaceId = 44;

// The root of every part. Its own answer is null for every id; each part class answers its
// own id, the ids of the bases that share its address, and its sub-parts' ids with them.
class CInterface {
public:
    virtual void* GetInterface(int id);
    virtual ~CInterface() = default;

protected:
    CInterface() = default;
    CInterface(const CInterface&) = default;
    CInterface& operator=(const CInterface&) = default;
};

// The table of what an object of each part class answers: its own id first, then every
// other id it hands a part out for (through a base or an embedded sub-part). Count 0 for 36
// and for ids outside 1..44.
struct InterfaceAnswers {
    const uint8_t* ids;
    int count;
};
InterfaceAnswers AnswersOf(int classId);
// Whether an object of that class answers the id (itself or a sub-part).
bool ClassAnswers(int classId, int id);

/*
 * Answers, without an object, which part ids an object of each class hands a part out for. Each
 * class has a fixed byte list with its own id first, then the ids of its bases and sub-parts. The
 * lists are gathered into one table indexed by class id, with empty entries at 0 and 36. AnswersOf
 * range-checks the id and indexes the table. ClassAnswers scans the chosen list.
 */
#include "ui/Interface.h"

// A class that does not override this answers nothing. The part classes override it with their own
// switch over the ids they serve.
void* CInterface::GetInterface(int /*id*/)
{
    return nullptr;
}

namespace {

// 40 and 39: the loadable part; 37: the canvas holder; 44: the skinnable part.
constexpr uint8_t kLayoutItem[] = {1};
// Each list ends with its bases' ids down to the root part. For example, an anim item answers 6,
// then 3, 2 and 1.
constexpr uint8_t kDrawItem[] = {2, 1};
constexpr uint8_t kAnimItemBase[] = {3, 2, 1};
constexpr uint8_t kTextItem[] = {4, 2, 1};
constexpr uint8_t kShadowTextItem[] = {5, 4, 2, 1};
constexpr uint8_t kAnimItem[] = {6, 3, 2, 1};
constexpr uint8_t kImageItem[] = {7, 2, 1};
constexpr uint8_t kIconItem[] = {8, 2, 1};
constexpr uint8_t kWindow[] = {9};
constexpr uint8_t kClickable[] = {10, 9};
// A window built from a window, an anim item, a loadable part and a canvas holder, matching
// CAnimWnd's four bases.
constexpr uint8_t kAnimWnd[] = {11, 9, 6, 3, 2, 1, 40, 39, 37};
// Named part 39 is listed because the loadable part answers it too. So ClassAnswers(12, 39) is
// true, although CImageWnd has no direct CNamedPart base.
constexpr uint8_t kImageWnd[] = {12, 9, 7, 2, 1, 40, 39, 37};
constexpr uint8_t kLabelWnd[] = {13, 9, 4, 2, 1, 40, 39, 37};
constexpr uint8_t kRichTextView[] = {14, 9, 40, 39, 37};
constexpr uint8_t kPanelWnd[] = {15, 9, 40, 39, 37};
constexpr uint8_t kMenuItemWnd[] = {16, 10, 9, 4, 2, 1, 40, 39, 37};
constexpr uint8_t kFrameWnd[] = {17, 9, 44, 40, 39, 37};
// Past the own id, order does not matter to ClassAnswers, which only tests membership. Here 44
// comes last, while the frame window lists it before 40.
constexpr uint8_t kFullScreenWnd[] = {18, 9, 40, 39, 37, 44};
constexpr uint8_t kImageBtn[] = {19, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kButton[] = {20, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kTextBtn[] = {21, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kHintTextBtn[] = {22, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kDialogWnd[] = {23, 9, 44, 40, 39, 37};
constexpr uint8_t kCheckBox[] = {24, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kScrollBar[] = {25, 9, 40, 39, 37, 44};
constexpr uint8_t kValueScroller[] = {26, 9, 40, 39, 37, 44};
constexpr uint8_t kRichTextWnd[] = {27, 9, 40, 39, 37};
// Answers layout item 1 without draw item 2.
constexpr uint8_t kIconValueList[] = {28, 9, 1, 40, 39, 37};
constexpr uint8_t kSquadStrip[] = {29, 9, 1, 40, 39, 37};
constexpr uint8_t kCastleView[] = {30, 9, 1, 40, 39, 37};
constexpr uint8_t kIconWnd[] = {31, 10, 9, 44, 40, 39, 37, 8, 2, 1};
constexpr uint8_t kIconTextBtn[] = {32, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kStaticTextWnd[] = {33, 9, 4, 2, 1, 40, 39, 37};
constexpr uint8_t kRichTextBtn[] = {34, 10, 9, 44, 40, 39, 37};
constexpr uint8_t kKeyboardWnd[] = {35, 9, 40, 39, 37, 44};
constexpr uint8_t kCanvasHolder[] = {37};
constexpr uint8_t kScreenWnd[] = {38, 9, 37};
constexpr uint8_t kNamedPart[] = {39};
constexpr uint8_t kLoadablePart[] = {40, 39};
constexpr uint8_t kSkin[] = {41};
constexpr uint8_t kButtonSkin[] = {42, 41};
constexpr uint8_t kWndFrameSkin[] = {43, 41};
constexpr uint8_t kSkinnable[] = {44};

// The count is the array's byte size, which equals its element count for uint8_t. For example,
// kImageWnd gives 8.
#define ANSWERS(table) InterfaceAnswers{table, int(sizeof(table))}
// The position in this table is the class id, so entries must stay in enum order. For example,
// kTable[12] is kImageWnd.
constexpr InterfaceAnswers kTable[kMaxInterfaceId + 1] = {
    {nullptr, 0},           ANSWERS(kLayoutItem),   ANSWERS(kDrawItem),      ANSWERS(kAnimItemBase),
    ANSWERS(kTextItem),     ANSWERS(kShadowTextItem), ANSWERS(kAnimItem),    ANSWERS(kImageItem),
    ANSWERS(kIconItem),     ANSWERS(kWindow),       ANSWERS(kClickable),     ANSWERS(kAnimWnd),
    ANSWERS(kImageWnd),     ANSWERS(kLabelWnd),     ANSWERS(kRichTextView),  ANSWERS(kPanelWnd),
    ANSWERS(kMenuItemWnd),  ANSWERS(kFrameWnd),     ANSWERS(kFullScreenWnd), ANSWERS(kImageBtn),
    ANSWERS(kButton),       ANSWERS(kTextBtn),      ANSWERS(kHintTextBtn),   ANSWERS(kDialogWnd),
    ANSWERS(kCheckBox),     ANSWERS(kScrollBar),    ANSWERS(kValueScroller), ANSWERS(kRichTextWnd),
    ANSWERS(kIconValueList), ANSWERS(kSquadStrip),  ANSWERS(kCastleView),    ANSWERS(kIconWnd),
    ANSWERS(kIconTextBtn),  ANSWERS(kStaticTextWnd), ANSWERS(kRichTextBtn),  ANSWERS(kKeyboardWnd),
    {nullptr, 0},           ANSWERS(kCanvasHolder), ANSWERS(kScreenWnd),     ANSWERS(kNamedPart),
    ANSWERS(kLoadablePart), ANSWERS(kSkin),         ANSWERS(kButtonSkin),    ANSWERS(kWndFrameSkin),
    ANSWERS(kSkinnable),
};
#undef ANSWERS

} // namespace

InterfaceAnswers AnswersOf(int classId)
{
    // Ids below 1 or above 44 get the empty answer instead of reading outside the table.
    if (classId < 1 || classId > kMaxInterfaceId)
        return {nullptr, 0};
    return kTable[classId];
}

bool ClassAnswers(int classId, int id)
{
    const InterfaceAnswers answers = AnswersOf(classId);
    // An empty answer has count 0, so the loop does not run and the result is false. For
    // ClassAnswers(12, 39), the scan finds 39 at index 6 of kImageWnd.
    for (int i = 0; i < answers.count; ++i)
        if (answers.ids[i] == id)
            return true;
    return false;
}

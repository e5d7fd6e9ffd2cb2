#pragma once
// The one set of variables a rich-text layout works in. Only one layout runs at a time: the
// view that lays out is recorded here, and any other layout asked for meanwhile is refused.

#include <cstdint>

#include "core/BlockArray.h"

class CDrawItem;
class CRichTextLine;
class CRichTextPage;
class CRichTextView;
class CTextItem;

struct RichLayoutVars {
    // What the current tag does with its attributes and its end.
    enum TagState : int32_t {
        kNoTag = 0,
        kObject = 1,
        kImage = 2,
        kIcon = 3,
        kAnimation = 4,
        kParagraph = 5,
        kStyle = 6,
        kLineBreak = 7,
        kPageBreak = 8,
        kKeepStart = 9,
        kKeepEnd = 10,
    };

    CRichTextView* view = nullptr; // laying out now; null between layouts
    CRichTextPage* page = nullptr;
    CRichTextLine* line = nullptr;
    CBlockArray<CRichTextLine*> held; // closed lines of an open "noff" block
    bool keeping = false;
    int32_t heldHeight = 0;
    CDrawItem* pending = nullptr;  // made by a tag or a word, not placed yet
    CTextItem* lastText = nullptr; // on the current line; further words may join it
    int32_t lineWidth = 0;
    int32_t pageHeight = 0;
    int32_t pendingSpace = 0;
    int32_t spaceWidth = 0;
    uint8_t textColour = 0;
    uint8_t background = 0;
    uint8_t font = 0;
    int32_t hAlign = 1;
    int32_t vAlign = 2; // stored from "valign"; nothing reads it
    int8_t lineOffset = 0;
    uint8_t shadowColour = 0;
    uint8_t shadowSize = 0;
    uint32_t shadowSides = 0;
    int32_t tagState = kNoTag;
    bool elementValid = false;
    uint8_t savedColour = 0; // one value, not a stack

    // Every variable to the start of a layout of the view.
    void Reset(CRichTextView& forView);
    // Closes the open block, deleting the lines it holds.
    void DropHeld();
};

extern RichLayoutVars RichLayoutState;

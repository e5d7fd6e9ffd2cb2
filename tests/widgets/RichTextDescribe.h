#pragma once
// Rich-text pages in a compact form for the layout tests and the fuzz target's seeds:
// pages joined by " || ", lines by " | ", each line "x,height,gap:" and its elements:
// "+lead" when there is a leading gap, then "text" (with cN for a colour other than 8),
// imgWxH / aniWxH (areas), or squad.

#include <string>

#include "ui/Interface.h"
#include "widgets/IconItem.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/TextItem.h"

namespace RichTextTest {

inline std::string Describe(const CDrawItem& element)
{
    auto* e = const_cast<CDrawItem*>(&element);
    std::string s;
    // Appended piece by piece: "literal" + string trips a false -Wrestrict in GCC 12.
    if (e->GetLeadingGap() != 0) {
        s += '+';
        s += std::to_string(e->GetLeadingGap());
    }
    std::string area = std::to_string(e->GetAreaWidth());
    area += 'x';
    area += std::to_string(e->GetAreaHeight());
    if (auto* t = static_cast<CTextItem*>(e->GetInterface(kIdTextItem))) {
        s += '"';
        s += t->GetText().c_str();
        s += '"';
        if (t->GetTextColour() != 8) {
            s += 'c';
            s += std::to_string(t->GetTextColour());
        }
    } else if (e->GetInterface(kIdIconItem)) {
        s += "squad";
    } else {
        s += e->GetInterface(kIdAnimItem) ? "ani" : "img";
        s += area;
    }
    return s;
}

inline std::string Describe(const CRichTextLine& line)
{
    std::string s = std::to_string(line.GetPosition().GetX());
    s += ',';
    s += std::to_string(line.GetAreaHeight());
    s += ',';
    s += std::to_string(line.GetGap());
    s += ':';
    for (int32_t i = 0; i < line.GetElementCount(); ++i) {
        if (i)
            s += ' ';
        s += Describe(*line.GetElement(i));
    }
    return s;
}

inline std::string Describe(const CRichTextView& view)
{
    std::string s;
    for (int32_t p = 0; p < view.GetPageCount(); ++p) {
        const CRichTextPage& page = *view.GetPage(p);
        if (p)
            s += " || ";
        for (int32_t i = 0; i < page.GetLineCount(); ++i) {
            if (i)
                s += " | ";
            s += Describe(*page.GetLine(i));
        }
    }
    return s;
}

} // namespace RichTextTest

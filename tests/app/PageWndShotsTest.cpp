// The credits and the introduction's help pages on the shipped packs at both screen sizes,
// over the size's own wallpaper: the first page and the last, written for people to look at.

#include <gtest/gtest.h>

#include <string>

#include "app/PageWnd.h"
#include "core/ResourceMgr.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/RichTextView.h"

namespace {

class PageWndShotsTest : public DialogTest::ShippedDialogs {};

TEST_F(PageWndShotsTest, FirstAndLastPagesAtBothSizes)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/Size" + m_size).c_str())));
        for (const char* name : {"CreditsWnd", "IntroHelpWnd"}) {
            SCOPED_TRACE(name);
            auto* wnd = new CPageWnd(Screen(), CString("/Main/") + name);
            wnd->Show(true, true);
            CRichTextView* text = wnd->GetTextView();
            ASSERT_NE(text, nullptr);
            ASSERT_GT(text->GetPageCount(), 0);
            Shoot(wnd, std::string("gallery-") + name + "-first");
            ExpectOnScreenAndTranslated(wnd);
            text->SetPage(text->GetPageCount() - 1, true);
            Shoot(wnd, std::string("gallery-") + name + "-last");
            delete wnd;
        }
    }
}

} // namespace

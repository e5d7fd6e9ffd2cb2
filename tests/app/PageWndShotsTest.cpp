// The credits and the introduction's help pages on the shipped packs at both screen sizes,
// over the size's own wallpaper: the first page and the last, and every page of the
// introduction, written for people to look at.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/PageWnd.h"
#include "core/ResourceMgr.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/Paths.h"
#include "widgets/RichTextView.h"

namespace {

class PageWndShotsTest : public DialogTest::ShippedDialogs {};

TEST_F(PageWndShotsTest, PagesAtBothSizes)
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
        // Every page of the introduction, each whole on its screen: a page too long for it
        // would run on over a page of its own, away from its heading.
        auto* intro = new CPageWnd(Screen(), CString("/Main/IntroHelpWnd"));
        intro->Show(true, true);
        CRichTextView* text = intro->GetTextView();
        ASSERT_NE(text, nullptr);
        std::ifstream in(TestSupport::SourceDir() + "/content/base/Locale/Texts/introhelp.txt", std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(source.empty());
        int32_t written = 1;
        for (size_t at = source.find("{ff}"); at != std::string::npos; at = source.find("{ff}", at + 1))
            ++written;
        EXPECT_EQ(text->GetPageCount(), written);
        for (int32_t page = 0; page < text->GetPageCount(); ++page) {
            text->SetPage(page, true);
            Shoot(intro, "gallery-IntroHelpWnd-page" + std::to_string(page + 1));
        }
        delete intro;
    }
}

} // namespace

// What a failed assertion shows of the program's own types (tests/support/Printers.h): a
// string as its text, a point and a rectangle as their coordinates.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "core/CString.h"
#include "core/Point.h"
#include "core/Rect.h"

TEST(Printers, StringsAsTextPointsAndRectanglesAsCoordinates)
{
    // An accented letter and the euro sign in UTF-8; the no-break space, the soft hyphen, a
    // control byte and an unused byte escaped, as they would look like a blank or nothing.
    const CString text("Caf\xE9\xA0" "5\x80\xAD" "x\x01\x81\"\\\n");
    EXPECT_EQ(testing::PrintToString(text), "\"Caf\xC3\xA9\\xA05\xE2\x82\xAC\\xADx\\x01\\x81\\\"\\\\\\n\"");
    EXPECT_EQ(testing::PrintToString(CString()), "\"\"");
    EXPECT_EQ(testing::PrintToString(Point(3, -7)), "(3, -7)");
    EXPECT_EQ(testing::PrintToString(UnsetPoint), "(unset, unset)");
    EXPECT_EQ(testing::PrintToString(Rect(1, 2, 30, 40)), "(1, 2, 30, 40)");
    EXPECT_EQ(testing::PrintToString(Rect()), "(unset, unset, unset, unset)");
}

TEST(Printers, AFailedComparisonShowsBothSides)
{
    const char* name = "Anna";
    const Point at(4, 9);
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_EQ(name, CString("B\xE9rt")); // a C string against a CString: both as text
        EXPECT_EQ(at, Point(9, 4));
    }
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(std::string(failures.GetTestPartResult(0).message()),
              "Expected equality of these values:\n"
              "  name\n"
              "    Which is: \"Anna\"\n"
              "  CString(\"B\\xE9rt\")\n"
              "    Which is: \"B\xC3\xA9rt\"");
    EXPECT_EQ(std::string(failures.GetTestPartResult(1).message()),
              "Expected equality of these values:\n"
              "  at\n"
              "    Which is: (4, 9)\n"
              "  Point(9, 4)\n"
              "    Which is: (9, 4)");
}

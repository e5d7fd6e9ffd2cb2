// The per-frame check (--check-repaint-frames) finds each kind of fault it is there for, planted
// in the test bed built from the headless program's own runner (tests/faultbed): a frame that
// presents a window before its queued or late repaint, and a picture drawn on the screen
// between two presents. Each is named with its frame, its script line and its rectangle, and
// the run exits with 4; the bed without a fault runs clean.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Planted {
    const char* fault;
    int code;
    const char* report; // the one frame report expected; null: none
};

const Planted kPlanted[] = {
    {"none", 0, nullptr},
    {"late", 4, "frame 10 (script line 1): presented what differs from a full repaint in (8, 8)-(39, 23)"},
    {"queued", 4, "frame 10 (script line 1): presented what differs from a full repaint in (8, 8)-(39, 23)"},
    {"drawn", 4, "frame 10 (script line 1): shows what no present drew in (8, 8)-(39, 23)"},
};

// The lines of standard error that report a frame.
std::string FrameReports(const std::string& err)
{
    std::string reports;
    for (size_t at = 0, end; at < err.size(); at = end + 1) {
        end = err.find('\n', at);
        if (end == std::string::npos)
            end = err.size();
        if (err.compare(at, 6, "frame ") == 0)
            reports += err.substr(at, end - at) + "\n";
    }
    return reports;
}

} // namespace

TEST(FrameCheckFaults, EachPlantedFaultIsNamedWithItsFrameAndRectangle)
{
    const std::string bed = TARNVALE_FAULT_BED;
    ASSERT_TRUE(Plat::FileExists(bed.c_str())) << bed << " is not built";
    TestSupport::TempDir data;
    ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
    data.Write("script.txt", "frames 20\n");
    for (const char* screen : {"240x320", "320x240"}) {
        for (const Planted& p : kPlanted) {
            SCOPED_TRACE(std::string(screen) + ", planted: " + p.fault);
            const std::string command = bed + " --plant " + p.fault + " --data " + data.Path() + " --screen " +
                                        screen + " --check-repaint-frames --script " + data.File("script.txt") +
                                        " >" + data.File("out.txt") + " 2>" + data.File("err.txt");
            const int status = std::system(command.c_str());
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            const std::string err = data.Read("err.txt");
            EXPECT_EQ(code, p.code) << err;
            EXPECT_EQ(FrameReports(err), p.report ? std::string(p.report) + "\n" : std::string()) << err;
            EXPECT_EQ(data.Read("out.txt"), "");
        }
    }
}

#pragma once
// The headless program run on a data folder with a script written into a work folder:
// standard output and error land in out.txt and err.txt there.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace TestSupport {

// The program's exit code; -1 when it is not built or did not exit.
inline int RunHeadless(const TempDir& data, const TempDir& work, const std::string& script,
                       const std::string& options = "")
{
    work.Write("s.txt", script);
    const std::string program = BinDir() + "/tarnvale-headless";
    const std::string command = program + " --data " + data.Path() + " " + options + " --check-repaint --script " +
                                work.File("s.txt") + " >" + work.File("out.txt") + " 2>" + work.File("err.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace TestSupport

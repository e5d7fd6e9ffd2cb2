#pragma once
// The headless program's whole run, from its command line to its exit code (HeadlessRunner.cpp
// tells the options and what the checks report).

// frameStart, when given, is called at the start of every frame, before the frame's checks:
// the test bed built from this runner plants there the faults the checks must find.
int RunHeadless(int argc, char** argv, void (*frameStart)() = nullptr);

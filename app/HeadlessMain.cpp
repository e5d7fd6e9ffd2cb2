// tarnvale-headless: the program on a virtual device, driven by a script. The run itself, and
// the options it takes, are in HeadlessRunner.cpp.

#include "app/HeadlessRunner.h"

int main(int argc, char** argv) { return RunHeadless(argc, argv); }

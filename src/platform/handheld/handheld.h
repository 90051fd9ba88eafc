// Where the console keeps its button device, register block and launcher.
// handheld_main.cpp names the console's own; the tests link names of their
// own, so a test binary can never reach the real devices.
#ifndef PELMORA_HANDHELD_H
#define PELMORA_HANDHELD_H

struct HandheldPaths {
    const char* buttons;
    const char* registers;
    const char* launcherDir;  // the launcher runs from here
    const char* launcher;
};

extern HandheldPaths handheldPaths;

#endif

// The console's entry point and its device files.
#include "core/main.h"
#include "platform/handheld/handheld.h"

HandheldPaths handheldPaths = {"/dev/GPIO", "/dev/mem", "/usr/gp2x", "/usr/gp2x/gp2xmenu"};

int main() { return gameMain(); }

// The window's icon: packaging/icons/48x48/apps/pelmora.png, as the build
// turns it into bytes (window_icon.cpp in the build folder).
#ifndef PELMORA_DESKTOP_WINDOW_ICON_H
#define PELMORA_DESKTOP_WINDOW_ICON_H

extern const unsigned char WINDOW_ICON_PNG[];
extern const int WINDOW_ICON_BYTES;

#endif

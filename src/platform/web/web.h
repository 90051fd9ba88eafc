// The browser's layer beyond the seam, for its main loop and its controls.
#ifndef PELMORA_WEB_H
#define PELMORA_WEB_H

// Copies the last frame drawn, with the kept games' additions, to the
// page's canvas, when it changed.
void webShowFrame();
// What the kept games add to the frame changed (a control of the page).
void webFrameChanged();

#endif

// What the browser keeps between visits: the desktop's settings file, in the
// browser's storage (web_storage.js mounts IndexedDB where the desktop keeps
// the file). Language, difficulty and volume as the desktop keeps them; the
// window's lines stay at their defaults.
#ifndef PELMORA_WEB_SETTINGS_H
#define PELMORA_WEB_SETTINGS_H

// At start-up: the file as the storage held it; a value absent or damaged
// keeps its default, and so does every value when the storage was refused.
void webReadSettings();
// The kept values to the game, before it starts.
void webApplySettings();
// After each logic frame: the file written, and stored, when a value changed.
void webSaveSettings();

#endif

  // --- the page's own words, in the game's language -------------------------
  // The game says which language it speaks (pelmoraSettings, as it keeps
  // it); the page's words follow: each element with a data-word names its
  // entry, and the page's scripts ask word(name). Each entry is English and
  // German, in the game's order of its languages; markup is the table's own.
  var WORDS = {
    loading: ['Loading…', 'Lädt…'],
    tapForSound: ['Tap to start the sound.', 'Tippe, um den Ton zu starten.'],
    keyForSound: ['Press a key to start the sound.', 'Drücke eine Taste, um den Ton zu starten.'],
    tapRule: [
      'Tap a block for the cursor; drag it to swap.',
      'Tippe auf einen Block für den Cursor; zieh ihn zum Tauschen.'],
    raise: ['Raise', 'Heben'],
    pause: ['Pause', 'Pause'],
    back: ['Back', 'Zurück'],
    scores: ['Scores', 'Bestenliste'],
    watch: ['Watch', 'Ansehen'],
    save: ['Save', 'Speichern'],
    saveLast: ['Save last game', 'Letztes Spiel speichern'],
    open: ['Open', 'Öffnen'],
    replayPause: ['Pause', 'Pause'],
    replayOn: ['Go on', 'Weiter'],
    leave: ['Leave', 'Verlassen'],
    damaged: ['The replay %s is damaged', 'Die Aufzeichnung %s ist beschädigt'],
    unread: ['The replay %s cannot be read', 'Die Aufzeichnung %s lässt sich nicht lesen'],
    pad: ['Pad: %s.', 'Gamepad: %s.'],
    noPad: [
      'No pad seen yet: a browser shows a pad to a page only after one of its buttons is ' +
      'pressed.',
      'Noch kein Gamepad gesehen: Ein Browser zeigt einer Seite ein Gamepad erst, wenn eine ' +
      'seiner Tasten gedrückt wurde.'],
    thanks: ['Thanks for playing', 'Danke fürs Spielen'],
    ended: ['Pelmora has ended.', 'Pelmora ist beendet.'],
    stopped: ['Pelmora stopped', 'Pelmora wurde angehalten'],
    again: ['Play again', 'Noch einmal spielen'],
    help: [
      'Swap two cells of the well with <kbd>B</kbd>. Four or more blocks of one colour that ' +
      'touch explode; the stack rises from below, and the game ends when it reaches the spikes. ' +
      'Sound starts with your first key.',
      'Tausche zwei Felder des Schachts mit <kbd>B</kbd>. Vier oder mehr Blöcke einer Farbe, die ' +
      'sich berühren, explodieren; der Stapel steigt von unten, und das Spiel endet, wenn er die ' +
      'Stacheln erreicht. Der Ton beginnt mit deiner ersten Taste.'],
    keyMove: ['Move, choose in menus', 'Bewegen, in Menüs wählen'],
    keyMoveKeys: ['arrow keys, keypad 8 4 6 2', 'Pfeiltasten, Ziffernblock 8 4 6 2'],
    keySwap: ['B: swap, choose', 'B: tauschen, wählen'],
    keySwapKeys: ['<kbd>B</kbd> or <kbd>Space</kbd>', '<kbd>B</kbd> oder <kbd>Leertaste</kbd>'],
    keyRaise: ['L / R: raise the stack', 'L / R: den Stapel heben'],
    keyRaiseKeys: [
      '<kbd>L</kbd> <kbd>R</kbd>, <kbd>Page Up</kbd> <kbd>Page Down</kbd>',
      '<kbd>L</kbd> <kbd>R</kbd>, <kbd>Bild ↑</kbd> <kbd>Bild ↓</kbd>'],
    keyPause: ['START: pause', 'START: Pause'],
    keyPauseKeys: ['<kbd>Enter</kbd>', '<kbd>Eingabe</kbd>'],
    keyBack: [
      'SELECT: leave a paused or finished game',
      'SELECT: ein angehaltenes oder beendetes Spiel verlassen'],
    keyBackKeys: [
      '<kbd>Escape</kbd> or <kbd>Backspace</kbd>',
      '<kbd>Esc</kbd> oder <kbd>Rücktaste</kbd>'],
    keyVolume: ['Volume up / down', 'Lauter / leiser'],
    keyVolumeKeys: ['<kbd>+</kbd> / <kbd>-</kbd>', '<kbd>+</kbd> / <kbd>-</kbd>'],
    keyBest: ['Best scores, on the title', 'Bestenliste, auf dem Titelbild'],
    keyBestKeys: [
      '<kbd>A</kbd> or Scores (Watch plays the best game)',
      '<kbd>A</kbd> oder Bestenliste (Ansehen spielt das beste Spiel)'],
    keyReplay: ['A replay: pause, 4x, leave', 'Eine Aufzeichnung: anhalten, 4-fach, verlassen'],
    keyReplayKeys: [
      '<kbd>Space</kbd>, <kbd>→</kbd>, <kbd>Escape</kbd>',
      '<kbd>Leertaste</kbd>, <kbd>→</kbd>, <kbd>Esc</kbd>'],
    kept: [
      'Every game is recorded; the best ten of each difficulty are kept in this browser with ' +
      'their replays. Save keeps a replay as a file, and Open plays one.',
      'Jedes Spiel wird aufgezeichnet; die besten zehn jeder Stufe bleiben mit ihren ' +
      'Aufzeichnungen in diesem Browser. Speichern legt eine Aufzeichnung als Datei ab, Öffnen ' +
      'spielt eine ab.'],
    touchHelp: [
      'Tap to start; sound starts with your first tap. In a menu, tap an entry to choose it. In ' +
      'the well, tap a block to put the cursor on it, and drag it sideways to swap it along, a ' +
      'column at a time. Four or more blocks of one colour that touch explode; the game ends ' +
      'when the stack reaches the spikes.',
      'Tippe, um zu beginnen; der Ton beginnt mit deinem ersten Tippen. Im Menü wählt ein Tippen ' +
      'den Eintrag. Im Schacht setzt ein Tippen auf einen Block den Cursor dorthin, und wer ihn ' +
      'seitwärts zieht, tauscht ihn Spalte um Spalte mit. Vier oder mehr Blöcke einer Farbe, die ' +
      'sich berühren, explodieren; das Spiel endet, wenn der Stapel die Stacheln erreicht.'],
    touchControls: [
      'Raise lifts the stack a row, Pause stops the game (a tap goes on), Back leaves a paused ' +
      'or finished game.',
      'Heben hebt den Stapel um eine Reihe, Pause hält das Spiel an (ein Tippen geht weiter), ' +
      'Zurück verlässt ein angehaltenes oder beendetes Spiel.']
  };
  var LANGUAGES = ['en', 'de'];  // the game's language numbers, from 1
  var language = null;  // the entries' index; until the first speak(): English
  var wordsChanged = [];  // what else the page writes in words: called on a change

  // The entry in the page's language, each %s the next of the values given.
  function word(name) {
    var values = Array.prototype.slice.call(arguments, 1);
    return WORDS[name][language || 0].replace(/%s/g, function () { return values.shift(); });
  }

  function speak(number) {
    var next = number >= 1 && number <= LANGUAGES.length ? number - 1 : 0;
    if (next === language) return;
    language = next;
    document.documentElement.lang = LANGUAGES[next];
    var marked = document.querySelectorAll('[data-word]');
    for (var i = 0; i < marked.length; ++i)
      marked[i].innerHTML = WORDS[marked[i].getAttribute('data-word')][language];
    wordsChanged.forEach(function (change) { change(); });
  }
  speak(1);

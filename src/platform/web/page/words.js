  // --- the page's own words, in the game's language -------------------------
  // The game says which language it speaks (pelmoraSettings, as it keeps
  // it); the page's words follow: each element with a data-word names its
  // entry, and the page's scripts ask word(name). Markup is the table's own.
  var WORDS = {
    en: {
      loading: 'Loading…',
      tapForSound: 'Tap to start the sound.',
      keyForSound: 'Press a key to start the sound.',
      tapRule: 'Tap a block for the cursor; drag it to swap.',
      raise: 'Raise', pause: 'Pause', back: 'Back',
      scores: 'Scores', watch: 'Watch', save: 'Save', saveLast: 'Save last game', open: 'Open',
      replayPause: 'Pause', replayOn: 'Go on', leave: 'Leave',
      damaged: 'The replay %s is damaged', unread: 'The replay %s cannot be read',
      pad: 'Pad: %s.',
      noPad: 'No pad seen yet: a browser shows a pad to a page only after one of its ' +
             'buttons is pressed.',
      thanks: 'Thanks for playing', ended: 'Pelmora has ended.', stopped: 'Pelmora stopped',
      again: 'Play again',
      help: 'Swap two cells of the well with <kbd>B</kbd>. Four or more blocks of one colour ' +
            'that touch explode; the stack rises from below, and the game ends when it ' +
            'reaches the spikes. Sound starts with your first key.',
      keyMove: 'Move, choose in menus', keyMoveKeys: 'arrow keys, keypad 8 4 6 2',
      keySwap: 'B: swap, choose', keySwapKeys: '<kbd>B</kbd> or <kbd>Space</kbd>',
      keyRaise: 'L / R: raise the stack',
      keyRaiseKeys: '<kbd>L</kbd> <kbd>R</kbd>, <kbd>Page Up</kbd> <kbd>Page Down</kbd>',
      keyPause: 'START: pause', keyPauseKeys: '<kbd>Enter</kbd>',
      keyBack: 'SELECT: leave a paused or finished game',
      keyBackKeys: '<kbd>Escape</kbd> or <kbd>Backspace</kbd>',
      keyVolume: 'Volume up / down', keyVolumeKeys: '<kbd>+</kbd> / <kbd>-</kbd>',
      keyBest: 'Best scores, on the title',
      keyBestKeys: '<kbd>A</kbd> or Scores (Watch plays the best game)',
      keyReplay: 'A replay: pause, 4x, leave',
      keyReplayKeys: '<kbd>Space</kbd>, <kbd>→</kbd>, <kbd>Escape</kbd>',
      kept: 'Every game is recorded; the best ten of each difficulty are kept in this ' +
            'browser with their replays. Save keeps a replay as a file, and Open plays one.',
      touchHelp: 'Tap to start; sound starts with your first tap. In a menu, tap an entry to ' +
                 'choose it. In the well, tap a block to put the cursor on it, and drag it ' +
                 'sideways to swap it along, a column at a time. Four or more blocks of one ' +
                 'colour that touch explode; the game ends when the stack reaches the spikes.',
      touchControls: 'Raise lifts the stack a row, Pause stops the game (a tap goes on), ' +
                     'Back leaves a paused or finished game.'
    },
    de: {
      loading: 'Lädt…',
      tapForSound: 'Tippe, um den Ton zu starten.',
      keyForSound: 'Drücke eine Taste, um den Ton zu starten.',
      tapRule: 'Tippe auf einen Block für den Cursor; zieh ihn zum Tauschen.',
      raise: 'Heben', pause: 'Pause', back: 'Zurück',
      scores: 'Bestenliste', watch: 'Ansehen', save: 'Speichern',
      saveLast: 'Letztes Spiel speichern', open: 'Öffnen',
      replayPause: 'Pause', replayOn: 'Weiter', leave: 'Verlassen',
      damaged: 'Die Aufzeichnung %s ist beschädigt',
      unread: 'Die Aufzeichnung %s lässt sich nicht lesen',
      pad: 'Gamepad: %s.',
      noPad: 'Noch kein Gamepad gesehen: Ein Browser zeigt einer Seite ein Gamepad erst, ' +
             'wenn eine seiner Tasten gedrückt wurde.',
      thanks: 'Danke fürs Spielen', ended: 'Pelmora ist beendet.',
      stopped: 'Pelmora wurde angehalten', again: 'Noch einmal spielen',
      help: 'Tausche zwei Felder des Schachts mit <kbd>B</kbd>. Vier oder mehr Blöcke einer ' +
            'Farbe, die sich berühren, explodieren; der Stapel steigt von unten, und das ' +
            'Spiel endet, wenn er die Stacheln erreicht. Der Ton beginnt mit deiner ersten Taste.',
      keyMove: 'Bewegen, in Menüs wählen', keyMoveKeys: 'Pfeiltasten, Ziffernblock 8 4 6 2',
      keySwap: 'B: tauschen, wählen', keySwapKeys: '<kbd>B</kbd> oder <kbd>Leertaste</kbd>',
      keyRaise: 'L / R: den Stapel heben',
      keyRaiseKeys: '<kbd>L</kbd> <kbd>R</kbd>, <kbd>Bild ↑</kbd> <kbd>Bild ↓</kbd>',
      keyPause: 'START: Pause', keyPauseKeys: '<kbd>Eingabe</kbd>',
      keyBack: 'SELECT: ein angehaltenes oder beendetes Spiel verlassen',
      keyBackKeys: '<kbd>Esc</kbd> oder <kbd>Rücktaste</kbd>',
      keyVolume: 'Lauter / leiser', keyVolumeKeys: '<kbd>+</kbd> / <kbd>-</kbd>',
      keyBest: 'Bestenliste, auf dem Titelbild',
      keyBestKeys: '<kbd>A</kbd> oder Bestenliste (Ansehen spielt das beste Spiel)',
      keyReplay: 'Eine Aufzeichnung: anhalten, 4-fach, verlassen',
      keyReplayKeys: '<kbd>Leertaste</kbd>, <kbd>→</kbd>, <kbd>Esc</kbd>',
      kept: 'Jedes Spiel wird aufgezeichnet; die besten zehn jeder Stufe bleiben mit ihren ' +
            'Aufzeichnungen in diesem Browser. Speichern legt eine Aufzeichnung als Datei ab, ' +
            'Öffnen spielt eine ab.',
      touchHelp: 'Tippe, um zu beginnen; der Ton beginnt mit deinem ersten Tippen. Im Menü ' +
                 'wählt ein Tippen den Eintrag. Im Schacht setzt ein Tippen auf einen Block ' +
                 'den Cursor dorthin, und wer ihn seitwärts zieht, tauscht ihn Spalte um ' +
                 'Spalte mit. Vier oder mehr Blöcke einer Farbe, die sich berühren, ' +
                 'explodieren; das Spiel endet, wenn der Stapel die Stacheln erreicht.',
      touchControls: 'Heben hebt den Stapel um eine Reihe, Pause hält das Spiel an (ein ' +
                     'Tippen geht weiter), Zurück verlässt ein angehaltenes oder beendetes Spiel.'
    }
  };
  var LANGUAGES = {1: 'en', 2: 'de'};  // the game's language numbers
  var language = null;  // until the first speak(): English
  var wordsChanged = [];  // what else the page writes in words: called on a change

  // The entry in the page's language, each %s the next of the values given.
  function word(name) {
    var values = Array.prototype.slice.call(arguments, 1);
    return WORDS[language || 'en'][name].replace(/%s/g, function () { return values.shift(); });
  }

  function speak(number) {
    var next = LANGUAGES[number] || 'en';
    if (next === language) return;
    language = next;
    document.documentElement.lang = next;
    var marked = document.querySelectorAll('[data-word]');
    for (var i = 0; i < marked.length; ++i)
      marked[i].innerHTML = WORDS[language][marked[i].getAttribute('data-word')];
    wordsChanged.forEach(function (change) { change(); });
  }
  speak(1);

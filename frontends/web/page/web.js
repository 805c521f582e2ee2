// The code every game page shares, loaded before the game's own NAME.js:
// the address's options, the canvas, the keyboard, Web Audio, and what a
// test reads back from the page (screenText(), tones(), frame()).
'use strict';

var WebPage = (function () {
  // PC scan codes of the physical keys (KeyboardEvent.code), US layout.
  const SCAN = {
    Escape: 1, Digit1: 2, Digit2: 3, Digit3: 4, Digit4: 5, Digit5: 6, Digit6: 7, Digit7: 8,
    Digit8: 9, Digit9: 10, Digit0: 11, Minus: 12, Equal: 13, Backspace: 14, Tab: 15,
    KeyQ: 16, KeyW: 17, KeyE: 18, KeyR: 19, KeyT: 20, KeyY: 21, KeyU: 22, KeyI: 23, KeyO: 24,
    KeyP: 25, BracketLeft: 26, BracketRight: 27, Enter: 28, NumpadEnter: 28,
    KeyA: 30, KeyS: 31, KeyD: 32, KeyF: 33, KeyG: 34, KeyH: 35, KeyJ: 36, KeyK: 37, KeyL: 38,
    Semicolon: 39, Quote: 40, Backquote: 41, Backslash: 43,
    KeyZ: 44, KeyX: 45, KeyC: 46, KeyV: 47, KeyB: 48, KeyN: 49, KeyM: 50,
    Comma: 51, Period: 52, Slash: 53, NumpadMultiply: 55, Space: 57,
    Numpad7: 71, Numpad8: 72, Numpad9: 73, NumpadSubtract: 74, Numpad4: 75, Numpad5: 76,
    Numpad6: 77, NumpadAdd: 78, Numpad1: 79, Numpad2: 80, Numpad3: 81, Numpad0: 82,
    NumpadDecimal: 83, IntlBackslash: 86,
  };
  // Keys without a character, by what they do (KeyboardEvent.key), so the
  // keypad's keys with Num Lock off count as the grey ones.
  const MOVE = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, Clear: 76, ArrowRight: 77, End: 79,
    ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const CTRL_MOVE = { Home: 119, PageUp: 132, ArrowLeft: 115, ArrowRight: 116, End: 117,
    PageDown: 118 };
  const KEY_QUEUE_LIMIT = 64;
  const TONE_LOG_LIMIT = 4096;
  // How far ahead of the audio clock a tone that follows silence starts, so
  // that the next one of its row is scheduled before this one ends.
  const AUDIO_LEAD = 0.05;
  const AUDIO_LATE_LIMIT = 0.25;
  const VOLUME = 0.08;

  const page = {
    keys: [],
    waiter: null,
    text: '',
    toneLog: [],
    audioLog: [],
    soundOn: true,
    gesture: false,
    audio: null,
    gain: null,
    audioEnd: 0,
    firstFrameMs: null,
    frameWidth: 0,
    frameHeight: 0,
    image: null,
    dailyLine: '',
  };

  // The PC key for a key event as [code point, scan code], or null for a
  // key the games do not take (a lone Shift, a Meta combination). The code
  // point is the character (ASCII as the PC has it; the host turns anything
  // else into its code page 437 code), 0 for keys without one.
  function mapKey(e) {
    if (e.metaKey) return null;
    const code = e.code || '';
    const key = e.key || '';
    const fn = /^F([0-9]+)$/.exec(code) || /^F([0-9]+)$/.exec(key);
    if (fn) {
      const n = Number(fn[1]);
      if (n >= 1 && n <= 10) {
        const base = e.altKey ? 104 : e.ctrlKey ? 94 : e.shiftKey ? 84 : 59;
        return [0, base + n - 1];
      }
      // F11 (full screen) and F12 (the developer tools) stay the browser's:
      // the games have no use for them.
      return null;
    }
    // Alt+1 ... Alt+9, Alt+0 are F1 ... F10, for keyboards and desktops
    // that keep the function keys for themselves.
    if (e.altKey && !e.ctrlKey && /^Digit[0-9]$/.test(code)) {
      const d = Number(code.charAt(5));
      return [0, 58 + (d === 0 ? 10 : d)];
    }
    if (key in MOVE) {
      if (e.ctrlKey && key in CTRL_MOVE) return [0, CTRL_MOVE[key]];
      return [0, MOVE[key]];
    }
    const scan = SCAN[code] || 0;
    switch (key) {
      case 'Enter': return [e.ctrlKey ? 10 : 13, 28];
      case 'Backspace': return [e.ctrlKey ? 127 : 8, 14];
      case 'Escape': return [27, 1];
      case 'Tab': return e.shiftKey ? [0, 15] : [9, 15];
      default: break;
    }
    const chars = Array.from(key);
    if (chars.length !== 1) return null;
    const cp = chars[0].codePointAt(0);
    // AltGr comes as Ctrl+Alt: its character, as typed.
    const altGr = e.ctrlKey && e.altKey;
    if (e.altKey && !altGr) return scan ? [0, scan] : null;
    if (e.ctrlKey && !altGr) {
      const upper = chars[0].toUpperCase().codePointAt(0);
      if (upper >= 64 && upper <= 95) return [upper & 31, scan];
      return null;
    }
    return [cp, cp < 128 ? scan : 0];
  }

  function onKeyDown(e) {
    const key = mapKey(e);
    if (!key) return;
    // The game has the key: not the browser (F5 reload, F1 help, Ctrl+F).
    e.preventDefault();
    page.gesture = true;
    startAudio();
    if (page.keys.length < KEY_QUEUE_LIMIT) page.keys.push(key);
    if (page.waiter) page.waiter();
  }

  function takeKey() {
    const key = page.keys.shift();
    return key ? key[0] * 256 + key[1] : -1;
  }

  // Wakes the program at the next key typed or after ms (ms < 0: no time
  // limit). Keys queued before the call do not end it: the host takes every
  // key it has room for before it waits, so a key still queued is one the
  // full keyboard buffer cannot take, and waking for it would spin.
  function waitForKey(ms, wakeUp) {
    let timer = null;
    page.waiter = function () {
      page.waiter = null;
      if (timer !== null) clearTimeout(timer);
      wakeUp();
    };
    if (ms >= 0) timer = setTimeout(page.waiter, ms);
  }

  // Browsers let a page sound only after the user did something on it: the
  // audio starts at the first key.
  function startAudio() {
    if (page.audio || !page.soundOn || !page.gesture) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    page.audio = new Context();
    page.gain = page.audio.createGain();
    page.gain.gain.value = VOLUME;
    page.gain.connect(page.audio.destination);
    page.audio.resume();
  }

  function tone(frequency, ms) {
    if (page.toneLog.length < TONE_LOG_LIMIT) {
      page.toneLog.push({ frequency: frequency, start: performance.now(), duration: ms });
    }
    const ctx = page.audio;
    if (!ctx || !page.soundOn) return;
    // The program asks for each tone of a row when the one before ends, a
    // little late or early; scheduled where the last one ends, they join
    // without a gap. A tone after silence starts a little ahead.
    const now = ctx.currentTime;
    let start = page.audioEnd;
    if (start < now || start > now + AUDIO_LATE_LIMIT) start = now + AUDIO_LEAD;
    page.audioEnd = start + ms / 1000;
    if (frequency <= 0) return;
    if (page.audioLog.length < TONE_LOG_LIMIT) {
      page.audioLog.push({ frequency: frequency, start: start, end: page.audioEnd, at: now });
    }
    const osc = ctx.createOscillator();
    osc.type = 'square';
    osc.frequency.value = frequency;
    osc.connect(page.gain);
    osc.start(start);
    osc.stop(page.audioEnd);
  }

  function setSound(on) {
    page.soundOn = on;
    if (page.gain) page.gain.gain.value = on ? VOLUME : 0;
    if (on) startAudio();
    const button = document.getElementById('sound');
    if (button) button.textContent = on ? 'Sound: on' : 'Sound: off';
  }

  function setText(text) {
    page.text = text;
  }

  // The canvas holds the frame dot for dot (640 x 200); the page shows it
  // at 4:3, scaled without smoothing (image-rendering: pixelated), so a
  // change is only the rectangle of dots that changed.
  function draw(rgba, width, height, x, y, w, h) {
    const canvas = document.getElementById('screen');
    if (!canvas) return;
    if (!page.image || page.frameWidth !== width || page.frameHeight !== height) {
      page.frameWidth = width;
      page.frameHeight = height;
      page.image = new ImageData(width, height);
      canvas.width = width;
      canvas.height = height;
      x = 0;
      y = 0;
      w = width;
      h = height;
    }
    // Only the changed lines are copied: a cursor blink moves one cell, not
    // the whole frame.
    const start = y * width * 4;
    page.image.data.set(rgba.subarray(start, start + h * width * 4), start);
    canvas.getContext('2d').putImageData(page.image, 0, 0, x, y, w, h);
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
  }

  // The canvas as large as the window allows at 4:3.
  function fit() {
    const canvas = document.getElementById('screen');
    if (!canvas) return;
    const below = document.getElementById('below');
    const room = below ? below.offsetHeight : 0;
    const width = Math.max(160, Math.min(window.innerWidth - 16,
                                         (window.innerHeight - room - 16) * 4 / 3));
    const cssWidth = Math.floor(width / 4) * 4;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = (cssWidth * 3 / 4) + 'px';
  }

  // "?seed=7&mono&tail=/b" as the items the program parses.
  function queryItems() {
    const items = [];
    new URLSearchParams(window.location.search).forEach(function (value, name) {
      items.push(name + '=' + value);
    });
    return items;
  }

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', fit);
  // Shown in place of the help line when the game cannot run.
  function showProblem(text) {
    const help = document.getElementById('help');
    if (help) help.textContent = text;
  }

  window.addEventListener('DOMContentLoaded', function () {
    if (window.location.protocol === 'file:') {
      showProblem('A browser loads the game only from a web server: serve this folder ' +
                  '(python3 -m http.server --bind 127.0.0.1 8000) and open http://127.0.0.1:8000/.');
    }
    fit();
    const button = document.getElementById('sound');
    if (button) {
      button.addEventListener('click', function () {
        page.gesture = true;
        setSound(!page.soundOn);
        button.blur();
      });
    }
  });

  // --- The daily game: the days played, kept in the browser's storage for
  // the site, and the result line under the canvas with its Copy button.

  function dailyStorageKey(game) {
    return 'textmode-games/' + game + '-daily';
  }

  // The days kept for `game` ({"359": {won, line}}): {} when none are, null
  // when what is kept is not understood (then it is never written over).
  function dailyDays(game) {
    let text = null;
    try {
      text = window.localStorage.getItem(dailyStorageKey(game));
    } catch (e) {
      return {};
    }
    if (text === null) return {};
    try {
      const days = JSON.parse(text);
      return days && typeof days === 'object' && !Array.isArray(days) ? days : null;
    } catch (e) {
      return null;
    }
  }

  function dailyPlayed(game, day) {
    const days = dailyDays(game);
    const kept = days && days[String(day)];
    return kept && typeof kept.line === 'string' ? kept.line : '';
  }

  function dailyKeep(game, day, won, line) {
    const days = dailyDays(game);
    if (!days) return;
    days[String(day)] = { won: won, line: line };
    try {
      window.localStorage.setItem(dailyStorageKey(game), JSON.stringify(days));
    } catch (e) {
      // No storage (a private window, a full quota): the page keeps the day.
    }
  }

  function showDailyLine(line) {
    page.dailyLine = line;
    const box = document.getElementById('daily');
    const text = document.getElementById('daily-line');
    if (!box || !text) return;
    text.textContent = line;
    document.getElementById('daily-copied').textContent = '';
    if (box.hidden) {
      box.hidden = false;
      // The canvas makes room for the line.
      window.dispatchEvent(new Event('resize'));
    }
  }

  // A hidden text field selected and copied, where the clipboard API is
  // missing or refused.
  function copyByField(text) {
    const field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.top = '0';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    }
    document.body.removeChild(field);
    return copied;
  }

  function copyDailyLine() {
    const text = page.dailyLine;
    const said = document.getElementById('daily-copied');
    const done = function (copied) {
      if (said) said.textContent = copied ? 'Copied.' : 'Select the line to copy it.';
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { done(true); },
                                               function () { done(copyByField(text)); });
    } else {
      done(copyByField(text));
    }
  }

  window.addEventListener('DOMContentLoaded', function () {
    const button = document.getElementById('daily-copy');
    if (!button) return;
    button.addEventListener('click', function () {
      copyDailyLine();
      button.blur();
    });
  });
  window.dailyLine = function () { return page.dailyLine; };

  // What a test reads: the screen as the headless mode prints it, the tones
  // asked for (frequency in Hz, start and duration in ms), the tones given
  // to Web Audio (start and end in its clock's seconds, and its time when
  // each was scheduled), the last frame as base64 RGBA, and when the first
  // frame was drawn.
  window.screenText = function () { return page.text; };
  window.tones = function () { return page.toneLog.slice(); };
  window.audioSchedule = function () { return page.audioLog.slice(); };
  window.frame = function () {
    return page.image ? { width: page.frameWidth, height: page.frameHeight,
                          rgba: base64(page.image.data) } : null;
  };
  window.firstFrameMs = function () { return page.firstFrameMs; };

  return {
    mapKey: mapKey,
    takeKey: takeKey,
    waitForKey: waitForKey,
    tone: tone,
    setSound: setSound,
    setText: setText,
    draw: draw,
    queryItems: queryItems,
    showProblem: showProblem,
    dailyPlayed: dailyPlayed,
    dailyKeep: dailyKeep,
    showDailyLine: showDailyLine,
  };
})();

// The Emscripten module of the game: its arguments are the address's
// options; a page with data-words on its body loads the word file into the
// program's file system before main.
var Module = {
  arguments: WebPage.queryItems(),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  onAbort: function (what) { WebPage.showProblem('The game stopped: ' + what); },
  preRun: [function () {
    const words = document.body && document.body.dataset.words;
    if (!words) return;
    addRunDependency('words');
    fetch(words).then(function (response) {
      return response.ok ? response.arrayBuffer() : null;
    }).catch(function () {
      return null;
    }).then(function (buffer) {
      // Without it the game shows its own message about the missing file.
      if (buffer) FS.writeFile('/' + words, new Uint8Array(buffer));
      removeRunDependency('words');
    });
  }],
};

// The code every game page shares, loaded before the game's own NAME.js:
// the address's options, the canvas, the keyboard, Web Audio, and what a
// test reads back from the page (screenText(), tones(), frame()).
'use strict';

var WebPage = (function () {
  // PC scan codes of the physical keys by KeyboardEvent.code: the program's
  // own table of the keyboard, handed over when it starts (setKeyCodes).
  let SCAN = {};
  // Keys without a character, by what they do (KeyboardEvent.key), so the
  // keypad's keys with Num Lock off count as the grey ones.
  const MOVE = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, Clear: 76, ArrowRight: 77, End: 79,
    ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const CTRL_MOVE = { Home: 119, PageUp: 132, ArrowLeft: 115, ArrowRight: 116, End: 117,
    PageDown: 118 };
  const KEY_QUEUE_LIMIT = 64;
  const ROWS = 25;
  const COLS = 80;
  const CELL_DOTS = 8;
  // About a fingertip's width in CSS pixels, and how many cells to each side
  // of a press the picker shows at most.
  const FINGER_PX = 24;
  const PICK_REACH_LIMIT = 3;
  const TONE_LOG_LIMIT = 4096;
  // How far ahead of the audio clock a tone that follows silence starts, so
  // that the next one of its row is scheduled before this one ends.
  const AUDIO_LEAD = 0.05;
  const AUDIO_LATE_LIMIT = 0.25;
  const VOLUME = 0.08;
  // How long a silent audio context runs before it is suspended.
  const AUDIO_IDLE_MS = 200;

  const page = {
    keys: [],
    waiter: null,
    blink: null,
    wakes: 0,
    text: '',
    toneLog: [],
    pressLog: [],
    audioLog: [],
    soundOn: true,
    gesture: false,
    audio: null,
    gain: null,
    audioEnd: 0,
    suspendTimer: null,
    firstFrameMs: null,
    frameWidth: 0,
    frameHeight: 0,
    image: null,
    context: null,
    words: undefined,  // the word file's promise, once asked for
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
      // Tab and Shift+Tab move the browser's focus (to the buttons and links
      // under the canvas): neither game uses Tab.
      case 'Tab': return null;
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

  // Keys and presses wait in one queue, in the order the player gave them:
  // a key as [code point, scan code], a press as { row, col }.
  function queueInput(item) {
    page.gesture = true;
    startAudio();
    if (page.keys.length < KEY_QUEUE_LIMIT) page.keys.push(item);
    if (page.waiter) page.waiter();
  }

  function onKeyDown(e) {
    // Escape closes an open picker, and is not the game's then.
    if (e.key === 'Escape' && closePicker()) {
      e.preventDefault();
      return;
    }
    // Enter and Space on a button or link that has the focus press it;
    // every other key is the game's wherever the focus is.
    const target = e.target;
    if ((e.key === 'Enter' || e.key === ' ') && target && target.id !== 'screen' &&
        /^(BUTTON|A)$/.test(target.tagName)) return;
    const key = mapKey(e);
    if (!key) return;
    // The game has the key: not the browser (F5 reload, F1 help, Ctrl+F).
    e.preventDefault();
    queueInput(key);
  }

  function takeKey() {
    const key = page.keys[0];
    if (!key || !Array.isArray(key)) return -1;
    page.keys.shift();
    return key[0] * 256 + key[1];
  }

  function takePress() {
    const press = page.keys[0];
    if (!press || Array.isArray(press)) return -1;
    page.keys.shift();
    page.lastPress = press;
    if (page.pressLog.length < TONE_LOG_LIMIT) page.pressLog.push([press.row, press.col]);
    return (press.reach || 0) * 65536 + press.row * 256 + press.col;
  }

  // The text cell (1-based row and column of the 80 x 25 screen) under a
  // point of the page, or null off the picture. The picture fills the
  // canvas's content box at 4:3; any room left over (black bars) is not
  // part of it.
  function cellAt(clientX, clientY) {
    const canvas = document.getElementById('screen');
    if (!canvas) return null;
    const r = canvas.getBoundingClientRect();
    const style = getComputedStyle(canvas);
    const left = r.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
    const top = r.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
    const boxW = canvas.clientWidth - parseFloat(style.paddingLeft) -
      parseFloat(style.paddingRight);
    const boxH = canvas.clientHeight - parseFloat(style.paddingTop) -
      parseFloat(style.paddingBottom);
    if (boxW <= 0 || boxH <= 0) return null;
    const w = Math.min(boxW, boxH * 4 / 3);
    const h = w * 3 / 4;
    const x = clientX - (left + (boxW - w) / 2);
    const y = clientY - (top + (boxH - h) / 2);
    if (x < 0 || y < 0 || x >= w || y >= h) return null;
    return { row: Math.floor(y * ROWS / h) + 1, col: Math.floor(x * COLS / w) + 1 };
  }

  // A press of the main button, a pen or a finger on the canvas. Where a
  // text cell is narrower than a fingertip, a finger's press says how many
  // cells to each side it may have meant: the program opens the picker if
  // they mean different things.
  function onPointerDown(e) {
    if (e.button !== 0) return;
    const canvas = document.getElementById('screen');
    closePicker();
    const cell = cellAt(e.clientX, e.clientY);
    if (!cell) return;
    e.preventDefault();
    const cellWidth = canvas.clientWidth / COLS;
    if (e.pointerType !== 'mouse' && cellWidth < FINGER_PX) {
      cell.reach = Math.max(1, Math.min(PICK_REACH_LIMIT, Math.floor(FINGER_PX / 2 / cellWidth)));
    }
    cell.x = e.clientX;
    cell.y = e.clientY;
    queueInput(cell);
  }

  // The picker: the cells around a finger's press, enlarged, each a button
  // that presses its own cell exactly.
  function pick(row, col, reach, meaning) {
    const picker = document.getElementById('picker');
    if (!picker || !page.image) return;
    const press = page.lastPress || { x: 0, y: 0 };
    picker.textContent = '';
    let at = 0;
    let columns = 0;
    for (let r = row - 1; r <= row + 1; ++r) {
      for (let c = col - reach; c <= col + reach; ++c) {
        if (r < 1 || r > ROWS || c < 1 || c > COLS) continue;
        if (r === row) ++columns;
        const means = meaning.charAt(at++) === '1';
        const button = document.createElement('button');
        button.type = 'button';
        button.setAttribute('aria-label', 'Row ' + r + ', column ' + c);
        button.disabled = !means;
        const dots = document.createElement('canvas');
        dots.width = CELL_DOTS;
        dots.height = CELL_DOTS;
        dots.getContext('2d').putImageData(page.image, -(c - 1) * CELL_DOTS,
                                           -(r - 1) * CELL_DOTS, (c - 1) * CELL_DOTS,
                                           (r - 1) * CELL_DOTS, CELL_DOTS, CELL_DOTS);
        button.appendChild(dots);
        button.dataset.row = r;
        button.dataset.col = c;
        button.addEventListener('pointerdown', function (e) { e.preventDefault(); });
        button.addEventListener('click', function () {
          closePicker();
          queueInput({ row: r, col: c });
        });
        picker.appendChild(button);
      }
    }
    picker.style.gridTemplateColumns = 'repeat(' + columns + ', auto)';
    picker.hidden = false;
    // Above the finger where there is room, so the finger does not hide it.
    const w = picker.offsetWidth;
    const h = picker.offsetHeight;
    const W = document.documentElement.clientWidth;
    const x = Math.max(0, Math.min(W - w, press.x - w / 2));
    const y = press.y - h - 24 >= 0 ? press.y - h - 24 : Math.min(window.innerHeight - h,
                                                                  press.y + 24);
    picker.style.left = x + 'px';
    picker.style.top = Math.max(0, y) + 'px';
  }

  // Closes the picker; true if it was open.
  function closePicker() {
    const picker = document.getElementById('picker');
    if (!picker || picker.hidden) return false;
    picker.hidden = true;
    picker.textContent = '';
    return true;
  }

  // Wakes the program at the next key typed or after ms (ms < 0: no time
  // limit). Keys queued before the call do not end it: the host takes every
  // key it has room for before it waits, so a key still queued is one the
  // full keyboard buffer cannot take, and waking for it would spin.
  // Meanwhile the page blinks the screen by itself, from what the program
  // handed over (setBlink), so that the cursor costs no wake of the program;
  // the frame is put back as the program drew it before it wakes.
  function waitForKey(ms, wakeUp) {
    let timer = null;
    const blink = page.blink;
    page.blink = null;
    let blinkTimer = null;
    let shown = 0;
    function nextPhase() {
      const now = performance.now();
      const changes = now < blink.firstMs ? 0 : Math.floor((now - blink.firstMs) / blink.periodMs) + 1;
      const phase = changes % blink.patches.length;
      if (phase !== shown) {
        showPatch(blink, phase);
        shown = phase;
      }
      blinkTimer = atTime(blink.firstMs + changes * blink.periodMs, nextPhase);
    }
    page.waiter = function () {
      page.waiter = null;
      if (timer !== null) clearTimeout(timer);
      if (blinkTimer !== null) clearTimeout(blinkTimer);
      if (shown !== 0) showPatch(blink, 0);
      ++page.wakes;
      wakeUp();
    };
    if (ms >= 0) timer = setTimeout(page.waiter, ms);
    if (blink) blinkTimer = atTime(blink.firstMs, nextPhase);
  }

  // A timer that calls fn at performance.now() time `ms`, not before.
  function atTime(ms, fn) {
    return setTimeout(fn, Math.max(0, Math.ceil(ms - performance.now())));
  }

  // The blink of the program's next wait: the rectangle (x, y, w, h) of the
  // frame in each phase of a cycle, the first as the canvas shows it now,
  // the next from firstMs on, and so on every periodMs.
  function setBlink(patches, x, y, w, h, count, firstMs, periodMs) {
    const size = w * h * 4;
    const copies = [];
    for (let i = 0; i < count; ++i) copies.push(patches.slice(i * size, (i + 1) * size));
    page.blink = { patches: copies, x: x, y: y, w: w, h: h, firstMs: firstMs, periodMs: periodMs };
  }

  // One phase of a blink into the frame and onto the canvas.
  function showPatch(blink, phase) {
    const canvas = document.getElementById('screen');
    if (!canvas || !page.image) return;
    const patch = blink.patches[phase];
    const rowBytes = blink.w * 4;
    for (let row = 0; row < blink.h; ++row) {
      page.image.data.set(patch.subarray(row * rowBytes, (row + 1) * rowBytes),
                          ((blink.y + row) * page.frameWidth + blink.x) * 4);
    }
    screenContext(canvas).putImageData(page.image, 0, 0, blink.x, blink.y, blink.w, blink.h);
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
    suspendWhenQuiet();
  }

  // A running audio context costs the renderer's time even in silence: it
  // is suspended once the last tone queued has ended, and resumed at the
  // next tone.
  function suspendWhenQuiet() {
    const ctx = page.audio;
    if (!ctx) return;
    if (page.suspendTimer !== null) clearTimeout(page.suspendTimer);
    const left = Math.max(0, page.audioEnd - ctx.currentTime);
    page.suspendTimer = setTimeout(function () {
      page.suspendTimer = null;
      if (page.audio.currentTime >= page.audioEnd) page.audio.suspend();
      else suspendWhenQuiet();
    }, left * 1000 + AUDIO_IDLE_MS);
  }

  function tone(frequency, ms) {
    if (page.toneLog.length < TONE_LOG_LIMIT) {
      page.toneLog.push({ frequency: frequency, start: performance.now(), duration: ms });
    }
    const ctx = page.audio;
    if (!ctx || !page.soundOn) return;
    if (ctx.state === 'suspended') ctx.resume();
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
    suspendWhenQuiet();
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

  // The screen's drawing context, made once. It is opaque (the frame has no
  // see-through dots) and desynchronized: a change goes to the screen
  // without waiting on the page's own frame, which in Chromium more than
  // halves what a blinking cursor costs the browser at a key wait.
  function screenContext(canvas) {
    if (!page.context) page.context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    return page.context;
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
    screenContext(canvas).putImageData(page.image, 0, 0, x, y, w, h);
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
  }

  // The canvas as large as the window allows at 4:3, with the on-screen
  // keyboard under it or, on a screen wider than tall, beside it. The room
  // is the viewport's own (documentElement.clientWidth), which a canvas too
  // wide for it does not widen, as it does innerWidth on a phone.
  function fit() {
    const canvas = document.getElementById('screen');
    if (!canvas) return;
    const root = document.documentElement;
    const W = root.clientWidth;
    const H = window.innerHeight;
    const keyboard = document.getElementById('keyboard');
    const shown = keyboard && !keyboard.hidden;
    const side = shown && W > H;
    document.body.classList.toggle('side', side);
    let width;
    if (side) {
      const keys = Math.max(200, Math.min(360, Math.floor(W * 0.38)));
      keyboard.style.width = keys + 'px';
      width = Math.min(W - keys - 32, (H - 16) * 4 / 3);
    } else {
      if (keyboard) keyboard.style.width = Math.min(W - 16, 640) + 'px';
      // With the keyboard the help and buttons under it may scroll into
      // view; without it they share the screen with the canvas.
      const below = document.getElementById('below');
      const room = shown ? keyboard.offsetHeight + 8 : (below ? below.offsetHeight : 0);
      width = Math.min(W - 16, (H - room - 16) * 4 / 3);
    }
    width = Math.max(Math.min(160, W - 16), width);
    const cssWidth = Math.floor(width / 4) * 4;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = (cssWidth * 3 / 4) + 'px';
  }

  // "?seed=7&mono&tail=/b" as the items the program parses, each decoded
  // from its %XX escapes as the address has them ('+' stays '+': these are
  // typed addresses, not a form's).
  function queryItems() {
    const items = [];
    const search = window.location.search.replace(/^\?/, '');
    if (!search) return items;
    search.split('&').forEach(function (part) {
      if (!part) return;
      const eq = part.indexOf('=');
      const name = eq < 0 ? part : part.slice(0, eq);
      const value = eq < 0 ? '' : part.slice(eq + 1);
      items.push(decode(name) + '=' + decode(value));
    });
    return items;
  }

  // A bad escape (a lone %) is kept as it was written.
  function decode(text) {
    try {
      return decodeURIComponent(text);
    } catch (e) {
      return text;
    }
  }

  // A flag of the address (?hints, ?hints=on) as the program reads it.
  function flagOn(name) {
    let on = false;
    queryItems().forEach(function (item) {
      const eq = item.indexOf('=');
      if (item.slice(0, eq) !== name) return;
      on = ['', '1', 'on', 'yes', 'true'].indexOf(item.slice(eq + 1)) >= 0;
    });
    return on;
  }

  // The page's own keyboard, for a touch screen: each button queues the key
  // event a keyboard gives for its key (KeyboardEvent code and key).
  const KEYBOARD = [
    'QWERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM',
  ];
  const KEYBOARD_KEYS = [
    { label: 'Backspace', code: 'Backspace', key: 'Backspace', wide: 'wider' },
    { label: 'Enter', code: 'Enter', key: 'Enter', wide: true },
    { label: 'Esc', name: 'Escape', code: 'Escape', key: 'Escape' },
    { label: 'F1 Help', code: 'F1', key: 'F1', wide: true },
    { label: 'F10 Stop', code: 'F10', key: 'F10', wide: true },
    { label: '?', name: 'Question mark: a hint', code: 'Slash', key: '?', shiftKey: true,
      hints: true },
  ];

  function buildKeyboard() {
    const keyboard = document.getElementById('keyboard');
    if (!keyboard || keyboard.childElementCount) return;
    const keys = [];
    KEYBOARD.forEach(function (row) {
      Array.from(row).forEach(function (letter) {
        keys.push({ label: letter, code: 'Key' + letter, key: letter.toLowerCase() });
      });
    });
    const hints = flagOn('hints');
    KEYBOARD_KEYS.forEach(function (k) {
      if (!k.hints || hints) keys.push(k);
    });
    keys.forEach(function (k) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = k.label;
      if (k.name) button.setAttribute('aria-label', k.name);
      if (k.wide) button.className = k.wide === true ? 'wide' : k.wide;
      button.dataset.code = k.code;
      // The focus stays on the canvas, where a keyboard's keys go.
      button.addEventListener('pointerdown', function (e) { e.preventDefault(); });
      button.addEventListener('click', function () {
        const key = mapKey({ code: k.code, key: k.key, shiftKey: !!k.shiftKey });
        if (key) queueInput(key);
      });
      keyboard.appendChild(button);
    });
  }

  function showKeyboard(on) {
    const keyboard = document.getElementById('keyboard');
    if (!keyboard) return;
    buildKeyboard();
    keyboard.hidden = !on;
    const button = document.getElementById('keys');
    if (button) {
      button.textContent = on ? 'Keyboard: hide' : 'Keyboard: show';
      button.setAttribute('aria-expanded', on ? 'true' : 'false');
    }
    fit();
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

  // The page's layout is set before its first paint (this file comes after
  // the page's elements), so nothing moves once it is shown.
  function setUpPage() {
    if (window.location.protocol === 'file:') {
      showProblem('A browser loads the game only from a web server: serve this folder ' +
                  '(python3 -m http.server --bind 127.0.0.1 8000) and open http://127.0.0.1:8000/.');
    } else if ('serviceWorker' in navigator) {
      // Keeps the site's files for playing with no network; registered once
      // the page has loaded, so its copies do not slow the first visit.
      window.addEventListener('load', function () {
        navigator.serviceWorker.register('sw.js').catch(function () {});
      });
    }
    const canvas = document.getElementById('screen');
    if (canvas) canvas.addEventListener('pointerdown', onPointerDown);
    // A press anywhere but on the picker closes it.
    document.addEventListener('pointerdown', function (e) {
      const picker = document.getElementById('picker');
      if (picker && !picker.contains(e.target)) closePicker();
    }, true);
    const keys = document.getElementById('keys');
    if (keys) {
      keys.addEventListener('click', function (e) {
        showKeyboard(document.getElementById('keyboard').hidden);
        if (e.detail > 0 && canvas) canvas.focus();
      });
    }
    showKeyboard(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
    const button = document.getElementById('sound');
    if (button) {
      button.addEventListener('click', function (e) {
        page.gesture = true;
        setSound(!page.soundOn);
        // Clicked, the keys go back to the game; pressed from the keyboard
        // (Enter, no click count), the focus stays where the user took it.
        if (e.detail > 0 && canvas) canvas.focus();
      });
    }
  }
  if (document.getElementById('screen')) setUpPage();
  else window.addEventListener('DOMContentLoaded', setUpPage);
  // The page is shown once the scripts before the game's have added what
  // they add (the page calls this after them), or at the latest when it
  // has loaded.
  function show() {
    const root = document.documentElement;
    if (!root.classList.contains('setting-up')) return;
    fit();
    root.classList.remove('setting-up');
    // The keys go to the canvas from the start (a hidden page takes no
    // focus, so only now).
    const canvas = document.getElementById('screen');
    if (canvas) canvas.focus();
  }
  window.addEventListener('DOMContentLoaded', show);

  // The word file named by data-words on the body, fetched once: a promise
  // of its bytes, or of null when the page names none or it cannot be had.
  function wordFile() {
    if (page.words === undefined) {
      const name = document.body && document.body.dataset.words;
      page.words = !name ? Promise.resolve(null) : fetch(name).then(function (response) {
        return response.ok ? response.arrayBuffer() : null;
      }).catch(function () {
        return null;
      }).then(function (buffer) {
        return buffer ? { name: name, bytes: new Uint8Array(buffer) } : null;
      });
    }
    return page.words;
  }

  // Loads the game's script once the page has been painted: the page's
  // text and buttons are seen at once, and the program (its WebAssembly)
  // follows. The browser reports a paint only once it is on the screen, so
  // the game's download never holds up the page's first picture; where no
  // paint is reported, the script loads after FIRST_PAINT_WAIT_MS.
  const FIRST_PAINT_WAIT_MS = 300;
  function start(script) {
    let loading = false;
    const load = function () {
      if (loading) return;
      loading = true;
      wordFile();  // fetched beside the program, not after it
      const tag = document.createElement('script');
      tag.src = script;
      document.body.appendChild(tag);
    };
    const painted = function (entries) {
      return entries.some(function (e) { return e.name === 'first-contentful-paint'; });
    };
    const types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
    if (types && types.includes('paint')) {
      if (painted(performance.getEntriesByType('paint'))) {
        load();
        return;
      }
      const observer = new PerformanceObserver(function (list) {
        if (!painted(list.getEntries())) return;
        observer.disconnect();
        load();
      });
      observer.observe({ type: 'paint' });
    }
    setTimeout(load, FIRST_PAINT_WAIT_MS);
  }

  // --- The daily game: the result line under the canvas with its Copy
  // button.

  function showDailyLine(line) {
    page.dailyLine = line;
    const box = document.getElementById('daily');
    const text = document.getElementById('daily-line');
    if (!box || !text) return;
    text.textContent = line;
    document.getElementById('daily-copied').textContent = '';
    // No line (a lost deal resumed): nothing to copy, the box goes.
    const hide = line === '';
    if (box.hidden !== hide) {
      box.hidden = hide;
      // The canvas makes room for the line, or takes the room back.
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

  // What a test reads: the screen as the headless mode prints it, the
  // presses the program took (row, column), the tones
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
  window.wakes = function () { return page.wakes; };
  window.presses = function () { return page.pressLog.slice(); };
  window.audioState = function () { return page.audio ? page.audio.state : 'none'; };

  function setKeyCodes(table) {
    SCAN = table;
  }

  return {
    setKeyCodes: setKeyCodes,
    mapKey: mapKey,
    takeKey: takeKey,
    takePress: takePress,
    show: show,
    start: start,
    pick: pick,
    cellAt: cellAt,
    waitForKey: waitForKey,
    tone: tone,
    setSound: setSound,
    setText: setText,
    draw: draw,
    setBlink: setBlink,
    queryItems: queryItems,
    showProblem: showProblem,
    showDailyLine: showDailyLine,
    wordFile: wordFile,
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
  // With this hook the runtime starts the program in a task of its own after
  // the one that instantiates it, so that the two do not make one long task.
  setStatus: function () {},
  preRun: [function () {
    if (!(document.body && document.body.dataset.words)) return;
    addRunDependency('words');
    WebPage.wordFile().then(function (file) {
      // Without it the game shows its own message about the missing file.
      if (file) FS.writeFile('/' + file.name, file.bytes);
      removeRunDependency('words');
    });
  }],
};

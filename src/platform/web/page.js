// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the canvas and the pointer and keys on it, the clock, the sound's
// worklet, the game's folder in the browser's storage, and the notes and buttons beside the
// picture. The web back end (src/platform/web/) calls it through library_page.js.
var Page = (function () {
  'use strict';

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const soundNote = document.getElementById('sound-note');
  const noticeLine = document.getElementById('notice');
  const againButton = document.getElementById('again');
  const fullButton = document.getElementById('full');

  // ---- The clock: the local time of day when the page opened, moved on by the monotonic clock.
  const opened = new Date();
  const dayStart = opened.getHours() * 3600 + opened.getMinutes() * 60 + opened.getSeconds() +
      opened.getMilliseconds() / 1000 - performance.now() / 1000;
  function seconds() {
    return dayStart + performance.now() / 1000;
  }
  // The game's clock stands still while the page is hidden: it is this far behind the page's.
  let behind = 0;
  function gameSeconds() {
    return seconds() - behind;
  }

  // ---- What the page and the game measure, for the benchmarks and the browser test.
  const stats = { firstLit: -1, presents: 0, motion: [], picture: { x: 0, y: 0, w: 0, h: 0 } };
  const kMotionKept = 10000;
  let motionSince = -1;

  // ---- Events, four numbers each, waiting for the game's next look (page_calls.hpp).
  const Event = { Move: 1, Press: 2, Release: 3, Key: 4, Resize: 5, Command: 6, Hand: 7,
                  Sight: 8, Task: 9 };
  const events = [];
  let waker = null;
  let wakeTimer = 0;

  function push(kind, a, b, c) {
    events.push(kind, a | 0, b | 0, c | 0);
    if (waker) wake();
  }

  function takeEvents(heap, at, max) {
    const count = Math.min(max, events.length / 4);
    for (let i = 0; i < count * 4; ++i) heap[at + i] = events[i];
    events.splice(0, count * 4);
    return count;
  }

  // ---- Yielding: the game sleeps until a timer or an event; busy work only lets the page in.
  const turn = new MessageChannel();
  let afterTurn = null;
  turn.port1.onmessage = function () {
    const go = afterTurn;
    afterTurn = null;
    if (go) go();
  };

  function sleep(ms, wakeUp) {
    sound.flush();
    if (ms <= 0 || events.length > 0) {
      afterTurn = wakeUp;  // a message, not a timer: timers nested this deep wait 4 ms at least
      turn.port2.postMessage(0);
      return;
    }
    waker = wakeUp;
    wakeTimer = setTimeout(wake, ms);
  }

  function wake() {
    const go = waker;
    if (!go) return;
    waker = null;
    clearTimeout(wakeTimer);
    go();
  }

  // ---- The picture.
  function present(heap, pixels, width, height, x, y, w, h) {
    if (canvas.width !== width || canvas.height !== height) return;  // a new size is on its way
    const image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * height * 4),
                                width, height);
    context2d.putImageData(image, 0, 0, x, y, w, h);
    ++stats.presents;
    if (motionSince >= 0) {
      if (stats.motion.length === kMotionKept) stats.motion.shift();
      stats.motion.push(performance.now() - motionSince);
      motionSince = -1;
    }
  }

  function sized(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (canvas.width === width && canvas.height === height && stats.presents > 0) return;
    canvas.width = width;
    canvas.height = height;
    push(Event.Resize, width, height, 0);
  }

  const watcher = new ResizeObserver(function (entries) {
    const entry = entries[entries.length - 1];
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    const width = entry.contentRect.width * devicePixelRatio;
    // Chromium's device emulation gives that box in CSS pixels: it must match the ratio.
    if (box && Math.abs(box.inlineSize - width) <= 2) {
      sized(box.inlineSize, box.blockSize);
    } else {
      sized(width, entry.contentRect.height * devicePixelRatio);
    }
  });
  try {
    watcher.observe(canvas, { box: 'device-pixel-content-box' });
  } catch (notKnown) {
    watcher.observe(canvas);
  }
  sized(canvas.clientWidth * devicePixelRatio, canvas.clientHeight * devicePixelRatio);

  // ---- The pointer: canvas pixels; the back end maps them through the picture. A mouse and a
  // pen give their buttons as they are; a finger is a mouse of its own (below).
  const Hand = { Mouse: 0, Finger: 1 };
  let hand = Hand.Mouse;
  let held = 0;
  let lastX = -1;
  let lastY = -1;

  function handIs(kind) {
    if (kind === hand) return;
    hand = kind;
    push(Event.Hand, kind, 0, 0);  // a finger's place needs no drawn arrow
  }

  function canvasPlace(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / Math.max(1, r.width)),
            Math.floor((e.clientY - r.top) * canvas.height / Math.max(1, r.height))];
  }

  function moveTo(x, y, timeStamp) {
    if (x === lastX && y === lastY) return;
    lastX = x;
    lastY = y;
    if (motionSince < 0) motionSince = timeStamp;
    push(Event.Move, x, y, 0);
  }

  // A second button pressed while one is held comes as a motion, so buttons are compared.
  function hold(now, x, y) {
    for (const bit of [1, 2]) {
      if ((now & bit) && !(held & bit)) push(Event.Press, bit, x, y);
      if (!(now & bit) && (held & bit)) push(Event.Release, bit, x, y);
    }
    held = now;
  }

  function pointer(e) {
    if (e.pointerType === 'touch') {
      finger(e);
      return;
    }
    if (e.type !== 'pointerup' && e.type !== 'pointercancel') handIs(Hand.Mouse);
    const [x, y] = canvasPlace(e);
    moveTo(x, y, e.timeStamp);
    const buttons = e.type === 'pointercancel' ? 0 : e.buttons;
    hold((buttons & 1 ? 1 : 0) | (buttons & 2 ? 2 : 0), x, y);
  }

  // A finger: a touch that moves 10 CSS px or more presses the left button where it came down
  // and drags from there; one that lifts sooner is a left click there. Held still for 500 ms,
  // or joined by a second finger, it is the right button at that place instead, up when the
  // last finger lifts. So nothing is pressed until the touch is told apart.
  const kLongPressMs = 500;
  const kStillPx = 10;
  const Touch = { Undecided: 0, Left: 1, Right: 2 };
  const fingers = new Set();
  let touch = null;  // the first finger: its id, where it came down, and what it has become

  function decide(as) {
    clearTimeout(touch.timer);
    touch.as = as;
    hold(as === Touch.Left ? 1 : 2, touch.x, touch.y);
  }

  function finger(e) {
    handIs(Hand.Finger);
    const place = canvasPlace(e);
    if (e.type === 'pointerdown') {
      fingers.add(e.pointerId);
      if (fingers.size === 1) {
        touch = { id: e.pointerId, x: place[0], y: place[1], cssX: e.clientX, cssY: e.clientY,
                  as: Touch.Undecided };
        touch.timer = setTimeout(function () { decide(Touch.Right); }, kLongPressMs);
        lastX = -1;  // the game's pointer comes to the finger even where the game moved it away
        moveTo(place[0], place[1], e.timeStamp);
      } else if (touch && touch.as === Touch.Undecided) {
        decide(Touch.Right);
      }
      return;
    }
    if (!touch || !fingers.has(e.pointerId)) return;
    const first = e.pointerId === touch.id;
    if (e.type === 'pointermove' || e.type === 'pointerrawupdate') {
      if (!first) return;
      if (touch.as === Touch.Undecided &&
          Math.hypot(e.clientX - touch.cssX, e.clientY - touch.cssY) >= kStillPx) {
        decide(Touch.Left);
      }
      if (touch.as === Touch.Left) moveTo(place[0], place[1], e.timeStamp);
      return;
    }
    fingers.delete(e.pointerId);  // up or cancelled
    if (first && touch.as === Touch.Undecided) {
      clearTimeout(touch.timer);
      if (e.type === 'pointerup') {
        hold(1, touch.x, touch.y);  // a tap: the press reaches the game before the release
      }
      touch.as = Touch.Left;
    }
    if (first && touch.as === Touch.Left) {
      if (e.type === 'pointerup') moveTo(place[0], place[1], e.timeStamp);
      hold(0, lastX, lastY);
    }
    if (fingers.size === 0) {
      if (touch.as === Touch.Right) hold(0, touch.x, touch.y);
      touch = null;
    }
  }

  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    if (e.pointerType === 'touch') {
      if (lettersWanted) letters.focus({ preventScroll: true });
    } else {
      sound.start();
    }
    pointer(e);
  });
  // Raw updates come as the hand moves; plain motions wait for the next animation frame.
  const rawUpdates = 'onpointerrawupdate' in window;
  canvas.addEventListener(rawUpdates ? 'pointerrawupdate' : 'pointermove', pointer);
  if (rawUpdates) {
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerType === 'touch') pointer(e);  // not every browser gives a finger raw updates
    });
  }
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerType === 'touch') sound.start();  // a touch lets sound start as it lifts
    pointer(e);
  });
  canvas.addEventListener('pointercancel', pointer);
  canvas.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  // ---- Keys: the game's, and the page's own (Alt+Enter, F9 to F11).
  const extended = 256;
  const namedKeys = {
    Escape: 27, Enter: 13, Backspace: 8, Tab: 9,
    ArrowLeft: extended + 75, ArrowRight: extended + 77, ArrowUp: extended + 72,
    ArrowDown: extended + 80, Home: extended + 71, End: extended + 79, PageUp: extended + 73,
    PageDown: extended + 81, Insert: extended + 82, Delete: extended + 83,
  };
  const pageKeys = { F9: 1, F10: 2, F11: 3 };

  window.addEventListener('keydown', function (e) {
    sound.start();
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      toggleFullScreen();
      return;
    }
    if (e.key in pageKeys) {
      e.preventDefault();
      push(Event.Command, pageKeys[e.key], 0, 0);
      return;
    }
    if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
    if (e.isComposing || e.keyCode === 229) return;  // a device keyboard's: the letters field has it
    let code = namedKeys[e.key];
    if (code === undefined && e.key.length === 1) {
      const c = e.key.charCodeAt(0);
      if (c >= 32 && c < 127) code = c;
    }
    if (code === undefined) return;
    e.preventDefault();
    push(Event.Key, code, 0, 0);
  });

  // ---- Typing by touch: while the game reads typed letters, a text field lies over the line
  // where the hall of fame shows them, so that a device keyboard opens. Keys it sends as keys
  // reach the game through the key handler above; what it only types into the field (a phone's
  // keyboard often does) goes as the same keys from here. The field keeps one space, so that
  // even a Backspace on an empty line has something to take.
  const letters = document.getElementById('letters');
  const kKept = ' ';
  const kLettersArea = { x: 134, y: 140, w: 48, h: 16 };  // frame pixels
  let lettersWanted = false;

  function placeLetters() {
    const p = stats.picture;
    const scale = canvas.getBoundingClientRect().width / Math.max(1, canvas.width);
    letters.style.left = (p.x + kLettersArea.x * p.w / 320) * scale + 'px';
    letters.style.top = (p.y + kLettersArea.y * p.h / 200) * scale + 'px';
    letters.style.width = kLettersArea.w * p.w / 320 * scale + 'px';
    letters.style.height = kLettersArea.h * p.h / 200 * scale + 'px';
  }

  function readingLetters(on) {
    lettersWanted = on;
    letters.hidden = !on;
    if (on) {
      placeLetters();
      letters.value = kKept;
      letters.focus({ preventScroll: true });
    } else {
      letters.blur();
    }
  }

  letters.addEventListener('input', function () {
    const typed = letters.value;
    letters.value = kKept;
    if (typed.length < kKept.length) {
      push(Event.Key, namedKeys.Backspace, 0, 0);
      return;
    }
    for (const c of typed.startsWith(kKept) ? typed.slice(kKept.length) : typed) {
      const code = c.charCodeAt(0);
      if (code >= 32 && code < 127) push(Event.Key, code, 0, 0);
    }
  });

  // ---- Out of sight: a hidden page (another tab, a minimised browser, a phone's other app) and
  // a page going away tell the game, which stores its files, stands its clock still and sleeps;
  // the sound rests meanwhile.
  function sight() {
    push(Event.Sight, document.visibilityState === 'hidden' ? 1 : 0, 0, 0);
  }
  document.addEventListener('visibilitychange', sight);
  // A page going away gives the game its turn at once, and the game's files go to storage
  // without waiting (storeAtOnce), so that the game keeps its puzzle before the page is gone.
  let leaving = false;
  addEventListener('pagehide', function () {
    leaving = true;
    push(Event.Sight, 1, 0, 0);
    if (afterTurn) {
      const go = afterTurn;
      afterTurn = null;
      go();
    }
  });
  addEventListener('pageshow', function () {
    leaving = false;
    sight();
  });
  if (document.visibilityState === 'hidden') sight();

  function outOfSight(hidden, behindSeconds) {
    behind = behindSeconds;
    sound.rest(hidden);
  }

  // ---- Beside the picture: full screen, notices, the end of the game, and for touch the keys
  // a phone has not got.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      // By touch the whole page, so that its keys stay at hand.
      const whole = document.body.classList.contains('touch') ? document.documentElement : stage;
      whole.requestFullscreen().catch(function () {
        notice('Full screen refused');
      });
    }
  }

  fullButton.addEventListener('click', function () {
    fullButton.blur();
    toggleFullScreen();
  });

  // The touch bar shows once the page is touched, or from the start on a touch screen.
  function touched() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    layout();
  }
  const touchKeys = { 'key-esc': [Event.Key, 27], 'key-sound': [Event.Command, pageKeys.F9],
                      'key-quieter': [Event.Command, pageKeys.F10],
                      'key-louder': [Event.Command, pageKeys.F11] };
  for (const id in touchKeys) {
    document.getElementById(id).addEventListener('click', function (e) {
      e.currentTarget.blur();
      sound.start();
      push(touchKeys[id][0], touchKeys[id][1], 0, 0);
    });
  }

  // The touch bar goes beside the picture where that leaves the picture larger, else under it.
  const bar = document.getElementById('bar');
  function layout() {
    const side = 9 * parseFloat(getComputedStyle(bar).fontSize);  // the bar's 9em beside
    document.body.classList.toggle('beside', document.body.classList.contains('touch') &&
                                   innerWidth - innerHeight * 4 / 3 >= side);
  }
  addEventListener('resize', layout);
  addEventListener('pointerdown', function (e) {
    if (e.pointerType === 'touch') touched();
  }, true);
  if (matchMedia('(pointer: coarse)').matches) {
    touched();
    handIs(Hand.Finger);
  }

  let noticeTimer = 0;
  function notice(text) {
    noticeLine.textContent = text;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () {
      noticeLine.textContent = '';
    }, 2000);
  }

  function gameOver(status, wakeUp) {
    sound.end();
    againButton.hidden = false;
    againButton.onclick = function () {
      againButton.onclick = null;
      againButton.hidden = true;
      againButton.blur();
      sound.again();
      wakeUp();
    };
  }

  // ---- Sound: the FM chip runs in an audio worklet at its own rate; the writes go there by
  // message, each with the game's time, as the desktop's audio thread takes them from a queue.
  const sound = (function () {
    const kChipRate = 49716;
    const kOffsetEvery = 1;  // seconds between updates of the clocks' difference without writes
    // Registers in the order a chip is brought to the game's state: key-ons last.
    const order = [];
    for (let r = 1; r < 256; ++r) if ((r < 0xB0 || r > 0xB8) && r !== 0xBD) order.push(r);
    order.push(0xBD, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8);

    const shadow = new Int16Array(256).fill(-1);
    let audio = null;
    let node = null;
    let starting = false;
    let pending = [];
    let offsetSent = -Infinity;
    let volume = 100;
    let ended = false;  // the game has ended: the context rests until "Play again"
    let resting = false;  // the page is hidden: the context rests until it is seen again
    let analyser = null;
    const report = { blocks: 0, late: 0, peak: 0 };
    // Both of the chip's files are fetched as the page starts, so that they are of its build
    // even when a new build's service worker takes over before the sound starts.
    function fetched(file, as) {
      const got = fetch(file).then(function (r) {
        if (!r.ok) throw new Error(file + ': ' + r.status);
        return r[as]();
      });
      got.catch(function () {});  // told when the sound starts
      return got;
    }
    const chipBytes = fetched('tessal_chip.wasm', 'arrayBuffer');
    const workletCode = fetched('chip_worklet.js', 'blob');

    function write(reg, value, at) {
      shadow[reg] = value;
      if (node) pending.push(reg, value, at);
    }

    function flush() {
      if (!node) return;
      const now = gameSeconds();
      if (pending.length === 0 && now - offsetSent < kOffsetEvery) return;
      const writes = new Float64Array(pending);
      pending = [];
      offsetSent = now;
      node.port.postMessage({ writes: writes, offset: now - audio.currentTime }, [writes.buffer]);
    }

    function setVolume(percent) {
      volume = percent;
      if (node) node.port.postMessage({ volume: volume });
    }

    // The game has ended: the sound fades to silence, and once the worklet has made the fade
    // and the device has played it, the context is suspended, so that the page's audio costs
    // nothing while "Play again" waits. A new game resumes it and starts the chip afresh.
    function end() {
      ended = true;
      flush();
      if (node) node.port.postMessage({ fadeOut: true });
    }
    function faded() {
      const played = 1000 * ((audio.baseLatency || 0) + (audio.outputLatency || 0)) + 50;
      setTimeout(function () {
        if (ended || resting) audio.suspend();
      }, played);
    }
    function again() {
      ended = false;
      if (!node) return;
      node.port.postMessage({ reset: true, volume: volume });
      if (!resting) audio.resume();
    }
    // The page hidden: the sound fades and the context rests, as after the farewell; seen
    // again, it fades back in where it was. The game's clock and the context's both stood
    // still meanwhile, so the writes play on as they were timed.
    function rest(hidden) {
      resting = hidden;
      if (!node) return;
      if (hidden) {
        flush();
        node.port.postMessage({ fadeOut: true });
      } else if (!ended) {
        node.port.postMessage({ fadeIn: true });
        audio.resume();
      }
    }

    async function start() {
      if (starting) return;
      starting = true;
      try {
        audio = new AudioContext({ sampleRate: kChipRate, latencyHint: 'interactive' });
        const worklet = URL.createObjectURL(await workletCode);
        await audio.audioWorklet.addModule(worklet);
        URL.revokeObjectURL(worklet);
        const bytes = await chipBytes;
        node = new AudioWorkletNode(audio, 'tessal-chip', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
          processorOptions: { chip: bytes },
        });
        node.port.onmessage = function (e) {
          if (e.data.faded) faded();
          else Object.assign(report, e.data);
        };
        node.connect(audio.destination);
        const now = gameSeconds();
        for (const r of order) if (shadow[r] >= 0) pending.push(r, shadow[r], now);
        setVolume(volume);
        flush();
        if (audio.state !== 'running') await audio.resume();
        if (ended) end();  // the first key ended the game while the sound was on its way
        else if (resting) rest(true);
        soundNote.hidden = true;
      } catch (err) {
        soundNote.textContent = 'No sound: ' + (err && err.message ? err.message : err);
        console.warn('Tessal II: no sound', err);
      }
    }

    // The loudest of the samples now reaching the page's output (the browser test's ear).
    function peak() {
      if (!node) return 0;
      if (!analyser) {
        analyser = audio.createAnalyser();
        analyser.fftSize = 2048;
        node.connect(analyser);
      }
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      let top = 0;
      for (const s of samples) top = Math.max(top, Math.abs(s));
      return top;
    }

    return {
      write: write, flush: flush, setVolume: setVolume, start: start, peak: peak, end: end,
      again: again, rest: rest,
      state: function () { return audio ? audio.state : 'none'; },
      time: function () { return audio ? audio.currentTime : 0; },
      rate: function () { return audio ? audio.sampleRate : 0; },
      report: report,
    };
  })();

  // ---- The game's folder on the browser's storage, filled from it before the game starts.
  // Without storage (no IndexedDB, or one that cannot be opened) the folder is in memory only.
  const filesNote = document.getElementById('files-note');
  function says(text) {
    filesNote.textContent = text;
  }
  function inMemory(why) {
    says('This browser gives the page no storage: nothing will be kept when the page closes.');
    console.warn('Tessal II: the files are in memory only', why);
  }
  function mountFolder() {
    FS.mkdir('/tessal');
    let storage = null;
    try {
      storage = window.indexedDB;
    } catch (refused) {
      storage = null;
    }
    if (!storage) {
      inMemory('no IndexedDB');
      return;
    }
    FS.mount(IDBFS, {}, '/tessal');
    addRunDependency('tessal-folder');
    FS.syncfs(true, function (err) {
      if (err) {
        FS.unmount('/tessal');
        inMemory(err);
      }
      removeRunDependency('tessal-folder');
    });
  }

  // The folder's files written in this visit, into storage in one transaction asked for at
  // once and committed at once: a page going away cannot wait for the usual store, which
  // first reads what storage holds.
  const visitBegan = new Date();
  function storeAtOnce(folder) {
    const db = IDBFS.dbs[folder];
    if (!db) return;
    try {
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      for (const name of FS.readdir(folder)) {
        const path = folder + '/' + name;
        const stat = FS.stat(path);
        if (!FS.isFile(stat.mode) || stat.mtime < visitBegan || name.endsWith('.tmp')) continue;
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (!err) store.put(entry, path);
        });
        store.delete(path + '.tmp');  // a rewrite's temporary file, renamed by now
      }
      if (transaction.commit) transaction.commit();
    } catch (err) {
      console.warn('Tessal II: the files could not be stored as the page went away', err);
    }
  }

  // Once a file of the player's is stored, the page asks that the browser keep its storage
  // even when short of space, and says so when the browser will not.
  let askedToKeep = false;
  function kept() {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      if (!granted) {
        says('The browser may clear your saved games and best times when it is short of ' +
             'space: Export files keeps a copy.');
      }
    }).catch(function () {});
  }

  // Export and import: the game packs and unpacks the file; the page hands it over.
  const kExchange = '/exchange.t2f';
  const importFile = document.getElementById('import-file');
  document.getElementById('export').addEventListener('click', function (e) {
    e.currentTarget.blur();
    push(Event.Command, 4, 0, 0);
  });
  document.getElementById('import').addEventListener('click', function (e) {
    e.currentTarget.blur();
    importFile.value = '';
    importFile.click();
  });
  importFile.addEventListener('change', function () {
    const file = importFile.files[0];
    if (!file) return;
    file.arrayBuffer().then(function (bytes) {
      FS.writeFile(kExchange, new Uint8Array(bytes));
      push(Event.Command, 5, 0, 0);
    }, function (err) {
      says('Not imported, nothing changed: ' + err.message);
    });
  });
  const kSaidAfterImport = 'tessal2-imported';
  function filesDone(imported, ok, said) {
    if (imported && ok) {
      // The game reads its files as it starts: it starts again with these.
      try {
        sessionStorage.setItem(kSaidAfterImport, said);
      } catch (refused) { /* said only now */ }
      says(said);
      location.reload();
      return;
    }
    says(said);
    if (imported || !ok) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(kExchange)]));
    FS.unlink(kExchange);
    link.download = 'tessal2-files.t2f';
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }
  // ---- Offline and installable: the service worker caches the build; a new build is said
  // once, at its first start.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service_worker.js').catch(function (err) {
      console.warn('Tessal II: the page will not start offline', err);
    });
  }
  fetch('build.txt').then(function (r) {
    return r.ok ? r.text() : '';
  }).then(function (stamp) {
    stamp = stamp.trim();
    const kBuild = 'tessal2-build';
    const last = localStorage.getItem(kBuild);
    if (stamp && last && last !== stamp) notice('Tessal II is updated to a new version');
    if (stamp) localStorage.setItem(kBuild, stamp);
  }).catch(function () {});

  try {
    const said = sessionStorage.getItem(kSaidAfterImport);
    if (said) {
      sessionStorage.removeItem(kSaidAfterImport);
      says(said);
    }
  } catch (refused) { /* nothing to say */ }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(mountFolder);
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };
  function fileFails(file, message) {
    soundNote.hidden = false;
    soundNote.textContent = file + ': ' + message;
    console.warn('Tessal II: ' + file + ': ' + message);
  }
  Module['onAbort'] = function (what) {
    soundNote.hidden = false;
    soundNote.textContent = 'The game stopped: ' + what;
  };

  const page = {
    seconds: seconds, takeEvents: takeEvents, sleep: sleep, present: present, sound: sound,
    notice: notice, gameOver: gameOver, stats: stats,
    firstLit: function () { if (stats.firstLit < 0) stats.firstLit = performance.now(); },
    motionUnseen: function () { motionSince = -1; },
    picture: function (x, y, w, h) {
      stats.picture = { x: x, y: y, w: w, h: h };
      if (lettersWanted) placeLetters();
    },
    text: function (text) { console.log(text); },
    readingLetters: readingLetters,
    fileFails: fileFails,
    outOfSight: outOfSight,
    kept: kept,
    filesDone: filesDone,
    leaving: function () { return leaving; },
    storeAtOnce: storeAtOnce,
    // A task of the page's own controls, done by the game where it takes its events.
    task: function (kind, a, b) { push(Event.Task, kind, a, b); },
  };
  window.tessal = page;  // for a look from the browser's console, and for the browser test
  return page;
})();

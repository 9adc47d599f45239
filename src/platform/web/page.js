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

  // ---- What the page and the game measure, for the benchmarks and the browser test.
  const stats = { firstLit: -1, presents: 0, motion: [], picture: { x: 0, y: 0, w: 0, h: 0 } };
  const kMotionKept = 10000;
  let motionSince = -1;

  // ---- Events, four numbers each, waiting for the game's next look (page_calls.hpp).
  const Event = { Move: 1, Press: 2, Release: 3, Key: 4, Resize: 5, Command: 6 };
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
    if (box) {
      sized(box.inlineSize, box.blockSize);
    } else {
      sized(entry.contentRect.width * devicePixelRatio, entry.contentRect.height * devicePixelRatio);
    }
  });
  try {
    watcher.observe(canvas, { box: 'device-pixel-content-box' });
  } catch (notKnown) {
    watcher.observe(canvas);
  }
  sized(canvas.clientWidth * devicePixelRatio, canvas.clientHeight * devicePixelRatio);

  // ---- The pointer: canvas pixels; the back end maps them through the picture.
  let held = 0;
  let lastX = -1;
  let lastY = -1;

  function pointer(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * canvas.width / Math.max(1, r.width));
    const y = Math.floor((e.clientY - r.top) * canvas.height / Math.max(1, r.height));
    if (x !== lastX || y !== lastY) {
      lastX = x;
      lastY = y;
      if (motionSince < 0) motionSince = e.timeStamp;
      push(Event.Move, x, y, 0);
    }
    // A second button pressed while one is held comes as a motion, so buttons are compared.
    const now = (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0);
    for (const bit of [1, 2]) {
      if ((now & bit) && !(held & bit)) push(Event.Press, bit, x, y);
      if (!(now & bit) && (held & bit)) push(Event.Release, bit, x, y);
    }
    held = now;
  }

  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    sound.start();
    pointer(e);
  });
  // Raw updates come as the hand moves; plain motions wait for the next animation frame.
  canvas.addEventListener('onpointerrawupdate' in window ? 'pointerrawupdate' : 'pointermove',
                          pointer);
  canvas.addEventListener('pointerup', pointer);
  canvas.addEventListener('pointercancel', function (e) {
    pointer({ clientX: e.clientX, clientY: e.clientY, buttons: 0, timeStamp: e.timeStamp });
  });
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
    let code = namedKeys[e.key];
    if (code === undefined && e.key.length === 1) {
      const c = e.key.charCodeAt(0);
      if (c >= 32 && c < 127) code = c;
    }
    if (code === undefined) return;
    e.preventDefault();
    push(Event.Key, code, 0, 0);
  });

  // ---- Beside the picture: full screen, notices, the end of the game.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {
        notice('Full screen refused');
      });
    }
  }

  fullButton.addEventListener('click', function () {
    fullButton.blur();
    toggleFullScreen();
  });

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
    let analyser = null;
    const report = { blocks: 0, late: 0, peak: 0 };
    const chipBytes = fetch('tessal_chip.wasm').then(function (r) {
      if (!r.ok) throw new Error('tessal_chip.wasm: ' + r.status);
      return r.arrayBuffer();
    });
    chipBytes.catch(function () {});  // told when the sound starts

    function write(reg, value, at) {
      shadow[reg] = value;
      if (node) pending.push(reg, value, at);
    }

    function flush() {
      if (!node) return;
      const now = seconds();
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
        if (ended) audio.suspend();
      }, played);
    }
    function again() {
      ended = false;
      if (!node) return;
      node.port.postMessage({ reset: true, volume: volume });
      audio.resume();
    }

    async function start() {
      if (starting) return;
      starting = true;
      try {
        audio = new AudioContext({ sampleRate: kChipRate, latencyHint: 'interactive' });
        await audio.audioWorklet.addModule('chip_worklet.js');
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
        const now = seconds();
        for (const r of order) if (shadow[r] >= 0) pending.push(r, shadow[r], now);
        setVolume(volume);
        flush();
        if (audio.state !== 'running') await audio.resume();
        if (ended) end();  // the first key ended the game while the sound was on its way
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
      again: again,
      state: function () { return audio ? audio.state : 'none'; },
      rate: function () { return audio ? audio.sampleRate : 0; },
      report: report,
    };
  })();

  // ---- The game's folder on the browser's storage, filled from it before the game starts.
  function mountFolder() {
    FS.mkdir('/tessal');
    FS.mount(IDBFS, {}, '/tessal');
    addRunDependency('tessal-folder');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Tessal II: the browser keeps no files for this page', err);
      removeRunDependency('tessal-folder');
    });
  }
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(function () {});
  }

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
    picture: function (x, y, w, h) { stats.picture = { x: x, y: y, w: w, h: h }; },
    text: function (text) { console.log(text); },
    fileFails: fileFails,
  };
  window.tessal = page;  // for a look from the browser's console, and for the browser test
  return page;
})();

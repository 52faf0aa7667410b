// The page around the engine: it loads the PC font bits and the bundled
// world, starts one instance of the program (yrk.js, createYrk) for each
// world opened, keeps the files the engine writes (saved games, high scores)
// in the browser's IndexedDB, and feeds the engine keys and the audio node
// its samples.
//
// URL parameters for a replayed run (used by the tests): seed=N, keys=SCRIPT
// (a key script as for yrk --keys), linger=H and max-time=H. With keys the
// program runs on a virtual clock exactly as a headless run with the same
// options, and window.yrkPage.phase becomes "ended" when it stops.
'use strict';

(function () {
  // The engine's files: a folder for each world opened, with its companions
  // and what the engine writes next to them. Kept in IndexedDB, so a reload
  // keeps saves and high scores.
  const DATA_DIR = '/yrk';
  const FONT_PATH = '/font/pc_font.bits';
  // The largest world the engine reads is about 16.5 MB (251 boards of at
  // most 64 KB); a file past these bounds is refused before it is read.
  const MAX_WORLD_BYTES = 32 * 1024 * 1024;
  const MAX_OPEN_BYTES = 64 * 1024 * 1024;
  const MAX_OPEN_FILES = 256;
  const SYNTH_RATE = 44100;

  const KEY_CODES = {
    ArrowUp: 200, ArrowDown: 208, ArrowLeft: 203, ArrowRight: 205,
    PageUp: 201, PageDown: 209, Home: 199, End: 207, Insert: 210, Delete: 211,
    Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
    F1: 187, F2: 188, F3: 189, F4: 190, F5: 191, F6: 192, F7: 193, F8: 194, F9: 195, F10: 196,
  };
  const SHIFT_RIGHT = 1, SHIFT_LEFT = 2, SHIFT_CTRL = 4, SHIFT_ALT = 8;

  const el = (id) => document.getElementById(id);
  const canvas = el('screen');
  const startButton = el('start');
  const fileInput = el('world-file');
  const muteButton = el('mute');
  const status = el('status');

  // What the tests (and a curious visitor) can read: the phase of the page
  // (loading, ready, running, ended, failed), how many runs have started,
  // how many times the files were written to IndexedDB, and how many blocks
  // the audio node has played, with the loudest sample.
  const page = window.yrkPage = { phase: 'loading', runs: 0, syncs: 0, message: '', audioPeak: 0, audioBlocks: 0 };

  const params = new URLSearchParams(location.search);
  const replayArgs = [];
  for (const [name, option] of [['seed', '--seed'], ['keys', '--keys'], ['linger', '--linger'], ['max-time', '--max-time']]) {
    if (params.has(name)) replayArgs.push(option, params.get(name));
  }
  const replaying = params.has('keys');

  let fontBits = null;
  let bundle = null;     // { world: 'NAME.YRK', files: { name: Uint8Array } }
  let current = null;    // the running instance: { module, ended: Promise, alive }
  let lastOpened = null; // the world Start plays again: { files, world }
  let switching = Promise.resolve();
  let audio = null;
  let muted = false;
  let shiftBits = 0;
  let heldCode = null;  // the key last pressed, while it is held

  function say(text, refused) {
    status.textContent = text;
    status.classList.toggle('refused', !!refused);
    page.message = text;
  }

  async function fetchBytes(url) {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) throw new Error('cannot load ' + url);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function loadPage() {
    fontBits = await fetchBytes('font/pc_font.bits');
    const list = JSON.parse(new TextDecoder().decode(await fetchBytes('world/files.json')));
    const files = {};
    for (const name of list.files) files[name] = await fetchBytes('world/' + encodeURIComponent(name));
    bundle = { world: list.world, files };
  }

  // ---- files -------------------------------------------------------------

  function syncfs(FS, populate) {
    return new Promise((resolve, reject) => FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  // Writes to IndexedDB follow every file the engine closes, renames or
  // removes, one sync at a time; instance.sync() resolves once everything
  // written so far is stored (requests while one waits to start share it).
  function watchWrites(instance) {
    const FS = instance.module.FS;
    let chain = Promise.resolve();
    let queued = false;
    const sync = () => {
      if (queued) return chain;
      queued = true;
      chain = chain.then(async () => {
        queued = false;
        try {
          await syncfs(FS, false);
          page.syncs++;
        } catch (error) {
          console.warn('yrk: cannot keep the files in the browser:', error);
        }
      });
      return chain;
    };
    instance.sync = sync;
    for (const name of ['close', 'rename', 'unlink']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        if (instance.persistent) setTimeout(sync, 0);
        return result;
      };
    }
  }

  // A safe file name for the engine's folder: no folders, no dot files.
  function cleanName(name) {
    const base = String(name).split(/[\\/]/).pop().replace(/[^A-Za-z0-9._ -]/g, '_').slice(0, 64);
    return base === '' || base.startsWith('.') ? null : base;
  }

  function stemOf(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? name.slice(0, dot) : name;
  }

  // ---- running the program ------------------------------------------------

  async function startRun(files, world) {
    let lastError = '';
    const ended = {};
    const done = new Promise((resolve) => { ended.resolve = resolve; });
    const module = await createYrk({
      canvas,
      noInitialRun: true,
      print: (text) => console.log(text),
      printErr: (text) => { console.warn(text); lastError = text; },
      yrkEnded: (code) => ended.resolve(code),
      onExit: (code) => ended.resolve(code),
      onAbort: (what) => ended.resolve('abort: ' + what),
    });
    const instance = { module, ended: done, alive: true, persistent: false };
    const FS = module.FS;
    FS.mkdir('/font');
    FS.writeFile(FONT_PATH, fontBits);
    FS.mkdir(DATA_DIR);
    try {
      FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
      await syncfs(FS, true);
      instance.persistent = true;
    } catch (error) {
      console.warn('yrk: the browser keeps no files for this page:', error);
    }
    // Each world gets a folder of its own, named after its file: its
    // companions and saves stay apart from other worlds' files of the same
    // names, and the engine's choosers list that folder.
    const folder = DATA_DIR + '/' + stemOf(world);
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    for (const [name, bytes] of Object.entries(files)) FS.writeFile(folder + '/' + name, bytes);
    FS.chdir(folder);
    watchWrites(instance);
    if (instance.persistent) await instance.sync();
    current = instance;
    page.runs++;
    page.phase = 'running';
    done.then((code) => {
      instance.alive = false;
      if (current !== instance) return;
      page.phase = 'ended';
      page.exitStatus = code;
      if (instance.persistent) instance.sync();
      if (code !== 0) say('The game stopped: ' + (lastError || 'status ' + code), true);
      else if (!replaying) say('The game has ended. Start plays again.');
      startButton.disabled = false;
    });
    canvas.focus();
    // main runs until its first wait; the front-end then exists to take the
    // sound settings.
    module.callMain([...replayArgs, stemOf(world)]);
    if (instance.alive) {
      if (audio && audio.context.state === 'running') module._yrk_audio_start();
      module._yrk_set_mute(muted ? 1 : 0);
    }
    return instance;
  }

  // Ends the running program (as when its window is closed) and waits for
  // it, so its files are written before the next one reads them.
  async function stopRun() {
    const instance = current;
    if (!instance) return;
    current = null;
    if (instance.alive) {
      instance.module._yrk_request_close();
      if (instance.module.yrkWake) instance.module.yrkWake();
      await Promise.race([instance.ended, new Promise((resolve) => setTimeout(resolve, 3000))]);
    }
    if (instance.persistent) await instance.sync();
  }

  function openWorld(files, world) {
    lastOpened = { files, world };
    switching = switching.then(async () => {
      await stopRun();
      startButton.disabled = true;
      say('Playing ' + world + (replaying ? ' (replay)' : ''));
      try {
        const instance = await startRun(files, world);
        if (!instance.persistent) say('Playing ' + world + ': this browser keeps no files for the page, so saved games last until it is closed.');
      } catch (error) {
        page.phase = 'failed';
        say('The game cannot start: ' + error, true);
      }
    });
    return switching;
  }

  // ---- sound --------------------------------------------------------------

  // Browsers start audio only after a gesture: the Start button, a chosen
  // file or a key.
  function startAudio() {
    if (audio) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    let context;
    try {
      context = new Context({ sampleRate: SYNTH_RATE });
    } catch (error) {
      context = new Context();
    }
    const node = context.createScriptProcessor(2048, 0, 1);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      page.audioBlocks++;
      const instance = current;
      if (!instance || !instance.alive) { out.fill(0); return; }
      // The synthesiser runs at 44100 Hz; another device rate takes the
      // nearest sample.
      const count = Math.ceil(out.length * SYNTH_RATE / context.sampleRate);
      const pointer = instance.module._yrk_audio_render(count);
      if (!pointer) { out.fill(0); return; }
      const samples = instance.module.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + count);
      let peak = page.audioPeak;
      for (let i = 0; i < out.length; i++) {
        out[i] = samples[Math.min(count - 1, Math.floor(i * count / out.length))];
        peak = Math.max(peak, Math.abs(out[i]));
      }
      page.audioPeak = peak;
    };
    node.connect(context.destination);
    audio = { context, node };
    page.audioState = context.state;
    context.onstatechange = () => {
      page.audioState = context.state;
      if (context.state === 'running' && current && current.alive) current.module._yrk_audio_start();
    };
    if (context.state === 'running' && current && current.alive) current.module._yrk_audio_start();
  }

  // ---- keys ----------------------------------------------------------------

  function shiftOf(event) {
    let bits = shiftBits & (SHIFT_LEFT | SHIFT_RIGHT);
    if (event.shiftKey && bits === 0) bits = SHIFT_LEFT;
    if (!event.shiftKey) bits = 0;
    if (event.ctrlKey) bits |= SHIFT_CTRL;
    if (event.altKey) bits |= SHIFT_ALT;
    return bits;
  }

  function trackShift(event, down) {
    const side = event.code === 'ShiftLeft' ? SHIFT_LEFT : event.code === 'ShiftRight' ? SHIFT_RIGHT : 0;
    if (side) shiftBits = down ? shiftBits | side : shiftBits & ~side;
  }

  function sendKey(code, text, bits) {
    const instance = current;
    if (!instance || !instance.alive) return;
    if (text !== null) instance.module._yrk_text_key(text, bits);
    else instance.module._yrk_key(code, bits);
    if (instance.module.yrkWake) instance.module.yrkWake();
  }

  function onKeyDown(event) {
    trackShift(event, true);
    // The engine repeats a held key at its own rate, as on the PC.
    if (event.repeat) {
      if (event.code === heldCode) event.preventDefault();
      return;
    }
    if (event.key === 'Enter' && event.altKey) {
      toggleFullscreen();
      event.preventDefault();
      return;
    }
    // Without a game in play the keys work the page (its buttons).
    if (event.target === fileInput || event.metaKey || !current || !current.alive) return;
    startAudio();
    const bits = shiftOf(event);
    const chars = [...event.key];
    let code = KEY_CODES[event.key];
    let text = null;
    if (code === undefined && event.ctrlKey && !event.altKey && /^[a-z]$/i.test(event.key)) {
      code = event.key.toLowerCase().charCodeAt(0) - 96;  // Ctrl+letter: the control code
    } else if (code === undefined && chars.length === 1 && !event.ctrlKey) {
      text = event.key.codePointAt(0);
    }
    if (code === undefined && text === null) {
      sendKey(0, null, bits);  // a shift key alone
      return;
    }
    event.preventDefault();
    heldCode = event.code;
    sendKey(code, text, bits);
  }

  function releaseHeld() {
    heldCode = null;
    if (current && current.alive) current.module._yrk_key_release();
  }

  function onKeyUp(event) {
    trackShift(event, false);
    if (event.code === heldCode) releaseHeld();
    sendKey(0, null, shiftOf(event));
  }

  // ---- opening files -------------------------------------------------------

  async function openFiles(list) {
    const chosen = Array.from(list || []);
    if (chosen.length === 0) return;
    if (!bundle) {
      say('The page is still loading; open the world again in a moment.', true);
      return;
    }
    startAudio();
    if (chosen.length > MAX_OPEN_FILES) {
      say('Too many files at once (' + chosen.length + '; at most ' + MAX_OPEN_FILES + ').', true);
      return;
    }
    const total = chosen.reduce((sum, file) => sum + file.size, 0);
    const world = chosen.find((file) => /\.yrk$/i.test(file.name)) || chosen[0];
    const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(1) + ' MB';
    if (world.size > MAX_WORLD_BYTES) {
      say(world.name + ' is too large to open (' + mb(world.size) + '; a world has at most ' +
          mb(MAX_WORLD_BYTES) + ').', true);
      return;
    }
    if (total > MAX_OPEN_BYTES) {
      say('These files are too large to open together (' + mb(total) + '; at most ' + mb(MAX_OPEN_BYTES) + ').', true);
      return;
    }
    const files = {};
    let worldName = null;
    for (const file of chosen) {
      const name = cleanName(file.name);
      if (!name) continue;
      try {
        files[name] = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        say('Cannot read ' + file.name + '.', true);
        return;
      }
      if (file === world) worldName = name;
    }
    if (!worldName) {
      say('Cannot open a file named ' + world.name + '.', true);
      return;
    }
    await openWorld(files, worldName);
  }

  function toggleFullscreen() {
    const box = el('screen-box');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (box.requestFullscreen) box.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // ---- wiring ----------------------------------------------------------------

  startButton.addEventListener('click', () => {
    startAudio();
    startButton.blur();
    const again = lastOpened || bundle;
    openWorld(again.files, again.world);
  });
  fileInput.addEventListener('change', () => {
    openFiles(fileInput.files).finally(() => { fileInput.value = ''; });
  });
  muteButton.addEventListener('click', () => {
    muted = !muted;
    muteButton.setAttribute('aria-pressed', String(muted));
    muteButton.textContent = muted ? 'Unmute' : 'Mute';
    if (current && current.alive) current.module._yrk_set_mute(muted ? 1 : 0);
    muteButton.blur();
    canvas.focus();
  });
  el('fullscreen').addEventListener('click', toggleFullscreen);
  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => { shiftBits = 0; releaseHeld(); });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    openFiles(event.dataTransfer && event.dataTransfer.files);
  });
  // The last writes go out when the visitor leaves.
  window.addEventListener('pagehide', () => { if (current && current.persistent) current.sync(); });

  loadPage().then(() => {
    page.phase = 'ready';
    startButton.disabled = false;
    say(replaying ? 'Ready to replay: press Start.' : 'Press Start to play ' + bundle.world + ', or open a world file.');
  }, (error) => {
    page.phase = 'failed';
    say('The page cannot load: ' + error.message, true);
  });
})();

// The page's side of the browser build, run before the game starts: the saves folder on
// IndexedDB, the arguments from the page's address, device motion, and the first tap.
(function () {
  const SAVES = '/saves';
  const query = new URLSearchParams(location.search);

  // deadmiles' flags: the saves folder, then what the address asks for (?args=--seed%201,
  // ?scene=map, ?script=<the text of a QA script>).
  const args = ['--data-dir', SAVES];
  if (query.has('scene')) args.push('--scene', query.get('scene'));
  if (query.has('args')) args.push(...query.get('args').split(/\s+/).filter(Boolean));
  if (query.has('script')) args.push('--script', '/tmp/page-script.txt');
  Module.arguments = args;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (query.has('script')) FS.writeFile('/tmp/page-script.txt', query.get('script'));
    FS.mkdir('/tmp/shots'); // where a script's screenshots go
    FS.mkdir(SAVES);
    let refused = query.has('nostorage');
    if (!refused) {
      try {
        FS.mount(IDBFS, {}, SAVES);
      } catch (e) {
        refused = true;
      }
    }
    if (refused) {
      storageRefused('storage is switched off for this page');
      return;
    }
    // The saves are read before the game boots.
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) {
        FS.unmount(SAVES);
        storageRefused(String(err && (err.message || err.name) || err));
      } else {
        Module.dmStorage = true;
      }
      removeRunDependency('saves');
    });
  });

  function storageRefused(why) {
    Module.dmStorage = false;
    console.log('[web] this browser refuses storage (' + why + '): the run is kept in memory only');
    if (Module.dmShowLine) Module.dmShowLine('Saves are off in this browser: progress is lost when the page closes.');
  }

  // Copies the saves folder to IndexedDB; a request while one runs makes one more run after it,
  // so the last write is always covered.
  let syncing = false, again = false, retries = 0;
  Module.dmPendingSyncs = 0;
  Module.dmPersist = function () {
    if (!Module.dmStorage) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.dmPendingSyncs++;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.dmPendingSyncs--;
      // A file the store removed while the copy ran fails it; the next copy sees the folder
      // as it is by then.
      if (err && retries++ < 3) again = true;
      else if (err) console.log('[web] saving to IndexedDB failed: ' + (err.message || err));
      else retries = 0;
      if (again) {
        again = false;
        Module.dmPersist();
      } else if (Module.dmOnSynced) {
        Module.dmOnSynced();
      }
    });
  };

  // The gyroscope: the latest rotation rate, with the screen's turn at that moment.
  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }
  function listenMotion() {
    window.addEventListener('devicemotion', function (e) {
      const r = e.rotationRate;
      if (!r || (r.alpha === null && r.beta === null && r.gamma === null)) return;
      Module.dmMotion = { alpha: r.alpha || 0, beta: r.beta || 0, gamma: r.gamma || 0, angle: screenAngle() };
    });
  }
  // For the browser tests, a phone turning at a steady rate (?motion=alpha,beta,gamma), its
  // sensors allowed without the tap that asks for them.
  if (query.has('motion')) {
    const [alpha, beta, gamma] = query.get('motion').split(',').map(Number);
    setInterval(function () {
      window.dispatchEvent(new DeviceMotionEvent('devicemotion', { rotationRate: { alpha: alpha, beta: beta, gamma: gamma } }));
    }, 50);
  }
  // And a page put out of sight for a while (?hide=after_ms,for_ms).
  if (query.has('hide')) {
    const [after, duration] = query.get('hide').split(',').map(Number);
    let hidden = false;
    Object.defineProperty(document, 'hidden', { configurable: true, get: function () { return hidden; } });
    const flip = function (to) {
      hidden = to;
      document.dispatchEvent(new Event('visibilitychange'));
    };
    setTimeout(function () {
      flip(true);
      setTimeout(function () { flip(false); }, duration);
    }, after);
  }
  // For the measurements: the page's frame intervals between the QA script's lines
  // "measure start" and "measure end" (?measure).
  if (query.has('measure')) {
    const times = [];
    let on = false;
    const tick = function (t) {
      if (on) times.push(t);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    Module.dmMeasure = function (line) {
      if (line === 'script: measure start') on = true;
      if (line !== 'script: measure end') return;
      on = false;
      const gaps = times.slice(1).map(function (t, i) { return t - times[i]; }).sort(function (a, b) { return a - b; });
      const median = gaps.length ? gaps[Math.floor(gaps.length / 2)] : 0;
      console.log('[web] frame interval median ' + median.toFixed(2) + ' ms over ' + gaps.length + ' frames');
    };
  }
  const askMotion = typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function';
  if (!askMotion || query.has('motion')) listenMotion();

  // What a browser allows only in answer to a tap: full screen, the landscape lock, motion
  // where it asks first, and sound.
  function firstTap() {
    window.removeEventListener('pointerdown', firstTap, true);
    window.removeEventListener('keydown', firstTap, true);
    const root = document.documentElement;
    const full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    const lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    if (full && full.then) full.then(lock, function () {});
    else lock();
    if (askMotion) {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') listenMotion();
        else console.log('[web] motion sensors refused: the gyroscope is off');
      }, function () {});
    }
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  window.addEventListener('pointerdown', firstTap, true);
  window.addEventListener('keydown', firstTap, true);
})();

// For the browser tests: once the run is over and its saves are in IndexedDB, the pictures
// the script took go to the test server (?upload) and the page goes on to ?next.
(function () {
  const query = new URLSearchParams(location.search);
  Module.dmStopped = function (status) {
    console.log('[web] the game stopped with status ' + status);
    const uploads = [];
    if (query.has('upload')) {
      let names = [];
      try { names = FS.readdir('/tmp/shots').filter(function (n) { return n.endsWith('.png'); }); } catch (e) {}
      for (const name of names) {
        uploads.push(fetch('/upload/' + encodeURIComponent(name), { method: 'POST', body: FS.readFile('/tmp/shots/' + name) }));
      }
    }
    const settled = function () {
      if (Module.dmPendingSyncs > 0) return setTimeout(settled, 20);
      Promise.all(uploads).then(function () {
        if (!query.has('next')) return console.log('[web] done');
        console.log('[web] reloading into the next session');
        location.href = query.get('next');
      }, function (e) { console.log('[web] upload failed: ' + e); });
    };
    settled();
  };
})();

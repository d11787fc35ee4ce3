// The page's side of the browser build, run before the program starts: the data folder kept in
// the browser's lasting storage (IndexedDB), the back gesture, sound's first start, sharing,
// downloads and links. The program reaches it as Module.hbPage.
(function () {
  'use strict';
  const DATA = '/data';
  const page = {};
  Module.hbPage = page;

  // --- The data folder: an IndexedDB-backed folder, read in before the program starts and
  // written back after every frame that changed something in it, and when the page is hidden.
  // IDBFS writes a whole sync in one IndexedDB transaction, so a sync lands whole or not at all,
  // and the program finishes each save (file rename, store commit) inside one frame, so a sync
  // never sees half of one.
  let dirty = false, scheduled = false, syncing = false;
  function flush() {
    scheduled = false;
    if (!dirty || syncing) return;
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.warn('huebrush: could not store the data folder: ' + err);
      }
      if (dirty) flush();
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || (path !== DATA && path.indexOf(DATA + '/') !== 0)) return;
    dirty = true;
    if (!scheduled) {
      scheduled = true;
      setTimeout(flush, 0);  // after the frame that is running now
    }
  }
  page.flush = function () { dirty = true; flush(); };
  page.idle = function () { return !dirty && !syncing && !scheduled; };
  function watchWrites() {
    const wrap = function (name, pathOf) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(FS, arguments);
        changed(pathOf.apply(null, arguments));
        return result;
      };
    };
    wrap('write', function (stream) { return stream && stream.path; });
    wrap('rename', function (oldPath, newPath) { return newPath; });
    wrap('unlink', function (path) { return path; });
    wrap('rmdir', function (path) { return path; });
    wrap('mkdir', function (path) { return path; });
    wrap('truncate', function (path) { return typeof path === 'string' ? path : null; });
    wrap('ftruncate', function (fd) { const s = FS.getStream(fd); return s && s.path; });
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('huebrush-data');
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('huebrush: could not read the stored data folder: ' + err);
      }
      watchWrites();
      removeRunDependency('huebrush-data');
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') page.flush();
  });
  window.addEventListener('pagehide', function () { page.flush(); });

  // --- Back: the browser's back gesture is the game's back key. One history entry of our own
  // sits on top of the page's; going back from it comes to us, and it is put back at once.
  let backs = 0, leaving = false;
  history.pushState({ huebrush: true }, '');
  window.addEventListener('popstate', function () {
    if (leaving) return;
    backs++;
    history.pushState({ huebrush: true }, '');
  });
  page.takeBackGestures = function () { const n = backs; backs = 0; return n; };
  // Quitting from the menu: everything stored, then back past our two entries to wherever the
  // player came from. A page opened on its own has nowhere to go back to and simply stays.
  page.leave = function () {
    page.flush();
    leaving = true;
    history.go(-2);
    setTimeout(function () { leaving = false; }, 1000);
  };

  // --- Sound: browsers start audio only after a touch, click or key.
  function startSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (ctx && ctx.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.removeEventListener(t, startSound, true); });
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.addEventListener(t, startSound, true); });

  // --- The last frames' own times in milliseconds (the benchmark reads them).
  page.frameTimes = [];
  page.noteFrameTime = function (ms) {
    page.frameTimes.push(ms);
    if (page.frameTimes.length > 3600) page.frameTimes.splice(0, 1800);
  };

  // --- What leaves the game.
  page.download = function (name, bytes, type) {
    const blob = bytes instanceof Blob ? bytes : new Blob([bytes], { type: type });
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    page.downloads = (page.downloads || []).concat([name]);
  };
  page.copyText = function (text) {
    page.copied = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function () {});
    }
  };
  page.share = function (subject, text, paths) {
    const files = [];
    paths.forEach(function (p) {
      try {
        files.push(new File([FS.readFile(p)], p.split('/').pop(), { type: 'image/png' }));
      } catch (e) {
        console.warn('huebrush: cannot share ' + p + ': ' + e);
      }
    });
    const data = { title: subject, text: text, files: files };
    const fallBack = function () {
      files.forEach(function (f) { page.download(f.name, f, f.type); });
      page.copyText(text);
    };
    page.lastShare = { subject: subject, text: text, files: files.map(function (f) { return f.name; }) };
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).catch(function (e) { if (e.name !== 'AbortError') fallBack(); });
    } else {
      fallBack();
    }
  };
  page.openUrl = function (url) {
    page.opened = (page.opened || []).concat([url]);
    window.open(url, '_blank', 'noopener,noreferrer');
  };
})();

// The browser build's own replacements of Emscripten's system calls.
mergeInto(LibraryManager.library, {
  // A sync of a file on the saves folder (the store syncs after a purchase, at the day's end
  // and at each flush, as it does on the desktop) copies the folder to IndexedDB. Emscripten's
  // own sync would wait for IndexedDB by unwinding the stack from wherever fsync was called.
  // SDL's Web Audio calls the other two from its own JavaScript, which names no dependencies.
  fd_sync__deps: ['$SYSCALLS', '$autoResumeAudioContext', '$dynCall'],
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.node.mount.type.syncfs && Module.dmPersist) Module.dmPersist();
      return 0;
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});

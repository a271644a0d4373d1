// For the test programs under Node, whose files are the machine's own (NODERAWFS): an fsync
// flushes the real file, where Emscripten's own looks for a mount of its in-memory file systems
// that such a file does not have.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS', '$ERRNO_CODES'],
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined) require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      if (e && e.code === 'EINVAL') return 0; // a file system that cannot sync
      if (e && e.code && ERRNO_CODES[e.code]) return ERRNO_CODES[e.code];
      if (e && e.name === 'ErrnoError') return e.errno;
      return ERRNO_CODES.EIO;
    }
  }
});

// Two calls of the web build's programs that Emscripten's library gets wrong. The fsync: in the
// page, the fsync of the kept file or of its folder (a save's, after its rename) stores the file
// in the page's persistent storage (Storage.js) and waits for the storage to end, so that its
// failure fails the save: a full quota with ENOSPC, as a full disk, anything else with EIO. The
// fsync of any other file of the page is done, as its files are in memory. Under Node, whose
// files are the machine's own (NODERAWFS, the test programs), the real file is flushed. And
// utimensat, which gives Node's files milliseconds where Node takes seconds (a time set lands in
// the year 2038) and reads UTIME_NOW and UTIME_OMIT as times.
mergeInto(LibraryManager.library, {
  __syscall_utimensat__deps: ['$SYSCALLS', '$FS', '$ERRNO_CODES'],
  __syscall_utimensat: function (dirfd, path, times, flags) {
    try {
      path = SYSCALLS.calculateAt(dirfd, SYSCALLS.getStr(path), true);
      var Now = Date.now(), Old = FS.stat(path);
      var Given = function (At, Kept) {
        if (!times) return Now;
        var Time = times + At;
        var Seconds = {{{ makeGetValue('Time', C_STRUCTS.timespec.tv_sec, 'i32') }}};
        var Nanoseconds = {{{ makeGetValue('Time', C_STRUCTS.timespec.tv_nsec, 'i32') }}};
        if (Nanoseconds === 0x3fffffff) return Now; // UTIME_NOW
        if (Nanoseconds === 0x3ffffffe) return Kept; // UTIME_OMIT
        return Seconds * 1000 + Nanoseconds / 1e6;
      };
      var Access = Given(0, Old.atime.getTime()), Modified = Given({{{ C_STRUCTS.timespec.__size__ }}}, Old.mtime.getTime());
#if NODERAWFS
      FS.utime(path, Access / 1000, Modified / 1000);
#else
      // The in-memory files keep one time, the latest of the two given: the modification's.
      FS.utime(path, Modified, Modified);
#endif
      return 0;
    } catch (e) {
      if (e && e.name === 'ErrnoError') return -e.errno;
      if (e && e.code && ERRNO_CODES[e.code]) return -ERRNO_CODES[e.code];
      throw e;
    }
  },

  fd_sync__deps: ['$SYSCALLS', '$ERRNO_CODES'],
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e && e.errno ? e.errno : ERRNO_CODES.EBADF;
    }
    if (stream.nfd !== undefined) {
      try {
        require('fs').fsyncSync(stream.nfd);
        return 0;
      } catch (e) {
        if (e && e.code === 'EINVAL') return 0; // a file system that cannot sync
        return (e && e.code && ERRNO_CODES[e.code]) || ERRNO_CODES.EIO;
      }
    }
    var Storage = Module['rovellaStorage'];
    if (!Storage || !Storage.Keeps(stream.path)) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      Storage.Flush().then(function (Ended) {
        wakeUp(Ended === 0 ? 0 : Ended === 'full' ? ERRNO_CODES.ENOSPC : ERRNO_CODES.EIO);
      }, function () { wakeUp(ERRNO_CODES.EIO); });
    });
  }
});

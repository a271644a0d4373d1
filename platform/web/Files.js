// Two calls of the web build's programs that Emscripten's library gets wrong. The fsync: In the page, a file of a folder kept in the page's
// persistent storage (IDBFS) is flushed by storing the folder, and a failure of the storage (its
// quota full, the storage blocked) fails the fsync with EIO, so that the save reports it: the
// library's own fsync hands its wake-up a function in place of the error number, which reads as
// success. Under Node, whose files are the machine's own (NODERAWFS, the test programs), the
// real file is flushed. And utimensat, which gives Node's files milliseconds where Node takes
// seconds (a time set lands in the year 2038) and reads UTIME_NOW and UTIME_OMIT as times.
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
    var mount = stream.node && stream.node.mount;
    if (!mount || !mount.type.syncfs) return 0; // memory only: nothing to flush
    return Asyncify.handleSleep(function (wakeUp) {
      try {
        mount.type.syncfs(mount, false, function (error) {
          wakeUp(error ? ERRNO_CODES.EIO : 0);
        });
      } catch (e) {
        wakeUp(ERRNO_CODES.EIO);
      }
    });
  }
});

// The fsync of the web build's programs. In the page, a file of a folder kept in the page's
// persistent storage (IDBFS) is flushed by storing the folder, and a failure of the storage (its
// quota full, the storage blocked) fails the fsync with EIO, so that the save reports it: the
// library's own fsync hands its wake-up a function in place of the error number, which reads as
// success. Under Node, whose files are the machine's own (NODERAWFS, the test programs), the
// real file is flushed.
mergeInto(LibraryManager.library, {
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

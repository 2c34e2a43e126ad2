// Runs inside the program's module before main: the saves' folder is the browser's
// storage (IndexedDB), read in before the first frame and written back after each save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/save';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) {
      Module.hpStorageError = String(err.message || err);
      console.warn('honestpath: saves cannot be read from the browser: ' + Module.hpStorageError);
    }
    removeRunDependency('saves');
  });

  // One copy to the browser at a time; writes that come meanwhile are taken by one more
  // copy after it. A copy is one IndexedDB transaction: all of it lands, or none.
  var copying = false, again = false;
  Module.hpSyncs = 0;
  Module.hpSyncing = function () { return copying || again; };
  Module.hpSyncSaves = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err && !Module.hpStorageError) {
        Module.hpStorageError = String(err.message || err);
        console.warn('honestpath: the browser refused to store the saves: ' + Module.hpStorageError);
      }
      Module.hpSyncs++;
      if (again) { again = false; Module.hpSyncSaves(); }
    });
  };
});

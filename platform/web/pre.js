// Runs in the page before the game: the player's files, persistent storage, and sound on the first touch.

// The save and the settings file live under the home folder, which is the page's IndexedDB storage: it is
// read in before the game starts and written back by Module.sunfieldSync after every change.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
	var home = '/home/web_user';
	FS.mount(IDBFS, {}, home);
	addRunDependency('sunfield-storage');
	FS.syncfs(true, function (err) {
		if (err)
			console.error('sunfield: the browser storage could not be read (' + err + '); starting without it');
		removeRunDependency('sunfield-storage');
	});
	// Without this a browser may clear the storage, and the saved game with it, when space runs short.
	if (navigator.storage && navigator.storage.persist)
		navigator.storage.persist().then(function (granted) {
			console.log('sunfield: persistent storage ' + (granted ? 'granted' : 'not granted'));
		});
});

(function () {
	var busy = false; // a copy to IndexedDB is running
	var again = false; // something changed during it
	Module.sunfieldSyncs = 0; // copies finished, for tests
	// Whether a change is still on its way to IndexedDB.
	Module.sunfieldSyncPending = function () {
		return busy || again;
	};
	Module.sunfieldSync = function () {
		if (busy) {
			again = true;
			return;
		}
		busy = true;
		FS.syncfs(false, function (err) {
			busy = false;
			if (err)
				console.error('sunfield: the browser storage could not be written (' + err + ')');
			Module.sunfieldSyncs++;
			if (again) {
				again = false;
				Module.sunfieldSync();
			}
		});
	};
})();

// Browsers start sound suspended until the player touches the page; every sound context the game makes
// is resumed on a touch, a click or a key (touchend and pointerup are what phones count as a gesture).
(function () {
	var Original = window.AudioContext || window.webkitAudioContext;
	if (!Original)
		return;
	var made = [];
	function Tracked(options) {
		var context = new Original(options);
		made.push(context);
		return context;
	}
	Tracked.prototype = Original.prototype;
	window.AudioContext = Tracked;
	if (window.webkitAudioContext)
		window.webkitAudioContext = Tracked;
	function resume() {
		made.forEach(function (c) {
			if (c.state !== 'running' && c.state !== 'closed')
				c.resume();
		});
	}
	['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
		document.addEventListener(type, resume, true);
	});
	Module.sunfieldAudioContexts = made; // for tests
})();

// Questions for a test that drives the page (see app/lib/inspect.h).
Module.sunfieldInspect = function (question) {
	return Module.ccall('sunfield_inspect', 'string', ['string'], [question]);
};

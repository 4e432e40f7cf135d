// The browser build played in headless Chromium as on a phone: the start menu, Play, English, Start, a
// walk with a finger on the joystick, the Map in both orientations, and a reload that continues where
// the game was with the saved values. Run by scripts/web_test.sh:
//   node tests/web/browser_test.mjs URL SHOTS_DIR
// Prints one line per check and ends with "N passed, M failed"; exits 1 when something failed.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {connect} from './cdp.mjs';

const [pageUrl, shots] = process.argv.slice(2);
if (!pageUrl || !shots) {
	console.error('usage: node tests/web/browser_test.mjs URL SHOTS_DIR');
	process.exit(2);
}
const portrait = {width: 412, height: 915}; // CSS pixels of a common phone, upright
const pixelRatio = 2;

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
	if (ok)
		++passed;
	else
		++failed;
	console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
	return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Chromium with a fresh profile, its DevTools on a free port.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sunfield-chromium-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
	'--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
	'--autoplay-policy=user-gesture-required', // as on a phone: sound waits for a touch
	`--window-size=${portrait.width},${portrait.height}`];
if (process.getuid && process.getuid() === 0)
	flags.push('--no-sandbox'); // Chromium's sandbox refuses to run as root
// In a process group of its own, so that its helper processes end with it.
const browser = spawn(process.env.CHROMIUM || 'chromium', [...flags, 'about:blank'],
	{stdio: ['ignore', 'ignore', 'pipe'], detached: true});
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });
const deadline = setTimeout(() => {
	console.error('the browser test took longer than 5 minutes');
	finish(1);
}, 300000);

let cdpClient = null; // the DevTools connection, once made
async function finish(code) {
	clearTimeout(deadline);
	const ended = new Promise((resolve) => {
		if (browser.exitCode !== null || browser.signalCode !== null)
			resolve();
		else
			browser.once('exit', resolve);
	});
	if (cdpClient)
		cdpClient.send('Browser.close').catch(() => {});
	await Promise.race([ended, sleep(5000)]);
	try {
		process.kill(-browser.pid, 'SIGKILL'); // whatever of its group is left
	} catch (e) {}
	await sleep(200);
	try {
		fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
	} catch (e) {
		console.log(`  note: the browser profile ${profile} could not be removed (${e.code})`);
	}
	process.exit(code);
}

async function devtoolsUrl() {
	const file = path.join(profile, 'DevToolsActivePort');
	for (let i = 0; i < 200; ++i) {
		if (fs.existsSync(file)) {
			const [port, where] = fs.readFileSync(file, 'utf8').split('\n');
			if (port && where)
				return `ws://127.0.0.1:${port}${where}`;
		}
		if (browser.exitCode !== null)
			break;
		await sleep(100);
	}
	throw new Error(`Chromium did not start its DevTools:\n${browserLog}`);
}

async function main() {
	const cdp = await connect(await devtoolsUrl());
	cdpClient = cdp;
	const {targetId} = await cdp.send('Target.createTarget', {url: 'about:blank'});
	const {sessionId} = await cdp.send('Target.attachToTarget', {targetId, flatten: true});
	const send = (method, params) => cdp.send(method, params, sessionId);

	const consoleLines = [];
	let menuAt = null; // ms when the start menu was first drawn after the last navigation
	cdp.on('Runtime.consoleAPICalled', (p) => {
		const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
		consoleLines.push(text);
		if (text.includes('start menu shown') && menuAt === null)
			menuAt = Date.now();
		if (p.type === 'error' || /error|cannot|failed/i.test(text))
			console.log(`  page: ${text}`);
	});
	cdp.on('Runtime.exceptionThrown', (p) => console.log(`  page exception: ${p.exceptionDetails.text} ${p.exceptionDetails.exception?.description ?? ''}`));
	await send('Runtime.enable');
	await send('Page.enable');

	async function phone(size, landscape) {
		await send('Emulation.setDeviceMetricsOverride', {width: size.width, height: size.height,
			deviceScaleFactor: pixelRatio, mobile: true,
			screenOrientation: landscape ? {type: 'landscapePrimary', angle: 90} : {type: 'portraitPrimary', angle: 0}});
	}
	await phone(portrait, false);
	await send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});

	async function evaluate(expression) {
		const r = await send('Runtime.evaluate', {expression, returnByValue: true});
		if (r.exceptionDetails)
			throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
		return r.result.value;
	}
	const ask = (question) => evaluate(`Module.sunfieldInspect(${JSON.stringify(question)})`);
	async function until(what, test, ms = 30000) {
		const end = Date.now() + ms;
		let last;
		while (Date.now() < end) {
			try {
				last = await test();
				if (last)
					return last;
			} catch (e) {
				last = e.message;
			}
			await sleep(100);
		}
		throw new Error(`timed out waiting for ${what}`);
	}
	// Game screen pixels -> the page's CSS pixels, where touches land.
	async function toPage(x, y) {
		const k = await evaluate('Module.canvas.clientWidth / Module.canvas.width');
		return {x: x * k, y: y * k};
	}
	async function rectOf(target) {
		const answer = await ask(`rect ${target}`);
		const [x, y, w, h] = answer.split(' ').map(Number);
		if (answer === 'none' || [x, y, w, h].some(Number.isNaN))
			throw new Error(`${target} has no place on screen (${answer})`);
		return {x, y, w, h};
	}
	let touchId = 1;
	async function touch(type, at) {
		await send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x: at.x, y: at.y, id: touchId}]});
	}
	async function tap(target) {
		const r = await rectOf(target);
		const at = await toPage(r.x, r.y);
		await touch('touchStart', at);
		await sleep(60);
		await touch('touchEnd', at);
		++touchId;
	}
	const position = async (target) => (await ask(`position ${target}`)).split(' ').map(Number);
	const inScene = (name) => until(`the ${name} scene`, async () => (await ask('scene')) === name);
	async function load(how) {
		menuAt = null;
		const start = Date.now();
		await how();
		await until('the start menu', async () => menuAt !== null, 120000);
		return menuAt - start;
	}
	async function screenshot(name) {
		const {data} = await send('Page.captureScreenshot', {format: 'png'});
		const file = path.join(shots, name);
		fs.writeFileSync(file, Buffer.from(data, 'base64'));
		console.log(`  screenshot: ${file}`);
	}
	// Whether the object's rectangle lies inside the screen.
	async function onScreen(target) {
		const r = await rectOf(target);
		const [w, h] = (await ask('size')).split(' ').map(Number);
		return r.x - r.w / 2 >= -1 && r.y - r.h / 2 >= -1 && r.x + r.w / 2 <= w + 1 && r.y + r.h / 2 <= h + 1;
	}

	try {
		await play();
	} catch (e) {
		await screenshot('web-failure.png').catch(() => {});
		throw e;
	}
	const renderer = consoleLines.find((l) => l.includes('drawing with'));
	if (renderer)
		console.log(`  ${renderer}`);

	async function play() {
	// The first visit: a fresh profile, so no save.
	const firstLoad = await load(() => send('Page.navigate', {url: pageUrl}));
	console.log(`  page load to start menu: ${firstLoad} ms`);
	check(await ask('scene') === 'Menu', 'the page opens on the start menu');
	const canvas = await evaluate('[Module.canvas.width, Module.canvas.height, Module.canvas.clientWidth, Module.canvas.clientHeight]');
	check(canvas[0] === canvas[2] * pixelRatio && canvas[1] === canvas[3] * pixelRatio && canvas[2] === portrait.width,
		'the canvas is the page size times the pixel ratio', canvas.join(' '));
	check(await ask('active Canvas/Exit') === 'false', 'no exit button in a browser');
	// A phone keeps sound suspended until a touch; headless Chromium may not, so it is suspended here.
	const states = 'Module.sunfieldAudioContexts.map((c) => c.state)';
	await send('Runtime.evaluate', {expression: 'Promise.all(Module.sunfieldAudioContexts.map((c) => c.suspend()))', awaitPromise: true});
	const soundBefore = await evaluate(states);

	await tap('Canvas/Play');
	await inScene('Character');
	check(true, 'a touch on Play opens the character scene');
	const soundAfter = await until('the sound running', async () => {
		const now = await evaluate(states);
		return now.length > 0 && now.every((st) => st === 'running') && now;
	}, 5000).catch(async () => evaluate(states));
	check(soundBefore.every((st) => st === 'suspended') && soundAfter.length > 0 && soundAfter.every((st) => st === 'running'),
		'sound starts on the first touch', `before ${soundBefore.join(',') || 'none'}, after ${soundAfter.join(',') || 'none'}`);
	await until('the language panel', async () => (await ask('active Canvas/Language')) === 'true');
	await tap('Canvas/Language/English');
	check(await until('English', async () => (await ask('string Zabane Bazi')) === 'English'), 'English is chosen');
	await tap('Canvas/Start');
	await inScene('Map');
	check(true, 'Start opens the Map');
	await sleep(500);

	// A finger on the joystick, dragged to the right edge of its background and held there.
	const from = await position('PLAYER');
	const stick = await rectOf('Canvas/Hud/Joystick');
	const centre = await toPage(stick.x, stick.y);
	const edge = await toPage(stick.x + stick.w / 2, stick.y);
	await touch('touchStart', centre);
	await sleep(100);
	await touch('touchMove', edge);
	await sleep(1500);
	await touch('touchEnd', edge);
	++touchId;
	const to = await position('PLAYER');
	check(to[0] - from[0] > 2 && Math.abs(to[1] - from[1]) < 1, 'the joystick walks the player right',
		`${from.join(',')} -> ${to.join(',')}`);

	// The Map upright and on its side: the HUD keeps to the screen's edges.
	check(await onScreen('Canvas/Hud/Joystick'), 'upright: the joystick is on the screen');
	await screenshot('web-map-portrait.png');
	const landscape = {width: portrait.height, height: portrait.width};
	await phone(landscape, true);
	await until('the landscape canvas', async () => (await ask('size')) === `${landscape.width * pixelRatio} ${landscape.height * pixelRatio}`, 10000);
	await sleep(500);
	check(await onScreen('Canvas/Hud/Joystick'), 'on its side: the joystick is on the screen');
	const stickWide = await rectOf('Canvas/Hud/Joystick');
	check(stickWide.x < landscape.width * pixelRatio / 2 && stickWide.y > landscape.height * pixelRatio / 2,
		'on its side: the joystick keeps to the lower left', `${stickWide.x},${stickWide.y}`);
	await screenshot('web-map-landscape.png');
	await phone(portrait, false);
	await until('the portrait canvas', async () => (await ask('size')) === `${portrait.width * pixelRatio} ${portrait.height * pixelRatio}`, 10000);

	// The walk reaches the save, and the save the browser's storage.
	const here = await position('PLAYER');
	await until('the position saved', async () =>
		Math.abs(Number(await ask('float PosXMap')) - here[0]) < 0.05 && Math.abs(Number(await ask('float PosYMap')) - here[1]) < 0.05, 20000);
	await until('the save written', async () => (await ask('written')) === 'true', 10000);
	await until('the save copied to the browser storage', async () => !(await evaluate('Module.sunfieldSyncPending()')), 10000);
	const saved = {};
	for (const q of ['float PosXMap', 'float PosYMap', 'string LevelName', 'string Zabane Bazi', 'int Day'])
		saved[q] = await ask(q);

	// A reload: the same storage, a new game process.
	const secondLoad = await load(() => send('Page.reload', {ignoreCache: true}));
	console.log(`  reload to start menu: ${secondLoad} ms`);
	for (const q of Object.keys(saved))
		check(await ask(q) === saved[q], `after the reload ${q} is ${saved[q]}`, await ask(q));
	await tap('Canvas/Play');
	await inScene('Map');
	check(true, 'Play continues on the Map (no character scene)');
	await sleep(300);
	const back = await position('PLAYER');
	check(Math.abs(back[0] - Number(saved['float PosXMap'])) < 0.05 && Math.abs(back[1] - Number(saved['float PosYMap'])) < 0.05,
		'the player stands where he was', `${back.join(',')} saved ${saved['float PosXMap']},${saved['float PosYMap']}`);

	// A damaged save in the browser's storage is handled as on the desktop: it is moved aside, the backup
	// (or a new game) takes its place, and the player is told on the start menu.
	const dir = '/home/web_user/.local/share/sunfield';
	const listing = () => evaluate(`Module.FS.readdir(${JSON.stringify(dir)}).filter((f) => f[0] !== '.').sort()`);
	await evaluate('Module.pauseMainLoop()'); // no flush may mend the file before the reload
	const hadBackup = (await listing()).includes('save.db.bak');
	await evaluate(`(() => {
		const FS = Module.FS, dir = ${JSON.stringify(dir)};
		FS.writeFile(dir + '/save.db', new Uint8Array(8192).fill(0x5a));
		for (const f of ['save.db-wal', 'save.db-shm'])
			if (FS.readdir(dir).includes(f))
				FS.unlink(dir + '/' + f);
	})()`);
	await evaluate('Module.sunfieldSync()');
	await until('the damaged file copied to the storage', async () => !(await evaluate('Module.sunfieldSyncPending()')), 10000);
	await load(() => send('Page.reload', {ignoreCache: true}));
	const files = await listing();
	check(files.some((f) => f.startsWith('save.db.damaged-')), 'the damaged save is kept aside', files.join(' '));
	const notice = await ask('text Canvas/Notice');
	check(notice !== '' && notice !== 'none', 'the start menu tells the player', notice);
	if (hadBackup) {
		check(await ask('string Zabane Bazi') === 'English', 'the backup is restored: the language is kept',
			await ask('string Zabane Bazi'));
	} else {
		check(await ask('string LevelName') === '', 'no backup: a new game', await ask('string LevelName'));
	}
	}
}

main().then(() => {
	console.log(`${passed} passed, ${failed} failed`);
	finish(failed ? 1 : 0);
}, (e) => {
	++failed;
	console.log(`FAIL ${e.message}`);
	console.log(`${passed} passed, ${failed} failed`);
	finish(1);
});

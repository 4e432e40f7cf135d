// Serves the browser build on a local port: node scripts/web_serve.mjs DIR [--host ADDRESS] [--port N].
// Port 0 picks a free one; the first line printed is "serving http://HOST:PORT/". Files are sent gzipped
// to browsers that take it (compressed once, kept in memory) and never cached by the browser, so a
// rebuilt game is what the next reload gets.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const root = path.resolve(args[0] || 'build/web/app');
const option = (name, fallback) => {
	const i = args.indexOf(name);
	return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const host = option('--host', '127.0.0.1');
const port = Number(option('--port', '8080'));

const types = {
	'.html': 'text/html; charset=utf-8',
	'.js': 'text/javascript; charset=utf-8',
	'.wasm': 'application/wasm',
	'.data': 'application/octet-stream',
	'.png': 'image/png',
	'.json': 'application/json',
};
const packed = new Map(); // path -> {mtime, gzip}

function gzipped(file, stat) {
	const known = packed.get(file);
	if (known && known.mtime === stat.mtimeMs)
		return known.gzip;
	const gzip = zlib.gzipSync(fs.readFileSync(file), {level: 6});
	packed.set(file, {mtime: stat.mtimeMs, gzip});
	return gzip;
}

const server = http.createServer((req, res) => {
	let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
	if (name === '/')
		name = '/sunfield.html';
	const file = path.join(root, path.normalize(name));
	if (!file.startsWith(root + path.sep) || (req.method !== 'GET' && req.method !== 'HEAD')) {
		res.writeHead(404).end();
		return;
	}
	fs.stat(file, (err, stat) => {
		if (err || !stat.isFile()) {
			res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
			return;
		}
		const headers = {
			'Content-Type': types[path.extname(file)] || 'application/octet-stream',
			'Cache-Control': 'no-cache',
		};
		let body;
		if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
			body = gzipped(file, stat);
			headers['Content-Encoding'] = 'gzip';
		} else {
			body = fs.readFileSync(file);
		}
		headers['Content-Length'] = body.length;
		res.writeHead(200, headers);
		res.end(req.method === 'HEAD' ? undefined : body);
	});
});

server.listen(port, host, () => {
	const address = server.address();
	console.log(`serving http://${host}:${address.port}/ from ${root}`);
});

// A DevTools protocol client for a local Chromium over a minimal WebSocket client (Node's own http
// upgrade; no packages): send(method, params, sessionId) resolves with the result, on(event, fn) listens.
import http from 'node:http';
import crypto from 'node:crypto';

export async function connect(wsUrl) {
	const url = new URL(wsUrl);
	const socket = await new Promise((resolve, reject) => {
		const req = http.request({
			host: url.hostname,
			port: url.port,
			path: url.pathname,
			headers: {
				Connection: 'Upgrade',
				Upgrade: 'websocket',
				'Sec-WebSocket-Key': crypto.randomBytes(16).toString('base64'),
				'Sec-WebSocket-Version': '13',
			},
		});
		req.on('upgrade', (res, sock, head) => {
			if (head.length)
				sock.unshift(head);
			resolve(sock);
		});
		req.on('response', (res) => reject(new Error(`no WebSocket upgrade: HTTP ${res.statusCode}`)));
		req.on('error', reject);
		req.end();
	});
	socket.setNoDelay(true);

	let nextId = 1;
	const pending = new Map(); // id -> {resolve, reject, method}
	const listeners = new Map(); // event -> [fn]
	let buffer = Buffer.alloc(0);
	let message = []; // fragments of the message being read

	function frame(opcode, payload) {
		const mask = crypto.randomBytes(4);
		const n = payload.length;
		const head = n < 126 ? Buffer.from([0x80 | opcode, 0x80 | n])
			: n < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, n >> 8, n & 255])
			: Buffer.concat([Buffer.from([0x80 | opcode, 0x80 | 127]), (() => {
				const b = Buffer.alloc(8);
				b.writeBigUInt64BE(BigInt(n));
				return b;
			})()]);
		const body = Buffer.alloc(n);
		for (let i = 0; i < n; ++i)
			body[i] = payload[i] ^ mask[i & 3];
		socket.write(Buffer.concat([head, mask, body]));
	}

	function deliver(text) {
		const msg = JSON.parse(text);
		if (msg.id !== undefined && pending.has(msg.id)) {
			const p = pending.get(msg.id);
			pending.delete(msg.id);
			if (msg.error)
				p.reject(new Error(`${p.method}: ${msg.error.message}`));
			else
				p.resolve(msg.result);
		} else if (msg.method) {
			for (const fn of listeners.get(msg.method) || [])
				fn(msg.params, msg.sessionId);
		}
	}

	socket.on('data', (chunk) => {
		buffer = Buffer.concat([buffer, chunk]);
		for (;;) {
			if (buffer.length < 2)
				return;
			const fin = (buffer[0] & 0x80) !== 0, opcode = buffer[0] & 0x0f;
			let len = buffer[1] & 0x7f, at = 2;
			if (len === 126) {
				if (buffer.length < 4)
					return;
				len = buffer.readUInt16BE(2);
				at = 4;
			} else if (len === 127) {
				if (buffer.length < 10)
					return;
				len = Number(buffer.readBigUInt64BE(2));
				at = 10;
			}
			if (buffer.length < at + len)
				return;
			const payload = buffer.subarray(at, at + len);
			buffer = buffer.subarray(at + len);
			if (opcode === 0x9)
				frame(0xa, payload); // ping: pong
			else if (opcode === 0x8)
				socket.end();
			else if (opcode === 0x1 || opcode === 0x0) {
				message.push(Buffer.from(payload));
				if (fin) {
					const text = Buffer.concat(message).toString('utf8');
					message = [];
					deliver(text);
				}
			}
		}
	});
	socket.on('close', () => {
		for (const p of pending.values())
			p.reject(new Error(`${p.method}: the browser closed the connection`));
		pending.clear();
	});

	return {
		send(method, params = {}, sessionId) {
			const id = nextId++;
			const msg = {id, method, params};
			if (sessionId)
				msg.sessionId = sessionId;
			frame(0x1, Buffer.from(JSON.stringify(msg)));
			return new Promise((resolve, reject) => pending.set(id, {resolve, reject, method}));
		},
		on(event, fn) {
			if (!listeners.has(event))
				listeners.set(event, []);
			listeners.get(event).push(fn);
		},
		close() {
			frame(0x8, Buffer.alloc(0));
			socket.destroy();
		},
	};
}

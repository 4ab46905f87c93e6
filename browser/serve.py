#!/usr/bin/env python3
"""Serves the browser build's folder over http, compressed as a web server would send it.

Files go out gzip-compressed to a browser that takes it (compressed once, kept beside the file
as NAME.gz while it is newer than NAME). The browser tests also take pictures back: a POST to
/upload/NAME writes NAME into the upload folder, when one is given."""
import argparse
import gzip
import http.server
import os
import shutil
import sys
import threading

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
}


def compressed(path):
    """NAME.gz beside NAME, made again when NAME changed."""
    gz = path + '.gz'
    if not os.path.exists(gz) or os.path.getmtime(gz) < os.path.getmtime(path):
        tmp = gz + '.tmp'
        with open(path, 'rb') as src, gzip.open(tmp, 'wb', compresslevel=9) as dst:
            shutil.copyfileobj(src, dst)
        os.replace(tmp, gz)
    return gz


def make_handler(root, uploads):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            name = self.path.split('?', 1)[0].lstrip('/') or 'index.html'
            path = os.path.realpath(os.path.join(root, name))
            if not path.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(path) or path.endswith('.gz'):
                self.send_error(404)
                return
            ext = os.path.splitext(path)[1]
            body_path = path
            gzipped = 'gzip' in self.headers.get('Accept-Encoding', '') and ext in TYPES and ext != '.png'
            if gzipped:
                body_path = compressed(path)
            size = os.path.getsize(body_path)
            self.send_response(200)
            self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
            self.send_header('Content-Length', str(size))
            self.send_header('Cache-Control', 'no-cache')
            if gzipped:
                self.send_header('Content-Encoding', 'gzip')
            self.end_headers()
            with open(body_path, 'rb') as f:
                shutil.copyfileobj(f, self.wfile)
            self.server.sent_bytes += size

        def do_POST(self):
            length = int(self.headers.get('Content-Length', '0'))
            data = self.rfile.read(length)
            name = os.path.basename(self.path.split('?', 1)[0])
            if not uploads or not self.path.startswith('/upload/') or not name:
                self.send_error(404)
                return
            with open(os.path.join(uploads, name), 'wb') as f:
                f.write(data)
            self.send_response(204)
            self.send_header('Content-Length', '0')
            self.end_headers()

    return Handler


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    sent_bytes = 0


def start(root, host='127.0.0.1', port=0, uploads=None):
    """A server in a thread; returns it (its address is server.server_address)."""
    server = Server((host, port), make_handler(root, uploads))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    server = Server((args.host, args.port), make_handler(args.root, None))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""The browser tests of ./web --check: the built page in headless Chromium (software WebGL).

Each case serves build/web/ on 127.0.0.1, opens the page with a QA script in its address (the
game's own script runner; its lines come back on the browser's console), and reads the result.
  check.py BUILD_WEB_DIR [--only NAME] [--keep DIR]"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
START = re.compile(r'CONSOLE(?:\(\d+\)|:\d+)\] "(.*)$')
END = re.compile(r'", source: [^"]*$')


def script(name):
    with open(os.path.join(HERE, 'scripts', name)) as f:
        return f.read()


def chromium_command(profile, url, size='1280,720'):
    cmd = ['chromium', '--headless=new']
    if os.geteuid() == 0:
        cmd.append('--no-sandbox')  # Chromium refuses to run as root with its sandbox
    cmd += ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--enable-logging=stderr',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--no-default-browser-check', '--autoplay-policy=no-user-gesture-required',
            '--user-data-dir=' + profile, '--window-size=' + size, url]
    return cmd


class Page:
    """One Chromium over one address until the page says it is done (or the time is up)."""

    def __init__(self, url, profile, timeout, done='[web] done', size='1280,720'):
        self.lines = []
        self.started = time.monotonic()
        proc = subprocess.Popen(chromium_command(profile, url, size), stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, errors='replace')
        finished = threading.Event()

        def read():
            pending = None  # a console message over several lines of Chromium's log
            for raw in proc.stderr:
                if pending is None:
                    m = START.search(raw)
                    if not m:
                        continue
                    pending = m.group(1)
                else:
                    pending += '\n' + raw.rstrip('\n')
                end = END.search(pending)
                if not end:
                    continue
                line = pending[:end.start()]
                pending = None
                self.lines.append(line)
                if done in line or 'Aborted(' in line or line.startswith('Uncaught '):
                    finished.set()
        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        self.timed_out = not finished.wait(timeout)
        self.seconds = time.monotonic() - self.started
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        reader.join(5)

    def has(self, text):
        return any(text in line for line in self.lines)

    def find(self, pattern):
        for line in self.lines:
            m = re.search(pattern, line)
            if m:
                return m
        return None


def png_pixels(path):
    """Width, height, channels and the unfiltered rows of an 8-bit PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, width, height, channels = 8, b'', 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, _, color = struct.unpack('>IIBB', body[:10])
            channels = {0: 1, 2: 3, 4: 2, 6: 4}[color]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        prev = row
    return width, height, channels, rows


def png_not_blank(path):
    """A picture of a scene has many colours; a blank or failed frame has one or two."""
    width, height, channels, rows = png_pixels(path)
    colours = set()
    for y in range(0, height, max(1, height // 48)):
        for x in range(0, width, max(1, width // 48)):
            colours.add(rows[y][x * channels:x * channels + 3])
    return len(colours) >= 16, f'{len(colours)} colours over {width}x{height}'


class Run:
    def __init__(self, out, keep):
        self.out = out
        self.keep = keep
        self.failures = []
        self.figures = {}
        self.uploads = tempfile.mkdtemp(prefix='dm-web-shots-')
        self.server = serve.start(out, uploads=self.uploads)
        self.base = 'http://127.0.0.1:%d/index.html' % self.server.server_address[1]

    def url(self, text=None, **params):
        query = dict(params)
        if text is not None:
            query['script'] = text
        return self.base + '?' + urllib.parse.urlencode(query, quote_via=urllib.parse.quote)

    def expect(self, name, ok, detail, page=None):
        print(('ok   ' if ok else 'FAIL ') + name + (': ' + detail if detail else ''), flush=True)
        if not ok:
            self.failures.append(name)
            if page is not None:
                print('  last console lines:')
                for line in page.lines[-25:]:
                    print('    ' + line[:300])

    def script_passed(self, page):
        m = page.find(r'^script: ok, (\d+) commands')
        return m is not None and not page.timed_out

    def boot_to_level(self):
        profile = tempfile.mkdtemp(prefix='dm-web-profile-')
        page = Page(self.url(script('boot_to_level.txt'), upload=1), profile, timeout=240)
        self.expect('boot: the script runs to level_start in the page', self.script_passed(page),
                    'timed out' if page.timed_out else '', page)
        self.expect('boot: the renderer runs on WebGL 2', page.has('WebGL 2'),
                    (page.find(r'\[client\] .*OpenGL.*') or [''])[0], page)
        self.expect('boot: no error lines', not page.find(r'\[error\]|Aborted\(|^Uncaught '),
                    (page.find(r'\[error\].*|Aborted\(.*|^Uncaught .*') or [''])[0], page)
        at = page.find(r'^\[web\] at (\d+) ms: script: character screen')
        if at:
            self.figures['page load to the character screen (ms)'] = int(at.group(1))
        frame = page.find(r'frame_ms_median=([0-9.]+)')
        if frame:
            self.figures['level_start frame time, median (ms)'] = float(frame.group(1))
        shot = os.path.join(self.uploads, 'level_start.png')
        if os.path.exists(shot):
            ok, detail = png_not_blank(shot)
            self.expect('boot: the level_start picture is not blank', ok, detail)
            if self.keep:
                shutil.copy(shot, os.path.join(self.keep, 'level_start.png'))
        else:
            self.expect('boot: the level_start picture is taken', False, 'no picture came back', page)
        shutil.rmtree(profile, ignore_errors=True)

    def saves_across_reload(self):
        # One browser profile and one page, which reloads itself from one session into the next:
        # after the first run's end, then right after the purchase (before the game's own
        # flush at the end of a run).
        profile = tempfile.mkdtemp(prefix='dm-web-profile-')
        third = self.url(script('saves_third.txt'))
        second = self.url(script('saves_second.txt'), next=third)
        page = Page(self.url(script('saves_first.txt'), next=second), profile, timeout=300,
                    done='[web] done', )
        # The first two sessions end in a reload; the third one's "done" ends the case.
        sessions, current = [], []
        for line in page.lines:
            current.append(line)
            if line in ('script: reload', '[web] reloading into the next session', '[web] done'):
                sessions.append(current)
                current = []
        if current:
            sessions.append(current)
        failures = lambda lines: [line for line in lines if re.match(r'script: /.*: ', line)]
        names = ['saves: a first session stores money at its end', 'saves: after a reload the handgun is bought',
                 'saves: after a reload right after the purchase the money and the weapon are kept']
        for i, name in enumerate(names):
            lines = sessions[i] if i < len(sessions) else []
            ended = any(line == 'script: reload' or re.match(r'script: ok, ', line) for line in lines)
            self.expect(name, ended and not failures(lines), '; '.join(failures(lines)) or
                        ('' if ended else 'the session did not end'), page if not ended else None)
        shutil.rmtree(profile, ignore_errors=True)

    def devices(self):
        profile = tempfile.mkdtemp(prefix='dm-web-profile-')
        page = Page(self.url(script('motion.txt'), motion='0,0,-40'), profile, timeout=120)
        self.expect("motion: the page's device motion is the gyroscope", self.script_passed(page), '', page)
        page = Page(self.url(script('hidden_page.txt'), scene='level_start', hide='4000,1500'), profile, timeout=120)
        self.expect('hidden page: the level pauses and goes on', self.script_passed(page), '', page)
        shutil.rmtree(profile, ignore_errors=True)

    def storage_refused(self):
        profile = tempfile.mkdtemp(prefix='dm-web-profile-')
        page = Page(self.url(script('storage_refused.txt'), nostorage=1), profile, timeout=180)
        self.expect('storage refused: the game runs from memory and says so once',
                    self.script_passed(page) and sum('refuses storage' in line for line in page.lines) == 1, '', page)
        shutil.rmtree(profile, ignore_errors=True)


def measure(run, native):
    """level_start's frame time in the page and in the native program on the same script."""
    profile = tempfile.mkdtemp(prefix='dm-web-profile-')
    page = Page(run.url(script('measure_level.txt'), scene='level_start', args='--stats --seed 1', measure=1),
                profile, timeout=240)
    print('browser: ' + (page.find(r'^\[web\] frame interval .*') or ['no frame intervals'])[0])
    m = page.find(r'frame_ms_median=([0-9.]+)')
    print('browser: ' + (page.find(r'^stats: .*') or ['no stats line'])[0])
    shutil.rmtree(profile, ignore_errors=True)
    if not native:
        return
    data = tempfile.mkdtemp(prefix='dm-native-')
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as f:
        f.write(script('measure_level.txt'))
    out = subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 1920x1080x24', native, '--scene', 'level_start',
                          '--width', '1280', '--height', '577', '--script', f.name, '--stats', '--seed', '1',
                          '--data-dir', data], capture_output=True, text=True).stdout
    n = re.search(r'frame_ms_median=([0-9.]+)', out)
    print('native: ' + (re.search(r'^stats: .*', out, re.M) or ['no stats line'])[0])
    if m and n:
        print(f'figure: level_start frame time browser/native = {float(m.group(1)) / float(n.group(1)):.2f}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out')
    parser.add_argument('--only')
    parser.add_argument('--keep', help='copy the pictures here')
    parser.add_argument('--measure', metavar='NATIVE_DEADMILES', nargs='?', const='',
                        help='only measure level_start frame times (against this native program)')
    args = parser.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    run = Run(args.out, args.keep)
    if args.measure is not None:
        measure(run, args.measure)
        return 0
    cases = [run.boot_to_level, run.saves_across_reload, run.storage_refused, run.devices]
    for case in cases:
        if args.only and args.only not in case.__name__:
            continue
        case()
    sizes = {}
    for name in ('index.html', 'deadmiles.js', 'deadmiles.wasm', 'deadmiles.data'):
        path = os.path.join(args.out, name)
        sizes[name] = (os.path.getsize(path), os.path.getsize(serve.compressed(path)))
    total = sum(c for _, c in sizes.values())
    print('sizes (bytes, as built / gzip as served): ' +
          ', '.join(f'{n} {a}/{c}' for n, (a, c) in sizes.items()) + f'; transferred {total}')
    for k, v in run.figures.items():
        print(f'figure: {k} = {v}')
    shutil.rmtree(run.uploads, ignore_errors=True)
    if run.failures:
        print(f'web check: {len(run.failures)} failed')
        return 1
    print('web check: all passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())

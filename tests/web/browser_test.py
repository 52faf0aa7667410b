#!/usr/bin/env python3
"""End-to-end tests of the web page in headless Chromium. Each case serves the
built page on 127.0.0.1, drives it through the DevTools protocol and compares
the canvas, pixel for pixel, with the headless front-end's --screenshot of the
same world, seed and key script.

    browser_test.py CASE --page DIR --yrk PATH [--browser chromium|firefox] [--keep DIR]

CASE: replay, typed_keys, sound, open_world, drop_world, bad_input,
save_restore (or all). Exit status 0 when the case passes, 1 when it fails,
77 when there is no such browser or it cannot run the case."""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp_pipe  # noqa: E402
import marionette  # noqa: E402
from pictures import PictureError, differences, read_png, write_png  # noqa: E402

BROWSERS = {"chromium": (cdp_pipe.find_chromium, cdp_pipe.Browser, cdp_pipe.CdpError),
            "firefox": (marionette.find_firefox, marionette.Browser, marionette.MarionetteError)}

# The start-up questions (keyboard, colour), then the title screen.
TITLE = "K C WAIT:30"
PLAY = TITLE + " P WAIT:50 RIGHT WAIT:30"


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


CANVAS_PIXELS = """(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
  return [canvas.width, canvas.height, btoa(text)];
})()"""


def canvas_picture(browser):
    width, height, text = browser.evaluate(CANVAS_PIXELS)
    return width, height, base64.b64decode(text)


# ---- the two front-ends -------------------------------------------------------

class Session:
    """The served page, one browser, and a scratch folder."""

    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="yrk-web-test-")
        handler = functools.partial(QuietHandler, directory=args.page)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.browser = BROWSERS[args.browser][1](args.browser_path)
        self.world_files = json.load(open(os.path.join(args.page, "world", "files.json")))
        self.runs = 0

    def close(self):
        self.browser.close()
        self.server.shutdown()
        if self.args.keep:
            shutil.copytree(self.work, self.args.keep, dirs_exist_ok=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def bundled_files(self):
        return {name: open(os.path.join(self.args.page, "world", name), "rb").read()
                for name in self.world_files["files"]}

    def folder(self, name, files):
        """A folder holding files (name -> bytes), as the page's engine folder would."""
        path = os.path.join(self.work, name)
        os.makedirs(path, exist_ok=True)
        for file_name, data in files.items():
            with open(os.path.join(path, file_name), "wb") as f:
                f.write(data)
        return path

    def headless(self, folder, world, keys, seed=5, linger=50):
        """The headless front-end's screenshot of the run, made in folder."""
        shot = os.path.join(self.work, "expected-%d.png" % len(os.listdir(self.work)))
        run = subprocess.run([self.args.yrk, "--headless", "--seed", str(seed), "--keys", keys,
                              "--linger", str(linger), "--screenshot", shot, world],
                             cwd=folder, capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            raise Failure("the headless run failed (%d): %s" % (run.returncode, run.stderr))
        return read_png(shot)

    def open_page(self, keys=None, seed=5, linger=50):
        query = {} if keys is None else {"seed": seed, "keys": keys, "linger": linger}
        url = self.base + "index.html" + ("?" + urllib.parse.urlencode(query) if query else "")
        self.browser.navigate(url)
        self.browser.wait_for("window.yrkPage && window.yrkPage.phase === 'ready'", what="the page to load")
        self.runs = 0

    def press_start(self):
        self.browser.click("#start")
        self.runs += 1
        self.wait_run_started()

    def wait_run_started(self):
        self.browser.wait_for("window.yrkPage.runs === %d" % self.runs, what="run %d to start" % self.runs)

    def wait_run_ended(self):
        self.browser.wait_for("window.yrkPage.runs === %d && window.yrkPage.phase === 'ended'" % self.runs,
                              timeout_s=120, what="run %d to end" % self.runs)

    def expect_canvas(self, expected, what):
        got = canvas_picture(self.browser)
        problem = differences(got, expected)
        if problem:
            write_png(os.path.join(self.work, "canvas.png"), got)
            write_png(os.path.join(self.work, "expected.png"), expected)
            raise Failure(what + ": the canvas is not the headless screenshot: " + problem)

    def wait_canvas(self, expected, what, timeout_s=60):
        """Waits until the canvas shows expected (a real-time run gets there by itself)."""
        deadline = time.monotonic() + timeout_s
        while True:
            got = canvas_picture(self.browser)
            if differences(got, expected) is None:
                return
            if time.monotonic() > deadline:
                self.expect_canvas(expected, what)
            time.sleep(0.2)

    def choose_files(self, files):
        """Chooses files (name -> bytes) with the page's file input."""
        folder = self.folder("chosen-%d" % self.runs, files)
        self.browser.set_files("#world-file", [os.path.join(folder, name) for name in files])


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


# ---- the cases ------------------------------------------------------------------

def case_replay(s):
    """Start, P and an arrow from a key script on the virtual clock: the canvas
    is the headless screenshot of the same run."""
    keys = PLAY
    expected = s.headless(s.folder("replay", s.bundled_files()), stem(s.world_files["world"]), keys)
    s.open_page(keys)
    s.press_start()
    s.wait_run_ended()
    s.expect_canvas(expected, "the replayed run")
    # The page loads nothing but its own files (where the driver can tell).
    foreign = [url for url in getattr(s.browser, "requests", []) if not url.startswith(s.base)
               and url != "about:blank" and not url.startswith(("data:", "blob:"))]
    if foreign:
        raise Failure("the page reached beyond its own files: " + ", ".join(foreign[:5]))
    if hasattr(s.browser, "requests") and not any(url.endswith("yrk.wasm") for url in s.browser.requests):
        raise Failure("the requests were not seen")


def case_typed_keys(s):
    """Real key events on the page in real time: once the board settles the
    canvas is the headless screenshot of the same keys."""
    folder = s.folder("typed", s.bundled_files())
    world = stem(s.world_files["world"])
    # The play board is still once the welcome message has gone.
    expected = s.headless(folder, world, PLAY + " WAIT:800")
    s.open_page()
    s.press_start()
    b = s.browser
    for key, code, key_code in (("k", "KeyK", 75), ("c", "KeyC", 67)):
        b.press_key(key, code, key_code, text=key)
    title = s.headless(folder, world, TITLE)
    wait_region(s, title, columns=(60, 80), what="the title sidebar")
    b.press_key("p", "KeyP", 80, text="p")
    play_paused = s.headless(folder, world, TITLE + " P WAIT:50")
    wait_region(s, play_paused, columns=(60, 80), what="the play sidebar")
    b.press_key("ArrowRight", "ArrowRight", 39)
    s.wait_canvas(expected, "after P and an arrow typed")


def case_sound(s):
    """The speaker reaches the page's audio node: walking into the guide
    plays a tune (the headless recording of the same keys is not silent)."""
    b = s.browser
    s.open_page()
    s.press_start()
    for key, code, key_code in (("k", "KeyK", 75), ("c", "KeyC", 67)):
        b.press_key(key, code, key_code, text=key)
    folder = s.folder("typed", s.bundled_files())
    wait_region(s, s.headless(folder, stem(s.world_files["world"]), TITLE), columns=(60, 80), what="the title")
    b.press_key("p", "KeyP", 80, text="p")
    wait_region(s, s.headless(folder, stem(s.world_files["world"]), TITLE + " P WAIT:50"), columns=(60, 80),
                what="the play sidebar")
    if b.evaluate("window.yrkPage.audioPeak") != 0:
        raise Failure("sound before any was played")
    # Steps paced as a player walks, each a separate press.
    for key, key_code in (("ArrowRight", 39),) * 3 + (("ArrowUp", 38),) * 3:
        b.press_key(key, key, key_code)
        time.sleep(0.3)
    b.wait_for("window.yrkPage.audioPeak > 0.1", what="the speaker's square wave on the audio node")


def tour_world(s):
    """The bundled world under another file name, with a customisation file
    (named after the world's stored name) that gives the sidebar another
    colour; and the headless screenshot of its title."""
    bundled = s.bundled_files()
    cfg = stem(s.world_files["world"]) + ".CFG"
    chosen = {"TOUR.YRK": bundled[s.world_files["world"]], cfg: b"THEME.BG.SIDEBAR=4\r\n"}
    expected = s.headless(s.folder("tour", chosen), "TOUR", TITLE)
    bundled_title = s.headless(s.folder("bundled", bundled), stem(s.world_files["world"]), TITLE)
    if differences(expected, bundled_title) is None:
        raise Failure("the chosen world's title should differ from the bundled world's")
    return chosen, expected


def case_open_world(s):
    """A world chosen with the file input, with a companion, shows its own
    title board: the canvas is the headless screenshot of that world."""
    chosen, expected = tour_world(s)
    s.open_page(TITLE)
    s.press_start()
    s.wait_run_ended()
    s.choose_files(chosen)
    s.runs += 1
    s.wait_run_ended()
    s.expect_canvas(expected, "the chosen world")


def case_drop_world(s):
    """The same world dropped on the page (a drag of files onto the canvas)."""
    if not hasattr(s.browser, "drop_files"):
        raise Skipped("this browser's driver cannot drop files")
    chosen, expected = tour_world(s)
    s.open_page(TITLE)
    s.press_start()
    s.wait_run_ended()
    folder = s.folder("dropped", chosen)
    s.browser.drop_files("#screen", [os.path.join(folder, name) for name in chosen])
    s.runs += 1
    s.wait_run_ended()
    s.expect_canvas(expected, "the dropped world")


def case_bad_input(s):
    """A file that is not a world gets the engine's own refusal (its empty
    world), never a blank page; a world too large is refused with a message
    and the game in play goes on."""
    junk = {"JUNK.YRK": b"this is not a world file\n" * 40}
    expected = s.headless(s.folder("junk", junk), "JUNK", TITLE)
    s.open_page(TITLE)
    s.press_start()
    s.wait_run_ended()
    s.choose_files(junk)
    s.runs += 1
    s.wait_run_ended()
    s.expect_canvas(expected, "a file that is not a world")

    huge = os.path.join(s.work, "huge")
    os.makedirs(huge)
    with open(os.path.join(huge, "HUGE.YRK"), "wb") as f:
        f.truncate(40 * 1024 * 1024)
    before = canvas_picture(s.browser)
    s.browser.set_files("#world-file", [os.path.join(huge, "HUGE.YRK")])
    s.browser.wait_for("window.yrkPage.message.includes('too large')", what="the too-large message")
    message = s.browser.evaluate("document.getElementById('status').textContent")
    if "HUGE.YRK" not in message:
        raise Failure("the message does not name the file: " + message)
    if s.browser.evaluate("window.yrkPage.runs") != s.runs:
        raise Failure("a world too large started a run")
    s.expect_canvas(before, "the screen after a refused world")

    # A malformed key script in the address: the engine's own message.
    s.open_page("P NOSUCHKEY")
    s.press_start()
    s.wait_run_ended()
    message = s.browser.evaluate("window.yrkPage.message")
    if "NOSUCHKEY" not in message:
        raise Failure("a bad key script is not reported: " + message)


def case_save_restore(s):
    """A game saved with S survives a reload of the page (IndexedDB) and R
    restores it: the canvas is the headless screenshot of the restore made
    next to the headless save."""
    save_keys = PLAY + " RIGHT WAIT:30 S WAIT:20 ENTER WAIT:50"
    restore_keys = TITLE + " R WAIT:50 DOWN ENTER WAIT:100"
    folder = s.folder("saves", s.bundled_files())
    world = stem(s.world_files["world"])
    s.headless(folder, world, save_keys)
    saved = open(os.path.join(folder, "SAVED.SAV"), "rb").read()
    expected = s.headless(folder, world, restore_keys)

    s.open_page(save_keys)
    s.press_start()
    s.wait_run_ended()
    s.browser.wait_for("window.yrkPage.syncs > 0", what="the files to be kept")
    stored = stored_file(s.browser, "/yrk/%s/SAVED.SAV" % world)
    if stored is None:
        raise Failure("no SAVED.SAV in the browser's storage")
    if stored != saved:
        raise Failure("the saved game in the browser differs from the headless one (%d against %d bytes)" %
                      (len(stored), len(saved)))

    s.open_page(restore_keys)  # a new page load: only IndexedDB remains
    s.press_start()
    s.wait_run_ended()
    s.expect_canvas(expected, "the restored game")


STORED_FILE = """new Promise((resolve, reject) => {
  const open = indexedDB.open('/yrk');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { resolve(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(%s);
    get.onsuccess = () => {
      const entry = get.result;
      if (!entry || !entry.contents) { resolve(null); return; }
      let text = '';
      for (const byte of entry.contents) text += String.fromCharCode(byte);
      resolve(btoa(text));
    };
    get.onerror = () => reject(get.error);
  };
})"""


def stored_file(browser, path):
    text = browser.evaluate(STORED_FILE % json.dumps(path))
    return None if text is None else base64.b64decode(text)


def wait_region(s, expected, columns, what):
    """Waits until the cells in columns [a, b) match expected on every row."""
    width, height, rgb = expected
    border, cell_w = 8, 8
    x0, x1 = border + columns[0] * cell_w, border + columns[1] * cell_w

    def region(picture):
        w, h, data = picture
        return b"".join(data[(y * w + x0) * 3:(y * w + x1) * 3] for y in range(h))
    deadline = time.monotonic() + 60
    while True:
        got = canvas_picture(s.browser)
        if got[:2] == expected[:2] and region(got) == region(expected):
            return
        if time.monotonic() > deadline:
            write_png(os.path.join(s.work, "canvas.png"), got)
            write_png(os.path.join(s.work, "expected.png"), expected)
            raise Failure("timed out waiting for " + what)
        time.sleep(0.2)


def stem(name):
    return name.rsplit(".", 1)[0]


CASES = {"replay": case_replay, "typed_keys": case_typed_keys, "sound": case_sound, "open_world": case_open_world,
         "drop_world": case_drop_world,
         "bad_input": case_bad_input, "save_restore": case_save_restore}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES) + ["all"])
    parser.add_argument("--page", required=True)
    parser.add_argument("--yrk", required=True)
    parser.add_argument("--browser", choices=sorted(BROWSERS), default="chromium")
    parser.add_argument("--keep", help="copy the scratch folder (pictures of a failure) here")
    args = parser.parse_args()
    args.page, args.yrk = os.path.abspath(args.page), os.path.abspath(args.yrk)
    find, _, error_type = BROWSERS[args.browser]
    args.browser_path = find()
    if not args.browser_path:
        print("no %s to run the page in" % args.browser, file=sys.stderr)
        return 77
    failed = skipped = 0
    names = sorted(CASES) if args.case == "all" else [args.case]
    for name in names:
        session = Session(args)
        try:
            CASES[name](session)
            print("passed:", name)
        except Skipped as why:
            skipped += 1
            print("skipped: %s: %s" % (name, why))
        except (Failure, PictureError, error_type) as error:
            failed += 1
            print("FAILED: %s: %s" % (name, error), file=sys.stderr)
            if session.browser.console:
                print("browser console:\n  " + "\n  ".join(session.browser.console[-30:]), file=sys.stderr)
        finally:
            session.close()
    if failed:
        return 1
    return 77 if skipped == len(names) else 0


if __name__ == "__main__":
    sys.exit(main())

"""A small client of the Chrome DevTools protocol over --remote-debugging-pipe,
enough to drive the web page in headless Chromium: open a page, evaluate
script, click, type keys, choose files, wait for conditions. Python's
standard library only; the browser is Debian's chromium."""

import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--mute-audio",
    "--autoplay-policy=no-user-gesture-required", "--remote-debugging-pipe",
]


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class CdpError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with an empty profile of its own, and one page."""

    def __init__(self, chromium, timeout_s=60.0):
        self.timeout_s = timeout_s
        self.profile = tempfile.mkdtemp(prefix="yrk-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        flags = list(CHROMIUM_FLAGS) + ["--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")

        def child_fds():
            # The protocol runs on the browser's fds 3 (commands) and 4
            # (replies); every other fd of ours is closed at exec.
            a, b = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.process = subprocess.Popen(
            [chromium] + flags, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=child_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.writer = os.fdopen(to_browser_w, "wb", buffering=0)
        self.reader = os.fdopen(from_browser_r, "rb", buffering=0)
        self.replies = {}
        self.events = queue.Queue()
        self.lock = threading.Condition()
        self.next_id = 0
        self.session = None
        self.console = []
        self.requests = []  # every URL the page asked for
        threading.Thread(target=self._read, daemon=True).start()
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                             session=False)
        self.session = attached["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Network.enable")

    def _read(self):
        buffer = b""
        while True:
            chunk = self.reader.read(65536)
            if not chunk:
                with self.lock:
                    self.replies[None] = None
                    self.lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self.lock:
                        self.replies[message["id"]] = message
                        self.lock.notify_all()
                else:
                    if message.get("method") == "Runtime.consoleAPICalled":
                        args = message["params"].get("args", [])
                        self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
                    elif message.get("method") == "Network.requestWillBeSent":
                        self.requests.append(message["params"]["request"]["url"])
                    elif message.get("method") == "Runtime.exceptionThrown":
                        self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:500])
                    self.events.put(message)

    def send(self, method, params=None, session=True, timeout_s=None):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self.writer.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + (timeout_s or self.timeout_s)
        with self.lock:
            while ident not in self.replies:
                if None in self.replies:
                    raise CdpError("the browser went away during " + method)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise CdpError("no reply to " + method)
                self.lock.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise CdpError(method + ": " + json.dumps(reply["error"]))
        return reply.get("result", {})

    def evaluate(self, expression, timeout_s=None):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout_s=timeout_s)
        if "exceptionDetails" in result:
            raise CdpError("script failed: " + json.dumps(result["exceptionDetails"])[:800])
        return result["result"].get("value")

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})
        self.wait_for("document.readyState === 'complete'")

    def wait_for(self, expression, timeout_s=None, what=None):
        """Polls expression until it is true; fails with what after the timeout."""
        deadline = time.monotonic() + (timeout_s or self.timeout_s)
        while True:
            if self.evaluate(expression):
                return
            if time.monotonic() > deadline:
                raise CdpError("timed out waiting for " + (what or expression) + "\nconsole:\n" +
                               "\n".join(self.console[-20:]))
            time.sleep(0.05)

    def click(self, selector):
        """A real mouse click at the centre of the element (a user gesture)."""
        box = self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left", "clickCount": 1})

    def press_key(self, key, code, key_code, text=None):
        """A key pressed and released as a keyboard would send it."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code})

    def set_files(self, selector, paths):
        root = self.send("DOM.getDocument")["root"]["nodeId"]
        node = self.send("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
        self.send("DOM.setFileInputFiles", {"nodeId": node, "files": list(paths)})

    def drop_files(self, selector, paths):
        """Files dragged from outside the page and dropped on the element."""
        box = self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        data = {"items": [], "files": list(paths), "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.send("Input.dispatchDragEvent", {"type": kind, "x": box[0], "y": box[1], "data": data})

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout_s=5)
        except CdpError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

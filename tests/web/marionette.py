"""A small client of Firefox's Marionette protocol (WebDriver commands over a
local TCP socket), with the same calls as cdp_pipe.Browser, so the browser
tests also run in Firefox where Debian's firefox-esr is installed. Python's
standard library only."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
# WebDriver's code points for the keys the tests press.
KEYS = {"ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
        "Enter": "\ue007", "Escape": "\ue00c"}
PREFS = {
    "marionette.port": 0,  # set at start
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "media.autoplay.default": 0,
    # No sound device on a test machine: a mock audio backend plays to nowhere.
    "media.cubeb.force_mock_context": True,
    "dom.disable_open_during_load": False,
}


def find_firefox():
    for name in ("firefox-esr", "firefox"):
        path = shutil.which(name)
        if path:
            return path
    return None


class MarionetteError(RuntimeError):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """One headless Firefox with an empty profile of its own."""

    def __init__(self, firefox, timeout_s=60.0):
        self.timeout_s = timeout_s
        self.console = []
        self.profile = tempfile.mkdtemp(prefix="yrk-firefox-")
        port = free_port()
        prefs = dict(PREFS, **{"marionette.port": port})
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.process = subprocess.Popen(
            [firefox, "--headless", "--marionette", "--no-remote", "--profile", self.profile],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout_s
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout_s)
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise MarionetteError("Firefox did not open its Marionette port")
                time.sleep(0.2)
        self.buffer = b""
        self.next_id = 0
        self._read()  # the greeting
        self.send("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.send("WebDriver:SetTimeouts", {"script": int(timeout_s * 1000)})

    def _read(self):
        while b":" not in self.buffer:
            self._fill()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            self._fill()
            length, rest = self.buffer.split(b":", 1)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _fill(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise MarionetteError("Firefox closed the connection")
        self.buffer += chunk

    def send(self, command, params=None):
        self.next_id += 1
        body = json.dumps([0, self.next_id, command, params or {}]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        while True:
            reply = self._read()
            if reply[0] == 1 and reply[1] == self.next_id:
                break
        if reply[2]:
            raise MarionetteError(command + ": " + json.dumps(reply[2])[:800])
        result = reply[3]
        return result.get("value") if isinstance(result, dict) and "value" in result else result

    def evaluate(self, expression, timeout_s=None):
        script = ("const done = arguments[arguments.length - 1];"
                  "Promise.resolve().then(() => (%s)).then((v) => done({ok: v === undefined ? null : v}),"
                  " (e) => done({error: String(e)}));" % expression)
        result = self.send("WebDriver:ExecuteAsyncScript", {"script": script, "args": []})
        if "error" in result:
            raise MarionetteError("script failed: " + result["error"])
        return result["ok"]

    def navigate(self, url):
        self.send("WebDriver:Navigate", {"url": url})
        self.wait_for("document.readyState === 'complete'")

    def wait_for(self, expression, timeout_s=None, what=None):
        deadline = time.monotonic() + (timeout_s or self.timeout_s)
        while True:
            if self.evaluate(expression):
                return
            if time.monotonic() > deadline:
                raise MarionetteError("timed out waiting for " + (what or expression))
            time.sleep(0.05)

    def _element(self, selector):
        found = self.send("WebDriver:FindElement", {"using": "css selector", "value": selector})
        return found[ELEMENT]

    def click(self, selector):
        self.send("WebDriver:ElementClick", {"id": self._element(selector)})

    def press_key(self, key, code, key_code, text=None):
        value = KEYS.get(key, text or key)
        self.send("WebDriver:PerformActions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}]})

    def set_files(self, selector, paths):
        self.send("WebDriver:ElementSendKeys", {"id": self._element(selector), "text": "\n".join(paths)})

    def close(self):
        try:
            self.send("Marionette:Quit")
        except (MarionetteError, OSError):
            pass
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

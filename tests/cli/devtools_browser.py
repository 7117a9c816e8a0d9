"""Headless Chromium driven through its DevTools protocol, for the page checks.

A fresh profile in a temporary folder, no display, no network of its own
beyond what a page asks for; --no-sandbox only when running as root, where
Chromium refuses to start without it. Waits are polls with generous limits, so
a loaded machine only makes the checks slower.
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

FLAGS = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-default-browser-check",
    "--mute-audio",
    "--disable-dev-shm-usage",  # containers often have a small /dev/shm
    "--remote-debugging-port=0",
]

# Waits: long enough for a machine under load, short enough to fail a hang.
START_SECONDS = 90
COMMAND_SECONDS = 60


class BrowserError(Exception):
    pass


class Browser:
    """One Chromium process and one page (tab) in it, spoken to over one socket."""

    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="ardok-chromium-")
        flags = list(FLAGS) + list(extra_flags) + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(
            ["chromium"] + flags + ["about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = None
        self.session = None
        self.events = []
        self.next_id = 0
        try:
            self.socket = websocket.create_connection(
                self._browser_address(), timeout=COMMAND_SECONDS, suppress_origin=True)
            target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
            attached = self.call("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True}, session=False)
            self.session = attached["sessionId"]
            for domain in ("Page", "Network", "Runtime"):
                self.call(domain + ".enable")
            # Every page and picture comes from the server, so that it can count them.
            self.call("Network.setCacheDisabled", {"cacheDisabled": True})
        except BaseException:
            self.close()
            raise

    def _browser_address(self):
        # With port 0 Chromium picks a free port and names it in this file.
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError("chromium ended with status %d" % self.process.returncode)
            try:
                with open(marker) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    return "ws://127.0.0.1:%s%s" % (lines[0].strip(), lines[1].strip())
            except FileNotFoundError:
                pass
            time.sleep(0.1)
        raise BrowserError("chromium did not open its DevTools port")

    def close(self):
        if self.socket is not None:
            try:
                self.call("Browser.close", session=False)
            except Exception:
                pass
            self.socket.close()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- protocol ----------------------------------------------------------

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + COMMAND_SECONDS
        while time.monotonic() < deadline:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)
        raise BrowserError(method + ": no answer")

    def pump(self, seconds):
        """Collects events for a while."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.socket.settimeout(left)
            try:
                reply = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.socket.settimeout(COMMAND_SECONDS)
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True,
                            "awaitPromise": True})
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, condition, what, seconds=COMMAND_SECONDS):
        """Polls a JavaScript condition until it holds (the page may be replaced meanwhile)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.evaluate(condition):
                    return
            except BrowserError:
                pass  # a page on its way out
            self.pump(0.1)
        raise BrowserError("timed out waiting for " + what)

    # ---- the page ----------------------------------------------------------

    def set_screen(self, width, height, phone):
        """A phone (touch, device scale 3) or a desktop window of that size."""
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 3 if phone else 1,
                   "mobile": phone})
        self.call("Emulation.setTouchEmulationEnabled",
                  {"enabled": phone, "maxTouchPoints": 5 if phone else 1})
        self.call("Emulation.setEmitTouchEventsForMouse", {"enabled": phone})

    def set_javascript(self, enabled):
        self.call("Emulation.setScriptExecutionDisabled", {"value": not enabled})

    def open(self, url):
        """Loads url and waits until its document and its pictures finished loading."""
        self.call("Page.navigate", {"url": url})
        self.wait_until_loaded(url)

    def wait_until_loaded(self, url=None):
        condition = "document.readyState == 'complete'"
        if url is not None:
            condition = "location.href == %s && %s" % (json.dumps(url), condition)
        self.wait_for(condition, "page %s" % (url or "load"))

    def location(self):
        return self.evaluate("location.href")

    def key(self, name, code):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent",
                      {"type": kind, "key": name, "code": name,
                       "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})

    def swipe(self, start, end, steps=8):
        """One finger moved from start to end (x, y), as a phone sees it."""
        point = lambda x, y: [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point(*start)})
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.call("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": point(x, y)})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": False})
        with open(path, "wb") as f:
            f.write(base64.b64decode(data["data"]))

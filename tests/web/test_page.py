#!/usr/bin/python3
"""The web page played in Debian's headless Chromium, driven through the DevTools protocol.

    tests/web/test_page.py build/web [--desktop build/release/honestpath]

Serves the page on 127.0.0.1, opens it at a phone's and a tablet's screen size with touch,
and checks what a player would: the menu is drawn as on the desktop, Play opens level 1,
thumbs move the girl, the bot finishes level 1, saves outlive a reload, a hidden tab
pauses, the page plays offline once visited, and nothing is logged as an error. Prints the
page's weight, the time to its first frame and the frame times of bot play.
No display, GPU or network: WebGL runs on Chromium's software rasteriser.
HP_WEB_FRAME_SECONDS sets how long frame times are measured (default 10).
"""

import argparse
import functools
import gzip
import http.server
import io
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

import websocket
from PIL import Image, ImageChops, ImageStat

PHONE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True}
TABLET = {"width": 1024, "height": 768, "deviceScaleFactor": 2, "mobile": True}
LEVEL_ONE = 6  # the first level's scene index (levels are scenes 6 to 24)


class Failure(Exception):
    pass


# ---------------------------------------------------------------- serving the page


class Server:
    """The page's folder on a loopback port, in a thread of this process."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        pass


# ---------------------------------------------------------------- the browser


def find_chromium():
    for name in (os.environ.get("HP_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise Failure("no Chromium found on PATH (Debian: chromium); HP_CHROMIUM names another")


class Browser:
    """Headless Chromium with a fresh profile, reached through its DevTools socket."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="hp-chromium-")
        args = [find_chromium(), "--headless=new", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "--no-first-run",
                "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "about:blank"]
        # Chromium refuses to start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise Failure("Chromium did not open its DevTools port")
            time.sleep(0.1)
        time.sleep(0.2)
        port, path = open(port_file).read().split()[:2]
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path),
                                                  timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            self.events.append(reply)

    def pump(self, seconds):
        """Reads events for a while (they arrive only when read)."""
        end = time.time() + seconds
        self.socket.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self.events.append(json.loads(self.socket.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.socket.settimeout(60)

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    """One page, at one screen size, with touch when the device has it."""

    def __init__(self, browser, device, touch=True):
        self.b = browser
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.target = target
        self.session = browser.call("Target.attachToTarget", targetId=target,
                                    flatten=True)["sessionId"]
        self.console = []
        for domain in ("Page.enable", "Runtime.enable", "Log.enable"):
            self.call(domain)
        self.device = device
        self.call("Emulation.setDeviceMetricsOverride", **device)
        if touch:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def call(self, method, **params):
        return self.b.call(method, self.session, **params)

    def collect(self):
        mine = [e for e in self.b.events if e.get("sessionId") == self.session]
        self.b.events = [e for e in self.b.events if e.get("sessionId") != self.session]
        for e in mine:
            m, p = e.get("method"), e.get("params", {})
            if m == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
                self.console.append((p["type"], text))
            elif m == "Runtime.exceptionThrown":
                d = p["exceptionDetails"]
                self.console.append(("error", d.get("exception", {}).get("description", d["text"])))
            elif m == "Log.entryAdded":
                self.console.append((p["entry"]["level"], p["entry"]["text"]))

    def errors(self):
        self.collect()
        return [text for kind, text in self.console if kind == "error"]

    def lines(self, start):
        self.collect()
        return [text for kind, text in self.console[start:]]

    def js(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise Failure("page script failed: %s: %s" % (expression[:60], r["exceptionDetails"]))
        return r["result"].get("value")

    def wait(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            value = self.js(expression)
            if value:
                return value
            self.b.pump(0.1)
        raise Failure("waited %d s for %s" % (seconds, what))

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait("document.readyState === 'complete' && !!window.Module", 30, "the page")
        return self.wait("window.Module && Module.hpFirstFrameAt", 90, "the first frame")

    def probe(self):
        return self.js("window.hpProbe && hpProbe()")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        import base64
        png = base64.b64decode(data)
        with open(path, "wb") as f:
            f.write(png)
        return Image.open(io.BytesIO(png)).convert("RGB")

    # Where a button is on the page, in CSS pixels: the game's letterbox as it draws it.
    def button(self, name):
        state = self.probe()
        for path, rect in state["buttons"].items():
            if path == name or path.endswith("/" + name):
                w, h = self.device["width"], self.device["height"]
                rw, rh = state["reference"]
                scale = min(w / rw, h / rh)
                ox, oy = (w - rw * scale) / 2, (h - rh * scale) / 2
                x, y, bw, bh = rect
                return ox + (x + bw / 2) * scale, oy + (y + bh / 2) * scale
        raise Failure("no button %s on screen (scene %s; buttons %s)"
                      % (name, state["scene"], sorted(state["buttons"])))

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])

    def tap(self, x, y):
        self.touch("touchStart", [(0, (x, y))])
        self.b.pump(0.08)
        self.touch("touchEnd", [])


# ---------------------------------------------------------------- the checks


def compare_with_desktop(shot, desktop, size, out_dir):
    """Mean difference per channel of the two pictures, shrunk to a 16th of their width."""
    picture = os.path.join(out_dir, "desktop-%dx%d.png" % size)
    subprocess.run([desktop, "--screenshot", picture, "--size", "%dx%d" % size, "--frames", "2"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mine = Image.open(picture).convert("RGB")
    small = (max(1, size[0] // 16), max(1, size[1] // 16))
    a = shot.resize(small, Image.BILINEAR)
    b = mine.resize(small, Image.BILINEAR)
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


class Run:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, fn):
        started = time.time()
        try:
            detail = fn()
            self.passed += 1
            print("PASS %s (%.1f s)%s" % (name, time.time() - started,
                                          ": " + detail if detail else ""), flush=True)
        except Exception as e:  # one failed check does not stop the others
            self.failed += 1
            print("FAIL %s: %s" % (name, e), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--desktop", default="build/release/honestpath")
    parser.add_argument("--out", default="build/web-test")
    a = parser.parse_args()
    os.makedirs(a.out, exist_ok=True)
    frame_seconds = float(os.environ.get("HP_WEB_FRAME_SECONDS", "10"))

    print("page weight (bytes, gzip -9):")
    for name in ("honestpath.wasm", "honestpath.js", "honestpath.data", "index.html", "sw.js"):
        path = os.path.join(a.page, name)
        print("  %-16s %9d  %9d" % (name, os.path.getsize(path), gzip_size(path)))

    server = Server(a.page)
    browser = Browser()
    run = Run()
    try:
        phone = Tab(browser, PHONE)

        def menu(tab, label):
            def check():
                first = tab.open(server.url)
                tab.b.pump(1.0)
                d = tab.device
                size = (int(d["width"] * d["deviceScaleFactor"]),
                        int(d["height"] * d["deviceScaleFactor"]))
                shot = tab.screenshot(os.path.join(a.out, "menu-%s.png" % label))
                if shot.size != size:
                    raise Failure("the screenshot is %dx%d, not %dx%d" % (shot.size + size))
                state = tab.probe()
                if state["scene"] != 0:
                    raise Failure("the page opened scene %s, not the main menu" % state["scene"])
                tab.button("Play")
                detail = "first frame at %.0f ms" % first
                if os.path.exists(a.desktop):
                    diff = compare_with_desktop(shot, a.desktop, size, a.out)
                    # The browser draws through WebGL, the desktop's screenshot with SDL's
                    # software renderer: scaling filters and the menu's moving parts differ a
                    # little, a wrong or missing picture by far more.
                    if diff > 6:
                        raise Failure("the menu differs from the desktop's by %.1f of 255" % diff)
                    detail += ", differs from the desktop's by %.2f of 255" % diff
                return detail
            return check

        run.check("phone: the main menu is drawn", menu(phone, "phone"))

        def play():
            x, y = phone.button("Play")
            phone.tap(x, y)
            phone.wait("hpProbe().scene === %d && !!hpProbe().player" % LEVEL_ONE, 60, "level 1")
            phone.b.pump(1.0)
            phone.screenshot(os.path.join(a.out, "level1-phone.png"))
            if any(p.endswith("/TapToPlay") for p in phone.probe()["buttons"]):
                phone.tap(*phone.button("TapToPlay"))
                phone.b.pump(0.5)
        run.check("phone: a touch on Play opens level 1", play)

        def thumbs():
            before = phone.probe()["player"]
            fx, fy = phone.button("Forward")
            jx, jy = phone.button("Jump")
            phone.touch("touchStart", [(0, (fx, fy))])
            phone.b.pump(0.4)
            phone.touch("touchMove", [(0, (fx, fy)), (1, (jx, jy))])
            highest = before[1]
            for _ in range(3):
                phone.b.pump(0.05)
                highest = max(highest, phone.probe()["player"][1])
            phone.touch("touchMove", [(0, (fx, fy))])
            for _ in range(8):
                phone.b.pump(0.05)
                highest = max(highest, phone.probe()["player"][1])
            phone.touch("touchEnd", [])
            after = phone.probe()["player"]
            if after[0] - before[0] < 0.5:
                raise Failure("the girl went from x %.2f to %.2f" % (before[0], after[0]))
            if highest - before[1] < 0.3:
                raise Failure("the girl did not jump (y %.2f, highest %.2f)" % (before[1], highest))
            return "x %.2f -> %.2f, rose %.2f" % (before[0], after[0], highest - before[1])
        run.check("phone: holding forward and tapping jump moves the girl", thumbs)

        def hidden():
            # Another tab in front hides this one, as switching tabs or apps does.
            other = browser.call("Target.createTarget", url="about:blank")["targetId"]
            try:
                phone.wait("document.visibilityState === 'hidden'", 5, "the tab to be hidden")
                phone.b.pump(0.3)
                t0 = phone.probe()["time"]
                phone.b.pump(0.5)
                t1 = phone.probe()["time"]
            finally:
                browser.call("Target.closeTarget", targetId=other)
            phone.wait("document.visibilityState === 'visible'", 5, "the tab to be shown")
            if t1 != t0:
                raise Failure("the level's time went on from %.2f to %.2f while hidden" % (t0, t1))
            phone.b.pump(0.3)
            if phone.probe()["time"] != t1:
                raise Failure("the level went on by itself when the tab came back")
            return "game time held at %.2f s, still held on return" % t1
        run.check("phone: a hidden tab pauses the level", hidden)

        def bot():
            start = len(phone.console)
            phone.open(server.url + "?bot=1&seed=7")
            end = time.time() + 240
            intervals = None
            while time.time() < end:
                phone.b.pump(0.5)
                lines = phone.lines(start)
                if any(l.startswith("bot: stopped") for l in lines):
                    raise Failure("; ".join(l for l in lines if l.startswith("bot:")))
                if any(l.startswith("bot: finished level 1") for l in lines):
                    break
                if intervals is None and phone.probe() and phone.probe()["scene"] == LEVEL_ONE:
                    # Frame times of bot play in the level, from the browser's own clock.
                    phone.js("""window.hpFrames = []; (function tick(t) {
                        if (window.hpLast) hpFrames.push(t - hpLast);
                        window.hpLast = t; requestAnimationFrame(tick); })(0)""")
                    intervals = time.time()
            else:
                raise Failure("the bot did not finish level 1 in 240 s")
            phone.wait("hpProbe().scene !== %d || hpProbe().buttons" % LEVEL_ONE, 10, "the panel")
            phone.screenshot(os.path.join(a.out, "level-end-phone.png"))
            frames = phone.js("window.hpFrames || []")[1:]
            if intervals is not None and time.time() - intervals < frame_seconds:
                extra = frame_seconds - (time.time() - intervals)
                phone.b.pump(extra)
                frames = phone.js("window.hpFrames || []")[1:]
            frames.sort()
            detail = [l for l in phone.lines(start) if l.startswith("bot: finished")][0]
            if frames:
                mean = sum(frames) / len(frames)
                p99 = frames[min(len(frames) - 1, int(len(frames) * 0.99))]
                slow = sum(1 for f in frames if f > 33.4)
                print("  frame times of bot play, %d frames: mean %.2f ms, p99 %.2f ms, "
                      "%d over 33 ms" % (len(frames), mean, p99, slow), flush=True)
            return detail
        run.check("phone: the bot plays level 1 to its end", bot)

        def saves():
            # The bot plays on behind the panel (its Next raises the open level). Behind
            # another tab no frame runs, so the save read there, once written and copied, is
            # the one the reload must find.
            other = browser.call("Target.createTarget", url="about:blank")["targetId"]
            try:
                phone.wait("document.visibilityState === 'hidden'", 5, "the tab to be hidden")
                phone.wait("!hpProbe().savePending && !Module.hpSyncing()", 5,
                           "the waiting save written and copied as the page hid")
                before = phone.js("FS.readFile('/save/save.json', {encoding: 'utf8'})")
                phone.js("window.hpOldPage = true")
                phone.call("Page.navigate", url=server.url)
                phone.wait("!window.hpOldPage && document.readyState === 'complete' && "
                           "!!window.Module", 30, "the page again")
            finally:
                browser.call("Target.closeTarget", targetId=other)
            phone.wait("window.Module && Module.hpFirstFrameAt", 90, "the first frame")
            after = phone.js("FS.readFile('/save/save.json', {encoding: 'utf8'})")
            if not before or after != before:
                raise Failure("the save after the reload differs:\n%s\n---\n%s" % (before, after))
            return "%d bytes kept" % len(after)
        run.check("phone: the save is there after a reload", saves)

        def offline():
            tab = tablet
            browser.call("Target.activateTarget", targetId=tab.target)  # hidden tabs draw nothing
            tab.wait("navigator.serviceWorker.controller !== null || "
                       "navigator.serviceWorker.ready.then(() => true)", 30, "the service worker")
            tab.wait("caches.keys().then(k => k.some(n => n.startsWith('honestpath-')))", 30,
                     "the offline cache")
            server.stop()
            tab.open(server.url)
            return "played from the cache with the server gone"

        tablet = Tab(browser, TABLET)
        run.check("tablet: the main menu is drawn", menu(tablet, "tablet"))

        def tablet_play():
            x, y = tablet.button("Play")
            tablet.tap(x, y)
            tablet.wait("hpProbe().scene === %d" % LEVEL_ONE, 60, "level 1")
        run.check("tablet: a touch on Play opens level 1", tablet_play)

        def portrait():
            upright = dict(PHONE, width=PHONE["height"], height=PHONE["width"],
                           screenOrientation={"type": "portraitPrimary", "angle": 0})
            tablet.call("Emulation.setDeviceMetricsOverride", **upright)
            try:
                shown = tablet.wait("getComputedStyle(document.getElementById('turn')).display "
                                    "!== 'none' && document.getElementById('turn').innerText",
                                    5, "the turn-your-phone picture")
                tablet.screenshot(os.path.join(a.out, "portrait-phone.png"))
            finally:
                tablet.call("Emulation.setDeviceMetricsOverride", **TABLET)
            gone = tablet.js("getComputedStyle(document.getElementById('turn')).display")
            if gone != "none":
                raise Failure("the picture stays once the screen is wide again")
            return shown.strip()
        run.check("phone held upright: a picture asks to turn it", portrait)

        def no_webassembly():
            bare = Tab(browser, PHONE)
            bare.call("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly;")
            bare.call("Page.navigate", url=server.url)
            # Navigation returns before the page is there: until then there is no 'problem'.
            said = bare.wait("(() => { const p = document.getElementById('problem'); "
                             "return p && !p.classList.contains('hidden') && p.innerText; })()",
                             20, "the message")
            browser.call("Target.closeTarget", targetId=bare.target)
            if "WebAssembly" not in said:
                raise Failure("the page said: " + said)
            return said.splitlines()[0]
        run.check("a browser without WebAssembly is told so", no_webassembly)

        def storage_refused():
            # A private window or a full disk: IndexedDB will not open.
            refusing = Tab(browser, PHONE)
            refusing.call("Page.addScriptToEvaluateOnNewDocument", source="""
                IDBFactory.prototype.open = function () {
                  const r = {}; setTimeout(() => { r.error = new Error('QuotaExceededError');
                    r.onerror && r.onerror({preventDefault() {}}); }); return r; };""")
            try:
                refusing.open(server.url)
                refusing.b.pump(1.0)
                state = refusing.probe()
                said = [l for l in refusing.lines(0) if "refused to store the saves" in l]
            finally:
                browser.call("Target.closeTarget", targetId=refusing.target)
            if not state or state["scene"] != 0:
                raise Failure("the game did not play on: %s" % state)
            if len(said) != 1:
                raise Failure("the refusal was said %d times, not once" % len(said))
            return said[0]
        run.check("refused storage is said once and play goes on", storage_refused)

        run.check("tablet: the page plays offline after a visit", offline)

        def clean():
            problems = phone.errors() + tablet.errors()
            if problems:
                raise Failure("console errors: " + " | ".join(problems[:5]))
        run.check("no console errors", clean)
    finally:
        browser.close()
        try:
            server.stop()
        except Exception:
            pass
    print("screenshots in %s" % a.out)
    print("%d passed, %d failed" % (run.passed, run.failed))
    return 0 if run.failed == 0 else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as e:
        print("test-web: %s" % e)
        print("0 passed, 1 failed")
        sys.exit(1)

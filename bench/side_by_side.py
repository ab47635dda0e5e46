#!/usr/bin/env python3
"""The player side by side with plain libVLC, cvlc and mpv, on one X server.

    side_by_side.py --build BUILD [--rounds N] [--players a,b] [--out FILE]

Started by `./dev.sh bench`. Every clip carries its frame number in a band at
the bottom of the picture (a white guard line, then 16 bits); bench/tools'
framewatch reads it from the screen (MIT-SHM grabs of the root window), so
that every time stamp comes from outside the programs: the screen, /proc,
XTest for keys and clicks. Nothing in the player knows it is measured.

Figures (each a median of the rounds with min and max; failed runs counted):
  start        process start -> first frame (the player: and splash end -> frame)
  open         open in the running program -> first frame of the new file
  cpu, rss     CPU seconds per second and peak RSS over 10 s of playing
  seek key/bar request -> the target frame on screen
  paused       CPU share and wake-ups per second over 10 s paused
  interlaced   distinct pictures and frame numbers over 10 s of 576i MPEG-2
  bluray       start -> first frame of a Blu-ray folder (tests/fixtures)
"""

import argparse
import os
import pwd
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FPS = 25
CLIP_SECONDS = 45
WINDOW = 10  # seconds over which CPU, wake-ups and frames are taken
# The player's video area in its first-run window; plain libVLC embeds at it.
VIDEO_SIZE = (616, 312)
VLC_ENGINE_ARGS = ["--ignore-config", "--no-media-library", "--no-stats", "--video-title-timeout=1",
                   "--no-snapshot-preview", "--verbose=-1"]
VLC_AUDIO_ARGS = ["--aout=afile", "--audiofile-file=/dev/null"]
# Own windows (plain libVLC, cvlc) show the picture at the height it has in
# the player's video area.
PICTURE_HEIGHT = {"h264": 1080, "hevc": 1080, "576i": 576, "bd": 240}
# Code bases: each clip's frame numbers start here, so a hand-over is seen.
CLIPS = {
    "h264": ("h264_1080p.mp4", 0),
    "hevc": ("hevc_1080p.mkv", 1000),
    "576i": ("mpeg2_576i.mpg", 2000),
    "bd": ("bluray", 3000),
}


def log(msg):
    sys.stderr.write("[bench] %s\n" % msg)
    sys.stderr.flush()


def now_ns():
    return time.monotonic_ns()


# ---- media -----------------------------------------------------------------

def band_filter(w, h, base, rate=FPS):
    """The frame-number band over the bottom of a w x h picture."""
    u = w / 1920.0
    bh = max(2, int(round(56 * u)) // 2 * 2)
    code = "(N+%d)" % base
    bits = "(%s+4096*(15-mod(%s,16)))" % (code, code)
    lum = ("if(lt(Y,%f),235,if(lt(Y,%f),16,if(mod(floor(%s/pow(2,floor(X*16/W))),2),160,16)))"
           % (12 * u, 16 * u, bits))
    return ("color=black:s=%dx%d:r=%d,format=yuv420p,geq=lum='%s':cb=128:cr=128[band];"
            "[vin][band]overlay=0:%d:shortest=1" % (w, bh, rate, lum, h - bh))


def ffmpeg(args):
    subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"] + args, check=True)


def make_media(folder):
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o755)
    out = {}
    src = "testsrc2=size=1920x1080:rate=%d:duration=%d" % (FPS, CLIP_SECONDS)
    tone = ["-f", "lavfi", "-i", "sine=frequency=440:duration=%d" % CLIP_SECONDS]
    for key, codec in (("h264", ["-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"]),
                       ("hevc", ["-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error",
                                 "-c:a", "aac"])):
        name, base = CLIPS[key]
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            log("making " + path)
            tmp = path + ".tmp" + os.path.splitext(path)[1]
            ffmpeg(["-f", "lavfi", "-i", src] + tone +
                   ["-filter_complex", "[0:v]null[vin];" + band_filter(1920, 1080, base) + "[v]",
                    "-map", "[v]", "-map", "1:a", "-pix_fmt", "yuv420p"] + codec + [tmp])
            os.rename(tmp, path)
        out[key] = path
    # 576i: fields from 50 pictures a second, woven into 25 frames; every
    # field shows motion, so a deinterlacer has something to do.
    name, base = CLIPS["576i"]
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        log("making " + path)
        tmp = path + ".tmp.mpg"
        ffmpeg(["-f", "lavfi", "-i", "testsrc2=size=720x576:rate=50:duration=%d" % 20,
                "-f", "lavfi", "-i", "sine=frequency=440:duration=20",
                "-filter_complex", "[0:v]tinterlace=mode=interleave_top,setfield=tff,fps=25[vin];"
                + band_filter(720, 576, base) + ",setfield=tff[v]",
                "-map", "[v]", "-map", "1:a", "-c:v", "mpeg2video", "-b:v", "6M", "-flags", "+ilme+ildct",
                "-top", "1", "-c:a", "mp2", "-f", "dvd", tmp])
        os.rename(tmp, path)
    out["576i"] = path
    # The Blu-ray fixture's streams get the band too.
    name, base = CLIPS["bd"]
    path = os.path.join(folder, name)
    if not os.path.exists(os.path.join(path, "BDMV", "index.bdmv")):
        log("making " + path)
        sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures"))
        import make_bluray
        original = make_bluray.run

        def banded(args):
            if any("testsrc2=size=320x240" in a for a in args) and "-map" in args:
                i = args.index("-map")
                args = list(args)
                args[i:i + 2] = ["-filter_complex", "[0:v]null[vin];" + band_filter(320, 240, base) + "[v]",
                                 "-map", "[v]"]
            original(args)
        make_bluray.run = banded
        shutil.rmtree(path, ignore_errors=True)
        make_bluray.main(["make_bluray.py", "bdmv", path])
    out["bd"] = path
    for dirpath, dirs, files in os.walk(folder):
        for d in dirs:
            os.chmod(os.path.join(dirpath, d), 0o755)
        for f in files:
            os.chmod(os.path.join(dirpath, f), 0o644)
    return out


# ---- /proc -----------------------------------------------------------------

def tree(pid):
    """pid and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def cpu_seconds(pids):
    tick = os.sysconf("SC_CLK_TCK")
    total = 0
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / tick


def switches(pids):
    """Context switches per thread: {(pid, tid, name): count}."""
    out = {}
    for p in pids:
        try:
            tids = os.listdir("/proc/%d/task" % p)
        except OSError:
            continue
        for t in tids:
            try:
                with open("/proc/%d/task/%s/status" % (p, t)) as f:
                    text = f.read()
            except OSError:
                continue
            n, name = 0, "?"
            for line in text.splitlines():
                if line.startswith("Name:"):
                    name = line.split(None, 1)[1] if len(line.split()) > 1 else "?"
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    n += int(line.split()[1])
            out[(p, int(t), name)] = n
    return out


def peak_rss_mib(pids):
    best = 0
    for p in pids:
        try:
            with open("/proc/%d/status" % p) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        best = max(best, int(line.split()[1]))
        except OSError:
            pass
    return best / 1024.0


def find_named(pids, name):
    for p in pids:
        try:
            with open("/proc/%d/comm" % p) as f:
                if f.read().strip() == name:
                    return p
        except OSError:
            pass
    return None


# ---- the screen --------------------------------------------------------------

class Screen:
    def __init__(self, build, env):
        self.proc = subprocess.Popen([os.path.join(build, "bin", "framewatch")], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1, env=env)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().split()

    def wait(self, lo, hi, timeout_ms):
        """(time_ns, code) of the first code in [lo, hi], or None."""
        r = self.ask("wait %d %d %d" % (lo, hi, timeout_ms))
        return (int(r[1]), int(r[2])) if r and r[0] == "ok" else None

    def code(self):
        r = self.ask("now")
        return int(r[2]) if r and r[0] == "ok" else -1

    def key(self, name):
        return int(self.ask("key " + name)[1])

    def click(self, x, y):
        return int(self.ask("click %d %d" % (x, y))[1])

    def move(self, x, y):
        return int(self.ask("move %d %d" % (x, y))[1])

    def distinct(self, seconds):
        r = self.ask("distinct %d" % seconds)
        return (int(r[1]), int(r[2])) if r and r[0] == "ok" else (0, 0)

    def close(self):
        try:
            self.ask("quit")
        except (BrokenPipeError, OSError):
            pass
        self.proc.wait(5)


def window_geometry(env, name):
    """x, y, w, h of the first top-level window whose name is `name`, or
    ends with " – name" (the player names the medium it plays first)."""
    out = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if ('"%s"' % name in line or ' \u2013 %s"' % name in line) and "x" in line:
            geo = line.split()[-2]  # WxH+X+Y
            size, _, rest = geo.partition("+")
            w, h = size.split("x")
            x, y = rest.split("+")[:2]
            return int(x), int(y), int(w), int(h)
    return None


# ---- the programs ------------------------------------------------------------

class Program:
    """One running program under test."""
    name = ""
    can_seek = True
    can_open = True
    can_pause = True

    def __init__(self, ctx):
        self.ctx = ctx
        self.proc = None
        self.t_start = 0

    def env(self):
        return dict(self.ctx.env)

    def start(self, path, key):
        raise NotImplementedError

    def pids(self):
        return tree(self.proc.pid) if self.proc else []

    def stop(self):
        if not self.proc:
            return
        for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
            if self.proc.poll() is not None:
                break
            for p in reversed(self.pids()):
                try:
                    os.kill(p, sig)
                except OSError:
                    pass
            try:
                self.proc.wait(wait)
            except subprocess.TimeoutExpired:
                pass
        self.proc = None

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()


class Player(Program):
    name = "this player"

    def __init__(self, ctx, bindir=None, name=None):
        super().__init__(ctx)
        self.bindir = bindir or os.path.join(ctx.build, "bin")
        if name:
            self.name = name
        self.home = None
        self.splash_end = None

    def env(self):
        env = dict(self.ctx.env)
        env["HOME"] = self.home
        env["XDG_RUNTIME_DIR"] = os.path.join(self.home, "run")
        for k in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env.pop(k, None)
        env["REELHALL_VLC_EXTRA_ARGS"] = " ".join(VLC_AUDIO_ARGS)
        return env

    def start(self, path, key):
        self.home = tempfile.mkdtemp(prefix="rh-bench-home-")
        os.makedirs(os.path.join(self.home, "run"), mode=0o700)
        self.splash_end = None
        self.t_start = now_ns()
        self.proc = subprocess.Popen([os.path.join(self.bindir, "Loader"), path], env=self.env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        threading.Thread(target=self._watch_splash, daemon=True).start()

    def _watch_splash(self):
        # The splash is a child process, killed once its minimum is over.
        deadline = now_ns() + 15 * 10**9
        pid = None
        while now_ns() < deadline and self.proc and pid is None:
            pid = find_named(self.pids(), "Curtain")
            time.sleep(0.002)
        while pid and now_ns() < deadline:
            try:
                with open("/proc/%d/stat" % pid) as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                        break
            except OSError:
                break
            time.sleep(0.001)
        if pid:
            self.splash_end = now_ns()

    def open_other(self, path):
        t = now_ns()
        subprocess.Popen([os.path.join(self.bindir, "Loader"), path], env=self.env(),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return t

    def geometry(self):
        return window_geometry(self.ctx.env, "Reelhall")

    def video_centre(self):
        x, y, w, h = self.geometry()
        return x + w // 2, y + 31 + VIDEO_SIZE[1] // 2

    def seek_key(self, screen):
        screen.move(*self.video_centre())
        return screen.key("Right")

    def seek_bar(self, screen, fraction):
        # The bar's groove in the first-run window (the form's layout).
        x, y, w, h = self.geometry()
        x0, x1 = x + 100, x + w - 98
        return screen.click(int(x0 + fraction * (x1 - x0)), y + h - 69)

    def pause(self, screen):
        screen.move(*self.video_centre())
        return screen.key("space")

    def stop(self):
        super().stop()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None


class PlainVlc(Program):
    def __init__(self, ctx, embed):
        super().__init__(ctx)
        self.embed = embed
        self.name = "plain libVLC, embedded" if embed else "plain libVLC, own window"

    def start(self, path, key):
        args = [os.path.join(self.ctx.build, "bin", "plainvlc")]
        if self.embed:
            args += ["--embed", "%dx%d" % VIDEO_SIZE]
        else:
            args += ["--option", "--zoom=%.4f" % (VIDEO_SIZE[1] / PICTURE_HEIGHT[key])]
        # The player's engine options, its deinterlacing (automatic, "blend") included.
        for a in VLC_ENGINE_ARGS + VLC_AUDIO_ARGS + ["--deinterlace=-1", "--deinterlace-mode=blend"]:
            args += ["--option", a]
        self.t_start = now_ns()
        self.proc = subprocess.Popen(args + [path], env=self.env(), stdin=subprocess.PIPE, text=True,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def open_other(self, path):
        t = now_ns()
        self.send("open " + path)
        return t

    def seek_to(self, seconds):
        t = now_ns()
        self.send("seek %d" % (seconds * 1000))
        return t

    def pause(self, screen):
        t = now_ns()
        self.send("pause")
        return t


class Cvlc(Program):
    name = "cvlc"
    can_open = False

    def __init__(self, ctx, user):
        super().__init__(ctx)
        self.user = user
        self.home = None

    def start(self, path, key):
        self.home = tempfile.mkdtemp(prefix="rh-bench-cvlc-")
        os.chown(self.home, pwd.getpwnam(self.user).pw_uid, pwd.getpwnam(self.user).pw_gid)
        env = self.env()
        env["HOME"] = self.home
        args = ["runuser", "-u", self.user, "--", "env", "HOME=" + self.home, "DISPLAY=" + env["DISPLAY"],
                "cvlc", "--extraintf=oldrc", "--rc-fake-tty", "--vout=xcb_x11",
                "--zoom=%.4f" % (VIDEO_SIZE[1] / PICTURE_HEIGHT[key])] + VLC_ENGINE_ARGS + VLC_AUDIO_ARGS
        args.append(path)
        self.t_start = now_ns()
        self.proc = subprocess.Popen(args, env=env, stdin=subprocess.PIPE, text=True, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def seek_to(self, seconds):
        t = now_ns()
        self.send("seek %d" % seconds)
        return t

    def pause(self, screen):
        t = now_ns()
        self.send("pause")
        return t

    def stop(self):
        if self.proc and self.proc.poll() is None:
            try:
                self.send("quit")
                self.proc.wait(5)
            except (BrokenPipeError, OSError, subprocess.TimeoutExpired):
                pass
        super().stop()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None


class Mpv(Program):
    name = "mpv --vo=x11"

    def start(self, path, key):
        self.sock = tempfile.mktemp(prefix="rh-bench-mpv-")
        args = ["mpv", "--no-config", "--vo=x11", "--ao=null", "--hwdec=no", "--keep-open=yes", "--osc=no",
                "--osd-level=0", "--geometry=%dx%d" % VIDEO_SIZE, "--input-ipc-server=" + self.sock,
                "--really-quiet"]
        if path.startswith("bluray://"):
            args += ["--bluray-device=" + path[len("bluray://"):], "bd://"]
        else:
            args.append(path)
        self.t_start = now_ns()
        self.proc = subprocess.Popen(args, env=self.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def _ipc(self, command):
        import json
        import socket
        deadline = time.time() + 5
        while True:
            try:
                s = socket.socket(socket.AF_UNIX)
                s.connect(self.sock)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.01)
        t = now_ns()
        s.sendall((json.dumps({"command": command}) + "\n").encode())
        s.close()
        return t

    def open_other(self, path):
        return self._ipc(["loadfile", path])

    def seek_to(self, seconds):
        return self._ipc(["seek", seconds, "absolute+exact"])

    def pause(self, screen):
        return self._ipc(["set_property", "pause", True])

    def stop(self):
        super().stop()
        try:
            os.unlink(self.sock)
        except OSError:
            pass


# ---- figures -----------------------------------------------------------------

class Figures:
    def __init__(self):
        self.values = {}  # (figure, program) -> list
        self.failures = {}

    def add(self, figure, program, value):
        if value is None:
            self.failures[(figure, program)] = self.failures.get((figure, program), 0) + 1
        else:
            self.values.setdefault((figure, program), []).append(value)

    def cell(self, figure, program, fmt):
        vals = self.values.get((figure, program), [])
        fails = self.failures.get((figure, program), 0)
        if not vals and not fails:
            return "—"
        if not vals:
            return "failed %d/%d" % (fails, fails)
        text = fmt % statistics.median(vals)
        if len(vals) > 1:
            text += " (%s–%s)" % (fmt % min(vals), fmt % max(vals))
        if fails:
            text += ", failed %d/%d" % (fails, fails + len(vals))
        return text

    def median(self, figure, program):
        vals = self.values.get((figure, program), [])
        return statistics.median(vals) if vals else None


def ms(t0, t1):
    return (t1 - t0) / 1e6


class Bench:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.rounds = args.rounds
        self.only = set(args.players.split(",")) if args.players else None
        self.keys = [k for k in args.media.split(",") if k in ("h264", "hevc", "576i", "bd")]
        self.before = os.path.abspath(args.before) if args.before else None
        self.partial = args.out + ".partial" if args.out else None
        self.figures = Figures()
        self.notes = []

    def start_display(self):
        for n in range(3, 10):
            if not os.path.exists("/tmp/.X%d-lock" % n) and not os.path.exists("/tmp/.X11-unix/X%d" % n):
                self.display = ":%d" % n
                break
        else:
            raise SystemExit("no free display below :10 (mpv counts :10 and above as remote)")
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists("/tmp/.X11-unix/X%s" % self.display[1:]):
            if time.time() > deadline:
                raise SystemExit("Xvfb did not start")
            time.sleep(0.05)
        self.env = dict(os.environ)
        self.env["DISPLAY"] = self.display
        self.env.pop("WAYLAND_DISPLAY", None)
        time.sleep(0.3)

    def programs(self):
        out = [Player(self)]
        if self.before:
            out.append(Player(self, self.before, "this player, before"))
        out += [PlainVlc(self, True), PlainVlc(self, False)]
        user = None
        if os.getuid() != 0:
            out.append(Cvlc(self, pwd.getpwuid(os.getuid()).pw_name))
        else:
            for candidate in ("nobody",):
                try:
                    pwd.getpwnam(candidate)
                    user = candidate
                except KeyError:
                    pass
            if user and shutil.which("runuser") and shutil.which("cvlc"):
                out.append(Cvlc(self, user))
            else:
                self.notes.append("cvlc skipped: it refuses to run as root and no unprivileged user is here")
        if shutil.which("mpv"):
            out.append(Mpv(self))
        keys = {"this player": "player", "this player, before": "before", "plain libVLC, embedded": "embedded",
                "plain libVLC, own window": "own", "cvlc": "cvlc", "mpv --vo=x11": "mpv"}
        return [p for p in out if not self.only or keys[p.name] in self.only]

    def first_frame(self, prog, key, timeout=20000):
        base = CLIPS[key][1]
        hit = self.screen.wait(base, base + 4000 if key == "bd" else base + 999, timeout)
        return hit

    def run_file(self, prog, key, path):
        """One start of prog on one clip and what is measured in it."""
        F = self.figures
        label = prog.name
        prog.start(("bluray://" + path) if key == "bd" and not isinstance(prog, Player) else path, key)
        hit = self.first_frame(prog, key)
        if not hit:
            F.add("start_" + key, label, None)
            prog.stop()
            return
        F.add("start_" + key, label, ms(prog.t_start, hit[0]))
        if isinstance(prog, Player):
            deadline = time.time() + 2
            while prog.splash_end is None and time.time() < deadline:
                time.sleep(0.01)
            if prog.splash_end:
                F.add("splash_" + key, label, ms(prog.t_start, prog.splash_end))
                F.add("aftersplash_" + key, label, ms(prog.splash_end, hit[0]))
        if key == "bd":
            prog.stop()
            return
        if key == "576i":
            changes, codes = self.screen.distinct(WINDOW)
            F.add("pictures_576i", label, changes)
            F.add("frames_576i", label, codes)
            pids = prog.pids()
            F.add("rss_576i", label, peak_rss_mib(pids))
            prog.stop()
            return
        if prog.can_seek:
            self.seeks(prog, key)
        # CPU and memory over 10 s of playing.
        pids = prog.pids()
        c0, t0 = cpu_seconds(pids), time.monotonic()
        time.sleep(WINDOW)
        pids = prog.pids()
        F.add("cpu_" + key, label, (cpu_seconds(pids) - c0) / (time.monotonic() - t0))
        F.add("rss_" + key, label, peak_rss_mib(pids))
        if key == "h264" and prog.can_pause:
            self.paused(prog)
        if key == "h264" and prog.can_open:
            other, base = self.media["hevc"], CLIPS["hevc"][1]
            t = prog.open_other(other)
            hit = self.screen.wait(base, base + 999, 15000)
            F.add("open", label, ms(t, hit[0]) if hit else None)
        prog.stop()

    def seeks(self, prog, key):
        F = self.figures
        base = CLIPS[key][1]
        # From 4.5 s, +30 s: 4 to 6 s past the keyframes of the clips (every 10 s).
        hit = self.screen.wait(base + FPS * 4 + FPS // 2, base + FPS * 6, 10000)
        if not hit:
            F.add("seekkey_" + key, prog.name, None)
            F.add("seekbar_" + key, prog.name, None)
            return
        sec = (hit[1] - base) // FPS
        if isinstance(prog, Player):
            # The key steps from the seek bar's value, which may lag a second.
            t = prog.seek_key(self.screen)
            lo, hi = base + FPS * (sec + 29), base + FPS * (sec + 32)
        else:
            t = prog.seek_to(sec + 30)
            lo = hi = base + FPS * (sec + 30)
        hit = self.screen.wait(lo, hi, 5000)
        F.add("seekkey_" + key, prog.name, ms(t, hit[0]) if hit else None)
        if hit and (hit[1] - base) % FPS:
            self.notes.append("%s, %s: key seek landed on frame %d, not on a whole second"
                              % (prog.name, key, hit[1] - base))
        time.sleep(0.5)
        # Back to about 13 s: a click on the seek bar (the player) or the same
        # absolute seek (the others).
        target = 13
        if isinstance(prog, Player):
            t = prog.seek_bar(self.screen, target / float(CLIP_SECONDS))
            lo, hi = base + FPS * (target - 3), base + FPS * (target + 3)
        else:
            t = prog.seek_to(target)
            lo = hi = base + FPS * target
        hit = self.screen.wait(lo, hi, 5000)
        F.add("seekbar_" + key, prog.name, ms(t, hit[0]) if hit else None)
        time.sleep(0.5)

    def paused(self, prog):
        F = self.figures
        prog.pause(self.screen)
        time.sleep(1.5)
        pids = prog.pids()
        s0, c0, t0 = switches(pids), cpu_seconds(pids), time.monotonic()
        time.sleep(WINDOW)
        s1, c1 = switches(prog.pids()), cpu_seconds(prog.pids())
        dt = time.monotonic() - t0
        F.add("pausedcpu", prog.name, 100.0 * (c1 - c0) / dt)
        per_thread = {k: s1[k] - s0.get(k, 0) for k in s1}
        F.add("wakeups", prog.name, sum(per_thread.values()) / dt)
        top = sorted(per_thread.items(), key=lambda kv: -kv[1])[:4]
        self.wakers.setdefault(prog.name, []).append(
            ", ".join("%s %.1f/s" % (k[2], v / dt) for k, v in top if v > 0))
        # Playing again for what follows.
        prog.pause(self.screen)
        time.sleep(0.5)

    def run(self):
        self.start_display()
        self.wakers = {}
        try:
            self.media = make_media(os.path.join(self.build, "bench-media"))
            self.screen = Screen(self.build, self.env)
            progs = self.programs()
            for r in range(self.rounds):
                for key in self.keys:
                    for prog in progs:  # interleaved: every program in every round
                        log("round %d/%d, %s, %s" % (r + 1, self.rounds, key, prog.name))
                        try:
                            self.run_file(prog, key, self.media[key])
                        finally:
                            prog.stop()
                        time.sleep(0.3)
                if self.partial:
                    with open(self.partial, "w") as f:
                        f.write("after round %d\n\n%s\n" % (r + 1, self.table([p.name for p in progs])))
            self.screen.close()
            return self.table([p.name for p in progs])
        finally:
            self.xvfb.terminate()
            self.xvfb.wait(5)

    def table(self, names):
        F = self.figures
        rows = [
            ("start → first frame, H.264 (ms)", "start_h264", "%.0f"),
            ("  of which the splash minimum (ms)", "splash_h264", "%.0f"),
            ("  splash end → first frame, H.264 (ms)", "aftersplash_h264", "%.0f"),
            ("start → first frame, HEVC (ms)", "start_hevc", "%.0f"),
            ("  splash end → first frame, HEVC (ms)", "aftersplash_hevc", "%.0f"),
            ("open in the running program → first frame (ms)", "open", "%.0f"),
            ("CPU s per s, H.264", "cpu_h264", "%.3f"),
            ("CPU s per s, HEVC", "cpu_hevc", "%.3f"),
            ("peak RSS, H.264 (MiB)", "rss_h264", "%.0f"),
            ("peak RSS, HEVC (MiB)", "rss_hevc", "%.0f"),
            ("seek, key → target frame, H.264 (ms)", "seekkey_h264", "%.1f"),
            ("seek, bar → target frame, H.264 (ms)", "seekbar_h264", "%.1f"),
            ("seek, key → target frame, HEVC (ms)", "seekkey_hevc", "%.1f"),
            ("seek, bar → target frame, HEVC (ms)", "seekbar_hevc", "%.1f"),
            ("paused, % of a core", "pausedcpu", "%.2f"),
            ("paused, wake-ups per s", "wakeups", "%.1f"),
            ("576i MPEG-2, distinct pictures in 10 s", "pictures_576i", "%.0f"),
            ("576i MPEG-2, distinct frame numbers in 10 s", "frames_576i", "%.0f"),
            ("Blu-ray folder, start → first frame (ms)", "start_bd", "%.0f"),
            ("  splash end → first frame, Blu-ray (ms)", "aftersplash_bd", "%.0f"),
        ]
        out = ["| Figure | " + " | ".join(names) + " |", "|---" * (len(names) + 1) + "|"]
        for title, key, fmt in rows:
            out.append("| %s | %s |" % (title, " | ".join(F.cell(key, n, fmt) for n in names)))
        out.append("")
        out.append("Ratios of the medians (this player / the other):")
        out.append("")
        ratio_rows = [("start (splash end → frame) / plain libVLC embedded start", "aftersplash_h264",
                       "start_h264", "plain libVLC, embedded"),
                      ("open → frame / mpv", "open", "open", "mpv --vo=x11"),
                      ("CPU H.264 / plain libVLC embedded", "cpu_h264", "cpu_h264", "plain libVLC, embedded"),
                      ("CPU HEVC / plain libVLC embedded", "cpu_hevc", "cpu_hevc", "plain libVLC, embedded"),
                      ("seek key H.264 / mpv", "seekkey_h264", "seekkey_h264", "mpv --vo=x11"),
                      ("seek bar H.264 / mpv", "seekbar_h264", "seekbar_h264", "mpv --vo=x11"),
                      ("seek key HEVC / mpv", "seekkey_hevc", "seekkey_hevc", "mpv --vo=x11"),
                      ("seek bar HEVC / mpv", "seekbar_hevc", "seekbar_hevc", "mpv --vo=x11"),
                      ("576i pictures / plain libVLC embedded", "pictures_576i", "pictures_576i",
                       "plain libVLC, embedded"),
                      ("Blu-ray (splash end → frame) / cvlc bluray:// start", "aftersplash_bd", "start_bd", "cvlc")]
        for title, mine, theirs, other in ratio_rows:
            a, b = F.median(mine, "this player"), F.median(theirs, other)
            if a is not None and b:
                out.append("- %s: %.2f" % (title, a / b))
        if "this player, before" in names:
            out.append("")
            out.append("This player against its earlier build (after / before):")
            out.append("")
            for title, key in (("splash end → frame, H.264", "aftersplash_h264"),
                               ("splash end → frame, HEVC", "aftersplash_hevc"), ("open → frame", "open"),
                               ("seek key H.264", "seekkey_h264"), ("seek bar H.264", "seekbar_h264"),
                               ("seek key HEVC", "seekkey_hevc"), ("seek bar HEVC", "seekbar_hevc"),
                               ("paused CPU", "pausedcpu"), ("paused wake-ups", "wakeups"),
                               ("576i pictures", "pictures_576i"), ("CPU H.264", "cpu_h264")):
                a, b = F.median(key, "this player"), F.median(key, "this player, before")
                if a is not None and b:
                    out.append("- %s: %.2f" % (title, a / b))
        rss_a, rss_b = F.median("rss_h264", "this player"), F.median("rss_h264", "plain libVLC, embedded")
        if rss_a is not None and rss_b is not None:
            out.append("- peak RSS H.264, this player − plain libVLC embedded: %+.0f MiB" % (rss_a - rss_b))
        if self.wakers:
            out.append("")
            out.append("Threads waking most while paused (first round):")
            out.append("")
            for name, lines in self.wakers.items():
                out.append("- %s: %s" % (name, lines[0] or "none"))
        if self.notes:
            out.append("")
            out.extend("- " + n for n in sorted(set(self.notes)))
        return "\n".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--players", default="", help="player,embedded,own,cvlc,mpv (default: all)")
    ap.add_argument("--media", default="h264,hevc,576i,bd", help="which files, in this order (default: all)")
    ap.add_argument("--out", default="")
    ap.add_argument("--before", default="", help="bin folder of an earlier build, shown as 'this player, before'")
    args = ap.parse_args()
    # A stopped bench still ends the programs and the X server it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    text = Bench(args).run()
    header = ("%d rounds, %s, load average %s\n\n" %
              (args.rounds, time.strftime("%Y-%m-%d %H:%M"), open("/proc/loadavg").read().split()[0]))
    print(header + text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(header + text + "\n")


if __name__ == "__main__":
    main()

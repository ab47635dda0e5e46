#!/usr/bin/env python3
"""Screenshots of the player for the README, made under Xvfb with Openbox.

Usage: docs/screenshots.py BUILD_DIR OUT_DIR [bluray]   (./dev.sh screenshots runs it)
With "bluray" only the pictures of the Blu-ray menu view are made.

The player is the real one (bin/Loader), driven through the test hook that the
end-to-end tests preload; the pointer is moved with xdotool and the screen is
read with ffmpeg's x11grab. Everything runs in a temporary home of its own.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1280, 800
SHOT_WIDTH = 640


def run(args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def free_display():
    for n in range(40, 100):
        if not os.path.exists('/tmp/.X11-unix/X%d' % n) and not os.path.exists('/tmp/.X%d-lock' % n):
            return ':%d' % n
    raise SystemExit('no free X display')


def make_media(folder):
    video = os.path.join(folder, 'Big Buck Test.mkv')
    srt = os.path.join(folder, 'subs.srt')
    with open(srt, 'w') as f:
        f.write('1\n00:00:00,000 --> 00:01:00,000\nHello from Reelhall\n\n')
    run(['ffmpeg', '-y', '-loglevel', 'error',
         '-f', 'lavfi', '-i', 'testsrc2=size=1280x720:rate=25:duration=60',
         '-f', 'lavfi', '-i', 'sine=frequency=440:duration=60:sample_rate=48000',
         '-f', 'lavfi', '-i', 'sine=frequency=660:duration=60:sample_rate=48000',
         '-i', srt, '-map', '0:v', '-map', '1:a', '-map', '2:a', '-map', '3:s',
         '-pix_fmt', 'yuv420p', '-c:v', 'libx264', '-preset', 'veryfast', '-c:a', 'aac', '-ac', '2',
         '-c:s', 'srt', '-metadata:s:a:0', 'language=eng', '-metadata:s:a:1', 'language=deu',
         '-metadata:s:s:0', 'language=eng', video])
    cover = os.path.join(folder, 'cover.png')
    run(['ffmpeg', '-y', '-loglevel', 'error', '-f', 'lavfi', '-i',
         'gradients=size=600x600:c0=0x1d3557:c1=0xe63946:x0=0:y0=0:x1=600:y1=600:duration=1',
         '-frames:v', '1', cover])
    audio = os.path.join(folder, 'Evening Tone.mp3')
    run(['ffmpeg', '-y', '-loglevel', 'error',
         '-f', 'lavfi', '-i', 'sine=frequency=330:duration=120:sample_rate=44100', '-i', cover,
         '-map', '0:a', '-map', '1:v', '-c:a', 'libmp3lame', '-ac', '2', '-c:v', 'png',
         '-disposition:v', 'attached_pic', '-id3v2_version', '3',
         '-metadata', 'title=Evening Tone', '-metadata', 'artist=The Test Signals', audio])
    return video, audio


class Player:
    def __init__(self, build, env, sock_path):
        self.sock_path = sock_path
        env = dict(env, LD_PRELOAD=os.path.join(build, 'bin', 'librh_probe.so'), RH_PROBE_SOCKET=sock_path)
        self.proc = None
        self.env = env
        self.build = build
        self.sock = None
        self.buf = b''

    def start(self, path):
        self.proc = subprocess.Popen([os.path.join(self.build, 'bin', 'Loader'), path], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.connect(self.sock_path)
                self.sock = s
                return
            except OSError:
                time.sleep(0.3)
        raise SystemExit('the player did not answer')

    def request(self, **req):
        self.sock.sendall(json.dumps(req).encode() + b'\n')
        while b'\n' not in self.buf:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise SystemExit('the player went away')
            self.buf += chunk
        line, self.buf = self.buf.split(b'\n', 1)
        return json.loads(line)

    def get(self, name):
        return self.request(op='get', name=name)

    def wait(self, test, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if test():
                return
            time.sleep(0.2)
        raise SystemExit("timed out: %s" % test.__code__.co_firstlineno)

    def wait_state(self, state):
        self.wait(lambda: self.request(op='engine').get('state') == state)

    def quit(self):
        self.request(op='quit')
        try:
            self.proc.wait(60)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def grab(display, rect, out):
    x, y, w, h = rect
    x, y = max(0, x), max(0, y)
    w, h = min(w, WIDTH - x), min(h, HEIGHT - y)
    run(['ffmpeg', '-y', '-loglevel', 'error', '-f', 'x11grab', '-video_size', '%dx%d' % (w, h),
         '-i', '%s+%d,%d' % (display, x, y), '-frames:v', '1',
         '-vf', 'scale=%d:-2:flags=lanczos' % SHOT_WIDTH, out])


def pointer(display, x, y, click=False):
    env = dict(os.environ, DISPLAY=display)
    run(['xdotool', 'mousemove', str(x), str(y)] + (['click', '1'] if click else []), env=env)


def rect_of(obj):
    return obj['globalX'], obj['globalY'], obj['width'], obj['height']


def open_disc_dialog(build, env, display, out):
    """The open-disc dialog over a fake machine with two discs (tests/drives/opendisc_shot.cpp)."""
    helper = subprocess.Popen([os.path.join(build, 'bin', 'opendisc_shot')], env=env, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        line = helper.stdout.readline().decode().split()
        if len(line) != 4:
            raise SystemExit('the open-disc dialog did not show')
        pointer(display, WIDTH - 5, HEIGHT - 5)
        time.sleep(0.5)
        grab(display, tuple(int(v) for v in line), out)
    finally:
        helper.stdin.close()
        try:
            helper.wait(10)
        except subprocess.TimeoutExpired:
            helper.kill()
            helper.wait()


def make_disc(folder):
    """A Blu-ray folder from the test fixture generator, without its thumbnails,
    so that the menu view shows the player's own background."""
    disc = os.path.join(folder, 'DemoDisc')
    run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures',
                                      'make_bluray.py'), 'bdmv', disc])
    meta = os.path.join(disc, 'BDMV', 'META', 'DL')
    for name in os.listdir(meta):
        if name.endswith('.jpg'):
            os.remove(os.path.join(meta, name))
    return disc


def bluray_shots(player, display, disc, out_dir):
    pointer(display, WIDTH - 5, HEIGHT - 5)
    player.request(op='invoke', name='MainWindow', method='openFileByName', arg=disc)
    player.wait(lambda: player.get('QBluRayMenu').get('visible'), timeout=60)
    player.wait(lambda: player.request(op='engine').get('state') == 3)
    time.sleep(1.0)
    top = rect_of(player.get('MainWindowBase'))
    grab(display, top, os.path.join(out_dir, 'bluray-menu.png'))
    for row, name in ((1, 'bluray-chapters.png'), (2, 'bluray-audio.png')):
        player.request(op='clickRow', name='QBluRayMenu/lstMenuCatalog', row=row)
        player.wait(lambda: player.get('QBluRayMenu/lstMenuSubItems').get('visible'))
        # The pointer rests on the list's second row, as a user's would.
        sub = player.get('QBluRayMenu/lstMenuSubItems')
        row_height = sub['height'] // 10
        pointer(display, sub['globalX'] + sub['width'] // 3, sub['globalY'] + row_height * 3 // 2)
        time.sleep(0.8)
        grab(display, top, os.path.join(out_dir, name))


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != 'bluray'):
        raise SystemExit(__doc__)
    only_bluray = len(sys.argv) == 4
    build, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out_dir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix='reelhall-shots-')
    xvfb = wm = player = None
    try:
        home = os.path.join(tmp, 'home')
        runtime = os.path.join(tmp, 'run')
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        display = free_display()
        xvfb = subprocess.Popen(['Xvfb', display, '-screen', '0', '%dx%dx24' % (WIDTH, HEIGHT), '-nolisten', 'tcp'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env = {k: v for k, v in os.environ.items() if not k.startswith('XDG_') and k != 'QT_QPA_PLATFORM'}
        env.update(DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime, LANG='C.UTF-8',
                   REELHALL_VLC_EXTRA_ARGS='--ignore-config --no-video-title-show --no-stats '
                                           '--no-snapshot-preview --no-sub-autodetect-file --no-lua '
                                           '--no-interact --avcodec-hw=none --aout=afile '
                                           '--audiofile-file=/dev/null')
        wm = subprocess.Popen(['openbox'], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        video, audio = make_media(tmp)
        disc = make_disc(tmp)

        player = Player(build, env, os.path.join(runtime, 'probe.sock'))
        player.start(video)
        player.wait_state(4)
        player.wait(lambda: len(player.request(op='showMenu', name='menuAudio_Track').get('entries', [])) >= 5)
        # A window of a common size in the middle of the screen, the pointer
        # out of the way.
        xenv = dict(os.environ, DISPLAY=display)
        run(['xdotool', 'getactivewindow', 'windowsize', '960', '600', 'windowmove', '160', '80'], env=xenv)
        player.wait(lambda: player.get('MainWindowBase').get('width') == 960)
        if only_bluray:
            bluray_shots(player, display, disc, out_dir)
            player.quit()
            player = None
            return
        pointer(display, WIDTH - 5, HEIGHT - 5)
        time.sleep(2.0)
        top = rect_of(player.get('MainWindowBase'))
        grab(display, top, os.path.join(out_dir, 'playing.png'))

        player.request(op='click', name='btnPause')
        player.wait_state(3)
        player.wait(lambda: player.get('pauseIconShowDlg').get('visible'))
        time.sleep(0.5)
        grab(display, top, os.path.join(out_dir, 'paused.png'))

        player.request(op='click', name='btnPlay')
        player.wait(lambda: player.request(op='engine').get('state') in (2, 4))
        audio_menu = player.request(op='actionRect', name='menuAudio')
        pointer(display, audio_menu['x'] + audio_menu['width'] // 2, audio_menu['y'] + audio_menu['height'] // 2,
                click=True)
        player.wait(lambda: player.get('menuAudio').get('visible'))
        track_entry = player.request(op='actionRect', name='menuAudio_Track')
        pointer(display, track_entry['x'] + 20, track_entry['y'] + track_entry['height'] // 2)
        time.sleep(0.2)
        pointer(display, track_entry['x'] + 30, track_entry['y'] + track_entry['height'] // 2, click=True)
        player.wait(lambda: player.get('menuAudio_Track').get('visible'))
        time.sleep(0.5)
        grab(display, top, os.path.join(out_dir, 'audio-track-menu.png'))
        run(['xdotool', 'key', 'Escape', 'Escape'], env=xenv)
        player.wait(lambda: not player.get('menuAudio').get('visible'))

        player.request(op='click', name='btnFullScreen')
        player.wait(lambda: player.get('videoWidget').get('width') == WIDTH)
        time.sleep(1.0)
        pointer(display, WIDTH // 2, HEIGHT // 2)
        time.sleep(0.3)
        pointer(display, WIDTH // 2, HEIGHT - 2)
        player.wait(lambda: player.get('FormControlPanel').get('visible'))
        # Rests on the panel, away from the buttons and their tool tips.
        pointer(display, WIDTH * 3 // 10, HEIGHT - 20)
        time.sleep(1.0)
        grab(display, (0, 0, WIDTH, HEIGHT), os.path.join(out_dir, 'fullscreen-panel.png'))
        player.request(op='click', name='FormControlPanel/btnRestore')
        player.wait(lambda: player.get('videoWidget').get('window') == 'MainWindowBase')

        pointer(display, WIDTH - 5, HEIGHT - 5)
        player.request(op='invoke', name='MainWindow', method='openFileByName', arg=audio)
        player.wait(lambda: player.get('audioWidget').get('visible'))
        time.sleep(2.0)
        top = rect_of(player.get('MainWindowBase'))
        grab(display, top, os.path.join(out_dir, 'audio-only.png'))

        pointer(display, WIDTH - 5, HEIGHT - 5)
        player.request(op='trigger', name='actionPreferences')
        player.wait(lambda: player.get('PreferencesDialog').get('visible'))
        time.sleep(1.0)
        grab(display, rect_of(player.get('PreferencesDialog')), os.path.join(out_dir, 'preferences.png'))
        run(['xdotool', 'key', 'Escape'], env=xenv)
        player.wait(lambda: not player.get('PreferencesDialog').get('visible'))
        bluray_shots(player, display, disc, out_dir)
        player.quit()
        player = None

        open_disc_dialog(build, env, display, os.path.join(out_dir, 'open-disc.png'))
    finally:
        if player and player.proc and player.proc.poll() is None:
            player.proc.kill()
        for proc in (wm, xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                proc.wait(10)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == '__main__':
    main()

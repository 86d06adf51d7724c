#!/usr/bin/env python3
"""Walks the running program through a play again and again and prints what each round keeps.

A round, by keys sent with xdotool as a remote would: from the launcher's first
card Right to the Nomix service and Enter; on its home Down to the "TV channels" row and
Enter on the first channel; "Watch TV" plays the channel's HLS stream for
PLAY seconds; then Back three times (player, channel detail, home) to the
launcher. After each round, with the launcher showing again, it reads the
program's resident memory (VmRSS), threads and open descriptors from /proc and
prints them; at the end, MB a round over rounds 20..N and over the last 20,
from end to end and as a least-squares slope.

Like scripts/run, it starts the local demo service, configures BUILD_DIR with
its address, builds corvane there, and runs it under its own Xvfb in a private
D-Bus session with a keyring of its own and empty preferences. The program's
output goes to WORK/corvane.log; a round that did not open the home or press
"Watch TV" stops the run with a picture of the screen in WORK, and one whose
stream did not play is counted and saved the same way.
--wrap runs the program under another, e.g. --wrap "heaptrack -o /tmp/soak".
Usage: play-soak.py [--build DIR] [--no-build] [--rounds 70] [--play 5] [--port N] [--wrap CMD] [--work DIR]
"""
import argparse
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOMIX_INDEX = 4  # the directory's fifth service


def wait_for(predicate, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    raise RuntimeError(f"timed out waiting for {what}")


def descendants(pid):
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            children.append(int(entry))
    found = list(children)
    for child in children:
        found += descendants(child)
    return found


def slope(values, first, last):
    rounds = range(first, last + 1)
    mean_round = sum(rounds) / len(rounds)
    mean_value = sum(values[r] for r in rounds) / len(rounds)
    return (sum((r - mean_round) * (values[r] - mean_value) for r in rounds)
            / sum((r - mean_round) ** 2 for r in rounds))


def usage(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "Threads"):
                figures[key] = int(value.split()[0])
    figures["fds"] = len(os.listdir(f"/proc/{pid}/fd"))
    return figures["VmRSS"] / 1024.0, figures["Threads"], figures["fds"]


class Session:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.processes = []
        self.display = None
        self.pid = None
        self.log_path = os.path.join(work, "corvane.log")

    def start_service(self):
        url_file = os.path.join(self.work, "url")
        if os.path.exists(url_file):
            os.remove(url_file)
        cache = os.environ.get("CORVANE_DEMO_CACHE",
                               os.path.join(os.path.expanduser("~"), ".cache", "corvane-demo"))
        service = subprocess.Popen(
            [os.path.join(self.args.build, "tools/demo-service/corvane-demo-service"), "--cache", cache,
             "--url-file", url_file] + (["--port", str(self.args.port)] if self.args.port else []),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self.processes.append(service)
        # The first start makes the media with ffmpeg, which takes a while.
        wait_for(lambda: os.path.exists(url_file) and os.path.getsize(url_file) > 0, 600, "the demo service")
        with open(url_file) as f:
            return f.readline().strip()

    def start_display(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten",
                                 "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(xvfb)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def start_program(self):
        env = dict(os.environ)
        for name in ("CONFIG", "DATA", "CACHE", "RUNTIME"):
            folder = os.path.join(self.work, name.lower())
            os.makedirs(folder, mode=0o700, exist_ok=True)
            env[f"XDG_{name}_HOME" if name != "RUNTIME" else "XDG_RUNTIME_DIR"] = folder
        keyring = os.path.join(self.work, "keyring")
        os.makedirs(keyring, mode=0o700, exist_ok=True)
        env.update(DISPLAY=self.display, CORVANE_SOAK_KEYRING=keyring)
        env.pop("WAYLAND_DISPLAY", None)
        if os.getuid() == 0:
            env["QTWEBENGINE_CHROMIUM_FLAGS"] = env.get("QTWEBENGINE_CHROMIUM_FLAGS", "") + " --no-sandbox"
        program = os.path.join(self.args.build, "src/host/corvane")
        command = shlex.split(self.args.wrap or "") + [program]
        # As scripts/run: a keyring unlocked with a password made for this run.
        script = ('eval "$(head -c 24 /dev/urandom | base64 | tr -d "\\n" '
                  '| XDG_DATA_HOME="$CORVANE_SOAK_KEYRING" gnome-keyring-daemon --unlock --components=secrets)"'
                  ' >/dev/null; exec "$@"')
        log = open(self.log_path, "w")
        session = subprocess.Popen(["dbus-run-session", "--", "bash", "-c", script, "bash"] + command, env=env,
                                   stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.processes.append(session)
        real = os.path.realpath(program)

        def find():
            for pid in descendants(session.pid):
                try:
                    if os.path.realpath(f"/proc/{pid}/exe") == real:
                        return pid
                except OSError:
                    pass
            return None

        wait_for(lambda: find() is not None, 180, "the program to start")
        self.pid = find()
        wait_for(lambda: self.window() is not None, 180, "the program's window")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window()], env=self.xenv(), check=True)

    def xenv(self):
        return dict(os.environ, DISPLAY=self.display)

    def window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], env=self.xenv(),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
        return found[0] if found else None

    def keys(self, *names, pause=0.15):
        for name in names:
            subprocess.run(["xdotool", "key", name], env=self.xenv(), check=True)
            time.sleep(pause)

    def count(self, text):
        with open(self.log_path, errors="replace") as log:
            return sum(1 for line in log if line.startswith(text))

    def shot(self, name):
        path = os.path.join(self.work, name)
        subprocess.run(["import", "-window", "root", path], env=self.xenv(), stderr=subprocess.DEVNULL)
        return path

    def stop(self):
        # The program first, so the session (and a wrapper) end on their own.
        if self.pid:
            try:
                os.kill(self.pid, signal.SIGTERM)
                self.processes[-1].wait(120)
            except (OSError, subprocess.TimeoutExpired):
                pass
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(30)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def round_trip(session, number, play_seconds):
    def expect(text, before, seconds, step):
        try:
            wait_for(lambda: session.count(text) > before, seconds, step)
        except RuntimeError:
            path = session.shot(f"round-{number}.png")
            raise RuntimeError(f"round {number}: no {step} (the screen: {path})")

    opened, clicked, positions = (session.count(t) for t in ("Nomix Opened", "Clicked", "position:"))
    # The launcher ignores keys until its service list is in (a slow first
    # start), so the walk to the card is tried again from the first card.
    for _ in range(6):
        session.keys(*["Left"] * (NOMIX_INDEX + 2), *["Right"] * NOMIX_INDEX, "Return", pause=0.1)
        try:
            wait_for(lambda: session.count("Nomix Opened") > opened, 5, "Nomix home")
            break
        except RuntimeError:
            pass
    expect("Nomix Opened", opened, 1, "Nomix home")
    time.sleep(3)  # the home's rows load and the page transition ends
    # From the bar: the slide, "Continue Watching" (a stop even while empty),
    # then "TV channels".
    session.keys("Down", "Down", "Down", pause=0.4)
    session.keys("Return")
    time.sleep(1.5)
    session.keys("Return")
    expect("Clicked", clicked, 5, '"Watch TV" on the channel detail')
    played = True
    try:
        expect("position:", positions, 20, "playback")
        time.sleep(play_seconds)
    except RuntimeError as error:
        # Back leaves the player's error dialog too, so the walk goes on; a
        # round that then does not reach the launcher stops the run above.
        print(error, file=sys.stderr, flush=True)
        played = False
    session.keys("Escape", "Escape", "Escape", pause=2)
    time.sleep(1.5)
    return played


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-run"))
    parser.add_argument("--rounds", type=int, default=70)
    parser.add_argument("--play", type=float, default=5.0, help="seconds of play a round")
    parser.add_argument("--port", type=int, help="the demo service's port when it is free (its own default)")
    parser.add_argument("--no-build", action="store_true",
                        help="run BUILD_DIR as it stands (configured for the service's address), to compare builds")
    parser.add_argument("--wrap", help="a command to run the program under")
    parser.add_argument("--work", help="folder for the log, preferences and pictures (default: a new one)")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    for tool in ("Xvfb", "xdotool", "dbus-run-session", "gnome-keyring-daemon", "import"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (scripts/install-deps)")

    work = args.work or tempfile.mkdtemp(prefix="play-soak-")
    os.makedirs(work, exist_ok=True)
    print(f"work folder {work}", flush=True)
    build = ["cmake", "--build", args.build, "-j", os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count()))]
    if not args.no_build:
        subprocess.run(build + ["--target", "corvane-demo-service"], check=True, stdout=subprocess.DEVNULL)
    session = Session(args, work)
    try:
        url = session.start_service()
        if args.no_build:
            with open(os.path.join(args.build, "CMakeCache.txt")) as cache:
                if f"CORVANE_DIRECTORY_URL:STRING={url}\n" not in cache.read():
                    raise RuntimeError(f"{args.build} is not configured for the demo service at {url}")
        else:
            subprocess.run(["cmake", "-S", ROOT, "-B", args.build, f"-DCORVANE_DIRECTORY_URL={url}",
                            f"-DCORVANE_WEB_PLAYER_URL={url}", f"-DCORVANE_WEB_PAGE_URL={url}/pages/api/",
                            f"-DCORVANE_QR_SERVICE_URL={url}/qr/",
                            f"-DCORVANE_NO_IMAGE_URL={url}/images/no_image.png",
                            f"-DCORVANE_NO_USER_IMAGE_URL={url}/images/no_user.png"],
                           check=True, stdout=subprocess.DEVNULL)
            subprocess.run(build + ["--target", "corvane"], check=True, stdout=subprocess.DEVNULL)
        session.start_display()
        session.start_program()
        time.sleep(3)  # the splash's update check and the directory
        rss = {}
        unplayed = 0
        for number in range(1, args.rounds + 1):
            unplayed += 0 if round_trip(session, number, args.play) else 1
            rss[number], threads, fds = usage(session.pid)
            print(f"round {number} rss_mb {rss[number]:.1f} threads {threads} fds {fds}", flush=True)
        print(f"rounds_without_playback {unplayed}")
        # The first rounds fill caches and pools that a long run keeps anyway.
        # From end to end, and the least-squares slope, which one round's
        # passing peak moves less.
        last = args.rounds
        if last > 20:
            print(f"mb_per_round_20_{last} {(rss[last] - rss[20]) / (last - 20):.3f}")
            print(f"mb_per_round_20_{last}_fit {slope(rss, 20, last):.3f}")
        if last > 40:
            print(f"mb_per_round_last_20 {(rss[last] - rss[last - 20]) / 20:.3f}")
            print(f"mb_per_round_last_20_fit {slope(rss, last - 20, last):.3f}")
    except RuntimeError as error:
        sys.exit(str(error))
    finally:
        session.stop()


if __name__ == "__main__":
    main()

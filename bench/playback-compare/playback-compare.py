#!/usr/bin/env python3
"""Compares the plug-in's playback cost with GStreamer's and ffmpeg's on the same clips.

For each clip, in rotating order and REPS times, it runs:
  orlo      orlo-bench (the plug-in through its channels, silent sinks)
  playbin3  gst-launch-1.0 playbin3 into BGRA fake sinks, played in real time
  ffmpeg    ffmpeg decoding the video to BGRA (and the audio) as fast as it can: the floor
  mpv       mpv with null outputs, in real time, when it is installed: for memory only
and prints, per clip, each ratio's median and range (taken run by run within one
repetition, so a drift in the machine's speed cancels), the CPU seconds (user +
system) per second of video, the peak resident memory, and whether the plug-in
kept up (the time from "play" to the end against the clip's length).

The clips are made with ffmpeg on first use and kept in --clips:
  1080p30, 4k30, 4k60        8 s, x264 (8, 20, 30 Mbit/s) with one slice per frame, AAC stereo
  1080p30-slices             8 s, x264 with 8 slices per frame
  hls-1080p30                the 1080p30 clip in 2 s HLS segments, served over local HTTP
Usage: playback-compare.py --orlo-bench build/bench/orlo-bench/orlo-bench [--reps 7] [--only 4k60 ...]
"""
import argparse
import functools
import http.server
import os
import resource
import shutil
import statistics
import subprocess
import sys
import threading
import time

SECONDS = 8
# name: (size, frames per second, bit rate, x264 parameters); rates as streaming services use them.
CLIPS = {
    "1080p30": ("1920x1080", 30, "8M", ""),
    "4k30": ("3840x2160", 30, "20M", ""),
    "4k60": ("3840x2160", 60, "30M", ""),
    "1080p30-slices": ("1920x1080", 30, "8M", "slices=8"),
}


def make_clip(folder, name, size, rate, bitrate, x264):
    path = os.path.join(folder, name + ".mp4")
    if os.path.exists(path):
        return path
    # Moving test pictures with grain, so the decoder has real work; one key frame a second.
    video = f"testsrc2=size={size}:rate={rate}:duration={SECONDS},noise=alls=6:allf=t"
    audio = f"sine=frequency=440:sample_rate=48000:duration={SECONDS}"
    params = ["-x264-params", x264] if x264 else []
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                    "-f", "lavfi", "-i", video, "-f", "lavfi", "-i", audio,
                    "-c:v", "libx264", "-preset", "veryfast", "-b:v", bitrate, "-maxrate", bitrate,
                    "-bufsize", bitrate, "-pix_fmt", "yuv420p",
                    "-g", str(rate), "-keyint_min", str(rate), "-sc_threshold", "0", *params,
                    "-c:a", "aac", "-ac", "2", "-b:a", "128k", path + ".part.mp4"], check=True)
    os.rename(path + ".part.mp4", path)
    return path


def make_hls(folder, source):
    hls = os.path.join(folder, "hls-1080p30")
    playlist = os.path.join(hls, "index.m3u8")
    if os.path.exists(playlist):
        return playlist
    os.makedirs(hls, exist_ok=True)
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", source,
                    "-c", "copy", "-f", "hls", "-hls_time", "2", "-hls_playlist_type", "vod",
                    "-hls_segment_filename", os.path.join(hls, "seg_%03d.ts"), playlist + ".part"],
                   check=True)
    os.rename(playlist + ".part", playlist)
    return playlist


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run(command):
    """Runs a command to its end; returns (cpu seconds, peak MB, wall seconds, output)."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    if process.returncode != 0:
        sys.stderr.write(f"failed ({process.returncode}): {' '.join(command)}\n{output.decode(errors='replace')}\n")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, wall, output.decode(errors="replace")


def figure(output, name):
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == name:
            return float(parts[1])
    return None


def commands(args, uri, local_path):
    source = local_path or uri
    runs = {
        # Long enough to reach the end: the plug-in ends the run at "finished".
        "orlo": [args.orlo_bench, uri, str(SECONDS * 4)],
        "playbin3": ["gst-launch-1.0", "-q", "playbin3", f"uri={uri}",
                     "video-sink=videoconvert ! video/x-raw,format=BGRA ! fakesink sync=true",
                     "audio-sink=fakesink sync=true"],
        "ffmpeg": ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-i", source,
                   "-map", "0:v", "-pix_fmt", "bgra", "-f", "rawvideo", "-y", "/dev/null",
                   "-map", "0:a", "-f", "null", "-"],
    }
    if shutil.which("mpv"):
        # Decodes in real time as a player does; its picture goes nowhere, so compare memory only.
        runs["mpv"] = ["mpv", "--no-config", "--really-quiet", "--vo=null", "--ao=null", source]
    return runs


def spread(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlo-bench", required=True)
    parser.add_argument("--reps", type=int, default=7)
    parser.add_argument("--clips", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "corvane-bench-clips"))
    parser.add_argument("--only", nargs="*", help="clip names to run (default: all)")
    args = parser.parse_args()
    if not shutil.which("ffmpeg") or not shutil.which("gst-launch-1.0"):
        sys.exit("needs ffmpeg and gst-launch-1.0")
    os.makedirs(args.clips, exist_ok=True)

    paths = {name: make_clip(args.clips, name, *spec) for name, spec in CLIPS.items()}
    make_hls(args.clips, paths["1080p30"])
    server = serve(args.clips)
    port = server.server_address[1]
    clips = {name: ("file://" + path, path) for name, path in paths.items()}
    clips["hls-1080p30"] = (f"http://127.0.0.1:{port}/hls-1080p30/index.m3u8", None)

    print(f"load average at start: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    for name, (uri, path) in clips.items():
        if args.only and name not in args.only:
            continue
        runs = commands(args, uri, path)
        order = list(runs)
        results = {key: [] for key in runs}
        lag = []
        missed_end = 0
        first_frame = []
        for rep in range(args.reps):
            rotated = order[rep % len(order):] + order[:rep % len(order)]
            for key in rotated:
                cpu, peak, wall, output = run(runs[key])
                results[key].append((cpu, peak, wall))
                if key == "orlo":
                    played = figure(output, "play_to_end_ms")
                    if played is not None and played >= 0:
                        lag.append(played / 1000.0 / SECONDS)
                    else:
                        missed_end += 1
                    frame = figure(output, "open_to_first_frame_ms")
                    if frame is not None:
                        first_frame.append(frame)
        cpu = {key: [r[0] for r in values] for key, values in results.items()}
        peak = {key: [r[1] for r in values] for key, values in results.items()}
        print(f"\n{name}  ({args.reps} repetitions, load {os.getloadavg()[0]:.1f})")
        for key in order:
            print(f"  {key:9s} cpu per video second {spread([c / SECONDS for c in cpu[key]])}"
                  f"   peak MB {spread(peak[key])}")
        for base in ("playbin3", "ffmpeg"):
            print(f"  orlo / {base:8s} cpu {spread([a / b for a, b in zip(cpu['orlo'], cpu[base])])}"
                  f"   peak {spread([a / b for a, b in zip(peak['orlo'], peak[base])])}")
        if "mpv" in peak:
            print(f"  orlo / mpv      peak {spread([a / b for a, b in zip(peak['orlo'], peak['mpv'])])}")
        if lag:
            print(f"  orlo play-to-end / clip length {spread(lag)} (1.00 keeps up)")
        if missed_end:
            print(f"  orlo did not reach the end within {SECONDS * 4} s in {missed_end} of {args.reps} runs")
        if first_frame:
            print(f"  orlo open to first frame ms {spread(first_frame)}")
    server.shutdown()


if __name__ == "__main__":
    main()

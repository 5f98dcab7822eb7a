#!/usr/bin/env python3
"""Levels and loop seams of the baked sounds, as a player decodes them.

Reads every Ogg clip in the named packages and prints one line each: its length, its peak
(dBFS, of the decoded samples), its RMS and its gated loudness (the bake's measure: the mean
power of the 400 ms windows, 100 ms apart, above -70 dBFS and no more than 10 dB under their
mean), the samples at or over -0.1 dBFS, and where it meets itself or silence:

  loop clips (music, songs)  the step from the last sample to the first, as a multiple of the
                             largest step within 10 ms on either side (over 1.5 clicks), and the
                             change of level across the seam (the 400 ms before it against the
                             400 ms after it, in dB: a downbeat after the seam raises it)
  one-shot clips (effects)   the step from silence to the first sample, as a multiple of the
                             largest step within the 10 ms after it (over 1.5 clicks when it
                             starts), and the last sample (above -40 dBFS it is cut off ringing)

A clip that peaks at or over -1 dBFS, clips, jumps at its seam or start, or ends above -40 dBFS
is marked with "!" and the exit code is 1.

    check_sounds.py --packages build/release/packages [--package music --package audio]

Decodes through libsndfile (tools/setup/packages.txt has it for the bake), with the standard
library only; the packages default to music, audio and voices. A package whose clips loop is
named by --loop (default: music).
"""

import argparse
import array
import ctypes
import ctypes.util
import math
import sys
import zipfile
from pathlib import Path

RATE = 48000
PEAK_CEILING = -1.0
FULL_SCALE = 10 ** (-0.1 / 20)
MAX_SEAM_RATIO = 1.5
EDGE_CEILING = -40.0


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


LENGTH = ctypes.CFUNCTYPE(ctypes.c_int64, ctypes.c_void_p)
SEEK = ctypes.CFUNCTYPE(ctypes.c_int64, ctypes.c_int64, ctypes.c_int, ctypes.c_void_p)
READ = ctypes.CFUNCTYPE(ctypes.c_int64, ctypes.c_void_p, ctypes.c_int64, ctypes.c_void_p)
WRITE = ctypes.CFUNCTYPE(ctypes.c_int64, ctypes.c_void_p, ctypes.c_int64, ctypes.c_void_p)
TELL = ctypes.CFUNCTYPE(ctypes.c_int64, ctypes.c_void_p)


class VirtualIo(ctypes.Structure):
    _fields_ = [("get_filelen", LENGTH), ("seek", SEEK), ("read", READ), ("write", WRITE), ("tell", TELL)]


def sndfile():
    name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
    lib = ctypes.CDLL(name)
    lib.sf_open_virtual.restype = ctypes.c_void_p
    lib.sf_open_virtual.argtypes = [ctypes.POINTER(VirtualIo), ctypes.c_int, ctypes.POINTER(SfInfo), ctypes.c_void_p]
    lib.sf_readf_float.restype = ctypes.c_int64
    lib.sf_readf_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    lib.sf_strerror.restype = ctypes.c_char_p
    lib.sf_strerror.argtypes = [ctypes.c_void_p]
    return lib


def decode(lib, data):
    """The clip's samples, interleaved, and its channel count."""
    position = [0]

    def length(_):
        return len(data)

    def seek(offset, whence, _):
        position[0] = {0: offset, 1: position[0] + offset, 2: len(data) + offset}[whence]
        return position[0]

    def read(target, count, _):
        chunk = data[position[0]:position[0] + count]
        ctypes.memmove(target, chunk, len(chunk))
        position[0] += len(chunk)
        return len(chunk)

    def write(_source, _count, _):
        return 0

    def tell(_):
        return position[0]

    io = VirtualIo(LENGTH(length), SEEK(seek), READ(read), WRITE(write), TELL(tell))
    info = SfInfo()
    handle = lib.sf_open_virtual(ctypes.byref(io), 0x10, ctypes.byref(info), None)
    if not handle:
        raise ValueError(lib.sf_strerror(None).decode())
    samples = array.array("f")
    chunk = 65536
    buffer = (ctypes.c_float * (chunk * info.channels))()
    while True:
        frames = lib.sf_readf_float(handle, buffer, chunk)
        if frames <= 0:
            break
        samples.frombytes(bytes(memoryview(buffer).cast("B")[:frames * info.channels * 4]))
    lib.sf_close(handle)
    return samples, info.channels, info.samplerate


def db(amplitude):
    return 20 * math.log10(amplitude) if amplitude > 0 else -200.0


def power_db(power):
    return 10 * math.log10(power) if power > 0 else -200.0


def levels(samples, channels, rate):
    frames = len(samples) // channels
    squares = array.array("d", (s * s for s in samples))
    peak = max(max(samples), -min(samples)) if samples else 0.0
    full = sum(1 for s in samples if abs(s) >= FULL_SCALE)
    # The power of each frame, summed from the start, so that every window is one subtraction.
    running = array.array("d", [0.0])
    total = 0.0
    for f in range(frames):
        total += sum(squares[f * channels:(f + 1) * channels])
        running.append(total)
    window, hop = min(frames, rate * 4 // 10), rate // 10
    windows = [(running[start + window] - running[start]) / (window * channels)
               for start in range(0, frames - window + 1, hop)] if window else []

    def gated(gate):
        kept = [p for p in windows if p > gate]
        return sum(kept) / len(kept) if kept else 0.0

    absolute = gated(10 ** (-70 / 10))
    loudness = power_db(gated(absolute * 0.1)) if absolute > 0 else -200.0
    rms = power_db(total / len(samples)) if samples else -200.0
    return {"seconds": frames / rate, "peak": db(peak), "rms": rms, "loudness": loudness, "full": full}


def seam(samples, channels, rate):
    frames = len(samples) // channels
    around = min(frames // 2, rate // 100)
    at = lambda f, c: samples[(f % frames) * channels + c]
    jump = near = 0.0
    for c in range(channels):
        jump = max(jump, abs(at(0, c) - at(frames - 1, c)))
        for k in range(1, around):
            near = max(near, abs(at(k, c) - at(k - 1, c)), abs(at(frames - k, c) - at(frames - k - 1, c)))
    ratio = jump / near if near > 0 else (1e9 if jump > 0 else 0.0)
    span = min(frames // 2, rate * 4 // 10) * channels
    before = samples[len(samples) - span:]
    after = samples[:span]
    change = power_db(sum(s * s for s in after) / span) - power_db(sum(s * s for s in before) / span)
    return ratio, change


def edges(samples, channels, rate):
    frames = len(samples) // channels
    around = min(frames, rate // 100)
    start = near = 0.0
    for c in range(channels):
        start = max(start, abs(samples[c]))
        for k in range(1, around):
            near = max(near, abs(samples[k * channels + c] - samples[(k - 1) * channels + c]))
    ratio = start / near if near > 0 else (1e9 if start > 0 else 0.0)
    last = max(abs(s) for s in samples[-channels:])
    return ratio, db(last)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--packages", required=True, type=Path)
    parser.add_argument("--package", action="append", dest="names", help="a package to read (again for more)")
    parser.add_argument("--loop", action="append", dest="loops", help="a package whose clips loop (default: music)")
    args = parser.parse_args()
    names = args.names or ["music", "audio", "voices"]
    loops = set(args.loops or ["music"])
    lib = sndfile()
    faults = 0
    print(f"{'clip':<44} {'s':>6} {'peak':>7} {'rms':>7} {'loud':>7} {'full':>5}  ends or seam")
    for name in names:
        with zipfile.ZipFile(args.packages / f"{name}.zip") as package:
            for entry in sorted(n for n in package.namelist() if n.endswith(".ogg")):
                samples, channels, rate = decode(lib, package.read(entry))
                if not samples:
                    print(f"! {name}/{entry}: no samples")
                    faults += 1
                    continue
                measured = levels(samples, channels, rate)
                bad = measured["peak"] >= PEAK_CEILING or measured["full"] > 0
                if name in loops:
                    ratio, change = seam(samples, channels, rate)
                    bad |= ratio > MAX_SEAM_RATIO
                    tail = f"seam step {ratio:.2f}, level {change:+.1f} dB"
                else:
                    start, last = edges(samples, channels, rate)
                    bad |= start > MAX_SEAM_RATIO or last > EDGE_CEILING
                    tail = f"start step {start:.2f}, last {last:.0f} dB"
                faults += bad
                print(f"{'!' if bad else ' '}{name + '/' + entry:<43} {measured['seconds']:6.2f} {measured['peak']:7.2f} "
                      f"{measured['rms']:7.2f} {measured['loudness']:7.2f} {measured['full']:5d}  {tail}")
    print(f"{faults} marked" if faults else "all clips within their limits")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

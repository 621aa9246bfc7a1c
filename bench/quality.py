#!/usr/bin/python3
"""Quality side by side: engine-encode against ffmpeg's own AC-3 encoder on equal terms.

Ours with the input filters off and compression profile 0; ffmpeg's at the same data rate without coupling
and with its cutoff at our bandwidth; both decoded by ffmpeg with -drc_scale 0, and again by liba52 (through its
C interface), aligned to the input, SNR per channel. Speech from alsa-utils' recordings and music made here, at
rates where our bandwidth table uses no coupling. Prints a Markdown table.
Usage: /usr/bin/python3 bench/quality.py [build/bin/engine-encode]
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal
from scipy.io import wavfile

FS = 48000
HERE = os.path.dirname(os.path.abspath(__file__))
ENGINE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "bin", "engine-encode")
ALSA = "/usr/share/sounds/alsa"
# Mode, channels, the alsa recordings per channel in WAVE order (L R C Ls Rs), data rates.
MODES = [
    ("1/0", 1, ["Front_Center"], [96, 192]),
    ("2/0", 2, ["Front_Left", "Front_Right"], [256, 384]),
    ("3/2", 5, ["Front_Left", "Front_Right", "Front_Center", "Rear_Left", "Rear_Right"], [576, 640]),
]
ACMOD = {"1/0": 1, "2/0": 2, "3/2": 7}
WAVE_ORDER = {1: [0], 2: [0, 1], 5: [0, 2, 1, 3, 4]}  # coded order (L C R Ls Rs) to WAVE order


class Bits:
    """Reads a byte string most significant bit first."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def read(self, n):
        v = 0
        for _ in range(n):
            v = v << 1 | (self.data[self.at >> 3] >> (7 - (self.at & 7))) & 1
            self.at += 1
        return v


def coded_bandwidth(path):
    """chbwcod of the first channel in the first block of a stream without coupling and LFE."""
    b = Bits(open(path, "rb").read(512))
    b.read(32 + 8 + 5 + 3)  # sync word, CRC1, fscod and frmsizecod, bsid, bsmod
    acmod = b.read(3)
    b.read(2 * ((acmod & 1) and acmod != 1) + 2 * bool(acmod & 4) + 2 * (acmod == 2))
    assert b.read(1) == 0 and acmod != 0, "LFE or 1+1"
    b.read(5)  # dialnorm
    for n in (8, 8, 7):  # compr, langcod, mixlevel and roomtyp, each after its flag
        b.read(n * b.read(1))
    b.read(2)  # copyrightb, origbs
    for _ in range(2):  # time codes, or the alternate syntax's extra information
        b.read(14 * b.read(1))
    if b.read(1):
        b.read(8 * (b.read(6) + 1))
    nfchans = [2, 1, 2, 3, 3, 4, 4, 5][acmod]
    b.read(2 * nfchans)  # blksw, dithflag
    b.read(8 * b.read(1))  # dynrng
    assert b.read(1) == 1 and b.read(1) == 0, "coupling"
    if acmod == 2:
        b.read(4 * b.read(1))  # rematrixing flags of the four bands
    assert b.read(2) != 0, "no exponents in block 0"
    b.read(2 * (nfchans - 1))
    return b.read(6)


def cutoff(chbwcod):
    """The cutoff in Hz at which ffmpeg codes our 3 x chbwcod + 73 bins (it rounds the bin count down)."""
    return -(-(3 * chbwcod + 73) * FS // 512)


def speech(names):
    rows = [wavfile.read(f"{ALSA}/{n}.wav")[1].astype(np.float64) / 32768 for n in names]
    n = max(len(r) for r in rows)
    return np.stack([np.pad(r, (0, n - len(r))) for r in rows], axis=1)


def music(channels, seconds=6.0):
    """Chords of decaying harmonic notes, a bass line and a noise hit every half second, per channel."""
    rng = np.random.default_rng(11)
    t = np.arange(int(FS * seconds)) / FS
    out = np.zeros((len(t), channels))
    for c in range(channels):
        x = np.zeros(len(t))
        for start in np.arange(0, seconds, 0.25):
            f0 = 110 * 2 ** ((rng.integers(0, 24) + 3 * c) / 12)
            seg = t >= start
            tt = t[seg] - start
            note = sum((0.5 ** h) * np.sin(2 * np.pi * f0 * (h + 1) * tt + rng.uniform(0, 6.3)) for h in range(8))
            x[seg] += 0.08 * note * np.exp(-3 * tt) * (1 - np.exp(-200 * tt))
        for start in np.arange(0.1 + 0.05 * c, seconds, 0.5):
            seg = (t >= start) & (t < start + 0.08)
            tt = t[seg] - start
            x[seg] += 0.3 * rng.standard_normal(seg.sum()) * np.exp(-40 * tt)
        out[:, c] = x
    out = signal.sosfilt(signal.butter(10, 14000, fs=FS, output="sos"), out, axis=0)  # inside every bandwidth
    return out / max(1.0, np.abs(out).max() / 0.9)


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def decode(path, channels, tmp):
    raw = os.path.join(tmp, "dec.raw")
    run(["ffmpeg", "-nostdin", "-y", "-drc_scale", "0", "-i", path, "-f", "f32le", raw])
    return np.fromfile(raw, dtype=np.float32).astype(np.float64).reshape(-1, channels)


class Liba52:
    """The library decoder through its C interface: coded channel order (the LFE first), unit level, no
    dynamic range."""

    def __init__(self):
        self.lib = ctypes.CDLL(ctypes.util.find_library("a52") or "liba52-0.7.4.so")
        self.lib.a52_init.restype = ctypes.c_void_p
        self.lib.a52_samples.restype = ctypes.POINTER(ctypes.c_float)
        for f in ("a52_samples", "a52_frame", "a52_dynrng", "a52_block", "a52_free"):
            getattr(self.lib, f).argtypes = None

    def decode(self, path, acmod, channels):
        data = open(path, "rb").read()
        lib = self.lib
        state = ctypes.c_void_p(lib.a52_init(0))
        lib.a52_dynrng(state, None, None)
        out, at = [], 0
        flags, rate, bitrate = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        while at + 7 <= len(data):
            buf = ctypes.create_string_buffer(data[at : at + 3840], 3840)
            length = lib.a52_syncinfo(buf, ctypes.byref(flags), ctypes.byref(rate), ctypes.byref(bitrate))
            if length == 0:
                break
            flags.value = acmod
            level = ctypes.c_float(1.0)
            if lib.a52_frame(state, buf, ctypes.byref(flags), ctypes.byref(level), ctypes.c_float(0.0)) != 0:
                break
            for _ in range(6):
                if lib.a52_block(state) != 0:
                    break
                samples = np.ctypeslib.as_array(lib.a52_samples(state), shape=(256 * channels,))
                out.append(samples.reshape(channels, 256).T.astype(np.float64))
            at += length
        lib.a52_free(state)
        return np.concatenate(out)[:, WAVE_ORDER[channels]]


def snr_per_channel(x, y):
    """Best alignment of y to x (one delay for all channels, found by cross-correlation), SNR per channel (dB)."""
    n = len(x) + len(y)
    spectrum = np.fft.rfft(y.sum(axis=1), 2 * n) * np.conj(np.fft.rfft(x.sum(axis=1), 2 * n))
    d = int(np.argmax(np.fft.irfft(spectrum)[:4096]))
    m = min(len(x), len(y) - d)
    e = y[d : d + m] - x[:m]
    return 10 * np.log10(np.sum(x[:m] ** 2, axis=0) / np.maximum(np.sum(e**2, axis=0), 1e-30))


def main():
    a52 = Liba52()
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for mode, channels, names, rates in MODES:
            for signal_name, pcm in (("speech", speech(names)), ("music", music(channels))):
                wav = os.path.join(tmp, "in.wav")
                wavfile.write(wav, FS, (np.clip(pcm, -1, 32767 / 32768) * 32768).astype(np.int16))
                x = wavfile.read(wav)[1].astype(np.float64).reshape(len(pcm), channels) / 32768
                for kbps in rates:
                    ours = os.path.join(tmp, "ours.ac3")
                    peer = os.path.join(tmp, "peer.ac3")
                    run([ENGINE, wav, ours, "--acmod", str(ACMOD[mode]), "--lfe", "0", "--kbps", str(kbps),
                         "--filters", "0", "--comp", "0"])
                    bandwidth = coded_bandwidth(ours)
                    run(["ffmpeg", "-nostdin", "-y", "-i", wav, "-c:a", "ac3", "-b:a", f"{kbps}k",
                         "-channel_coupling", "0", "-cutoff", str(cutoff(bandwidth)), peer])
                    assert coded_bandwidth(peer) == bandwidth, f"ffmpeg codes another bandwidth at {mode} {kbps}"
                    snr = [snr_per_channel(x, decode(p, channels, tmp)) for p in (ours, peer)]
                    snr += [snr_per_channel(x, a52.decode(p, ACMOD[mode], channels)) for p in (ours, peer)]
                    rows.append((mode, kbps, signal_name, snr))
    print("| mode | kbit/s | signal | decoder | ours: SNR per channel (dB) | ffmpeg: SNR per channel (dB) "
          "| worst gap (dB) |")
    print("|---|---|---|---|---|---|---|")
    fmt = lambda v: " ".join(f"{s:.1f}" for s in v)
    for mode, kbps, name, (a, b, c, d) in rows:
        print(f"| {mode} | {kbps} | {name} | ffmpeg | {fmt(a)} | {fmt(b)} | {np.min(a - b):+.1f} |")
        print(f"| | | | liba52 | {fmt(c)} | {fmt(d)} | {np.min(c - d):+.1f} |")


if __name__ == "__main__":
    main()

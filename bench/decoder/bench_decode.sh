#!/usr/bin/env bash
# Decoding speed: engine-decode against ffmpeg's AC-3 decoder on the same 5.1, 48 kHz, 448 kbit/s stream, in
# one run. Both write 32-bit float WAVE (to memory when /dev/shm exists, so the disk does not decide); each is
# timed as the best of several runs, the two taking turns.
# Usage: bench/decoder/bench_decode.sh [seconds of audio]   (default 120; needs build/bin/engine-decode)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/bench/side_by_side.sh"
seconds="${1:-120}"
decoder="$root/build/bin/engine-decode"
[ -x "$decoder" ] || "$root/scripts/build"
work="$(scratch_dir)"
trap 'rm -rf "$work"' EXIT
five_one_stream "$work/in.ac3" "$seconds"

ours() { "$decoder" "$work/in.ac3" "$work/ours.wav"; }
theirs() { ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 -i "$work/in.ac3" -c:a pcm_f32le "$work/ffmpeg.wav"; }
side_by_side "$seconds" engine-decode ffmpeg

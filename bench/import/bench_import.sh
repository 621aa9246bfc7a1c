#!/usr/bin/env bash
# Import speed: `ac3host import` (codec module, decoder plug-in, 16-bit WAVE out) against ffmpeg's AC-3 decoder
# writing the same 16-bit WAVE, on the same 5.1, 48 kHz, 448 kbit/s stream, in one run, output in memory.
# Usage: bench/import/bench_import.sh [seconds of audio]   (default 120; needs build/bin/ac3host)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/bench/side_by_side.sh"
seconds="${1:-120}"
ac3host="$root/build/bin/ac3host"
[ -x "$ac3host" ] || "$root/scripts/build"
work="$(scratch_dir)"
trap 'rm -rf "$work"' EXIT
five_one_stream "$work/in.ac3" "$seconds"

ours() { "$ac3host" import "$work/in.ac3" "$work/ours.wav" --force; }
theirs() { ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 -i "$work/in.ac3" -c:a pcm_s16le "$work/ffmpeg.wav"; }
side_by_side "$seconds" "ac3host import" ffmpeg

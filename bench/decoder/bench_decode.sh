#!/usr/bin/env bash
# Decoding speed: engine-decode against ffmpeg's AC-3 decoder on the same 5.1, 48 kHz, 448 kbit/s stream, in
# one run. Both write 32-bit float WAVE; each is timed as the best of several runs.
# Usage: bench/decoder/bench_decode.sh [seconds of audio]   (default 120; needs build/bin/engine-decode)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-120}"
runs=5
decoder="$root/build/bin/engine-decode"
[ -x "$decoder" ] || "$root/scripts/build"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Programme-like input: a tone and noise of its own in each channel.
exprs=""
for c in 0 1 2 3 4 5; do exprs+="${exprs:+|}0.2*sin(2*PI*$((220 + 110 * c))*t)+0.05*(random($c)-0.5)"; done
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i "aevalsrc=$exprs:s=48000:d=$seconds:c=5.1" \
  -c:a ac3 -b:a 448k "$work/in.ac3"

best() {  # best wall time in seconds of `runs` runs of the command
  local best=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-1e9}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best"
}

ours=$(best "$decoder" "$work/in.ac3" "$work/ours.wav")
theirs=$(best ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 -i "$work/in.ac3" -c:a pcm_f32le "$work/ffmpeg.wav")
echo "$seconds s of 5.1 audio at 448 kbit/s, best of $runs:"
echo "$ours $theirs" | awk '{printf "  engine-decode %.3f s (%.0fx real time)\n  ffmpeg        %.3f s (%.0fx real time)\n  ffmpeg time / engine-decode time: %.2f\n", $1, '"$seconds"' / $1, $2, '"$seconds"' / $2, $2 / $1}'

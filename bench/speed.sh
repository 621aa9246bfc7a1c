#!/usr/bin/env bash
# Speed side by side: engine-encode against ffmpeg's AC-3 encoder on the same 5.1 48 kHz input at 448 kbit/s,
# each the best of three runs, wall clock, the file read and the stream written included.
# Usage: bench/speed.sh [seconds of input, default 120]   (after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Six different channels of tones and noise (WAVE order L R C LFE Ls Rs).
ffmpeg -nostdin -v error -f lavfi -i "aevalsrc=0.3*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*554*t)+0.05*random(0)|0.3*sin(2*PI*330*t)|0.5*sin(2*PI*50*t)|0.2*sin(2*PI*880*t)+0.05*random(1)|0.2*sin(2*PI*660*t)+0.05*random(2):s=48000:d=$seconds:c=5.1" \
  -c:a pcm_s16le "$work/in.wav"

best() {  # best wall time in seconds of three runs of "$@"
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

ours=$(best build/bin/engine-encode "$work/in.wav" "$work/ours.ac3" --acmod 7 --lfe 1 --kbps 448)
peer=$(best ffmpeg -nostdin -v error -y -i "$work/in.wav" -c:a ac3 -b:a 448k "$work/peer.ac3")
printf 'input: %s s of 5.1 at 48 kHz, 448 kbit/s\n' "$seconds"
printf 'engine-encode: %.3f s (%.0f x real time)\n' "$ours" "$(echo "$seconds / $ours" | bc -l)"
printf 'ffmpeg -c:a ac3: %.3f s (%.0f x real time)\n' "$peer" "$(echo "$seconds / $peer" | bc -l)"
printf 'ratio (ffmpeg time / ours): %.2f\n' "$(echo "$peer / $ours" | bc -l)"

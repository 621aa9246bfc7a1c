#!/usr/bin/env bash
# Speed side by side: engine-encode against ffmpeg's AC-3 encoder on the same 5.1 48 kHz input at 448 kbit/s,
# wall clock, the file read and the stream written included. The two take turns, and each is timed as the best
# of several runs (the machine may be shared); input and output stay in memory when /dev/shm exists.
# Usage: bench/speed.sh [seconds of input, default 120] [runs, default 5]   (after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
runs=${2:-5}
work=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")
trap 'rm -rf "$work"' EXIT

# Six different channels of tones and noise (WAVE order L R C LFE Ls Rs).
ffmpeg -nostdin -v error -f lavfi -i "aevalsrc=0.3*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*554*t)+0.05*random(0)|0.3*sin(2*PI*330*t)|0.5*sin(2*PI*50*t)|0.2*sin(2*PI*880*t)+0.05*random(1)|0.2*sin(2*PI*660*t)+0.05*random(2):s=48000:d=$seconds:c=5.1" \
  -c:a pcm_s16le "$work/in.wav"

seconds_of() {  # wall time of one run of "$@"
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

ours=""
peer=""
for _ in $(seq "$runs"); do
  t=$(seconds_of build/bin/engine-encode "$work/in.wav" "$work/ours.ac3" --acmod 7 --lfe 1 --kbps 448)
  if [ -z "$ours" ] || [ "$(echo "$t < $ours" | bc -l)" = 1 ]; then ours=$t; fi
  t=$(seconds_of ffmpeg -nostdin -v error -y -i "$work/in.wav" -c:a ac3 -b:a 448k "$work/peer.ac3")
  if [ -z "$peer" ] || [ "$(echo "$t < $peer" | bc -l)" = 1 ]; then peer=$t; fi
done
printf 'input: %s s of 5.1 at 48 kHz, 448 kbit/s; best of %s runs each\n' "$seconds" "$runs"
printf 'engine-encode: %.3f s (%.0f x real time)\n' "$ours" "$(echo "$seconds / $ours" | bc -l)"
printf 'ffmpeg -c:a ac3: %.3f s (%.0f x real time)\n' "$peer" "$(echo "$seconds / $peer" | bc -l)"
printf 'ratio (ffmpeg time / ours): %.2f\n' "$(echo "$peer / $ours" | bc -l)"

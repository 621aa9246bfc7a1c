#!/usr/bin/env bash
# Decoding speed: engine-decode against ffmpeg's AC-3 decoder on the same 5.1, 48 kHz, 448 kbit/s stream, in
# one run. Both write 32-bit float WAVE (to memory when /dev/shm exists, so the disk does not decide); each is
# timed as the best of several runs, the two taking turns.
# Usage: bench/decoder/bench_decode.sh [seconds of audio]   (default 120; needs build/bin/engine-decode)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-120}"
runs=7
decoder="$root/build/bin/engine-decode"
[ -x "$decoder" ] || "$root/scripts/build"
work="$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")"
trap 'rm -rf "$work"' EXIT

# Programme-like input: a tone and noise of its own in each channel.
exprs=""
for c in 0 1 2 3 4 5; do exprs+="${exprs:+|}0.2*sin(2*PI*$((220 + 110 * c))*t)+0.05*(random($c)-0.5)"; done
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i "aevalsrc=$exprs:s=48000:d=$seconds:c=5.1" \
  -c:a ac3 -b:a 448k "$work/in.ac3"

seconds_of() {  # wall time of one run of the command
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$start $end" | awk '{print $2 - $1}'
}

ours=1e9
theirs=1e9
for _ in $(seq "$runs"); do
  t=$(seconds_of "$decoder" "$work/in.ac3" "$work/ours.wav")
  ours=$(echo "$t $ours" | awk '{print ($1 < $2 ? $1 : $2)}')
  t=$(seconds_of ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 -i "$work/in.ac3" \
      -c:a pcm_f32le "$work/ffmpeg.wav")
  theirs=$(echo "$t $theirs" | awk '{print ($1 < $2 ? $1 : $2)}')
done
echo "$seconds s of 5.1 audio at 448 kbit/s, best of $runs:"
echo "$ours $theirs $seconds" | awk '{
  printf "  engine-decode %.3f s (%.0fx real time)\n", $1, $3 / $1
  printf "  ffmpeg        %.3f s (%.0fx real time)\n", $2, $3 / $2
  printf "  ffmpeg time / engine-decode time: %.2f\n", $2 / $1
}'

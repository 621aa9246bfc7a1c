#!/usr/bin/env bash
# Import speed: `ac3host import` (codec module, decoder plug-in, 16-bit WAVE out) against ffmpeg's AC-3 decoder
# writing the same 16-bit WAVE, on the same 5.1, 48 kHz, 448 kbit/s stream, in one run. Output goes to memory
# when /dev/shm exists, so the disk does not decide; each is timed as the best of several runs, the two taking
# turns.
# Usage: bench/import/bench_import.sh [seconds of audio]   (default 120; needs build/bin/ac3host)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-120}"
runs=7
ac3host="$root/build/bin/ac3host"
[ -x "$ac3host" ] || "$root/scripts/build"
work="$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")"
trap 'rm -rf "$work"' EXIT

# Programme-like input: a tone and noise of its own in each channel.
exprs=""
for c in 0 1 2 3 4 5; do exprs+="${exprs:+|}0.2*sin(2*PI*$((220 + 110 * c))*t)+0.05*(random($c)-0.5)"; done
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i "aevalsrc=$exprs:s=48000:d=$seconds:c=5.1(side)" \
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
  t=$(seconds_of "$ac3host" import "$work/in.ac3" "$work/ours.wav" --force)
  ours=$(echo "$t $ours" | awk '{print ($1 < $2 ? $1 : $2)}')
  t=$(seconds_of ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 -i "$work/in.ac3" \
      -c:a pcm_s16le "$work/ffmpeg.wav")
  theirs=$(echo "$t $theirs" | awk '{print ($1 < $2 ? $1 : $2)}')
done
echo "$seconds s of 5.1 audio at 448 kbit/s, best of $runs:"
echo "$ours $theirs $seconds" | awk '{
  printf "  ac3host import %.3f s (%.0fx real time)\n", $1, $3 / $1
  printf "  ffmpeg         %.3f s (%.0fx real time)\n", $2, $3 / $2
  printf "  ffmpeg time / ac3host import time: %.2f\n", $2 / $1
}'

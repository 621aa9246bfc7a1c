# Shared by the decoding benchmarks (sourced): a programme-like 5.1 stream, and two commands timed side by side.

# five_one_stream OUT SECONDS: a 5.1, 48 kHz, 448 kbit/s AC-3 stream of ffmpeg's encoder, a tone and noise of
# its own in each channel.
five_one_stream() {
  local exprs=""
  for c in 0 1 2 3 4 5; do exprs+="${exprs:+|}0.2*sin(2*PI*$((220 + 110 * c))*t)+0.05*(random($c)-0.5)"; done
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "aevalsrc=$exprs:s=48000:d=$2:c=5.1" \
    -c:a ac3 -b:a 448k "$1"
}

# scratch_dir: a new folder in memory when /dev/shm exists, so the disk does not decide.
scratch_dir() { mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )"; }

# seconds_of COMMAND...: wall time of one run.
seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$start $end" | awk '{print $2 - $1}'
}

# side_by_side SECONDS OURS THEIRS: the functions `ours` and `theirs`, each timed as the best of seven runs,
# taking turns, and reported for SECONDS of 5.1 audio under the names OURS and THEIRS.
side_by_side() {
  local runs=7 best_ours=1e9 best_theirs=1e9
  for _ in $(seq "$runs"); do
    best_ours=$(echo "$(seconds_of ours) $best_ours" | awk '{print ($1 < $2 ? $1 : $2)}')
    best_theirs=$(echo "$(seconds_of theirs) $best_theirs" | awk '{print ($1 < $2 ? $1 : $2)}')
  done
  echo "$1 s of 5.1 audio at 448 kbit/s, best of $runs:"
  echo "$best_ours $best_theirs $1" | awk -v ours="$2" -v theirs="$3" '{
    printf "  %-15s %.3f s (%.0fx real time)\n", ours, $1, $3 / $1
    printf "  %-15s %.3f s (%.0fx real time)\n", theirs, $2, $3 / $2
    printf "  %s time / %s time: %.2f\n", theirs, ours, $2 / $1
  }'
}

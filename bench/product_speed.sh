#!/usr/bin/env bash
# Product-path speed: `ac3host export` and `ac3host import` against ffmpeg's AC-3 encoder and decoder on
# generated inputs, wall clock, reading the input and writing the output included (the export's fsync at
# close too). The two programs take turns; each figure is the median of several runs. ffmpeg runs with one
# thread; ours has only one. Each import is timed on two streams: the one our export wrote, and ffmpeg's
# encoding of the same input. Long: about 40 minutes with the defaults. Not run by CI.
#
# Usage: bench/product_speed.sh [runs, default 5] [cases...]   (after scripts/build)
#   cases: 5.1-600 5.1-3600 2.0-60 1.0-60 (default: all four); a case is LAYOUT-SECONDS
#   BENCH_DIR=/some/dir puts the scratch files there (default /dev/shm when it exists, else /tmp; a 60-minute
#   5.1 input takes 2.1 GB, and so does its import); AC3HOST=path/to/ac3host times another build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ac3host="${AC3HOST:-$root/build/bin/ac3host}"
[ -x "$ac3host" ] || "$root/scripts/build"
runs=${1:-5}
shift || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(5.1-600 5.1-3600 2.0-60 1.0-60)
base=${BENCH_DIR:-$([ -d /dev/shm ] && echo /dev/shm || echo /tmp)}
work="$(mktemp -d -p "$base")"
trap 'rm -rf "$work"' EXIT

# make_input LAYOUT SECONDS OUT: tones and noise, a different mix in each channel, 16-bit WAVE at 48 kHz.
make_input() {
    local exprs
    case "$1" in
        5.1) exprs="0.3*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*554*t)+0.05*random(0)|0.3*sin(2*PI*330*t)|0.5*sin(2*PI*50*t)|0.2*sin(2*PI*880*t)+0.05*random(1)|0.2*sin(2*PI*660*t)+0.05*random(2)" ;;
        2.0) exprs="0.3*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*554*t)+0.05*random(0)" ;;
        1.0) exprs="0.3*sin(2*PI*440*t)+0.05*random(0)" ;;
    esac
    local layout
    case "$1" in 5.1) layout=5.1 ;; 2.0) layout=stereo ;; 1.0) layout=mono ;; esac
    ffmpeg -nostdin -v error -y -f lavfi -i "aevalsrc=$exprs:s=48000:d=$2:c=$layout" -c:a pcm_s16le "$3"
}

# Our settings and ffmpeg's data rate per layout: 3/2 with LFE at 448 kbit/s (the defaults), 2/0 at 192,
# 1/0 at 96.
settings_of() {
    case "$1" in
        5.1) echo "" ;;
        2.0) echo "--set AudioCodingMode=2/0 --set DataRate=192 --set LFEEnable=0" ;;
        1.0) echo "--set AudioCodingMode=1/0 --set DataRate=96 --set LFEEnable=0" ;;
    esac
}
rate_of() {
    case "$1" in 5.1) echo 448k ;; 2.0) echo 192k ;; 1.0) echo 96k ;; esac
}

# seconds_of COMMAND...: wall time of one run (its peak memory in KiB goes to $work/rss); the command's
# failure ends the benchmark.
seconds_of() {
    local start end
    start=$(date +%s.%N)
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2
        exit 1
    }
    end=$(date +%s.%N)
    echo "$start $end" | awk '{print $2 - $1}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

# compare NAME SECONDS: runs the commands in the arrays `ours` and `theirs` in turn, removing $out after each,
# and prints a row with the medians and our peak memory.
compare() {
    local ours_times="" theirs_times="" rss
    for _ in $(seq "$runs"); do
        ours_times+="$(seconds_of "${ours[@]}")"$'\n'
        rss=$(cat "$work/rss")
        rm -f "$out"
        theirs_times+="$(seconds_of "${theirs[@]}")"$'\n'
        rm -f "$out"
    done
    local a b
    a=$(printf '%s' "$ours_times" | median)
    b=$(printf '%s' "$theirs_times" | median)
    awk -v n="$1" -v s="$2" -v a="$a" -v b="$b" -v rss="$rss" 'BEGIN {
        printf "  %-34s ours %8.3f s (%4.0fx real time, %5.1f MiB)   ffmpeg %8.3f s   ffmpeg / ours %.2f\n",
            n, a, s / a, rss / 1024, b, b / a
    }'
}

echo "median of $runs runs each, taking turns; scratch files in $base"
for c in "${cases[@]}"; do
    layout=${c%-*}
    seconds=${c#*-}
    in="$work/in.wav"
    stream="$work/in.ac3"
    peer_stream="$work/peer.ac3"
    read -r -a settings <<<"$(settings_of "$layout")"
    rate=$(rate_of "$layout")
    make_input "$layout" "$seconds" "$in"
    # Two streams to import: the one our export writes, as a user imports it again, and ffmpeg's of the same
    # input, a stream from elsewhere (coded differently: ffmpeg never switches blocks, for one).
    "$ac3host" export "$in" "$stream" --force "${settings[@]}" >/dev/null
    ffmpeg -nostdin -v error -y -i "$in" -c:a ac3 -b:a "$rate" "$peer_stream"

    ours=("$ac3host" export "$in" "$work/out.ac3" --force "${settings[@]}")
    theirs=(ffmpeg -nostdin -v error -y -threads 1 -i "$in" -c:a ac3 -b:a "$rate" "$work/out.ac3")
    out="$work/out.ac3"
    compare "export $layout, $seconds s" "$seconds"
    rm -f "$in"

    out="$work/out.wav"
    for from in ours ffmpeg; do
        source_stream=$stream
        [ "$from" = ffmpeg ] && source_stream=$peer_stream
        ours=("$ac3host" import "$source_stream" "$out" --force)
        theirs=(ffmpeg -nostdin -v error -y -threads 1 -i "$source_stream" -c:a pcm_s16le "$out")
        compare "import $layout, $seconds s ($from)" "$seconds"
    done
    rm -f "$stream" "$peer_stream"
done

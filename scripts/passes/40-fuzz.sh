# The fuzz targets under libFuzzer (Debian's clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), side by side, each for a fixed number of runs
# from its seeds in tests/fuzz/corpus and the inputs in tests/fuzz/regressions;
# beside them the soak, a million random keys per game in the same sanitized
# build.
# A crash, a sanitizer report, a broken invariant or a hang fails the pass;
# the input that did it is kept in build/fuzz/crashes, to be added to
# tests/fuzz/regressions/<target>/ with the fix.
#   FUZZ_SCALE=N  N times the runs below (default 1)
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages clang libclang-rt-14-dev
scale="${FUZZ_SCALE:-1}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bin=build/fuzz/bin
work=build/fuzz/work
crashes=build/fuzz/crashes
rm -rf "$work"
mkdir -p "$crashes"

# Runs per target: about a minute each on one core.
declare -A runs=(
  [key_decoder]=600000 [key_script]=400000 [command_line]=60000
  [word_file]=10000 [valdor]=8000 [zephor]=15000 [records]=200000
)
# Longest input per target: 4096 bytes, and for the word file room for a
# whole file (33,648 bytes) with more after it, so inputs get past the
# reader's length check.
declare -A max_len=([word_file]=40000)
declare -A pids=()
for target in "${!runs[@]}"; do
  # A scratch corpus, so the runs never change the committed seeds.
  mkdir -p "$work/$target"
  cp tests/fuzz/corpus/"$target"/* "$work/$target"/
  if [ -d tests/fuzz/regressions/"$target" ]; then
    cp tests/fuzz/regressions/"$target"/* "$work/$target"/ 2>/dev/null || true
  fi
  "$bin/fuzz_$target" -runs=$((runs[$target] * scale)) -seed=1 \
    -max_len="${max_len[$target]:-4096}" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/$target-" \
    "$work/$target" >"build/fuzz/$target.log" 2>&1 &
  pids[$target]=$!
done
for game in valdor zephor; do
  "$bin/soak" "$game" $((1000000 * scale)) >"build/fuzz/soak_$game.log" 2>&1 &
  pids[soak_$game]=$!
done
failed=()
for target in "${!pids[@]}"; do
  if [[ "$target" == soak_* ]]; then
    if wait "${pids[$target]}"; then
      cat "build/fuzz/$target.log"
    else
      echo "$target: FAILED"
      tail -40 "build/fuzz/$target.log"
      failed+=("$target")
    fi
    continue
  fi
  if wait "${pids[$target]}"; then
    echo "fuzz $target: $((runs[$target] * scale)) runs," \
      "$(grep -o 'cov: [0-9]*' "build/fuzz/$target.log" | tail -1)," \
      "$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "build/fuzz/$target.log" | grep -o '[0-9]*$') runs/s"
  else
    echo "fuzz $target: FAILED; the input is in $crashes:"
    tail -40 "build/fuzz/$target.log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}"
  exit 1
fi

#!/bin/sh
# valdor --solve and --type together: the line --solve prints, typed into
# the headless game, wins it with the score --solve said; and the statuses
# of the program for the option's mistakes.
#   solve_replay_test.sh PATH/TO/valdor
set -u
valdor=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=1; }

for seed in 1 2 3 5 8 13; do
  "$valdor" --solve --seed "$seed" >"$dir/solve" 2>"$dir/err"
  status=$?
  [ "$status" -eq 0 ] || { fail "seed $seed: --solve status $status"; cat "$dir/err"; continue; }
  line=$(sed -n 's/^line: *//p' "$dir/solve")
  score=$(sed -n 's/^score: *//p' "$dir/solve")
  "$valdor" --headless --seed "$seed" --type "$line" >"$dir/screen" 2>"$dir/err" ||
    fail "seed $seed: the replay ended with status $?"
  if grep -qF "Score for this game is $score" "$dir/screen" &&
     grep -qF "You've won 1 game and lost 0 games" "$dir/screen"; then
    echo "ok   seed $seed: won with $score"
  else
    fail "seed $seed: the replay did not win with $score:"; cat "$dir/screen"
  fi
  # The same answer again, all but the time it took.
  "$valdor" --solve --seed "$seed" | grep -v '^time:' >"$dir/again"
  grep -v '^time:' "$dir/solve" | cmp -s - "$dir/again" ||
    fail "seed $seed: a second --solve answered otherwise"
done

# check NAME STATUS MESSAGE ARGS...: the status, and MESSAGE in the output.
check() {
  name=$1; want=$2; says=$3; shift 3
  "$valdor" "$@" >"$dir/out" 2>&1
  got=$?
  if [ "$got" -ne "$want" ]; then
    fail "$name: status $got, want $want"; cat "$dir/out"
  elif ! grep -qF -- "$says" "$dir/out"; then
    fail "$name: no '$says' in:"; cat "$dir/out"
  else
    echo "ok   $name: status $got"
  fi
}
check "a limit reached" 3 "outcome:   unknown" --solve --seed 6 --solve-limit 20
check "a limit in seconds" 0 "outcome:   win" --solve --seed 2 --solve-limit 5s
check "no seed" 2 "--solve needs --seed N" --solve
check "a limit alone" 2 "--solve-limit goes with --solve" --seed 1 --solve-limit 10
check "a bad limit" 2 "--solve-limit needs a number" --solve --seed 1 --solve-limit 10m
check "an empty limit" 2 "--solve-limit needs a number" --solve --seed 1 --solve-limit ''
check "an endless limit" 2 "from 0.001 to 86400" --solve --seed 1 --solve-limit infs
check "help" 0 "--solve-limit LIMIT" --help
check "--solve with --window" 2 "--solve plays no game, so --window has no use" --solve --seed 1 --window
check "--solve with a key script" 2 "so a key script (--keys, --type) has no use" --solve --seed 1 --type x
check "the command tail" 0 "What is your move" --headless --seed 1 --type 'x{wait 10}' /b
# An answer that cannot be written is a failure, whatever the outcome.
if [ -w /dev/full ]; then
  "$valdor" --solve --seed 3 >/dev/full 2>"$dir/err"
  got=$?
  if [ "$got" -ne 1 ] || ! grep -q 'cannot write the answer' "$dir/err"; then
    fail "--solve into /dev/full: status $got"; cat "$dir/err"
  else
    echo "ok   --solve into /dev/full: status $got"
  fi
fi
exit $failed

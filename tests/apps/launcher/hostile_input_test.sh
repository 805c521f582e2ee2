#!/bin/sh
# Runs the built programs headless on inputs meant to break them: clock
# waits of years, a key script of endless bytes, a folder as the script, an
# output that cannot be written. Each run must end within its time limit with
# the status and message given.
#   hostile_input_test.sh PATH/TO/valdor PATH/TO/zephor
set -u
valdor=$1
zephor=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

# check NAME STATUS MESSAGE COMMAND...: MESSAGE (may be empty) must be in the
# error output; the run is stopped after 20 s.
check() {
  name=$1; want=$2; says=$3; shift 3
  timeout -s KILL 20 "$@" >"$dir/out" 2>"$dir/err"
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: status $got, want $want"; head -c 2000 "$dir/err"; failed=1
  elif [ -n "$says" ] && ! grep -qF -- "$says" "$dir/err"; then
    echo "FAIL $name: the message does not say '$says':"; head -c 2000 "$dir/err"; failed=1
  else
    echo "ok   $name: status $got"
  fi
}

# Waits past the 32-bit tick count: the game must go on to the next key
# (the deal, and ZEPHOR's shift to a new column of guesses, pause).
years='{wait 10}{wait 2147483647}{wait 2147483647}'
guesses=$(awk 'BEGIN { for (i = 0; i < 45; i++) printf "ABCDEF{Enter}" }')
check "valdor, waits past the 32-bit tick count" 0 "" \
  "$valdor" --headless --seed 1 --type "x$years{Enter}"
check "zephor, waits past the 32-bit tick count" 0 "" \
  "$zephor" --headless --seed 1 --type "xn$years$guesses"

# Waits that would run the virtual clock past its end are refused.
awk 'BEGIN { for (i = 0; i < 80000; i++) printf "{wait 2147483647}" }' >"$dir/forever.keys"
check "waits beyond the clock" 2 "waits add up to more than" \
  "$valdor" --headless --keys "$dir/forever.keys"

# A script is read up to 16 MB.
check "endless script" 2 "is longer than 16 MB" "$valdor" --headless --keys /dev/zero
head -c 16777217 /dev/zero | tr '\0' 'x' >"$dir/long.keys"
check "script one byte too long" 2 "is longer than 16 MB" "$valdor" --headless --keys "$dir/long.keys"
head -c 4096 /dev/zero | tr '\0' 'x' >"$dir/fine.keys"
check "script of 4096 keys" 0 "" "$valdor" --headless --seed 2 --keys "$dir/fine.keys"

# A folder is no script, as a missing file is none.
mkdir "$dir/folder"
check "folder as the script" 2 "cannot read the key script" "$valdor" --headless --keys "$dir/folder"
check "missing script" 2 "cannot read the key script" "$valdor" --headless --keys "$dir/missing"

# Output that cannot be written fails the run.
if [ -w /dev/full ]; then
  check "screen to a full disk" 1 "final screen was lost" sh -c '"$0" --headless --type x >/dev/full' "$valdor"
  check "help to a full disk" 1 "cannot write" sh -c '"$0" --help >/dev/full' "$valdor"
  check "version to a full disk" 1 "cannot write" sh -c '"$0" --version >/dev/full' "$zephor"
  check "zephor screen to a full disk" 1 "final screen was lost" sh -c '"$0" --headless --type x >/dev/full' "$zephor"
else
  echo "skip the /dev/full cases: no /dev/full"
fi
exit $failed

#!/bin/sh
# The soak's count of keys and its seed: whole numbers only. A count the
# soak misread would run a handful of keys (or none) and still report
# success.
#   soak_arguments_test.sh PATH/TO/soak
set -u
soak=$1
failed=0
refused() {  # refused WHAT ARGS...: status 2 and a line saying what is wrong
  what=$1; shift
  out=$("$soak" "$@" 2>&1 >/dev/null)
  got=$?
  if [ "$got" -ne 2 ] || ! printf '%s' "$out" | grep -q 'must be a whole number'; then
    echo "FAIL $what: status $got: $out"; failed=1
  else
    echo "ok   $what refused"
  fi
}
refused "a count in exponent form" valdor 1e6
refused "a count of letters" valdor abc
refused "an empty count" zephor ''
refused "a negative count" zephor -5
refused "a count of none" valdor 0
refused "a count with a fraction" valdor 1.5
refused "a count with a blank" valdor ' 50'
refused "a count past the range" valdor 99999999999999999999
refused "a seed of letters" valdor 50 x
refused "a negative seed" valdor 50 -1
refused "a seed past 64 bits" zephor 50 18446744073709551616
out=$("$soak" valdor 300 7)
got=$?
if [ "$got" -ne 0 ] || ! printf '%s' "$out" | grep -q '^valdor: 300 keys in'; then
  echo "FAIL a good count: status $got: $out"; failed=1
else
  echo "ok   a good count: $out"
fi
exit $failed

#!/bin/sh
# Runs the built zephor's solver reports: --solve prints each guess and the
# total, refuses what is not six letters, and a missing word file ends it
# with status 1.
set -u
zephor=$1
case $zephor in /*) ;; *) zephor=$PWD/$zephor ;; esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0

expect() {  # expect STATUS WHAT ARGS...
  want=$1; what=$2; shift 2
  "$zephor" "$@" >out.txt 2>errors.txt
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $what: status $got, want $want"; cat out.txt errors.txt; failed=1
  else
    echo "ok   $what: status $got"
  fi
}

expect 0 "--solve of a dictionary word" --solve scream
if ! head -1 out.txt | grep -q '^Guess  Word    Hits  Words left$' ||
   ! grep -q '^    1  SEATED ' out.txt ||
   ! tail -2 out.txt | head -1 | grep -q '  SCREAM     6           1$' ||
   ! tail -1 out.txt | grep -q '^Found in [0-9]* guesses: score  *[0-9]*, total  *[0-9]*\.[0-9][0-9]$'; then
  echo "FAIL the report of --solve"; cat out.txt; failed=1
fi
# The same guesses typed into the game give the same hit counts, line by
# line, and find the word on the last of them.
keys='xYSCREAM{Enter}'
lines=0
while read -r number guess hits rest; do
  case $number in [0-9]*) ;; *) continue ;; esac
  keys="$keys$guess{Enter}"
  lines=$number
  printf 'Guess%3d  %s  %d\n' "$number" "$guess" "$hits" >>expected.txt
done <out.txt
"$zephor" --headless --type "$keys" >screen.txt 2>errors.txt
if ! grep -q 'YOU GUESSED IT!' screen.txt; then
  echo "FAIL the game did not find SCREAM with the solver's guesses"; cat screen.txt; failed=1
fi
while read -r line; do
  grep -q "$line" screen.txt || { echo "FAIL the game shows no line '$line'"; failed=1; }
done <expected.txt
if ! sed -n 19p screen.txt | grep -q "SCREAM *$lines "; then
  echo "FAIL the result line does not count $lines guesses"; sed -n 19p screen.txt; failed=1
fi
for bad in SCREA SCREAMS SCRE4M ''; do
  expect 2 "--solve '$bad'" --solve "$bad"
  if ! grep -q 'needs a word of six letters' errors.txt; then
    echo "FAIL no message for --solve '$bad'"; cat errors.txt; failed=1
  fi
done
# The current folder's damaged word file is the one found first.
printf 'ABACUS' >ZEPHOR.DAT
expect 1 "a damaged word file" --solve scream
grep -q 'missing or damaged' errors.txt || { echo "FAIL no message"; failed=1; }
exit $failed

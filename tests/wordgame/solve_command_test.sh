#!/bin/sh
# Runs the built zephor's solver reports: --solve prints each guess and the
# total, refuses what is not six letters, a missing or damaged word file
# ends it with status 1 (as the game refuses the same files), and so does a
# report that cannot be written.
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
   ! tail -1 out.txt | grep -q '^Found in [0-9]* guess\(es\)\?: score  *[0-9]*, total  *[0-9]*\.[0-9][0-9]$'; then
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
# What contradicts --solve, and a command tail zephor has no use for.
expect 2 "--solve with --window" --solve scream --window
grep -q 'plays no game, so --window' errors.txt || { echo "FAIL no reason"; cat errors.txt; failed=1; }
expect 2 "--solve with a key script" --solve scream --type x
grep -q 'plays no game, so a key script' errors.txt || { echo "FAIL no reason"; cat errors.txt; failed=1; }
expect 2 "a command tail" --headless --type x /b
grep -q "takes no command tail, not '/b'" errors.txt || { echo "FAIL no reason"; cat errors.txt; failed=1; }
if [ -w /dev/full ]; then
  # SEATED, the first guess, is found at once: the report is short to make.
  "$zephor" --solve seated >/dev/full 2>errors.txt
  got=$?
  [ "$got" -eq 1 ] || { echo "FAIL --solve into /dev/full: status $got, want 1"; failed=1; }
  grep -q 'cannot write the report' errors.txt || { echo "FAIL no message"; cat errors.txt; failed=1; }
  "$zephor" --solve-all >/dev/full 2>errors.txt
  got=$?
  [ "$got" -eq 1 ] || { echo "FAIL --solve-all into /dev/full: status $got, want 1"; failed=1; }
  grep -q 'cannot write the report' errors.txt || { echo "FAIL no message"; cat errors.txt; failed=1; }
fi
# The current folder's damaged word file is the one found first.
printf 'ABACUS' >ZEPHOR.DAT
expect 1 "a damaged word file" --solve scream
grep -q 'missing or damaged' errors.txt || { echo "FAIL no message"; failed=1; }

# Neither the solver nor the game waits on a FIFO or reads a device without
# end in the word file's place: both refuse it at once.
game_status() {  # game_status: the game's status at its title screen
  timeout 20 "$zephor" --headless --type x >/dev/null 2>&1
  echo $?
}
rm -f ZEPHOR.DAT
mkfifo ZEPHOR.DAT
timeout 20 "$zephor" --solve seated >out.txt 2>errors.txt
got=$?
[ "$got" -eq 1 ] || { echo "FAIL --solve with a FIFO: status $got, want 1"; failed=1; }
got=$(game_status)
[ "$got" -eq 1 ] || { echo "FAIL the game with a FIFO: status $got, want 1"; failed=1; }
rm -f ZEPHOR.DAT
ln -s /dev/zero ZEPHOR.DAT
timeout 20 "$zephor" --solve seated >out.txt 2>errors.txt
got=$?
[ "$got" -eq 1 ] || { echo "FAIL --solve with /dev/zero: status $got, want 1"; failed=1; }
rm -f ZEPHOR.DAT
# A good file with bytes after its words is played and solved alike.
source_dat=$(dirname "$zephor")/ZEPHOR.DAT
{ cat "$source_dat"; printf 'and then some'; } >ZEPHOR.DAT
expect 0 "bytes after the words" --solve seated
got=$(game_status)
[ "$got" -eq 0 ] || { echo "FAIL the game with bytes after the words: status $got, want 0"; failed=1; }
exit $failed

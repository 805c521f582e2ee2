#!/bin/sh
# Runs the built zephor headless in a fresh folder and checks its exit
# status: 1 after the fatal window for a damaged or unusable word file in the
# current folder, 0 after a quit, with the word file then found beside the
# program.
set -u
zephor=$1
case $zephor in /*) ;; *) zephor=$PWD/$zephor ;; esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0

expect() {  # expect STATUS WHAT ARGS...
  want=$1; what=$2; shift 2
  "$zephor" --headless "$@" >screen.txt 2>errors.txt
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $what: status $got, want $want"; cat errors.txt; failed=1
  else
    echo "ok   $what: status $got"
  fi
}

: >ZEPHOR.DAT
expect 1 "empty word file, the script ending at the fatal window" --type ''
if ! grep -q 'FATAL ERROR!!' screen.txt || ! grep -q 'either missing or damaged' screen.txt; then
  echo "FAIL the fatal window is not shown"; cat screen.txt; failed=1
fi
expect 1 "empty word file" --type x
printf 'ABACUS' >ZEPHOR.DAT
expect 1 "short word file" --type x
rm ZEPHOR.DAT
mkdir ZEPHOR.DAT
expect 1 "a folder named ZEPHOR.DAT" --type x
rmdir ZEPHOR.DAT
expect 0 "quit after F10, word file beside the program" --seed 3 --type 'xYSCREAM{Enter}{F10}yq'
if grep -q '[^ ]' screen.txt; then
  echo "FAIL the screen is not cleared at the quit"; failed=1
fi
expect 0 "quit at the play-again prompt" --type 'xYSCREAM{Enter}SCREAM{Enter}xQ'
exit $failed

#!/bin/sh
# A key script's pointer presses reach the real program as a player's clicks
# would: VALDOR dealt from seed 7 has the Ace of hearts on top of pile 7, and
# a press on the title then one on that pile's big card must leave the same
# screen as the keys x, A, H and Enter. A press that means nothing (the
# table's green, the header) types nothing, and a press off the screen is
# refused with status 2.
#   scripted_press_test.sh PATH/TO/valdor
set -u
valdor=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

"$valdor" --headless --seed 7 --type 'x{wait 10}AH{Enter}' >"$dir/typed" || failed=1
"$valdor" --headless --seed 7 --type '{click 12 40}{wait 10}{click 20 5}{click 1 10}{click 8 63}' \
  >"$dir/pressed"
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL the pressed run ended with status $status"; failed=1
elif ! cmp -s "$dir/typed" "$dir/pressed"; then
  echo "FAIL presses and keys left different screens:"; diff "$dir/typed" "$dir/pressed"; failed=1
elif ! sed -n 3p "$dir/pressed" | grep -q ' 51 '; then
  echo "FAIL the Ace did not move:"; head -4 "$dir/pressed"; failed=1
else
  echo "ok   presses on the title and on pile 7 moved its Ace, as typed keys do"
fi

"$valdor" --headless --seed 7 --type '{click 26 1}' >/dev/null 2>"$dir/err"
status=$?
if [ "$status" -ne 2 ] || ! grep -qF '{click R C}' "$dir/err"; then
  echo "FAIL a press off the screen: status $status"; cat "$dir/err"; failed=1
else
  echo "ok   a press off the screen refused: status 2"
fi
exit $failed

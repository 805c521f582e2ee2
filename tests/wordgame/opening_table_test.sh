#!/bin/sh
# Makes ZEPHOR's opening table again from the word file and compares it,
# byte for byte, with the one built into the program.
#   opening_table_test.sh MAKE_ZEPHOR_OPENING WORDFILE COMMITTED
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if ! "$1" "$2" "$dir/solver_opening.h"; then
  echo "FAIL make_zephor_opening did not make the table"
  exit 1
fi
if ! cmp -s "$dir/solver_opening.h" "$3"; then
  echo "FAIL $3 is not the table the solver makes; make it again with"
  echo "  make_zephor_opening data/ZEPHOR.DAT wordgame/solver_opening.h"
  diff "$3" "$dir/solver_opening.h" | head -20
  exit 1
fi
echo "ok   the opening table is the one the solver makes ($(grep -c '^[0-6]* [A-Z]*$' "$3") choices)"

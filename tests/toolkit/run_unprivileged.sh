#!/bin/sh
# run_unprivileged.sh SETPRIV PROGRAM ARGS...: runs PROGRAM as the user
# "nobody" when started as root, so permission checks apply; skips (77) when
# not root, since the ordinary test run already covers that case, or when
# nobody cannot reach the program.
setpriv="$1"
shift
[ "$(id -u)" -eq 0 ] || exit 77
"$setpriv" --reuid=65534 --regid=65534 --clear-groups test -x "$1" || exit 77
cd /tmp || exit 1
exec "$setpriv" --reuid=65534 --regid=65534 --clear-groups "$@"

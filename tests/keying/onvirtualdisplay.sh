#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, started here and ended with it. The server
# picks a free display number itself, so runs side by side never meet.
set -euo pipefail
exec {numberPipe}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
server=$!
trap 'kill "$server"' EXIT
read -r -t 60 number <&"$numberPipe"
DISPLAY=":$number" "$@"

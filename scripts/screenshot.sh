#!/usr/bin/env bash
# Starts Veltrax under a virtual X server and saves a screenshot of the whole screen.
#   scripts/screenshot.sh OUT.png [seconds-to-wait] [program arguments...]
# Needs xvfb, xauth and imagemagick (apt-get install xvfb xauth imagemagick).
set -euo pipefail
out="$1"; shift
wait="${1:-8}"; shift || true
cd "$(dirname "$0")/.."
[ -x build/src/app/veltrax ] || ./run.sh --version >/dev/null 2>&1 || true
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
  ./build/src/app/veltrax $* &
  pid=\$!
  sleep $wait
  import -window root '$out'
  kill \$pid 2>/dev/null || true
"
echo "saved $out"

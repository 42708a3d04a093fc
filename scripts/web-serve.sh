#!/usr/bin/env bash
# Builds the browser game and serves it:
#   scripts/web-serve.sh [--lan] [--no-build] [PORT]     (default port 8080)
# By default it listens on 127.0.0.1 only: this machine's browser can open it, nothing else
# can. --lan listens on every interface and prints the address a phone on the same network
# opens. --no-build serves what build/web/dist already holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '2,6s/^# \{0,1\}//p' "$0"
}

lan=0
build=1
port=8080
for a in "$@"; do
  case $a in
    --lan) lan=1 ;;
    --no-build) build=0 ;;
    -h|--help) usage; exit 0 ;;
    *[!0-9]*|'') echo "web-serve: unknown option $a" >&2; usage >&2; exit 2 ;;
    *) port=$a ;;
  esac
done
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web-serve: $port is not a port (1-65535)" >&2
  exit 2
fi

[ $build = 1 ] && "$root/scripts/web-build.sh"
dist=${PAIRTRACE_WEB_BUILD:-$root/build/web}/dist
if [ ! -f "$dist/index.html" ]; then
  echo "web-serve: nothing built in $dist; run scripts/web-build.sh" >&2
  exit 1
fi

# The address other machines reach this one by: the source address of the route out.
# Connecting a UDP socket sends nothing; it only picks the route.
lan_address() {
  python3 - <<'EOF' 2>/dev/null || hostname -I 2>/dev/null | awk '{print $1}'
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.connect(("192.0.2.1", 9))
a = s.getsockname()[0]
if a.startswith("127."):
    raise SystemExit(1)
print(a)
EOF
}

if [ $lan = 1 ]; then
  bind=0.0.0.0
  address=$(lan_address)
  if [ -n "$address" ]; then
    echo "pairtrace: serving $dist on the local network - Ctrl-C stops"
    echo "  on a phone on the same network, open http://$address:$port/"
  else
    echo "pairtrace: serving $dist on every interface, port $port - Ctrl-C stops"
    echo "  this machine has no local network address yet; open http://ADDRESS:$port/ with its address"
  fi
  echo "  on this machine: http://127.0.0.1:$port/"
  echo "Warning: this is plain HTTP. A phone plays the game from it, but will not keep it for"
  echo "offline play or install it: browsers allow service workers only over HTTPS and on"
  echo "localhost. For that, put $dist on an HTTPS host (README: \"Put it online\")."
else
  bind=127.0.0.1
  echo "pairtrace: serving $dist at http://127.0.0.1:$port/ (driver: http://127.0.0.1:$port/?driver) - Ctrl-C stops"
  echo "  only this machine can open it; --lan serves it to phones on the same network"
fi
# Python's static server knows .wasm as application/wasm: all the game asks of a host.
exec python3 -m http.server "$port" --bind "$bind" --directory "$dist"

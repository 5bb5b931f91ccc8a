#!/bin/sh
# A local server comes up on a loopback UDP port, then SIGINT or SIGTERM (the first argument) ends it
# cleanly with exit code 0.
set -u
server="$1"
signal="$2"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
port=$((20000 + $$ % 20000))
# Its match announcements stay on this machine.
VT_DISCOVERY_DESTINATION=127.0.0.1 VT_LOG_LEVEL=info "$server" local -g FFA -m hex_castle_ready -p "$port" 2>"$log" &
pid=$!
tries=0
until grep -q "StartServerInternal - NetworkManager.StartServer() = True" "$log"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "the server did not come up:"; cat "$log"; kill -9 "$pid" 2>/dev/null; exit 1
    fi
    sleep 0.05
done
kill -"$signal" "$pid"
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit code $status after SIG$signal:"; cat "$log"; exit 1
fi
grep -q "SIG$signal received: quitting" "$log" || { echo "no quit line:"; cat "$log"; exit 1; }

#!/usr/bin/env bash
# DNS-SD for real: a game announced through an Avahi daemon is found by a search. The test makes its own network
# namespace (with a user namespace, so that no privilege is needed), a virtual interface inside it, a D-Bus
# system bus and an Avahi daemon of its own on a private /run: nothing outside it is seen or touched. Where that
# cannot be done here, it says why and is skipped (status 77).
# Usage: dnssd.sh <build folder>
set -uo pipefail
sonde=$(realpath "$1")/quelvorn-test-dnssd
passe() {
    echo "ignoré : $1"
    exit 77
}
for outil in unshare ip dbus-daemon avahi-daemon; do
    command -v "$outil" > /dev/null || [ -x "/usr/sbin/$outil" ] || passe "$outil introuvable"
done
# Root makes its namespaces as it is (the daemon gives its folder to its own user, which a user namespace
# cannot name); anyone else in a user namespace of its own.
# A process namespace too: its first process ending, every daemon started inside ends with it.
espaces=(--net --mount --pid --fork)
[ "$(id -u)" = 0 ] || espaces=(--user --map-root-user --net --mount --pid --fork)
unshare "${espaces[@]}" true 2> /dev/null || passe "espaces de noms indisponibles"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/bus.conf" <<'FIN'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
FIN
cat > "$tmp/avahi.conf" <<'FIN'
[server]
host-name=quelvorn-test
use-ipv4=yes
use-ipv6=no
allow-interfaces=qv0
enable-dbus=yes
[publish]
publish-hinfo=no
publish-workstation=no
FIN
# Everything below runs in the namespaces, and ends with them.
unshare "${espaces[@]}" --propagation private bash -s "$tmp" "$sonde" <<'DEDANS'
set -u
tmp=$1
sonde=$2
PATH=$PATH:/usr/sbin
mount -t tmpfs tmpfs /run || { echo "ignoré : /run privé impossible"; exit 77; }
mkdir -p /run/dbus /run/avahi-daemon
ip link set lo up
ip link add qv0 type veth peer name qv1 2> /dev/null || { echo "ignoré : interface virtuelle impossible"; exit 77; }
ip addr add 10.77.0.1/24 dev qv0
ip link set qv0 up
ip link set qv1 up
dbus-daemon --config-file="$tmp/bus.conf" --nofork --nopidfile > "$tmp/bus.log" 2>&1 &
bus=$!
for i in $(seq 50); do
    [ -S /run/dbus/system_bus_socket ] && break
    sleep 0.1
done
[ -S /run/dbus/system_bus_socket ] || { echo "ignoré : bus D-Bus privé impossible"; exit 77; }
avahi-daemon -f "$tmp/avahi.conf" --no-drop-root --no-chroot --no-rlimits > "$tmp/avahi.log" 2>&1 &
avahi=$!
for i in $(seq 50); do
    grep -q "Server startup complete" "$tmp/avahi.log" 2> /dev/null && break
    kill -0 $avahi 2> /dev/null || break
    sleep 0.1
done
grep -q "Server startup complete" "$tmp/avahi.log" || {
    echo "ignoré : le démon Avahi ne démarre pas ici : $(tail -n 3 "$tmp/avahi.log" | tr '\n' ' ')"
    kill $avahi $bus 2> /dev/null
    exit 77
}
statut=0
"$sonde" 62002 || statut=1
kill $avahi $bus 2> /dev/null
wait $avahi $bus 2> /dev/null
exit $statut
DEDANS
statut=$?
if [ $statut = 0 ]; then echo "ok   annoncé et trouvé par DNS-SD"; fi
exit $statut

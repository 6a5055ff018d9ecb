#!/usr/bin/env bash
# Builds the Debian package, checks it, installs it with apt, starts it once as a new user would
# and removes it again. Run as root after tools/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "try-package: $*" >&2
    exit 1
}

cmake --build build -j"$(nproc)" --target package >/dev/null
version=$(build/bin/tovira-reg --version | cut -d' ' -f2)
deb="build/tovira-setup_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "$deb was not built"

scratch=$(mktemp -d)
installed=no
cleanup() {
    if [ "$installed" = yes ]; then apt-get purge -y -qq tovira-setup >/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "== checking $deb"
dpkg-deb -x "$deb" "$scratch/contents"
desktop-file-validate "$scratch"/contents/usr/share/applications/*.desktop
appstreamcli validate --no-net "$scratch"/contents/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error "$deb"

echo "== installing"
apt-get install -y -qq "./$deb" >/dev/null
installed=yes
[ "$(tovira-reg --version)" = "tovira-reg $version" ] || fail "tovira-reg --version is wrong"

echo "== a new user's first start"
as_new_user() { env -u XDG_DATA_HOME -u TOVIRA_PLATFORM_ROOT HOME="$scratch/home" "$@"; }
mkdir "$scratch/home"
touch "$scratch/before-start"
status=0
as_new_user QT_QPA_PLATFORM=offscreen timeout 5 tovira-setup || status=$?
[ "$status" -eq 124 ] || fail "tovira-setup ended with status $status instead of running"

installation="$scratch/home/.local/share/tovira/Tovira/"
settings=$(as_new_user tovira-reg export 'HKEY_LOCAL_MACHINE\Software\Brellin\Tovira')
for expected in "\"Application Path\"=\"$installation\"" \
    '"Help Path"="/usr/share/tovira/help/"' "\"Version Number\"=\"$version\""; do
    grep -qxF "$expected" <<<"$settings" || fail "the new store lacks $expected"
done
[ "$(readlink "$installation/Oskaro.exe")" = /usr/lib/tovira/Oskaro.exe ] ||
    fail "the installation does not link Oskaro.exe"
for folder in "Company Letterhead" Setup Database; do
    [ -d "$installation/$folder" ] || fail "the installation lacks its $folder folder"
done
[ -z "$(find /usr/lib/tovira /usr/share/tovira -newer "$scratch/before-start")" ] ||
    fail "the programs wrote below /usr"

echo "== removing"
apt-get purge -y -qq tovira-setup >/dev/null
installed=no
if dpkg -s tovira-setup >/dev/null 2>&1 || [ -e /usr/lib/tovira ] || [ -e /usr/share/tovira ]; then
    fail "the package left files behind"
fi
echo "package: built, checked, installed, started, removed"

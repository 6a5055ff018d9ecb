#!/usr/bin/env bash
# Installs what building, running, testing and packaging Tovira Setup need on Debian 12. Needs
# root; without it, goes on only when every package is already there.
set -euo pipefail
packages=(
    build-essential cmake qt6-base-dev libqt6sql6-sqlite libsqlite3-dev sqlite3
    fonts-dejavu-core fonts-liberation2 fonts-kaushanscript
    poppler-utils xvfb xauth xdotool x11-apps imagemagick
    pkg-config libsodium-dev minisign nginx-light curl
    librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian man-db
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "install-packages: every package is already installed"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-packages: missing ${missing[*]}; run this script as root to install them" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

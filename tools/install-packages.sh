#!/usr/bin/env bash
# Installs what building, running, testing and packaging Tovira Setup need on Debian 12 (as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    build-essential cmake qt6-base-dev libqt6sql6-sqlite libsqlite3-dev sqlite3 \
    fonts-dejavu-core fonts-liberation2 fonts-kaushanscript \
    poppler-utils xvfb xauth xdotool x11-apps imagemagick \
    librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian man-db >/dev/null

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# it only asks apt for what is missing. The window needs the JRE's X11 toolkit
# (openjdk-17-jre); its test runs it on a virtual display (xvfb) and finds it
# there with xwininfo (x11-utils). ccache keeps compiled objects between runs.
set -euo pipefail

PKGS=(
  cmake ninja-build ccache g++ clang libclang-rt-14-dev pkg-config
  zlib1g-dev libminizip-dev libjsoncpp-dev libcurl4-openssl-dev libexpat1-dev
  libpng-dev libjpeg-dev libfreetype-dev fonts-wqy-microhei
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless openjdk-17-jre python3
  xvfb x11-utils
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build and running need, with --windows also what
# the Windows build needs, with --test also what the tests need; only those missing.
# Several checkouts may run this at once: apt waits for the package lock instead of failing.
set -euo pipefail

# What building and running the program need (./run); the build is configured
# with its tests, so GoogleTest and desktop-file-validate belong here too.
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    libjpeg-dev libgif-dev
    libgtest-dev libgmock-dev
    libssh-dev
    qt6-svg-dev qt6-translations-l10n
    libexif-dev libwmf-dev libemf2svg-dev libuemf-dev
    libexiv2-dev  # captions from the photos' XMP, IPTC and EXIF
    fonts-dejavu-core
    libpng-dev libwebp-dev libheif-dev  # PNG, WebP and HEIF (HEVC through libde265) pictures
    zlib1g-dev  # the photos' location taken out of PNG text chunks
    fonts-urw-base35  # libwmf starts only with its standard fonts
    desktop-file-utils
)

# What the Windows program's build needs (scripts/build-windows-zip.sh, and the
# Windows part of ./test): mingw-w64, GoogleTest's sources, what cross-building
# the Windows libraries from Debian's source packages needs, the icon, the zip.
windows_packages=(
    g++-mingw-w64-x86-64 googletest
    dpkg-dev nasm autoconf automake libtool autopoint
    librsvg2-bin  # the Windows program icon, drawn from its SVG
    zip  # the package for Windows users
)

# What only the tests need (./test): the format checker, the real servers the
# publishing tests run on loopback (FTP over TLS and SFTP too), headless Chromium
# over its DevTools protocol for the pages, Xvfb for looking at windows, and the
# Windows build with Wine to run it (and the locales it asks for).
test_packages=(
    clang-format-14
    python3 python3-pyftpdlib
    openssl python3-openssl vsftpd openssh-server openssh-client
    chromium python3-websocket
    xvfb xauth
    libimage-exiftool-perl  # tests read the photos' location back with exiftool
    "${windows_packages[@]}"
    wine wine64 locales
    fonts-wine  # Wine's own Tahoma and MS Sans Serif, as the Windows program's windows expect
    openbox xdotool  # the Windows program's windows, used under Wine on Xvfb
    imagemagick  # their screenshots (import)
)

for option in "$@"; do
    case "$option" in
    --windows) packages+=("${windows_packages[@]}") ;;
    --test) packages+=("${test_packages[@]}") ;;
    # Peers the benchmarks measure against, and the servers they upload to.
    --bench) packages+=("${test_packages[@]}" libvips-tools imagemagick lftp curl rclone) ;;
    # The decoders' fuzz targets (scripts/fuzz.sh).
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    *)
        echo "usage: scripts/ensure-deps.sh [--windows] [--test] [--bench] [--fuzz]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}" >&2
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

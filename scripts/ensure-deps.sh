#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
# Several checkouts may run this at once: apt waits for the package lock instead of failing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    libjpeg-dev libgif-dev
    libgtest-dev libgmock-dev googletest
    python3 python3-pyftpdlib
    # FTP over TLS and SFTP, and the real servers their tests run on loopback
    libssh-dev openssl python3-openssl vsftpd openssh-server openssh-client
    chromium python3-websocket  # pages checked in headless Chromium over its DevTools protocol
    xvfb xauth fonts-dejavu-core
    qt6-svg-dev qt6-translations-l10n
    libexif-dev libwmf-dev libemf2svg-dev libuemf-dev
    libexiv2-dev  # captions from the photos' XMP, IPTC and EXIF
    libpng-dev libwebp-dev libheif-dev  # PNG, WebP and HEIF (HEVC through libde265) pictures
    zlib1g-dev  # the photos' location taken out of PNG text chunks
    libimage-exiftool-perl  # tests read the photos' location back with exiftool
    fonts-urw-base35  # libwmf starts only with its standard fonts
    desktop-file-utils
    g++-mingw-w64-x86-64 wine wine64 locales
    fonts-wine  # Wine's own Tahoma and MS Sans Serif, as the Windows program's windows expect
    # Cross-building the Windows libraries from Debian's source packages
    dpkg-dev nasm autoconf automake libtool autopoint
    librsvg2-bin  # the Windows program icon, drawn from its SVG
    openbox xdotool  # the Windows program's windows, used under Wine on Xvfb
    imagemagick  # their screenshots (import)
    zip  # the package for Windows users
)

# Peers the benchmarks measure against: only with --bench.
if [[ "${1:-}" == "--bench" ]]; then
    packages+=(libvips-tools imagemagick lftp curl rclone)
fi
# The decoders' fuzz targets (scripts/fuzz.sh): only with --fuzz.
if [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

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

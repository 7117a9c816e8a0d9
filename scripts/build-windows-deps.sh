#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links, statically, from
# Debian's own source packages, into a cache outside the work tree:
#
#   ${ARDOK_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/ardok-folimar}/
#     apt/                       private apt state: the deb-src entry and its lists
#     sources/PACKAGE/           the source packages as apt-get source fetched them
#     mingw-x86_64/NAME-VERSION-KEY/   one install prefix a library
#
# KEY sums up what went into a library: its source version, its recipe below,
# the prefixes it was built against, the toolchain file and the compilers. A
# prefix whose key matches is reused; anything else is built once and kept.
#
# The source entry is a copy of the machine's own apt sources (their URIs,
# suites, components and keyrings) with "Types: deb-src", so no mirror is
# named here; apt-get source checks every file against the signed index.
#
# Prints the prefixes, separated by ';', on stdout (for ARDOK_WINDOWS_DEPS);
# everything else goes to stderr. Honours ARDOK_JOBS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${ARDOK_JOBS:-$(nproc)}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
cache="${ARDOK_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ardok-folimar}"
target=x86_64-w64-mingw32
mkdir -p "$cache/mingw-x86_64"

# Builds from several checkouts at once take turns; the second finds the first's work.
exec 9>"$cache/.lock"
if ! flock -n 9; then
    echo "Waiting for another build of the Windows libraries ($cache)" >&2
    flock 9
fi

say() { echo "windows libraries: $*" >&2; }

# --- the sources --------------------------------------------------------------

apt_state="$cache/apt"
apt_options=(
    -o Dir::Etc::SourceList=/dev/null
    -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
    -o "Dir::State::Lists=$apt_state/lists"
    -o "Dir::Cache=$apt_state/cache"
    -o Dir::Etc::Preferences=/dev/null -o "Dir::Etc::PreferencesParts=$apt_state/preferences.d"
    -o APT::Get::List-Cleanup=1
)
# Run as root, apt hands downloads to its sandbox user, who cannot enter a
# private folder under root's home; the files are checked the same either way.
if [[ $(id -u) -eq 0 ]]; then apt_options+=(-o APT::Sandbox::User=root); fi

# The machine's binary sources as source entries: deb822 stanzas with
# "Types: deb" get "Types: deb-src"; one-line "deb ..." entries become "deb-src ...".
write_source_entries() {
    local dir="$apt_state/sources.list.d" file
    rm -rf "$dir" && mkdir -p "$dir" "$apt_state/lists/partial" "$apt_state/cache/archives/partial" \
        "$apt_state/preferences.d"
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:([^\n]*[ \t])?deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
                 gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            "$file" >"$dir/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$file" >"$dir/$(basename "$file" .list).list"
    done
    if ! grep -qs 'deb-src' "$dir"/*; then
        say "no Debian package source found in /etc/apt to derive a source entry from"
        exit 1
    fi
}

# Refreshes the source lists; offline, the lists of the last run still serve.
update_source_lists() {
    write_source_entries
    if ! apt-get "${apt_options[@]}" -qq update >"$apt_state/update.log" 2>&1; then
        if compgen -G "$apt_state/lists/*Sources*" >/dev/null; then
            say "cannot refresh the source lists (see $apt_state/update.log); using the last ones"
        else
            cat "$apt_state/update.log" >&2
            say "cannot fetch the source lists"
            exit 1
        fi
    fi
}

# The versions of a source package the lists hold, newest first by Debian's ordering.
source_versions() {
    local versions=() v i
    while read -r v; do
        for ((i = ${#versions[@]}; i > 0; i--)); do
            dpkg --compare-versions "$v" ge "${versions[i - 1]}" && break
            versions[i]="${versions[i - 1]}"
        done
        versions[i]="$v"
    done < <(apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    for ((i = ${#versions[@]} - 1; i >= 0; i--)); do echo "${versions[i]}"; done
}

# Fetches one version of a source package into the cache; apt-get checks every
# file against the signed index. A version the mirror cannot hand out yet (an
# update it lists before it has it) is not asked for again for a day.
fetch_source() {
    local package="$1" version="$2" dir="$cache/sources/$1"
    local missing="$dir/unavailable-${2//:/_}"
    mkdir -p "$dir"
    if [[ -n "$(find "$missing" -mmin -1440 2>/dev/null)" ]]; then
        return 1
    fi
    if (cd "$dir" && apt-get "${apt_options[@]}" -qq source --download-only \
        "$package=$version" >"$dir/fetch.log" 2>&1); then
        rm -f "$missing"
        return 0
    fi
    touch "$missing"
    say "$package $version cannot be fetched; taking the version before it"
    return 1
}

# The .dsc of a fetched version (its file name carries no epoch).
dsc_of() { echo "$cache/sources/$1/$1_${2#*:}.dsc"; }

# --- the recipes ---------------------------------------------------------------
# Each runs in a scratch folder holding the unpacked source in src/, installs into
# $prefix, and finds what it was built against through $deps (';'-separated).

cc="$target-gcc-posix"
cmake_package() {
    cmake -S "src/${source_folder:-}" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DARDOK_WINDOWS_DEPS="$deps" "$@"
    cmake --build build --parallel "$jobs"
    cmake --install build
}

recipe_zlib() {
    cd src
    CHOST=$target CC=$cc AR=$target-ar RANLIB=$target-ranlib ./configure --static --prefix="$prefix"
    make -j"$jobs" libz.a
    make install
}

recipe_libpng1_6() {
    cmake_package -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

recipe_libjpeg_turbo() {
    cmake_package -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON \
        -DCMAKE_ASM_NASM_COMPILER=nasm
}

recipe_giflib() {
    # Only the library; its tools and documentation are Unix programs.
    make -C src -j"$jobs" CC="$cc" AR=$target-ar CFLAGS="-std=gnu99 -O2 -Wall" libgif.a
    install -D -m 644 src/gif_lib.h "$prefix/include/gif_lib.h"
    install -D -m 644 src/libgif.a "$prefix/lib/libgif.a"
}

recipe_libexif() {
    cd src
    autoreconf -fi
    ./configure --host=$target CC="$cc" --prefix="$prefix" --disable-shared --enable-static \
        --disable-nls --disable-docs
    make -j"$jobs"
    make install
}

recipe_libwebp() {
    # The library and its container parts (the tests' fixtures write with the muxer); no tools.
    cmake_package -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
        -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
        -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
}

recipe_libde265() {
    # The library only: its sample decoder and encoder are not needed.
    cmake_package -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
}

recipe_libheif() {
    # Decoding HEIC with libde265, built in; no encoders, no plugins loaded at run time.
    cmake_package -DWITH_LIBDE265=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF \
        -DWITH_DAV1D=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_EXAMPLES=OFF \
        -DWITH_GDK_PIXBUF=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF -DWITH_FUZZERS=OFF
}

recipe_mbedtls() {
    # With threads, as Debian builds it: libssh does not start without them.
    (cd src && python3 scripts/config.py set MBEDTLS_THREADING_C &&
        python3 scripts/config.py set MBEDTLS_THREADING_PTHREAD)
    cmake_package -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
        -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF -DGEN_FILES=OFF
}

recipe_libssh() {
    cmake_package -DWITH_MBEDTLS=ON -DWITH_GCRYPT=OFF -DWITH_GSSAPI=OFF -DWITH_ZLIB=ON \
        -DWITH_EXAMPLES=OFF -DUNIT_TESTING=OFF -DWITH_NACL=OFF -DWITH_SYMBOL_VERSIONING=OFF \
        -DMBEDTLS_ROOT_DIR="$(prefix_of mbedtls)"
    # Its CMake package says what a static libssh needs; its pkg-config file
    # does not: the define that drops the DLL imports, and the libraries.
    sed -i -e 's/^Cflags:.*/& -DLIBSSH_STATIC/' \
        -e "s|^Libs:.*|& -L$(prefix_of mbedtls)/lib -lmbedcrypto -L$(prefix_of zlib)/lib -lz -liphlpapi -lws2_32|" \
        "$prefix/lib/pkgconfig/libssh.pc"
}

recipe_expat() {
    # Debian's source holds the library in a folder of its own, and its patches
    # take XML_DTD and XML_NS to be 1, as Debian's own (autotools) build defines them.
    sed -i 's/^#cmakedefine \(XML_DTD\|XML_NS\)$/#cmakedefine \1 1/' src/expat/expat_config.h.cmake
    source_folder=expat cmake_package -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
    # Without the DLL imports, as a static expat is used.
    sed -i 's/^Cflags:.*/& -DXML_STATIC/' "$prefix/lib/pkgconfig/expat.pc"
}

recipe_exiv2() {
    # Paths as Windows has them (wide), so that any file name opens.
    cmake_package -DEXIV2_ENABLE_XMP=ON -DEXIV2_ENABLE_EXTERNAL_XMP=OFF -DEXIV2_ENABLE_PNG=ON \
        -DEXIV2_ENABLE_NLS=OFF -DEXIV2_ENABLE_WIN_UNICODE=ON -DEXIV2_ENABLE_VIDEO=OFF \
        -DEXIV2_ENABLE_WEBREADY=OFF -DEXIV2_ENABLE_CURL=OFF -DEXIV2_ENABLE_SSH=OFF \
        -DEXIV2_ENABLE_BMFF=OFF -DEXIV2_BUILD_SAMPLES=OFF -DEXIV2_BUILD_EXIV2_COMMAND=OFF \
        -DEXIV2_BUILD_UNIT_TESTS=OFF -DEXIV2_BUILD_FUZZ_TESTS=OFF -DEXIV2_BUILD_DOC=OFF \
        -DEXIV2_ENABLE_DYNAMIC_RUNTIME=OFF -DEXIV2_TEAM_WARNINGS_AS_ERRORS=OFF
    # Its pkg-config file names neither the static define nor what a static
    # library needs beside it.
    sed -i -e 's/^Cflags:.*/& -Dexiv2lib_STATIC/' \
        -e "s|^Libs:.*|& -lexiv2-xmp -L$(prefix_of expat)/lib -lexpat -L$(prefix_of zlib)/lib -lz -lpsapi -lws2_32 -lshell32|" \
        "$prefix/lib/pkgconfig/exiv2.pc"
}

recipe_qt6_base() {
    # Debian's source lacks wintab.h, which tablet events need; the Windows
    # platform plugin of this Qt does not build without OpenGL. zlib, libpng and
    # libjpeg are the builds above, so the program holds one copy of each; the
    # other third-party code is Qt's own. PCRE2 runs without its JIT: the JIT's
    # per-thread stack is freed at a thread's end after mingw-w64 has freed the
    # thread's storage, and the program crashes there.
    cmake_package -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_C_FLAGS=-DPCRE2_DISABLE_JIT \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DINPUT_opengl=desktop \
        -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON -DFEATURE_system_jpeg=ON \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF \
        -DFEATURE_system_libb2=OFF -DFEATURE_system_sqlite=OFF
}

# A static library's pkg-config file names what it needs only as "private";
# with nothing but static libraries here, everything private is needed always.
make_pkg_config_static() {
    local pc
    for pc in "$prefix"/lib/pkgconfig/*.pc "$prefix"/share/pkgconfig/*.pc; do
        [[ -f "$pc" ]] || continue
        awk 'function value(line) { sub(/^[^:]*:[ \t]*/, "", line); return line }
             /^Libs\.private:/ { libs_private = value($0); next }
             /^Requires\.private:/ { requires_private = value($0); next }
             { lines[++n] = $0 }
             END {
                 for (i = 1; i <= n; i++) {
                     line = lines[i]
                     if (line ~ /^Libs:/)
                         line = line " " libs_private
                     if (line ~ /^Requires:/) {
                         had_requires = 1
                         if (requires_private != "")
                             line = value(line) == "" ? "Requires: " requires_private \
                                                      : line ", " requires_private
                     }
                     print line
                 }
                 if (!had_requires && requires_private != "")
                     print "Requires: " requires_private
             }' "$pc" >"$pc.static"
        mv "$pc.static" "$pc"
    done
}

# --- building ------------------------------------------------------------------

# The libraries in build order: name (= Debian source package) and what it links.
libraries=(
    "zlib:"
    "libpng1.6:zlib"
    "libjpeg-turbo:"
    "giflib:"
    "libexif:"
    "libwebp:"
    "libde265:"
    "libheif:libde265"
    "mbedtls:"
    "libssh:mbedtls zlib"
    "expat:"
    "exiv2:expat zlib"
    "qt6-base:zlib libpng1.6 libjpeg-turbo"
)

declare -A prefixes keys
prefix_of() { echo "${prefixes[$1]}"; }

toolchain_identity() {
    grep -v '^[[:space:]]*\(#\|$\)' "$toolchain" | sha256sum | cut -c1-64
    dpkg-query -W -f '${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
        mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 2>/dev/null || true
}

library_key() { # NAME VERSION NEEDS
    local recipe="recipe_${1//[-.]/_}" dep
    {
        echo "$1 $2"
        declare -f "$recipe" cmake_package make_pkg_config_static
        toolchain_identity
        for dep in $3; do echo "$dep ${keys[$dep]}"; done
        if [[ $1 == qt6-base ]]; then dpkg-query -W -f '${Version}\n' qt6-base-dev-tools; fi
    } | sha256sum | cut -c1-12
}

# The newest version of the library the lists hold, built once: a prefix of it
# that is complete is used as it is; a version the mirror cannot hand out gives
# way to the one before it.
build_library() {
    local name="$1" needs="$2" version key dep deps="" prefix="" found=""
    for dep in $needs; do deps+="${deps:+;}${prefixes[$dep]}"; done
    while read -r version; do
        key="$(library_key "$name" "$version" "$needs")"
        prefix="$cache/mingw-x86_64/$name-${version//:/_}-$key"
        if [[ -f "$prefix/.complete" ]]; then
            prefixes[$name]="$prefix" keys[$name]="$key"
            return 0
        fi
        if fetch_source "$name" "$version"; then
            found=yes
            break
        fi
    done < <(source_versions "$name")
    if [[ -z "$found" ]]; then
        cat "$cache/sources/$name/fetch.log" >&2 2>/dev/null || true
        say "no version of $name can be fetched"
        exit 1
    fi
    prefixes[$name]="$prefix" keys[$name]="$key"

    say "building $name $version (log: $prefix.log)"
    local started=$SECONDS scratch recipe="recipe_${name//[-.]/_}"
    rm -rf "$prefix"
    scratch="$(mktemp -d "$cache/mingw-x86_64/.build-$name.XXXXXX")"
    # In the background and waited for: a subshell that is the condition of an
    # "if" would go on past a failing step of the recipe.
    (
        set -e
        cd "$scratch"
        # dpkg-source unpacks and applies Debian's patches; apt has checked the files.
        dpkg-source --no-check -x "$(dsc_of "$name" "$version")" src
        export prefix deps
        "$recipe"
        make_pkg_config_static
    ) >"$prefix.log" 2>&1 &
    if ! wait $!; then
        tail -n 40 "$prefix.log" >&2
        say "building $name failed; the whole log is $prefix.log"
        rm -rf "$scratch"
        exit 1
    fi
    rm -rf "$scratch"
    echo "$name $version" >"$prefix/.complete"
    say "built $name in $((SECONDS - started)) s"
}

update_source_lists
for entry in "${libraries[@]}"; do
    build_library "${entry%%:*}" "${entry#*:}"
done

list=""
for entry in "${libraries[@]}"; do list+="${list:+;}${prefixes[${entry%%:*}]}"; done
echo "$list"

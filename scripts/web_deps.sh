#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links, from Debian's own source packages, into
# build/web-deps (kept between runs: a library already installed there is not built again).
# Debian's emscripten ships no ports, so SDL2, SDL2_ttf, SDL2_image, FreeType, Box2D, SQLite and
# nlohmann-json are compiled here with emcc as static libraries.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/build/web-src"
prefix="$root/build/web-deps"
jobs="${JOBS:-$(nproc)}"

as_root() {
	if [ "$(id -u)" -eq 0 ]; then
		"$@"
	elif command -v sudo >/dev/null 2>&1; then
		sudo "$@"
	else
		echo "error: need root or sudo for: $*" >&2
		exit 1
	fi
}

# The toolchain and the tools that unpack and configure the sources.
packages=(emscripten dpkg-dev tcl gcc make cmake ninja-build pkg-config xz-utils)
missing=()
for p in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
	echo "Installing missing packages: ${missing[*]}"
	as_root apt-get update -qq
	DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emcc's JavaScript tools load Debian's node modules (acorn); a node installed elsewhere that comes
# first on the PATH does not look there by itself.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Source packages need a deb-src entry for the same archive and suites as the machine's Debian entry.
enable_sources() {
	if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
		return
	fi
	local list=/etc/apt/sources.list.d/sunfield-src.sources
	local tmp
	tmp="$(mktemp)"
	if [ -f /etc/apt/sources.list.d/debian.sources ]; then
		# deb822 stanzas: the same entries, for sources.
		sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp"
	elif [ -f /etc/apt/sources.list ]; then
		list=/etc/apt/sources.list.d/sunfield-src.list
		grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed -e 's/^deb/deb-src/' >"$tmp"
	else
		echo "error: no Debian apt entry found to add deb-src for" >&2
		exit 1
	fi
	echo "Adding Debian source entries: $list"
	as_root install -m 0644 "$tmp" "$list"
	rm -f "$tmp"
	as_root apt-get update -qq
}

# Unpacks the Debian source package $1 into $src/$1 (once).
fetch() {
	local pkg="$1"
	[ -d "$src/$pkg" ] && return
	enable_sources
	local dl="$src/download-$pkg"
	rm -rf "$dl" "$src/$pkg.tmp"
	mkdir -p "$dl"
	# As root apt downloads as itself here: its sandbox user cannot write into this folder.
	local sandbox=()
	[ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
	(cd "$dl" && apt-get "${sandbox[@]}" source --download-only "$pkg" >/dev/null)
	local dsc
	dsc="$(ls "$dl"/*.dsc | head -n1)"
	(cd "$dl" && dpkg-source --no-check -x "$(basename "$dsc")" "$src/$pkg.tmp" >/dev/null)
	mv "$src/$pkg.tmp" "$src/$pkg"
	rm -rf "$dl"
	rm -f "$src"/*.orig.tar.* "$src"/*.orig-*.tar.* # the copies dpkg-source leaves beside what it unpacked
}

done_mark() { [ -f "$prefix/.built-$1" ]; }
mark_done() { touch "$prefix/.built-$1"; }

# Configures, builds and installs the CMake project in $src/$1 with the given options.
cmake_lib() {
	local pkg="$1"
	shift
	emcmake cmake -S "$src/$pkg" -B "$src/$pkg/web-build" -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
		-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
		-DBUILD_SHARED_LIBS=OFF "$@" >"$src/$pkg.configure.log" 2>&1 ||
		{
			tail -n 30 "$src/$pkg.configure.log" >&2
			exit 1
		}
	cmake --build "$src/$pkg/web-build" -j "$jobs" >"$src/$pkg.build.log" 2>&1 ||
		{
			tail -n 30 "$src/$pkg.build.log" >&2
			exit 1
		}
	cmake --install "$src/$pkg/web-build" >/dev/null
}

# A pkg-config file for a static library whose build installs none.
write_pc() {
	local name="$1" lib="$2" requires="$3" version="$4"
	mkdir -p "$prefix/lib/pkgconfig"
	cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name (static, WebAssembly)
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir}/SDL2
EOF
}

mkdir -p "$src" "$prefix"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"

if ! done_mark sdl2; then
	echo "web deps: SDL2"
	fetch libsdl2
	cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
	mark_done sdl2
fi

if ! done_mark freetype; then
	echo "web deps: FreeType"
	fetch freetype
	cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
		-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
	mark_done freetype
fi

if ! done_mark sdl2-ttf; then
	echo "web deps: SDL2_ttf"
	fetch libsdl2-ttf
	cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
		-DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
	write_pc SDL2_ttf SDL2_ttf "sdl2 freetype2" 2
	mark_done sdl2-ttf
fi

if ! done_mark sdl2-image; then
	echo "web deps: SDL2_image"
	fetch libsdl2-image
	# PNG through the bundled stb decoder; the game loads no other format.
	cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
		-DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
		-DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
		-DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
		-DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
		-DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
	write_pc SDL2_image SDL2_image "sdl2" 2
	mark_done sdl2-image
fi

if ! done_mark box2d; then
	echo "web deps: Box2D"
	fetch box2d
	cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
	mark_done box2d
fi

if ! done_mark nlohmann-json; then
	echo "web deps: nlohmann-json"
	fetch nlohmann-json3
	cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
	mark_done nlohmann-json
fi

if ! done_mark sqlite3; then
	echo "web deps: SQLite"
	fetch sqlite3
	# Debian's source has no amalgamation: make it natively, then compile that one file with emcc.
	amal="$src/sqlite3/amalgamation"
	mkdir -p "$amal"
	if [ ! -f "$amal/sqlite3.c" ]; then
		(cd "$amal" && "$src/sqlite3/configure" >"$src/sqlite3.configure.log" 2>&1 &&
			make -j "$jobs" sqlite3.c >"$src/sqlite3.build.log" 2>&1) ||
			{
				tail -n 30 "$src/sqlite3.build.log" "$src/sqlite3.configure.log" >&2 || true
				exit 1
			}
	fi
	mkdir -p "$prefix/lib" "$prefix/include" "$prefix/lib/pkgconfig"
	emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$amal/sqlite3.c" -o "$amal/sqlite3.o"
	emar rcs "$prefix/lib/libsqlite3.a" "$amal/sqlite3.o"
	cp "$amal/sqlite3.h" "$prefix/include/"
	cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (static, WebAssembly)
Version: 3
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
	mark_done sqlite3
fi

echo "web deps: ready in $prefix"

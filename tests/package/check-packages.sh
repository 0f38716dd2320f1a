#!/usr/bin/env bash
# Checks the release packages `make package` leaves in a build folder, the way a player gets
# them: the .deb is unpacked into a scratch root (dpkg-deb -x, nothing is installed) and the game
# is played headless from there, finding its data from where its binary is; the tarballs are
# unpacked beside it and compared with the .deb.
#
#   tests/package/check-packages.sh BUILD_DIR     (make package-test)
#
# Exits 0 when everything holds; otherwise every fault found is printed and it exits 1.
# No pipefail: `... | grep -q` stops reading early, and the writer's SIGPIPE is no fault.
set -u

me="check-packages"
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for tool in dpkg-deb readelf objcopy python3 tar; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$me: $tool is missing" >&2
    exit 2
  fi
done

faults=0
fail() {
  echo "$me: FAIL: $*" >&2
  faults=$((faults + 1))
}
pass() { echo "$me: ok: $*"; }

# Exactly one of each package: a leftover of an older version would make the check ambiguous.
only() {
  local -a found=()
  local f
  for f in "$build"/$1; do
    [ -e "$f" ] && found+=("$f")
  done
  if [ ${#found[@]} -ne 1 ]; then
    echo "$me: expected one $1 in $build, found ${#found[@]}: ${found[*]}" >&2
    exit 2
  fi
  echo "${found[0]}"
}
deb="$(only 'orbel_*.deb')" || exit 2
tgz="$(only 'orbel-*-Linux-*[0-9].tar.gz')" || exit 2
dbg="$(only 'orbel-*-Linux-*-dbgsym.tar.gz')" || exit 2
echo "$me: $(basename "$deb") $(du -k "$deb" | cut -f1) KiB, $(basename "$tgz")" \
  "$(du -k "$tgz" | cut -f1) KiB, $(basename "$dbg") $(du -k "$dbg" | cut -f1) KiB"

scratch="$(cd "$(mktemp -d)" && pwd -P)"
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
root="$scratch/root"
mkdir -p "$root" "$scratch/home"

# --- The .deb's control fields -------------------------------------------------------------
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg-deb -f "$deb" Architecture)"
depends="$(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Package)" = orbel ] || fail "the package is not called orbel"
[ "$(basename "$deb")" = "orbel_${version}_${arch}.deb" ] ||
  fail "$(basename "$deb") is not named orbel_${version}_${arch}.deb"
echo "$me: Depends: $depends"
# What the binary links to and what it loads without linking (GL drivers, the fonts).
for need in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libopenal1 \
  libepoxy0 libcurl4 libvorbisfile3 libgl1 libegl1 fonts-dejavu-core; do
  [[ ", $depends," == *", $need"[\ ,]* ]] || fail "Depends does not name $need"
done
# On a machine where nothing is installed yet (an empty dpkg status), apt must find everything
# `apt install ./orbel_*.deb` would pull in; checked where apt has package lists.
if command -v apt-get >/dev/null 2>&1 &&
  [ -n "$(apt-cache policy libc6 2>/dev/null | grep 'Candidate: [0-9]')" ]; then
  : >"$scratch/empty-status"
  if apt-get -q -o Dir::State::status="$scratch/empty-status" install -s "$deb" \
    >"$scratch/apt.log" 2>&1 && grep -q '^Inst orbel ' "$scratch/apt.log"; then
    pass "apt would install it on an empty system, with" \
      "$(grep -c '^Inst ' "$scratch/apt.log") packages"
  else
    fail "apt cannot install it on an empty system:"
    grep -v '^\(Inst\|Conf\) ' "$scratch/apt.log" | tail -n 15 >&2
  fi
else
  echo "$me: apt has no package lists here (apt-get update); the install is not simulated"
fi

# --- The layout -----------------------------------------------------------------------------
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; exit 1; }
bin="$root/usr/bin/orbel"
data="$root/usr/share/orbel"
[ -x "$bin" ] || fail "usr/bin/orbel is missing or not executable"
for f in maps/school.tmj maps/sandbox.tmj captions.json pictures/things/notebook.png \
  pictures/characters/orbel_idle.png sounds/music/school.ogg; do
  [ -s "$data/$f" ] || fail "usr/share/orbel/$f is missing"
done
[ ! -e "$data/src" ] || fail "usr/share/orbel holds src/, what the assets are made from"
[ ! -e "$root/usr/bin/.debug" ] || fail "the .deb holds the debug information"
# Same data as the source tree's, file for file.
(cd "$source_dir/assets" && find . -type f ! -path './src/*' ! -name README.md | sort) \
  >"$scratch/want"
(cd "$data" && find . -type f | sort) >"$scratch/got"
if ! diff -q "$scratch/want" "$scratch/got" >/dev/null; then
  fail "usr/share/orbel differs from assets/:" \
    "$(diff "$scratch/want" "$scratch/got" | head -5 | tr '\n' ' ')"
fi

desktop="$root/usr/share/applications/orbel.desktop"
if [ -f "$desktop" ]; then
  for line in '[Desktop Entry]' 'Type=Application' 'Name=Orbel' 'Exec=orbel' 'Icon=orbel' \
    'Terminal=false' 'Categories=Game;'; do
    grep -qxF "$line" "$desktop" || fail "orbel.desktop has no line '$line'"
  done
  grep -q '^Comment=.' "$desktop" || fail "orbel.desktop has no Comment"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
  fi
else
  fail "usr/share/applications/orbel.desktop is missing"
fi
# Each icon a PNG of the size its folder names.
for n in 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${n}x${n}/apps/orbel.png"
  if [ ! -f "$icon" ]; then
    fail "icon ${n}x${n} is missing"
    continue
  fi
  size="$(python3 -c 'import struct, sys
b = open(sys.argv[1], "rb").read(24)
png = b[:8] == b"\x89PNG\r\n\x1a\n"
print("%dx%d" % struct.unpack(">II", b[16:24]) if png else "not a PNG")' "$icon")"
  [ "$size" = "${n}x${n}" ] || fail "icon ${n}x${n} is $size"
done

# --- The binary: stripped, linked to its debug file -----------------------------------------
if [ -x "$bin" ]; then
  readelf -S "$bin" | grep -q '\.debug_info' && fail "usr/bin/orbel is not stripped"
  readelf -S "$bin" | grep -q '\.symtab' && fail "usr/bin/orbel still has its symbol table"
  readelf -S "$bin" | grep -q '\.gnu_debuglink' || fail "usr/bin/orbel names no debug file"
  echo "$me: usr/bin/orbel is $(stat -c %s "$bin") bytes"
fi

# --- Playing the unpacked game -------------------------------------------------------------
# From a folder of its own, with no --assets and a home of its own: what it needs it must find
# from its binary's place (../share/orbel). Output is kept for the message on failure.
play() {
  local name=$1 want=$2
  shift 2
  (cd "$scratch" && env -u XDG_DATA_HOME HOME="$scratch/home" ALSOFT_DRIVERS=null \
    "$bin" --headless --data-dir "$scratch/data-$name" "$@") >"$scratch/$name.log" 2>&1
  local status=$?
  if [ "$status" -eq "$want" ]; then
    pass "orbel $* exits $status"
  else
    fail "orbel $* exited $status, not $want; its output ends:"
    tail -n 15 "$scratch/$name.log" >&2
  fi
  return 0
}
if [ -x "$bin" ]; then
  play frames 0 --frames 60 --scene Sandbox
  if "$bin" --help 2>&1 | grep -q -- '--autoplay'; then
    play autoplay 0 --autoplay --scene Sandbox --seed 11
  else
    echo "$me: this orbel has no --autoplay; the autoplay run is left out"
  fi
  # Without its data beside it, the game must fail and say where it looked: beside its binary
  # and the prefix it was built for, never the source tree (a development build looks there
  # too). A machine with the game installed in /usr would find its data there, so this part is
  # left out on one.
  if [ ! -d /usr/share/orbel ]; then
    mv "$data" "$data.away"
    play no-data 1 --frames 1 --scene Sandbox
    places="$(sed -n 's/.*no game data found: looked in \(.*\); point --assets.*/\1/p' \
      "$scratch/no-data.log")"
    want_places="$root/usr/bin/assets, $root/usr/share/orbel, /usr/share/orbel"
    [ "$places" = "$want_places" ] ||
      fail "without its data the game looked in '$places', not '$want_places'"
    mv "$data.away" "$data"
  fi
fi

# --- The tarballs -------------------------------------------------------------------------
mkdir -p "$scratch/tgz"
tar -xzf "$tgz" -C "$scratch/tgz" || fail "the game's tarball does not unpack"
top="$scratch/tgz/$(basename "$tgz" .tar.gz)"
if [ -d "$top" ]; then
  cmp -s "$top/bin/orbel" "$bin" || fail "the tarball's bin/orbel is not the .deb's"
  (cd "$top/share/orbel" 2>/dev/null && find . -type f | sort) >"$scratch/got-tgz"
  diff -q "$scratch/want" "$scratch/got-tgz" >/dev/null ||
    fail "the tarball's share/orbel differs from assets/"
  [ -f "$top/share/applications/orbel.desktop" ] || fail "the tarball has no desktop entry"
  [ -f "$top/share/icons/hicolor/256x256/apps/orbel.png" ] || fail "the tarball has no icon"
  [ ! -e "$top/bin/.debug" ] || fail "the game's tarball holds the debug information"
  tar -xzf "$dbg" -C "$scratch/tgz" || fail "the debug tarball does not unpack"
  # The debug tarball, unpacked over the game's, puts the file where gdb looks: a .debug folder
  # beside the binary. It must be the very file the binary names: same build id, the checksum
  # in .gnu_debuglink.
  debug="$top/bin/.debug/orbel.debug"
  if [ -f "$debug" ]; then
    readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' ||
      fail "orbel.debug holds no debug information"
    build_id() { readelf -n "$1" 2>/dev/null | sed -n 's/.*Build ID: //p'; }
    [ -n "$(build_id "$debug")" ] && [ "$(build_id "$debug")" = "$(build_id "$top/bin/orbel")" ] ||
      fail "orbel.debug's build id is not the binary's"
    objcopy --dump-section .gnu_debuglink="$scratch/debuglink" "$top/bin/orbel" "$scratch/copy"
    link="$(python3 - "$scratch/debuglink" "$debug" <<'EOF'
import sys, zlib
raw = open(sys.argv[1], "rb").read()
name = raw[:raw.index(b"\0")].decode()
crc = int.from_bytes(raw[-4:], "little")
print(name if crc == zlib.crc32(open(sys.argv[2], "rb").read()) else "checksum differs")
EOF
)"
    [ "$link" = orbel.debug ] ||
      fail "the binary's debug link is '$link', not orbel.debug with its checksum"
  else
    fail "the debug tarball has no bin/.debug/orbel.debug"
  fi
else
  fail "the tarball has no top folder $(basename "$top")"
fi

if [ "$faults" -ne 0 ]; then
  echo "$me: $faults fault(s)" >&2
  exit 1
fi
echo "$me: the packages hold"

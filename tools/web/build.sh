#!/usr/bin/env bash
# Builds the web page into build/web/: index.html and its script, yrk.js +
# yrk.wasm (the engine compiled with emscripten), the PC font's glyph bits
# and the bundled world with its companion files.
#
#   tools/web/build.sh [--world PATH.YRK] [--font-tool PATH] [--out DIR]
#
# --world: the world the page opens first (default the demo world that the
#   release build packs, build/release/worlds/DEFAULT.YRK); its
#   companions (same name, any extension) and the *.OBJ files beside it go
#   along. --font-tool: a native font_bits_tool (default: the release build's,
#   built when missing). --out: where the page goes (default build/web).
# Incremental: the emscripten objects stay in OUT-obj beside the page.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
world=
font_tool=
out=build/web
while [ $# -gt 0 ]; do
  case $1 in
    --world) world=$2; shift 2 ;;
    --font-tool) font_tool=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
source tools/setup.sh
yrk_install_packages
export NODE_PATH=/usr/share/nodejs
# emscripten keeps its prebuilt system libraries in its cache, which it also
# locks while it works. When the packaged cache is not writable (not root),
# a cache of its own under build/ links to the packaged libraries and
# headers, so nothing is ever rebuilt or downloaded.
packaged_cache=/usr/share/emscripten/cache
if [ ! -w "$packaged_cache" ]; then
  export EM_CACHE=$root/build/em-cache
  if [ ! -e "$EM_CACHE/sysroot" ]; then
    mkdir -p "$EM_CACHE"
    ln -s "$packaged_cache/sysroot" "$EM_CACHE/sysroot"
    cp "$packaged_cache/sysroot_install.stamp" "$EM_CACHE/"
  fi
fi

if [ -z "$font_tool" ] || [ -z "$world" ]; then
  yrk_build build/release Release -DYRK_TESTS=OFF -DYRK_BENCH=OFF
fi
[ -n "$font_tool" ] || font_tool=build/release/font_bits_tool
[ -n "$world" ] || world=build/release/worlds/DEFAULT.YRK
[ -f "$world" ] || { echo "build.sh: no world file $world" >&2; exit 1; }

obj=${out%/}-obj
if [ ! -f "$obj/build.ninja" ]; then
  emcmake cmake -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$obj" -j "${YRK_WEB_JOBS:-$(nproc)}" >&2

mkdir -p "$out/world" "$out/font"
cp "$obj/yrk.js" "$obj/yrk.wasm" "$out/"
cp web/index.html web/yrk-page.js web/yrk-page.css "$out/"
"$font_tool" "$out/font/pc_font.bits"

# The world and its companions, listed for the page in world/files.json.
rm -f "$out"/world/*
dir=$(dirname "$world")
base=$(basename "$world")
stem=${base%.*}
files=()
shopt -s nullglob nocaseglob
for f in "$dir/$stem".* "$dir"/*.OBJ; do
  name=$(basename "$f")
  case " ${files[*]:-} " in *" $name "*) continue ;; esac
  cp "$f" "$out/world/$name"
  files+=("$name")
done
shopt -u nullglob nocaseglob
python3 - "$out/world/files.json" "$base" "${files[@]}" <<'PY'
import json, sys
out, world, files = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(out, "w") as f:
    json.dump({"world": world, "files": files}, f)
PY
echo "build.sh: the page is in $out/" >&2

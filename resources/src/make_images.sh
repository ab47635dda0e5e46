#!/usr/bin/env bash
# Regenerates the skin's raster images and the application icon from the SVG
# sources in this folder. Needs rsvg-convert (librsvg2-bin) and ImageMagick's
# convert (imagemagick); the build itself only copies the committed results.
#   resources/src/make_images.sh
set -euo pipefail

SRC="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RES="$(dirname "$SRC")"
IMAGES="$RES/skins/dark/images"
ICONS="$RES/skins/dark/icons"
HICOLOR="$RES/icons/hicolor"

for tool in rsvg-convert convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "make_images.sh: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2
        exit 1
    fi
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$IMAGES"

# PNGs without time stamps or other chunks that change on every run.
png() { # <svg file or -> <output> [rsvg options...]
    local in="$1" out="$2"
    shift 2
    rsvg-convert "$@" "$in" -o "$WORK/out.png"
    convert "$WORK/out.png" -strip -define png:exclude-chunks=date,time "$out"
}

# Start page: the same picture with its words in each language.
start_page() { # <suffix> <headline> <subline>
    sed -e "s|@HEADLINE@|$2|" -e "s|@SUBLINE@|$3|" "$SRC/blu.svg" >"$WORK/blu$1.svg"
    png "$WORK/blu$1.svg" "$IMAGES/blu$1.png"
}
start_page "" "Blu-ray · DVD · Files" "Open a disc, a folder or a file"
start_page "_de" "Blu-ray · DVD · Dateien" "Disc, Ordner oder Datei öffnen"

png "$SRC/bd_menu_bg.svg" "$IMAGES/bd_menu_bg.png"
png "$SRC/bd_menu_list.svg" "$IMAGES/bd_menu_list.png"
png "$SRC/audiopreview.svg" "$IMAGES/audiopreview.png"
for f in "$SRC"/osd/*.svg; do
    png "$f" "$IMAGES/$(basename "$f" .svg).png"
done

# Waiting spinner: 24 frames of 15 degrees, 40 ms each. GIF has on/off
# transparency only, so the soft edges are blended onto black (the colour of
# the video area it is shown on) before the outside is cut away.
frames=()
for i in $(seq 0 23); do
    sed "s|@ANGLE@|$((i * 15))|" "$SRC/waiting.svg" >"$WORK/w.svg"
    rsvg-convert "$WORK/w.svg" -o "$WORK/w.png"
    convert "$WORK/w.png" -background black -alpha remove -alpha off "$WORK/flat.png"
    convert "$WORK/w.png" -alpha extract -threshold 30% "$WORK/mask.png"
    convert "$WORK/flat.png" "$WORK/mask.png" -alpha off -compose CopyOpacity -composite \
        "$WORK/waiting_$(printf %02d "$i").png"
    frames+=("$WORK/waiting_$(printf %02d "$i").png")
done
convert -dispose Background -delay 4 -loop 0 "${frames[@]}" -strip "$IMAGES/waiting.gif"

# Indeterminate progress bar: a pulse crossing the track in 40 frames, on the
# dialog's background colour.
frames=()
for i in $(seq 0 39); do
    sed "s|@X@|$((-150 + i * 550 / 40))|" "$SRC/progress.svg" >"$WORK/p.svg"
    rsvg-convert -b '#1f2124' "$WORK/p.svg" -o "$WORK/progress_$(printf %02d "$i").png"
    frames+=("$WORK/progress_$(printf %02d "$i").png")
done
convert -delay 4 -loop 0 "${frames[@]}" -strip "$IMAGES/progress.gif"

# Disabled variants of the button icons: the same glyph in the disabled text
# colour (the style's own greying hardly changes a light grey glyph). Qt keeps
# a second icon of a style sheet as a fixed-size picture and uses it only when
# the button asks for exactly that size, so each variant is drawn at the icon
# size the style sheet gives its buttons: 22 for play and pause, else 20.
for name in play pause stop previous next backward forward snapshot snapshot_folder eject \
            speaker_on speaker_off fullscreen restore playlist order random single menu open \
            open_disc add remove clear folder close; do
    size=20
    case "$name" in play | pause) size=22 ;; esac
    sed -e 's/#d3d7dd/#5d626a/g' -e "s/width=\"24\" height=\"24\"/width=\"$size\" height=\"$size\"/" \
        "$ICONS/$name.svg" >"$ICONS/${name}_disabled.svg"
done

# Application icon in the hicolor sizes; the smallest sizes use a simplified
# drawing that stays legible.
mkdir -p "$HICOLOR/scalable/apps"
cp "$SRC/reelhall.svg" "$HICOLOR/scalable/apps/reelhall.svg"
for size in 16 22 24 32 48 64 128 256 512; do
    src="$SRC/reelhall.svg"
    [ "$size" -le 24 ] && src="$SRC/reelhall-small.svg"
    mkdir -p "$HICOLOR/${size}x${size}/apps"
    png "$src" "$HICOLOR/${size}x${size}/apps/reelhall.png" -w "$size" -h "$size"
done

echo "images written to $IMAGES and $HICOLOR"

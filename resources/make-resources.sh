#!/bin/sh
# Draws the application's pictures and synthesises its sounds into this folder.
# Needs ImageMagick (convert, with PICT and TIFF support) and sox.
#
# Pictures that the application draws with white as transparent are drawn
# without anti-aliasing on a pure white background, so that no pale fringe
# is left around them once the white is gone.
set -eu
cd "$(dirname "$0")"

# About box globe, 74 x 70: blue sphere with meridians and parallels.
# Globe centre 37,35, radius 32; the parallels are the chords at 12 and 24
# above and below the centre (half-widths 30 and 21).
convert -size 74x70 xc:white +antialias \
    -fill '#2a64c8' -stroke '#0a2a6e' -strokewidth 2 -draw 'circle 37,35 37,3' \
    -fill none -stroke '#9cc4f0' -strokewidth 1 \
    -draw 'ellipse 37,35 10,32 0,360' \
    -draw 'ellipse 37,35 21,32 0,360' \
    -draw 'line 37,4 37,66' \
    -draw 'line 6,35 68,35' \
    -draw 'line 7,23 67,23' -draw 'line 7,47 67,47' \
    -draw 'line 16,11 58,11' -draw 'line 16,59 58,59' \
    -fill '#3c9a3c' -stroke none \
    -draw 'polygon 22,18 32,14 36,22 30,30 33,40 26,46 20,36' \
    -draw 'polygon 44,26 54,22 60,32 54,44 46,40' \
    -strip -type TrueColor smallglobe.pict

# Map button icon, 25 x 25: grey globe on an opaque white ground. A palette
# picture, so it is stored as an indexed pixel map.
convert -size 25x25 xc:white \
    -fill '#a0a0a0' -stroke '#505050' -strokewidth 1 -draw 'circle 12,12 12,1' \
    -fill none -stroke '#606060' \
    -draw 'ellipse 12,12 5,11 0,360' \
    -draw 'line 12,1 12,23' -draw 'line 1,12 23,12' \
    -draw 'line 3,7 21,7' -draw 'line 3,17 21,17' \
    -strip -type Palette smallgreyglobe.pict

# Padlock shown while the console is paused, 11 x 15.
convert -size 11x15 xc:white +antialias \
    -fill none -stroke '#404040' -strokewidth 2 -draw 'arc 2,1 8,11 180,360' \
    -draw 'line 2,5 2,7' -draw 'line 8,5 8,7' \
    -fill '#d8a020' -stroke '#7a5a10' -strokewidth 1 -draw 'rectangle 0,7 10,14' \
    -fill black -stroke none -draw 'rectangle 4,9 6,10' -draw 'line 5,11 5,12' \
    -strip -alpha off -type TrueColor -depth 8 -compress none newpadlock.tiff

# Toolbar speakers, 32 x 32: the same speaker, with sound waves or with a red cross.
speaker() {
    out=$1; shift
    convert -size 32x32 xc:white +antialias \
        -fill '#303030' -stroke none -draw 'rectangle 4,12 9,20' -draw 'polygon 9,12 17,5 17,27 9,20' \
        "$@" -strip -alpha off -type TrueColor -depth 8 -compress none "$out"
}
speaker SpeakerON.tiff -fill none -stroke '#303030' -strokewidth 2 \
    -draw 'arc 13,10 23,22 -50,50' -draw 'arc 13,5 29,27 -55,55'
speaker SpeakerOFF.tiff -stroke '#d01010' -strokewidth 3 \
    -draw 'line 20,10 29,22' -draw 'line 29,10 20,22'

# Sounds: 16-bit PCM at 22050 Hz, mono, under a second each. -R keeps the
# noise and dither the same from one run to the next.
sox="sox -R -n --comment= -r 22050 -b 16 -c 1"
# A short click: a noise burst over a high tone that dies away at once.
$sox Clickdn.aif synth 0.04 whitenoise synth 0.04 sine mix 2400 fade q 0 0.04 0.038 gain -8
# A rising slide.
$sox Slide.aiff synth 0.45 sine 300:1400 fade h 0.02 0.45 0.12 gain -6
# A croak: a low buzz warbled in pitch and loudness, twice.
$sox Frog.aif synth 0.22 sawtooth 95 synth 0.22 sine fmod 18 synth 0.22 sine amod 28 \
    lowpass 900 fade q 0.01 0.22 0.06 pad 0 0.06 repeat 1 gain -4

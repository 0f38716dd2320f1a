# The recipes of the game's sound effects: one bash function per sound, made with sox alone
# (its synth and effects) or, for the jingle and the tape, with fluidsynth playing the MIDI that
# music.py writes. tools/assets/make-sounds sources this file and calls fx_<group>__<name> OUT.wav
# with a scratch folder in $W; it then sets the level given in effects.tsv, encodes and captions.
# Every recipe writes 22050 Hz float WAV, mono (the music stereo). sox -R seeds its noise, so
# every run makes the same sound.

SR=22050
SOXV=${SOXV:--V1}   # sox -V2 shows its warnings (clipping, for one)
F=(-r "$SR" -c 1 -e floating-point -b 32)

# syn OUT LEN SYNTH-ARGS... [EFFECTS...]   a synthesised sound; synth makes it at full scale, so
# it is turned down 12 dB before the effects, which keeps every later step clear of clipping
EFFECTS=" bandpass bass compand fade flanger gain highpass lowpass overdrive pad pitch reverb "
EFFECTS+=" reverse silence tempo treble tremolo trim "
syn() {
  local out=$1 args=() a at_effects=0; shift
  for a in "$@"; do
    if ((!at_effects)) && [[ $EFFECTS == *" $a "* ]]; then
      args+=(gain -12); at_effects=1
    fi
    args+=("$a")
  done
  ((at_effects)) || args+=(gain -12)
  sox -R "$SOXV" -n "${F[@]}" "$out" synth "${args[@]}"
}
# fx IN OUT EFFECTS...                     effects on a sound
fx() { local in=$1 out=$2; shift 2; sox -R "$SOXV" "$in" "${F[@]}" "$out" "$@"; }
# mixv OUT IN1 GAIN1 IN2 GAIN2 ...         a mix at the given linear gains (shorter ones padded)
mixv() {
  local out=$1 args=(); shift
  while (($#)); do args+=(-v "$2" "$1"); shift 2; done
  sox -R "$SOXV" -m "${args[@]}" "${F[@]}" "$out"
}
# at IN OUT SECONDS                        the sound, starting that many seconds later
at() { fx "$1" "$2" pad "$3"; }
# join OUT IN...                           the sounds one after another
join() { local out=$1; shift; sox -R "$SOXV" "$@" "${F[@]}" "$out"; }
# samples SECONDS                          the number of samples in that many seconds
samples() { awk -v s="$1" -v r="$SR" 'BEGIN { printf "%d", s * r + 0.5 }'; }
# loopify IN OUT LEN FADE   cut IN to a loop of LEN seconds whose first FADE seconds are cross-faded
# (equal power) with what IN plays after LEN, so the end runs on into the start without a click.
# IN must be at least LEN + FADE long.
loopify() {
  local in=$1 out=$2 n x
  n=$(samples "$3"); x=$(samples "$4")
  sox -R "$SOXV" "$in" "$W/lp_head.wav" trim 0s "${x}s" fade q "${x}s"
  sox -R "$SOXV" "$in" "$W/lp_tail.wav" trim "${n}s" "${x}s" fade q 0 "${x}s" "${x}s"
  sox -R "$SOXV" "$in" "$W/lp_body.wav" trim "${x}s" "$((n - x))s"
  sox -R "$SOXV" -m -v 1 "$W/lp_head.wav" -v 1 "$W/lp_tail.wav" "$W/lp_joint.wav"
  sox -R "$SOXV" "$W/lp_joint.wav" "$W/lp_body.wav" "$out"
}
# fold IN OUT LEN   a rendered loop of LEN seconds with its ringing tail (what IN holds after LEN)
# added back onto its start, so that the loop sounds as it would played over and over.
fold() {
  local in=$1 out=$2 n
  n=$(samples "$3")
  sox -R "$SOXV" "$in" "$W/fold_body.wav" trim 0s "${n}s"
  sox -R "$SOXV" "$in" "$W/fold_tail.wav" trim "${n}s"
  sox -R "$SOXV" -m -v 1 "$W/fold_body.wav" -v 1 "$W/fold_tail.wav" "$W/fold_sum.wav"
  sox -R "$SOXV" "$W/fold_sum.wav" "$out" trim 0s "${n}s"
}
# midi MID OUT [CHANNELS]   fluidsynth's rendering of a MIDI file (float, 22050 Hz)
midi() {
  fluidsynth -ni -q -r "$SR" -g 0.8 -o audio.file.format=float -o synth.chorus.active=0 \
    -F "$W/midi_raw.wav" "$SOUNDFONT" "$1" >/dev/null
  sox -R "$SOXV" "$W/midi_raw.wav" -r "$SR" -c "${3:-1}" -e floating-point -b 32 "$2"
}
# trimend IN OUT   without the silence at its end
trimend() { fx "$1" "$2" reverse silence 1 0.005 0.05% reverse; }

# ---------------------------------------------------------------------------------------------
# The teacher

# a wooden ruler slapped into a palm: a sharp noise burst, quick decay, a little room
fx_orbel__slap() {
  syn "$W/crack.wav" 0.16 whitenoise highpass 1500 fade l 0 0.16 0.155
  syn "$W/palm.wav" 0.09 whitenoise bandpass 650 1.5q fade l 0 0.09 0.085
  syn "$W/wood.wav" 0.05 sine 420 fade l 0 0.05 0.045
  mixv "$W/dry.wav" "$W/crack.wav" 0.9 "$W/palm.wav" 0.7 "$W/wood.wav" 0.35
  fx "$W/dry.wav" "$W/wet.wav" pad 0 0.4 reverb 30 40 25 100 4
  trimend "$W/wet.wav" "$1"
}

# a horrible screech: swept, frequency-modulated saw and square tones, overdriven, fluttering
fx_quiz__orbel_screech() {
  syn "$W/a.wav" 0.95 sine 23 synth 0.95 sawtooth fmod 2100:2900
  syn "$W/b.wav" 0.95 sine 31 synth 0.95 square fmod 3300:2450
  syn "$W/c.wav" 0.95 sine 9 synth 0.95 sawtooth fmod 1350:1900
  syn "$W/n.wav" 0.95 whitenoise highpass 3500
  mixv "$W/m.wav" "$W/a.wav" 0.4 "$W/b.wav" 0.25 "$W/c.wav" 0.35 "$W/n.wav" 0.15
  fx "$W/m.wav" "$1" overdrive 18 tremolo 17 60 highpass 500 fade h 0.04 0.95 0.2
}

# ---------------------------------------------------------------------------------------------
# The Principal

# a pea whistle: a short and a long blast, warbling, with the breath through it
fx_principal__whistle() {
  syn "$W/t1.wav" 0.2 sine 37 synth 0.2 sine fmod 2950 fade h 0.015 0.2 0.05
  syn "$W/t2.wav" 0.75 sine 41 synth 0.75 sine fmod 3000 fade h 0.02 0.75 0.12
  syn "$W/b1.wav" 0.2 pinknoise highpass 2000 fade h 0.015 0.2 0.05
  syn "$W/b2.wav" 0.75 pinknoise highpass 2000 fade h 0.02 0.75 0.12
  mixv "$W/s1.wav" "$W/t1.wav" 0.8 "$W/b1.wav" 0.25
  mixv "$W/s2.wav" "$W/t2.wav" 0.8 "$W/b2.wav" 0.25
  fx "$W/s2.wav" "$W/s2d.wav" pad 0.28
  mixv "$W/m.wav" "$W/s1.wav" 1 "$W/s2d.wav" 1
  fx "$W/m.wav" "$W/wet.wav" highpass 900 pad 0 0.4 reverb 30 50 60 100 8
  trimend "$W/wet.wav" "$1"
}

# the breath the Principal draws before announcing a detention
fx_principal__delay() {
  syn "$W/air.wav" 0.75 pinknoise bandpass 1300 1.2q lowpass 4000 fade h 0.5 0.75 0.2
  syn "$W/rasp.wav" 0.75 brownnoise bandpass 500 2q fade h 0.55 0.75 0.15
  mixv "$W/m.wav" "$W/air.wav" 0.8 "$W/rasp.wav" 0.3
  fx "$W/m.wav" "$1" pad 0 0.15
}

# ---------------------------------------------------------------------------------------------
# Crafters

# said once when it turns angry: a dissonant cluster swelling, a whine rising, paper rattling
fx_crafters__intro() {
  syn "$W/c1.wav" 2.8 sine 311.1 fade t 1.6 2.8 0.5
  syn "$W/c2.wav" 2.8 sine 329.6 fade t 1.6 2.8 0.5
  syn "$W/c3.wav" 2.8 sine 466.2 fade t 1.9 2.8 0.5
  syn "$W/c4.wav" 2.8 sine 493.9 fade t 2.1 2.8 0.5
  syn "$W/wh.wav" 2.8 sine 6 synth 2.8 sine fmod 240/2400 fade t 0.4 2.8 0.3
  syn "$W/sw.wav" 2.8 pinknoise highpass 1800 fade t 2.5 2.8 0.15
  syn "$W/ra.wav" 0.6 whitenoise bandpass 3000 2q tremolo 38 90 fade t 0.1 0.6 0.3
  at "$W/ra.wav" "$W/rad.wav" 2.3
  mixv "$W/m.wav" "$W/c1.wav" 0.25 "$W/c2.wav" 0.25 "$W/c3.wav" 0.2 "$W/c4.wav" 0.2 \
    "$W/wh.wav" 0.3 "$W/sw.wav" 0.35 "$W/rad.wav" 0.5
  fx "$W/m.wav" "$W/t.wav" tremolo 5 40 pad 0 0.8 reverb 60 40 80 100 10
  trimend "$W/t.wav" "$1"
}

# played over and over while it rushes: a beating growl, a rattle and a whine (1.6 s loop)
fx_crafters__loop() {
  syn "$W/ru.wav" 2 brownnoise lowpass 300 tremolo 10 60
  syn "$W/g1.wav" 2 square 155.6 lowpass 1100
  syn "$W/g2.wav" 2 square 164.8 lowpass 1100
  syn "$W/wh.wav" 2 sine 6.25 synth 2 sine fmod 1850
  syn "$W/ra.wav" 2 whitenoise bandpass 2800 2q tremolo 15 90
  mixv "$W/m.wav" "$W/ru.wav" 0.5 "$W/g1.wav" 0.18 "$W/g2.wav" 0.18 "$W/wh.wav" 0.12 "$W/ra.wav" 0.3
  fx "$W/m.wav" "$W/hp.wav" highpass 25
  loopify "$W/hp.wav" "$1" 1.6 0.3
}

# ---------------------------------------------------------------------------------------------
# The game

# the prize jingle: a glockenspiel arpeggio (prize.mid)
fx_game__prize() {
  midi "$SRC/prize.mid" "$W/r.wav"
  trimend "$W/r.wav" "$W/t.wav"
  fx "$W/t.wav" "$1" fade q 0 -0 0.3
}

# all notebooks: a deep bell tolls over a low, swelling drone
fx_game__all_notebooks() {
  syn "$W/hum.wav" 4.5 sine 55 fade l 0 4.5 4.4
  syn "$W/prime.wav" 4.5 sine 110 fade l 0 4.5 4.2
  syn "$W/tierce.wav" 3.5 sine 131.9 fade l 0 3.5 3.4
  syn "$W/quint.wav" 3 sine 165.3 fade l 0 3 2.9
  syn "$W/nominal.wav" 2.5 sine 220.6 fade l 0 2.5 2.4
  syn "$W/upper.wav" 1.2 sine 461 fade l 0 1.2 1.15
  syn "$W/strike.wav" 0.05 whitenoise bandpass 1500 1q fade l 0 0.05 0.045
  syn "$W/drone.wav" 4.5 sawtooth 55 synth 4.5 sawtooth mix 55.4 lowpass 260 fade t 2.5 4.5 1.5
  mixv "$W/m.wav" "$W/hum.wav" 0.35 "$W/prime.wav" 0.4 "$W/tierce.wav" 0.3 "$W/quint.wav" 0.2 \
    "$W/nominal.wav" 0.3 "$W/upper.wav" 0.12 "$W/strike.wav" 0.3 "$W/drone.wav" 0.25
  fx "$W/m.wav" "$W/t.wav" pad 0 0.5 reverb 70 50 100 100 0
  trimend "$W/t.wav" "$1"
}

# the game-over buzz: two beating squares and a low saw, overdriven
fx_game__buzz() {
  syn "$W/a.wav" 0.55 square 98
  syn "$W/b.wav" 0.55 square 103.5
  syn "$W/c.wav" 0.55 sawtooth 49
  mixv "$W/m.wav" "$W/a.wav" 0.35 "$W/b.wav" 0.35 "$W/c.wav" 0.3
  fx "$W/m.wav" "$1" overdrive 12 lowpass 2500 highpass 30 fade q 0.005 0.55 0.02
}

# a telephone handset put down hard: a plastic click, a clunk and rattle, the bell's faint ding
fx_game__hang() {
  syn "$W/click.wav" 0.015 whitenoise bandpass 3500 2q fade l 0 0.015 0.012
  syn "$W/clunk.wav" 0.14 sine 150/70 fade l 0 0.14 0.13
  syn "$W/body.wav" 0.09 brownnoise lowpass 900 fade l 0 0.09 0.085
  syn "$W/ding1.wav" 0.5 sine 1250 fade l 0 0.5 0.48
  syn "$W/ding2.wav" 0.4 sine 1875 fade l 0 0.4 0.38
  mixv "$W/hit.wav" "$W/clunk.wav" 0.7 "$W/body.wav" 0.6
  at "$W/hit.wav" "$W/hit1.wav" 0.01
  fx "$W/hit.wav" "$W/hit2.wav" gain -8 pad 0.085
  at "$W/ding1.wav" "$W/d1.wav" 0.02
  at "$W/ding2.wav" "$W/d2.wav" 0.02
  mixv "$W/m.wav" "$W/click.wav" 0.5 "$W/hit1.wav" 1 "$W/hit2.wav" 1 "$W/d1.wav" 0.06 "$W/d2.wav" 0.04
  fx "$W/m.wav" "$W/t.wav" pad 0 0.3 reverb 25 50 30 100 0
  trimend "$W/t.wav" "$1"
}

# machinery starting: a slow, low, grinding chug (3.2 s loop; the game plays it looping)
fx_game__machine_start() {
  syn "$W/mo.wav" 3.8 sawtooth 55 lowpass 500 tremolo 2.5 70
  syn "$W/m2.wav" 3.8 square 82.5 lowpass 400 tremolo 2.5 50
  syn "$W/ge.wav" 3.8 whitenoise bandpass 1800 3q tremolo 5 90
  syn "$W/hu.wav" 3.8 sine 110
  mixv "$W/m.wav" "$W/mo.wav" 0.4 "$W/m2.wav" 0.2 "$W/ge.wav" 0.3 "$W/hu.wav" 0.15
  loopify "$W/m.wav" "$1" 3.2 0.4
}

# the machinery revving up, from the start's chug to the loop's roar (3 s)
fx_game__machine_rev() {
  syn "$W/mo.wav" 3 sine 2.5:7 synth 3 sawtooth amod 55:110 lowpass 700
  syn "$W/m2.wav" 3 sine 2.5:7 synth 3 square amod 82.5:165 lowpass 600
  syn "$W/ge.wav" 3 whitenoise bandpass 1800 3q tremolo 9 80 fade t 0 3 0
  syn "$W/wh.wav" 3 sine 400:1200 fade t 1.5 3 0
  mixv "$W/m.wav" "$W/mo.wav" 0.45 "$W/m2.wav" 0.25 "$W/ge.wav" 0.3 "$W/wh.wav" 0.08
  fx "$W/m.wav" "$1" fade q 0.01 3 0.05
}

# the machinery running fast: a higher, quicker roar (2 s loop)
fx_game__machine_loop() {
  syn "$W/mo.wav" 2.5 sawtooth 110 lowpass 900 tremolo 7 50
  syn "$W/m2.wav" 2.5 square 165 lowpass 700 tremolo 7 40
  syn "$W/ge.wav" 2.5 whitenoise bandpass 2000 3q tremolo 14 80
  syn "$W/wh.wav" 2.5 sine 1200
  mixv "$W/m.wav" "$W/mo.wav" 0.45 "$W/m2.wav" 0.25 "$W/ge.wav" 0.3 "$W/wh.wav" 0.05
  loopify "$W/m.wav" "$1" 2 0.3
}

# a heavy lever switch thrown: a clack, a metallic ring, a thud, a relay's click
fx_game__switch() {
  syn "$W/clack.wav" 0.05 whitenoise bandpass 1500 1.5q fade l 0 0.05 0.045
  syn "$W/r1.wav" 0.4 sine 820 fade l 0 0.4 0.38
  syn "$W/r2.wav" 0.3 sine 1310 fade l 0 0.3 0.28
  syn "$W/r3.wav" 0.2 sine 2290 fade l 0 0.2 0.18
  syn "$W/thud.wav" 0.18 sine 85/45 fade l 0 0.18 0.17
  syn "$W/relay.wav" 0.012 whitenoise highpass 3000 fade l 0 0.012 0.01
  at "$W/relay.wav" "$W/rel.wav" 0.11
  mixv "$W/m.wav" "$W/clack.wav" 0.8 "$W/r1.wav" 0.12 "$W/r2.wav" 0.08 "$W/r3.wav" 0.05 \
    "$W/thud.wav" 0.8 "$W/rel.wav" 0.4
  fx "$W/m.wav" "$W/t.wav" pad 0 0.4 reverb 40 50 60 100 0
  trimend "$W/t.wav" "$1"
}

# ---------------------------------------------------------------------------------------------
# Doors

# a classroom door opening: the latch clicks, the hinges creak
fx_doors__door_open() {
  syn "$W/latch.wav" 0.05 whitenoise bandpass 2500 2q fade l 0 0.05 0.045
  syn "$W/creak.wav" 0.75 square 38:95 bandpass 950 5q bandpass 1900 4q tremolo 7 60 fade h 0.1 0.75 0.3
  at "$W/creak.wav" "$W/cr.wav" 0.06
  mixv "$W/m.wav" "$W/latch.wav" 0.25 "$W/cr.wav" 1
  fx "$W/m.wav" "$W/t.wav" pad 0 0.3 reverb 25 50 40 100 0
  trimend "$W/t.wav" "$1"
}

# a classroom door slamming: a thud, a bang, the latch
fx_doors__door_close() {
  syn "$W/thud.wav" 0.35 sine 90/40 fade l 0 0.35 0.33
  syn "$W/bang.wav" 0.25 brownnoise highpass 40 lowpass 1800 fade l 0 0.25 0.24
  syn "$W/latch.wav" 0.03 whitenoise highpass 2500 fade l 0 0.03 0.028
  at "$W/latch.wav" "$W/la.wav" 0.012
  mixv "$W/m.wav" "$W/thud.wav" 0.8 "$W/bang.wav" 0.7 "$W/la.wav" 0.35
  fx "$W/m.wav" "$W/t.wav" pad 0 0.5 reverb 40 50 60 100 0
  trimend "$W/t.wav" "$1"
}

# a swinging door pushed through: a whoosh, a hinge squeak, the door flapping back twice
fx_doors__swinging_door() {
  syn "$W/wo.wav" 0.55 pinknoise bandpass 600 0.7q fade h 0.2 0.55 0.3
  syn "$W/sq.wav" 0.22 sine 38 synth 0.22 sine fmod 1650:1950 fade h 0.03 0.22 0.1
  syn "$W/f.wav" 0.12 sine 120/60 fade l 0 0.12 0.11
  syn "$W/fn.wav" 0.08 brownnoise highpass 40 lowpass 1200 fade l 0 0.08 0.075
  mixv "$W/flap.wav" "$W/f.wav" 0.7 "$W/fn.wav" 0.5
  at "$W/sq.wav" "$W/sqd.wav" 0.05
  at "$W/flap.wav" "$W/f1.wav" 0.35
  fx "$W/flap.wav" "$W/f2.wav" gain -7 pad 0.62
  mixv "$W/m.wav" "$W/wo.wav" 0.6 "$W/sqd.wav" 0.12 "$W/f1.wav" 0.8 "$W/f2.wav" 0.8
  fx "$W/m.wav" "$W/t.wav" pad 0 0.3 reverb 30 50 50 100 0
  trimend "$W/t.wav" "$1"
}

# ---------------------------------------------------------------------------------------------
# Devices

# the pay phone: the quarter drops, the dial tone, seven digits dialled, the line rings out
# three times
fx_devices__payphone() {
  syn "$W/k1.wav" 0.25 sine 3200 fade l 0 0.25 0.24
  syn "$W/k2.wav" 0.2 sine 4650 fade l 0 0.2 0.19
  syn "$W/k3.wav" 0.12 sine 5900 fade l 0 0.12 0.11
  mixv "$W/ting.wav" "$W/k1.wav" 0.4 "$W/k2.wav" 0.3 "$W/k3.wav" 0.2
  fx "$W/ting.wav" "$W/ting2.wav" gain -6 pad 0.13
  fx "$W/ting.wav" "$W/ting3.wav" gain -12 pad 0.22
  syn "$W/thunk.wav" 0.06 brownnoise lowpass 800 fade l 0 0.06 0.055
  at "$W/thunk.wav" "$W/thunk2.wav" 0.35
  mixv "$W/coin.wav" "$W/ting.wav" 1 "$W/ting2.wav" 1 "$W/ting3.wav" 1 "$W/thunk2.wav" 0.5
  fx "$W/coin.wav" "$W/coinp.wav" pad 0 0.45
  syn "$W/dial.wav" 0.9 sine 350 synth 0.9 sine mix 440 fade q 0.01 0.9 0.01
  local digits=("852 1336" "770 1209" "697 1477" "941 1336" "770 1336" "852 1209" "697 1336") d k=0
  local parts=()
  local lo hi
  for d in "${digits[@]}"; do
    read -r lo hi <<<"$d"
    syn "$W/d$k.wav" 0.11 sine "$lo" synth 0.11 sine mix "$hi" fade q 0.005 0.11 0.005 pad 0 0.08
    parts+=("$W/d$k.wav"); k=$((k + 1))
  done
  syn "$W/gap.wav" 0.7 sine 440 gain -200
  syn "$W/ring.wav" 2 sine 440 synth 2 sine mix 480 fade q 0.02 2 0.02 pad 0 4
  syn "$W/lastring.wav" 2 sine 440 synth 2 sine mix 480 fade q 0.02 2 0.02 pad 0 0.2
  join "$W/seq.wav" "$W/coinp.wav" "$W/dial.wav" "${parts[@]}" "$W/gap.wav" \
    "$W/ring.wav" "$W/ring.wav" "$W/lastring.wav"
  fx "$W/seq.wav" "$1" overdrive 4 highpass 300 lowpass 3400
}

# the tape: a lullaby on a stretched, hissing tape (tape.mid), 30 s, looping
fx_devices__tapeplayer() {
  midi "$SRC/tape.mid" "$W/r.wav"
  fx "$W/r.wav" "$W/t.wav" overdrive 4 lowpass 3200 highpass 180 tremolo 5.3 18
  fold "$W/t.wav" "$W/music.wav" 30
  syn "$W/h.wav" 30.6 pinknoise highpass 2500 tremolo 0.2 40
  loopify "$W/h.wav" "$W/hiss.wav" 30 0.5
  mixv "$1" "$W/music.wav" 1 "$W/hiss.wav" 0.012
}

# ---------------------------------------------------------------------------------------------
# Music (stereo): fluidsynth playing music.py's MIDI, the ringing tail folded onto the start

# the school: a slow, thin music-box waltz with a few sour notes (40 s loop)
fx_music__school() {
  midi "$SRC/school.mid" "$W/r.wav" 2
  sox -R "$SOXV" "$W/r.wav" "$W/t.wav" highpass 120
  fold "$W/t.wav" "$1" 40
}

# the quiz: a bright xylophone tune over bass, marimba and light drums (32 s loop)
fx_music__learn() {
  midi "$SRC/learn.mid" "$W/r.wav" 2
  fold "$W/r.wav" "$1" 32
}

#!/usr/bin/env bash
# Sets up the machine, builds the game library and the desktop shell, starts the
# stand-in game server and platform on loopback and runs the game against them:
# in a window when a display is usable, else headless through the login into the
# hub, through its screens and a campaign battle, writing screenshots of each.
# --script FILE runs one's own steps in place of that walk; --headless stays
# headless with a display.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/run.sh [--script FILE] [--headless] [--frame-stats FILE]
  (no option)     the game in a window when a display is usable, else the built-in
                  headless walk through the game's screens (scripts/steps/walk.steps)
  --script FILE   the steps of FILE (shell/README.md) in place of the walk, in the
                  window or headless; scripts/steps/home.steps brings a script onto
                  the home screen (include it)
  --headless      headless even with a display
  --frame-stats FILE  every frame drawn and its times written to FILE (the shell's
                  option, shell/README.md)
  GAME_FIXTURE_VARIANTS=NAME ...  layers of tools/devserver/fixtures/variants/
EOF
}

die() {
  echo "run.sh: $*" >&2
  exit 1
}

SCRIPT=
HEADLESS=
FRAME_STATS=
while [ $# -gt 0 ]; do
  case $1 in
    --script)
      [ $# -ge 2 ] || die "--script needs a file"
      [ -f "$2" ] || die "--script: no such file: $2"
      [ -r "$2" ] || die "--script: cannot read $2"
      SCRIPT=$(realpath -- "$2")
      shift 2
      ;;
    --script=*)
      set -- --script "${1#--script=}" "${@:2}"
      ;;
    --headless)
      HEADLESS=1
      shift
      ;;
    --frame-stats)
      [ $# -ge 2 ] && [ -n "$2" ] || die "--frame-stats needs a file"
      FRAME_STATS=$(realpath -m -- "$2")
      shift 2
      ;;
    --frame-stats=*)
      set -- --frame-stats "${1#--frame-stats=}" "${@:2}"
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    *)
      usage >&2
      echo "run.sh: unknown option $1" >&2
      exit 2
      ;;
  esac
done

cd "$(dirname "$0")/.."
ROOT=$PWD
STEPS=$ROOT/scripts/steps

echo "run.sh: checking the packages the build needs (scripts/install-deps.sh)"
./scripts/install-deps.sh
echo "run.sh: building the game library and the desktop shell in build/dev (the first build takes several minutes)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target game shell_jar

BUILD=$ROOT/build/dev
LIBRARY=$BUILD/libgame.so
SHELL_RUN=$BUILD/shell/run-shell.sh

# The library must read the platform's base address from a run-time settings file, or it
# would talk to the real platform instead of the local one.
grep -qaF GAME_PLATFORM_SETTINGS "$LIBRARY" ||
  die "the game library cannot be pointed at the local platform yet (it does not read GAME_PLATFORM_SETTINGS); the login screens and the platform settings have not been built into it"
grep -qaF Java_com_trom_rux_TarvoProject_startGame "$LIBRARY" ||
  die "the game library has no login road yet (no Java_com_trom_rux_TarvoProject_startGame)"

OUT=$BUILD/run/$(date +%Y%m%d-%H%M%S)
mkdir -p "$OUT"

DEVSERVER_PID=
SHELL_PID=
stop_all() {
  local pid
  for pid in "$SHELL_PID" "$DEVSERVER_PID"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  SHELL_PID=
  DEVSERVER_PID=
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Fixture layers over the bundled answers: GAME_FIXTURE_VARIANTS names folders of
# tools/devserver/fixtures/variants/ (separated by spaces or commas; later ones win), for example
# GAME_FIXTURE_VARIANTS=newbie-guide for a new player in the tutorial.
FIXTURES=(--fixtures tools/devserver/fixtures)
VARIANTS=()
VARIANT_LIST=${GAME_FIXTURE_VARIANTS:-}
for variant in ${VARIANT_LIST//,/ }; do
  if ! [[ $variant =~ ^[A-Za-z0-9_-]+$ ]] || [ ! -d "tools/devserver/fixtures/variants/$variant" ]; then
    die "GAME_FIXTURE_VARIANTS: no fixture variant '$variant' (one of: $(ls tools/devserver/fixtures/variants | tr '\n' ' '))"
  fi
  FIXTURES+=(--fixtures "tools/devserver/fixtures/variants/$variant")
  VARIANTS+=("$variant")
done

echo "run.sh: starting the stand-in game server and platform (tools/devserver)"
python3 tools/devserver/devserver.py --game-port 0 --http-port 0 --log-file "$OUT/devserver.jsonl" \
  "${FIXTURES[@]}" >"$OUT/devserver.log" 2>&1 &
DEVSERVER_PID=$!

PLATFORM=
for _ in $(seq 1 100); do
  PLATFORM=$(sed -n 's/^devserver ready .* platform=\([^ ]*\)$/\1/p' "$OUT/devserver.log")
  [ -n "$PLATFORM" ] && break
  if ! kill -0 "$DEVSERVER_PID" 2>/dev/null; then
    cat "$OUT/devserver.log" >&2
    DEVSERVER_PID=
    die "the devserver did not start"
  fi
  sleep 0.2
done
[ -n "$PLATFORM" ] || { cat "$OUT/devserver.log" >&2; die "the devserver did not get ready within 20 s"; }
echo "devserver: $(sed -n 's/^devserver ready //p' "$OUT/devserver.log") (log: $OUT/devserver.log)"
[ ${#VARIANTS[@]} -eq 0 ] || echo "devserver: fixture variants ${VARIANTS[*]}"

# Both platform choices of the packaged configuration lead to the local platform; ticket
# pictures of the customer service come from the stand-in on the same port.
printf '{"productionPlatformBase": "%s", "testPlatformBase": "%s", "serviceImageBase": "%sservice-pictures/"}\n' \
  "$PLATFORM" "$PLATFORM" "${PLATFORM%platform/}" >"$OUT/platform-override.json"
export GAME_PLATFORM_SETTINGS=$OUT/platform-override.json

# An X display that answers: its socket (file or abstract) for a local one, its TCP port
# for a remote one.
display_usable() {
  [ -n "${DISPLAY:-}" ] || return 1
  local host=${DISPLAY%%:*} number=${DISPLAY#*:}
  number=${number%%.*}
  [[ $number =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ] || grep -qF "@/tmp/.X11-unix/X$number" /proc/net/unix 2>/dev/null
  else
    timeout 2 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
  fi
}

# The window needs the JDK's X11 toolkit, which the headless JDK lacks.
window_toolkit() {
  local java
  java=$(sed -n 's/.*\${JAVA:-\([^}]*\)}.*/\1/p' "$SHELL_RUN" | head -n 1)
  java=$(readlink -f "${JAVA:-$java}" 2>/dev/null) || return 1
  [ -e "$(dirname "$(dirname "$java")")/lib/libawt_xawt.so" ]
}

# The shell in the run's folder (the pictures and dumps a script names land there), its output
# in shell.log; each screen is printed as its picture is taken. Sets rc to the shell's exit code.
# The shell's Java heap bounded as a phone bounds an application's (JAVA_OPTS may still set its
# own): unbounded, the JVM lets the garbage of the walk's scene dumps pile up to hundreds of
# megabytes between collections.
SHELL_JAVA_OPTS="-Xmx128m ${JAVA_OPTS:-}"
run_shell() {
  (cd "$OUT" && JAVA_OPTS=$SHELL_JAVA_OPTS exec "$SHELL_RUN" --pay-url "${PLATFORM}falMe/pay" "$@") >"$OUT/shell.log" 2>&1 &
  SHELL_PID=$!
  # In the background, so that a signal to the run is handled at once (the printer ends with
  # the shell).
  tail -n +1 -s 0.2 -f --pid="$SHELL_PID" "$OUT/shell.log" |
    sed -un -e 's/^\[shell\] screenshot \(.*\) ([0-9]* x [0-9]*)$/screen: \1/p' \
      -e 's/^\[shell\] \(frame stats: .*\)$/\1/p' &
  local printer=$!
  rc=0
  wait "$SHELL_PID" || rc=$?
  SHELL_PID=
  wait "$printer" || true
}

# A failed run: the shell's own account of it.
report_failure() {
  if grep -q '^\[shell\] error: ' "$OUT/shell.log"; then
    # A failed step is logged with the scene and the game's last log lines after it.
    sed -n '/^\[shell\] error: /,$p' "$OUT/shell.log" | head -n 400 >&2
  elif grep -q '^run-shell: ' "$OUT/shell.log"; then
    grep '^run-shell: ' "$OUT/shell.log" >&2
  else
    tail -n 20 "$OUT/shell.log" >&2
  fi
  die "the shell exited with $rc (its log: $OUT/shell.log)"
}

SHELL_ARGS=()
[ -z "$SCRIPT" ] || SHELL_ARGS=(--script "$SCRIPT")
[ -z "$FRAME_STATS" ] || SHELL_ARGS+=(--frame-stats "$FRAME_STATS")

if [ -z "$HEADLESS" ] && display_usable && window_toolkit; then
  mkdir -p "$BUILD/run/writable"
  echo "shell: window on $DISPLAY (game files in $BUILD/run/writable)${SCRIPT:+, the steps of $SCRIPT}"
  run_shell "${SHELL_ARGS[@]}" --writable "$BUILD/run/writable"
  stop_all
  echo "run folder: $OUT (shell.log, devserver.log)"
  [ "$rc" -eq 0 ] || report_failure
  exit 0
fi

if [ -n "$HEADLESS" ]; then
  echo "shell: headless (--headless)"
elif display_usable; then
  echo "shell: this JDK has no window toolkit (Debian package openjdk-17-jre); running headless"
else
  echo "shell: no usable display; running headless"
fi

WALK=
if [ -z "$SCRIPT" ]; then
  # The walk: the whole one, or for fixture variants the steps of the last one that has its own
  # (scripts/steps/<variant>.steps), else the hub they lead to.
  WALK=$STEPS/walk.steps
  if [ ${#VARIANTS[@]} -gt 0 ]; then
    WALK=$STEPS/variants.steps
    for variant in "${VARIANTS[@]}"; do
      [ ! -f "$STEPS/$variant.steps" ] || WALK=$STEPS/$variant.steps
    done
  fi
  SCRIPT=$WALK
fi
echo "shell: the steps of ${SCRIPT#"$ROOT"/} (pictures, dumps and logs in $OUT)"

mkdir -p "$OUT/writable"
run_shell --headless --script "$SCRIPT" ${FRAME_STATS:+--frame-stats "$FRAME_STATS"} --size 640x960 --writable "$OUT/writable"
stop_all

[ "$rc" -eq 0 ] || report_failure
if [ -z "$WALK" ]; then
  echo "ran $SCRIPT; pictures and dumps in $OUT"
  exit 0
fi
if grep -q '^ *MainMenuLayer ' "$OUT/hub.txt" 2>/dev/null; then
  echo "reached the hub${VARIANTS:+ (fixture variants ${VARIANTS[*]}; variants.png)}"
  if grep -q '^ *MailLayer ' "$OUT/mail.txt" 2>/dev/null; then
    echo "opened the notice board, the chat and the mail screens"
  fi
  if grep -q '^ *SecretGiftLayer ' "$OUT/gifts.txt" 2>/dev/null; then
    echo "opened the beauty recruitment and the gift packs"
  fi
  if grep -q '^ *TeamMainLayer ' "$OUT/team-room.txt" 2>/dev/null; then
    echo "entered a team room from the team dungeon"
  fi
  if grep -q '^ *TeamInviteLayer ' "$OUT/team-invite.txt" 2>/dev/null; then
    echo "opened the team formation and the invitations"
  fi
else
  die "the hub was not reached; see $OUT/hub.txt and $OUT/devserver.log"
fi
if [ ${#VARIANTS[@]} -gt 0 ]; then
  if grep -q '^ *WeiwangGuideLayer ' "$OUT/variants.txt" 2>/dev/null; then
    echo "the soft guide shows over the home screen"
  fi
elif grep -q '^ *GameFightResult ' "$OUT/result.txt" 2>/dev/null; then
  echo "fought a campaign stage"
else
  die "the campaign battle did not end in its result; see $OUT/campaign.txt, $OUT/result.txt and $OUT/devserver.log"
fi
echo "pictures and scene dumps: $OUT"

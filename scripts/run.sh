#!/usr/bin/env bash
# Sets up the machine, builds the game library and the desktop shell, starts the
# stand-in game server and platform on loopback and runs the game against them:
# in a window when a display is usable, else headless through the login into the
# hub, through its screens and a campaign battle, writing screenshots of each.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target game shell_jar

BUILD=$ROOT/build/dev
LIBRARY=$BUILD/libgame.so
SHELL_RUN=$BUILD/shell/run-shell.sh

die() {
  echo "run.sh: $*" >&2
  exit 1
}

# The library must read the platform's base address from a run-time settings file, or it
# would talk to the real platform instead of the local one.
grep -qaF GAME_PLATFORM_SETTINGS "$LIBRARY" ||
  die "the game library cannot be pointed at the local platform yet (it does not read GAME_PLATFORM_SETTINGS); the login screens and the platform settings have not been built into it"
grep -qaF Java_com_trom_rux_TarvoProject_startGame "$LIBRARY" ||
  die "the game library has no login road yet (no Java_com_trom_rux_TarvoProject_startGame)"

OUT=$BUILD/run/$(date +%Y%m%d-%H%M%S)
mkdir -p "$OUT"

DEVSERVER_PID=
stop_devserver() {
  if [ -n "$DEVSERVER_PID" ] && kill -0 "$DEVSERVER_PID" 2>/dev/null; then
    kill -TERM "$DEVSERVER_PID" 2>/dev/null || true
    wait "$DEVSERVER_PID" 2>/dev/null || true
  fi
  DEVSERVER_PID=
}
trap stop_devserver EXIT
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

SHELL_ARGS=(--pay-url "${PLATFORM}falMe/pay")

if display_usable && window_toolkit; then
  mkdir -p "$BUILD/run/writable"
  echo "shell: window on $DISPLAY (game files in $BUILD/run/writable)"
  rc=0
  "$SHELL_RUN" "${SHELL_ARGS[@]}" --writable "$BUILD/run/writable" || rc=$?
  echo "devserver log: $OUT/devserver.jsonl"
  exit "$rc"
fi

if display_usable; then
  echo "shell: this JDK has no window toolkit (Debian package openjdk-17-jre); running headless"
else
  echo "shell: no usable display; running headless"
fi

# 640 x 960 pixels is a 320 x 480 design; the start button sits 200 points below the middle.
# Every wait for a peer is for something on the screen: the server list's first server (the
# platform answered), the hub, the player's name in the head bar (the game server's player
# data), the notice board's version line (its banners fetched), each feature screen's answer, the
# busy lock let go before a tap, the first system mail, the campaign's stage carousel, the
# battle's first damage number and its result. The short fixed waits only let a screen opened by
# a tap draw its first frame.
cat >"$OUT/login.script" <<EOF
# the login screen, the start button, then the road into the hub
wait-for text=本地一服 60
screenshot $OUT/server-list.png
dump $OUT/server-list.txt
tap 160 40
wait-for MainMenuLayer 60
wait-for text=本地主公 60
screenshot $OUT/hub.png
dump $OUT/hub.txt
EOF
if [ ${#VARIANTS[@]} -gt 0 ]; then
  # The variants change what the walk's screens answer: the run shows the hub they lead to.
  cat >>"$OUT/login.script" <<EOF
wait 3
screenshot $OUT/variants.png
dump $OUT/variants.txt
quit
EOF
else
  cat >>"$OUT/login.script" <<EOF
# the notice board, then its close button
wait-for text=V1.0.0 版更新内容 60
wait 0.3
screenshot $OUT/notice.png
tap 260 435
# the home screen's feature row (cells 55 points apart from x 24.5, y 72; 40-point buttons):
# formations (0), bag (1), divine weapon (4) and generals (2), each shown once its reply has come, then home
# (the bottom menu's first entry); the hub's first requests must be answered first
wait-for text=lock:off 30
tap 44.5 92
wait-for FormationSprite 30
screenshot $OUT/formation.png
dump $OUT/formation.txt
tap 34 25
wait-for text=lock:off 30
tap 99.5 92
wait-for EquipmentBar 30
screenshot $OUT/bag.png
dump $OUT/bag.txt
tap 34 25
wait-for text=lock:off 30
tap 264.5 92
wait-for text=(3阶) 30
screenshot $OUT/weapon.png
dump $OUT/weapon.txt
tap 34 25
# the generals (2), then the first general's portrait (the list's top row) for its detail
wait-for text=lock:off 30
tap 154.5 92
wait-for GeneralAndDraugListBar 30
screenshot $OUT/generals.png
dump $OUT/generals.txt
wait-for text=lock:off 30
tap 47 369.5
wait-for text=image:WJ/KP/b_zhaoyun.jpg 30
screenshot $OUT/general-detail.png
dump $OUT/general-detail.txt
# the hat slot's equipment list, closed by its button
wait-for text=lock:off 30
tap 32 390
wait-for EquipmentListLayer 30
wait-for text=lock:off 30
wait 0.3
screenshot $OUT/equipment-list.png
dump $OUT/equipment-list.txt
tap 291 462
wait 0.3
# its level-up button (training on the level-up tab, shown once 23020 came), the card picker
# ("选择吞噬武将", shown once 23021 came) with every card ticked and confirmed (the preview's
# copper, 23022), then the break-out tab (shown once 23008 came)
wait-for text=lock:off 30
tap 160 165
wait-for PromoteLayer 30
wait-for text=1200 30
screenshot $OUT/training.png
dump $OUT/training.txt
wait-for text=lock:off 30
tap 113 96
wait-for GeneralUpgradeLayer 30
wait-for text=吕布 30
screenshot $OUT/picker.png
dump $OUT/picker.txt
wait-for text=lock:off 30
tap 160 412
tap 45 412
wait-for text=2700 30
wait-for text=lock:off 30
tap 198 415
wait-for BreakOutLayer 30
wait-for text=(+12)+6％ 30
screenshot $OUT/breakout.png
dump $OUT/breakout.txt
# then home again and the store (the bottom menu's entry 5) on its recruit page, shown once
# the recruit kinds have come, and its recharge button (right, 153 points above the middle)
# with the recharge list's first package
tap 34 25
wait-for text=lock:off 30
tap 285 25
wait-for StoreMainLayer 30
wait-for text=首次免费 30
screenshot $OUT/store.png
dump $OUT/store.txt
wait-for text=lock:off 30
tap 275 393
wait-for RechargeLayer 30
wait-for text=2000元 30
screenshot $OUT/recharge.png
dump $OUT/recharge.txt
# home, then the activity centre (entry 4) on its money tree, once the tree's counts came (24001)
tap 34 25
wait-for text=lock:off 30
tap 232 25
wait-for MakeMoneyLayer 30
wait-for text=今日 30
screenshot $OUT/activity.png
dump $OUT/activity.txt
# home, then the welfare side (the button above the menu), known by its title; home asks for
# the soft guides (12006, locked), whose answer here starts none
tap 34 25
wait-for text=lock:off 30
tap 240 350
wait-for text=image:0012_0152.png 30
# it came with the tap: a few frames drawn with it before the picture
wait 0.1
screenshot $OUT/welfare.png
dump $OUT/welfare.txt
# its first page asks for its beauties (50230, locked)
wait-for text=lock:off 30
tap 34 25
wait-for text=lock:off 30
# the assault arena (entry 2) once its opponents came, then its tab 1, the podium
tap 133 25
wait-for AssaultInfoBar 30
screenshot $OUT/arena.png
dump $OUT/arena.txt
wait-for text=lock:off 30
tap 240 345
wait-for TopThreeBoardPlayerSprite 30
screenshot $OUT/arena-podium.png
# home, the feature row dragged to its end (offset -167), then weaving (cell 5) and its lobby
tap 34 25
wait-for text=lock:off 30
drag 290 72 30 72
# the row's fling and its return to the end of the row
wait 1
tap 152 92
wait-for TableViewListBar 30
wait-for text=lock:off 30
screenshot $OUT/weave-lobby.png
dump $OUT/weave-lobby.txt
# a new team: the product page, its third product, then the room once the second member came
tap 60 340
wait-for text=纺织列表 30
wait-for text=lock:off 30
tap 160 133
wait-for text=曹孟德 30
wait-for text=lock:off 30
screenshot $OUT/weave-room.png
dump $OUT/weave-room.txt
# the leader dissolves the team: the lobby again, then home
tap 250 80
wait-for text=新建纺织队伍 30
wait-for text=lock:off 30
tap 34 25
wait-for text=lock:off 30
# the floating chat button, then the chat screen's close button
tap 15 65
wait-for ChatNewLayer 5
wait 0.3
screenshot $OUT/chat.png
dump $OUT/chat.txt
tap 275 433
# the new-mail button on the home screen
tap 290 348
wait-for text=开服奖励 60
wait 0.3
screenshot $OUT/mail.png
dump $OUT/mail.txt
# home, then the avatar (the head bar's left half) for the role card once 11105 came, and its
# close button (top left)
tap 34 25
wait-for text=lock:off 30
tap 60 420
wait-for UserInfoLayer 30
wait 0.1
screenshot $OUT/role.png
dump $OUT/role.txt
wait-for text=lock:off 30
tap 291 462
# the feature row back at its start, its cell 3 (the guidebook hub), then the hub's top entry
# (the leaderboards) once the list came, then home
wait-for text=lock:off 30
drag 30 72 290 72
wait 1
tap 209.5 92
wait-for BibleSettingLayer 30
wait 0.1
screenshot $OUT/guidebook.png
dump $OUT/guidebook.txt
tap 160 355
wait-for LeaderboardBar 30
wait-for text=lock:off 30
screenshot $OUT/leaderboard.png
dump $OUT/leaderboard.txt
tap 34 25
# cell 3 again and the hub's third entry (the generals by kingdom, its plate low on the
# picture-less backdrop) once the first kingdom came
wait-for text=lock:off 30
tap 209.5 92
wait-for BibleSettingLayer 30
wait-for text=lock:off 30
tap 160 195
wait-for GeneralDicSprite 30
wait-for text=lock:off 30
screenshot $OUT/guidebook-generals.png
dump $OUT/guidebook-generals.txt
# home, then the welfare side on its first page, the beauty recruitment, once its beauties came
# (50230: the middle one is centred)
tap 34 25
wait-for text=lock:off 30
tap 240 350
wait-for BellSysLayer 30
wait-for text=image:MainView/mn_xiaoqiao.png 30
wait 0.1
screenshot $OUT/beauty.png
dump $OUT/beauty.txt
# home, then the gift packs: the button left of the welfare one by its width (40-point
# placeholders here), shown once the offer came (50310, the first gift pack)
tap 34 25
wait-for text=lock:off 30
tap 200 350
wait-for SecretGiftLayer 30
wait-for text=+神兵激活符x1 30
screenshot $OUT/gifts.png
dump $OUT/gifts.txt
# home, then the campaign (entry 1, at (83, H/2 - 215)) on its current stage once 20003 came,
# and that stage's fight button (W/2 - 60, H/2 - 150): the battle, then its result counting the
# copper up
tap 34 25
wait-for text=lock:off 30
tap 83 25
wait-for MissionLayer 30
wait-for text=lock:off 30
screenshot $OUT/campaign.png
dump $OUT/campaign.txt
tap 100 90
wait-for GameFight 30
wait-for text=350 60
screenshot $OUT/battle.png
wait-for text=3500 120
screenshot $OUT/result.png
dump $OUT/result.txt
# the result's return button (W/2 + 45, H/2 - 210) and the level-up window's close button
# (W/2, H/2 + 47); then the team dungeon (the bottom menu's entry 3) once its bosses came, the
# first boss's challenge (its row's button, 70 right of and 32 below the top row's centre),
# "创  建" on its team list (148 below the middle) and the team room once its team state came
tap 205 30
wait-for GiftLayer 30
tap 160 287
wait-for text=lock:off 30
tap 182 25
wait-for DuListBar 30
wait 0.3
screenshot $OUT/dungeon.png
dump $OUT/dungeon.txt
wait-for text=lock:off 30
tap 241.5 233
wait-for DuTeamBar 30
wait-for text=lock:off 30
tap 160 92
wait-for TeamListBar 30
wait-for text=lock:off 30
wait 0.3
screenshot $OUT/team-room.png
dump $OUT/team-room.txt
# in the room: "队伍设置" (48 left of the middle, 145 above it) once the formation's state came;
# its close button (the frame's top left); then "邀请好友" (30 right of the middle) once the
# online friends came
wait-for text=lock:off 30
tap 112 385
wait-for TeamFormationLayer 30
wait-for text=邀请好友 30
wait-for text=lock:off 30
wait 0.3
screenshot $OUT/team-formation.png
dump $OUT/team-formation.txt
tap 291 462
wait 0.3
wait-for text=lock:off 30
tap 190 385
wait-for TeamInviteBar 30
wait-for text=lock:off 30
wait 0.3
screenshot $OUT/team-invite.png
dump $OUT/team-invite.txt
quit
EOF
fi
mkdir -p "$OUT/writable"
rc=0
"$SHELL_RUN" "${SHELL_ARGS[@]}" --headless --script "$OUT/login.script" --size 640x960 \
  --writable "$OUT/writable" >"$OUT/shell.log" 2>&1 || rc=$?
stop_devserver

if [ ${#VARIANTS[@]} -gt 0 ]; then
  echo "screenshots and scene dumps: $OUT (server-list.png, hub.png, variants.png; shell.log, devserver.log)"
else
  echo "screenshots and scene dumps: $OUT (server-list.png, hub.png, notice.png, formation.png, bag.png, weapon.png, generals.png, general-detail.png, training.png, picker.png, breakout.png, store.png, recharge.png, activity.png, welfare.png, arena.png, arena-podium.png, weave-lobby.png, weave-room.png, chat.png, mail.png, role.png, guidebook.png, leaderboard.png, guidebook-generals.png, beauty.png, gifts.png, campaign.png, battle.png, result.png, dungeon.png, team-room.png, team-formation.png, team-invite.png; shell.log, devserver.log)"
fi
if [ "$rc" -ne 0 ]; then
  # A failed step is logged with the scene and the game's last log lines after it.
  if grep -q '^\[shell\] error: ' "$OUT/shell.log"; then
    sed -n '/^\[shell\] error: /,$p' "$OUT/shell.log" | head -n 400 >&2
  else
    tail -n 20 "$OUT/shell.log" >&2
  fi
  die "the shell exited with $rc"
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
  : # a variant run stops at the hub
elif grep -q '^ *GameFightResult ' "$OUT/result.txt" 2>/dev/null; then
  echo "fought a campaign stage"
else
  die "the campaign battle did not end in its result; see $OUT/campaign.txt, $OUT/result.txt and $OUT/devserver.log"
fi

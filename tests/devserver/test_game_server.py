import json
import os
import tempfile
import time
import unittest

from harness import BUNDLED_FIXTURES, COMMAND_KEY, Devserver, DevserverTestCase, Message, command_frame, md5_hex, write_fixture

# Keys that the screens of all three pieces read from the player data.
PLAYER_DATA_KEYS = {
    "playerId", "playerName", "playerLevel", "vipLevel", "exp", "nextExp", "strength", "maxStrength",
    "energy", "maxEnergy", "gold", "copper", "formationId", "guideStep", "prompts", "general",
    "pvp", "fuben", "jingying", "tuipo", "giftCardOpen", "openPush",
    "activity_charge_gold", "activity_consume_gold", "activity_turntable", "activity_firstcharge",
    "activity_general", "activity_exam", "activity_goddess", "activity_austausch", "activity_login",
    "activity_upgrade", "activity_meijiang", "activity_tops", "gifts",
}


def bundled(msg_id):
    with open(os.path.join(BUNDLED_FIXTURES, "game", f"{msg_id}.json"), encoding="utf-8") as f:
        return json.load(f)


PLAYER_ID, PLAYER_NAME = 1024, "本地主公"


def fixture_files():
    """Every game fixture but the newbie guide's (a new player of its own), with its path."""
    for root, _dirs, files in os.walk(BUNDLED_FIXTURES):
        if os.path.basename(root) != "game" or "newbie-guide" in root:
            continue
        for name in sorted(files):
            with open(os.path.join(root, name), encoding="utf-8") as f:
                yield os.path.relpath(os.path.join(root, name), BUNDLED_FIXTURES), json.load(f)


def player_entries(value):
    """The objects that stand for the player (by id or name) anywhere in a fixture."""
    if isinstance(value, dict):
        if value.get("playerId") == PLAYER_ID or PLAYER_NAME in (value.get("playerName"), value.get("sender")):
            yield value
        for v in value.values():
            yield from player_entries(v)
    elif isinstance(value, list):
        for v in value:
            yield from player_entries(v)


class BundledAnswersAgree(DevserverTestCase):
    """One player in every answer, and answers that fit what was asked."""

    def test_one_player_in_every_fixture(self):
        data = bundled(11102)
        player = dict(data["reply"]["m"])
        for push in data["pushes"]:
            if push["id"] == 11103:
                player.update(push["body"]["m"]["playerupdateinfo"])
        self.assertEqual(player, data["reply"]["m"], "the update push repeats the player data")
        card = bundled(11105)["reply"]["m"]["player"]
        sweep = bundled(20021)["reply"]["m"]
        for key in ("gold", "copper", "strength", "maxStrength"):
            self.assertEqual((card[key], sweep[key]), (player[key], player[key]), key)
        for key in ("playerLevel", "vipLevel", "energy", "maxEnergy"):
            self.assertEqual(card[key], player[key], key)
        for path, fixture in fixture_files():
            for entry in player_entries(fixture):
                for key in ("playerLevel", "vipLevel"):
                    if key in entry:
                        self.assertEqual(entry[key], player[key], f"{path}: {key} of {entry}")

    def test_an_equipment_slot_lists_its_own_kind(self):
        # Slot n holds type n, slot 8 the treasures of types 8 to 13; slot 6 never asks.
        with self.server.game() as game:
            for slot in (1, 2, 3, 4, 5, 7, 8):
                items = self.ask_game(game, 39107, ["3001", str(slot)])["equipdto"]
                kinds = range(8, 14) if slot == 8 else (slot,)
                self.assertTrue(items, slot)
                self.assertTrue(all(i["equiptype"] in kinds for i in items), (slot, items))

    def test_a_joined_team_has_its_own_leader_and_the_player_among_its_members(self):
        listed = {t["teamId"]: t["currentSize"] for t in bundled(60000)["reply"]["m"]["teamList"]}
        lobby = {t["teamId"]: t["num"] for t in bundled(61000)["reply"]["m"]["teamList"]}
        with self.server.game() as game:
            for team, before in [*listed.items(), ("t3001", 2)]:
                with self.subTest(team):
                    game.send(command_frame(60002, "1024", [team]))
                    info = game.read().json["m"]["teamInfo"]
                    members = list(info["members"].values())
                    self.assertEqual(info["teamId"], team)
                    self.assertNotEqual(info["leaderId"], PLAYER_ID)
                    self.assertIn(info["leaderId"], [m["playerId"] for m in members])
                    self.assertIn(PLAYER_ID, [m["playerId"] for m in members])
                    self.assertEqual(len(members), info["currentSize"])
                    self.assertEqual(len(members), before + 1)
                    push = game.read()
                    self.assertEqual(push.msg_id, 10104, "no state push of the player's own team")
                    self.assertTrue(game.read_nothing())
            # The player's own new team: the player leads, and a fourth member joins by push.
            info = self.ask_game(game, 60002, ["t1001"])["teamInfo"]
            self.assertEqual(info["leaderId"], PLAYER_ID)
            self.assertEqual([game.read().msg_id for _ in bundled(60002)["pushes"]], [60009, 10104, 10104])
            for team, before in lobby.items():
                with self.subTest(team):
                    info = self.ask_game(game, 61003, [team])["teamInfo"]
                    ids = [m["playerId"] for m in info["members"]]
                    self.assertEqual(info["teamId"], team)
                    self.assertNotEqual(info["leaderId"], PLAYER_ID)
                    self.assertEqual(ids[0], info["leaderId"])
                    self.assertIn(PLAYER_ID, ids)
                    self.assertEqual(len(ids), before + 1)


class BundledLoginRoad(DevserverTestCase):
    def test_login_road_reaches_the_hub(self):
        with self.server.game() as game:
            game.send(command_frame(10100, "1024", ["小米 MI 6", "8.0"]))
            login = game.read()
            self.assertEqual((login.msg_id, login.uid, login.is_code, login.compressed, login.trailing),
                             (10100, 1024, 0, 0, 0))
            self.assertEqual(login.body_length, len(login.wire_body))
            self.assertEqual(login.json, bundled(10100)["reply"])

            game.send(command_frame(11090, "1024"))
            self.assertEqual(game.read().json["m"]["status"], 0)

            game.send(command_frame(11102, "1024"))
            data = game.read()
            self.assertEqual(data.msg_id, 11102)
            self.assertTrue(data.compressed, "the player data is over 1 KiB and goes out compressed")
            self.assertEqual(data.uncompressed_length, len(data.text))
            self.assertLess(data.body_length, data.uncompressed_length)
            m = data.json["m"]
            self.assertEqual(PLAYER_DATA_KEYS - set(m), set())
            self.assertEqual(len(m["prompts"].split(",")), 3)
            for general in m["general"]:
                self.assertLessEqual({"id", "status", "cutPic", "quality", "name"}, set(general))

            pushes = [game.read() for _ in bundled(11102)["pushes"]]
            self.assertEqual([p.msg_id for p in pushes], [10998, 10104, 10104, 11103])
            self.assertEqual(pushes[1].json["m"]["category"], 3)
            self.assertIn("gold", pushes[3].json["m"]["playerupdateinfo"])

        events = [e for e in self.server.events("game") if e.get("userId") == "1024"]
        self.assertEqual([(e["id"], e["userId"], e["signatureOk"]) for e in events[:3]],
                         [(10100, "1024", True), (11090, "1024", True), (11102, "1024", True)])
        self.assertEqual(events[0]["args"], ["小米 MI 6", "8.0"])
        self.assertEqual(events[1]["args"], [])

    def test_refused_and_unanswered_frames_send_nothing(self):
        # Each case is followed by a good frame: its reply must be the first thing that arrives.
        cases = {
            "bad signature": command_frame(10100, "2001", ["a", "b"], signature="0" * 32),
            "signed with another key": command_frame(10100, "2001", key="ffffffffffffffffffffffffffffffff"),
            "argument not covered by the signature": command_frame(10100, "2001", ["a"]).replace(
                b"\x09\x73\x02a", b"\x09\x73\x02ab"),
            "uppercase signature": command_frame(
                11090, "7", signature=command_frame(11090, "7")[-34:-2].decode().upper()),
            "no end byte": command_frame(10100, "2001").replace(b"\x04\x00", b"\x00"),
            "no user separator": command_frame(10100, "2001").replace(b"\x09\x73\x02", b"\x09"),
            "heartbeat": command_frame(11104, "2001"),
            "id without fixture": command_frame(99999, "2001"),
        }
        with self.server.game() as game:
            for name, frame in cases.items():
                with self.subTest(name):
                    game.send(frame)
                    game.send(command_frame(11090, "2001"))
                    self.assertEqual(game.read().msg_id, 11090)
            self.assertTrue(game.read_nothing())
        events = self.server.events("game")
        bad = [e for e in events if e.get("userId") == "2001" and e["signatureOk"] is False]
        self.assertEqual(len(bad), 3)
        self.assertTrue(all(not e["replied"] and not e["pushes"] for e in bad))
        self.assertGreaterEqual(len([e for e in events if "error" in e]), 3)

    def test_frames_split_or_joined_are_read_in_order(self):
        first = command_frame(10100, "55", ["x"])
        second = command_frame(11090, "55")
        with self.server.game() as game:
            for i in range(len(first)):
                game.send(first[i:i + 1])
            game.send(second + command_frame(10100, "55"))
            self.assertEqual([game.read().msg_id for _ in range(3)], [10100, 11090, 10100])
            self.assertEqual(game.read_nothing(), True)

    def test_non_numeric_user_id_gives_uid_zero(self):
        with self.server.game() as game:
            game.send(command_frame(10100, ""))
            self.assertEqual(game.read().uid, 0)


class OwnFixtures(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def test_layered_fixtures_error_replies_and_pushes(self):
        overlay = self.tmp.name
        write_fixture(overlay, "game/11100.json",
                      {"reply": {"m": {"message": "名字已被使用"}}, "isCode": 1})
        write_fixture(overlay, "game/30000.json",
                      {"reply": None, "pushes": [{"id": 23000, "body": {"m": {"dropGeneral": {"bigPic": "x"}}}},
                                                 {"id": 10997, "body": {"m": {"message": "e"}}, "isCode": 1}]})
        with Devserver(fixtures=[BUNDLED_FIXTURES, overlay]) as server, server.game() as game:
            game.send(command_frame(11100, "9", ["赵云", "an14", "android", "02:00:00:00:00:00"]))
            error = game.read()
            self.assertEqual((error.msg_id, error.is_code, error.json["m"]["message"]), (11100, 1, "名字已被使用"))

            game.send(command_frame(30000, "9"))
            pushes = [game.read(), game.read()]
            self.assertEqual([(p.msg_id, p.is_code) for p in pushes], [(23000, 0), (10997, 1)])

            game.send(command_frame(11091, "9"))   # untouched by the overlay
            self.assertEqual(game.read().json, {"m": {"name": "赵子龙"}})

    def test_bundled_activity_fixtures_answer_by_argument(self):
        tops = [t["activityId"] for t in bundled(11102)["reply"]["m"]["activity_tops"]]
        with Devserver() as server, server.game() as game:
            game.send(command_frame(50220, "9", ["1"]))
            self.assertIn("totalCharge", game.read().json["m"])
            game.send(command_frame(50220, "9", ["2"]))
            self.assertIn("totalConsume", game.read().json["m"])
            for activity in tops:
                for msg_id in (50270, 50271, 50272):
                    game.send(command_frame(msg_id, "9", [str(activity)]))
                    self.assertTrue(game.read().json["m"]["datas"], (msg_id, activity))
            game.send(command_frame(50261, "9", ["1"]))
            draw = game.read()
            self.assertEqual(len(draw.json["m"]["datas"]), 3)
            self.assertEqual(game.read().msg_id, 50263)

    def test_bundled_variants_change_the_role_check(self):
        for variant, status in (("new-role", 1), ("first-general", 2)):
            with self.subTest(variant), \
                    Devserver(fixtures=[BUNDLED_FIXTURES, os.path.join(BUNDLED_FIXTURES, "variants", variant)]) \
                    as server, server.game() as game:
                game.send(command_frame(11090, "1"))
                self.assertEqual(game.read().json["m"]["status"], status)

    def test_guide_variants_and_answers(self):
        with Devserver(fixtures=[BUNDLED_FIXTURES, os.path.join(BUNDLED_FIXTURES, "variants", "newbie-guide")]) \
                as server, server.game() as game:
            game.send(command_frame(11102, "1"))
            self.assertEqual(game.read().json["m"]["guideStep"], 1)
        with Devserver(fixtures=[BUNDLED_FIXTURES, os.path.join(BUNDLED_FIXTURES, "variants", "soft-guide")]) \
                as server, server.game() as game:
            game.send(command_frame(12006, "1", ["0"]))
            self.assertEqual(game.read().json["m"], {"status": 1, "guideNum": 1003})
        with Devserver() as server, server.game() as game:
            game.send(command_frame(12007, "1", ["1003"]))
            self.assertEqual(game.read().msg_id, 12007)
            game.send(command_frame(10107, "1"))
            self.assertEqual(len(game.read().json["m"]["datas"][0]["items"]), 3)
            for msg_id in (59000, 59001):
                game.send(command_frame(msg_id, "1"))
                self.assertTrue(game.read().json["m"]["datas"], msg_id)

    def test_compression_threshold(self):
        write_fixture(self.tmp.name, "game/1.json", {"reply": {"m": {"text": "龙" * 100}}})
        body_len = len(json.dumps({"m": {"text": "龙" * 100}}, ensure_ascii=False).encode())
        for threshold, compressed in ((-1, 0), (body_len, 0), (body_len - 1, 1), (0, 1)):
            with self.subTest(threshold=threshold), \
                    Devserver("--compress-threshold", str(threshold), fixtures=[self.tmp.name]) as server, \
                    server.game() as game:
                game.send(command_frame(1, "1"))
                message = game.read()
                self.assertEqual(message.compressed, compressed)
                self.assertEqual(message.uncompressed_length, body_len)
                self.assertEqual(len(message.text), body_len)


class Trickle(unittest.TestCase):
    def test_answers_go_out_in_pieces_a_pause_apart(self):
        pause = 0.05
        with Devserver("--game-trickle", "7", "--game-trickle-pause", str(pause)) as server, \
                server.game() as game:
            game.send(command_frame(10100, "1024", ["m", "1"]))
            first = game.sock.recv(65536)
            started = time.monotonic()
            rest = b""
            expected = len(json.dumps(bundled(10100)["reply"], ensure_ascii=False).encode()) + 36
            while len(first) + len(rest) < expected:
                chunk = game.sock.recv(65536)
                self.assertTrue(chunk, "the server closed the connection")
                rest += chunk
            took = time.monotonic() - started
            self.assertEqual(len(first), 7)
            pieces = -(-expected // 7)
            self.assertGreaterEqual(took, (pieces - 1) * pause * 0.9)
            # The pieces add up to the answer as one write sends it.
            data = first + rest
            length = int.from_bytes(data[24:28], "big", signed=True)
            self.assertEqual(Message(data[:36], data[36:36 + length]).json, bundled(10100)["reply"])
            self.assertEqual(len(data), expected)

    def test_bad_trickle_options_are_refused(self):
        for extra, message in ((["--game-trickle", "-1"], "--game-trickle -1"),
                               (["--game-trickle", "7", "--game-trickle-pause", "nan"], "outside 0 .. 10")):
            with self.subTest(extra=extra):
                with self.assertRaises(RuntimeError) as ctx:
                    Devserver(*extra)
                self.assertIn(message, str(ctx.exception))


class Startup(unittest.TestCase):
    def test_command_key_falls_back_to_the_command_line(self):
        other = "0123456789abcdef0123456789abcdef"
        with Devserver("--command-key", other, "--platform-key", other, settings={}) as server, \
                server.game() as game:
            game.send(command_frame(11090, "1", key=other))
            self.assertEqual(game.read().msg_id, 11090)
        # The settings file wins over the command line.
        with Devserver("--command-key", other) as server, server.game() as game:
            game.send(command_frame(11090, "1", key=other))
            game.send(command_frame(10100, "1", key=COMMAND_KEY))
            self.assertEqual(game.read().msg_id, 10100)

    def test_settings_files_are_layered(self):
        other = "0123456789abcdef0123456789abcdef"
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        later = os.path.join(tmp.name, "platform.json")
        with open(later, "w", encoding="utf-8") as f:
            json.dump({"commandSigningKey": other, "platformLoginKey": other}, f)
        # The harness's own file comes first and gives only the command value; the later file wins.
        with Devserver("--settings", later, "--settings", os.path.join(tmp.name, "absent.json"),
                       settings={"commandSigningKey": COMMAND_KEY}) as server, server.game() as game:
            game.send(command_frame(11090, "1", key=COMMAND_KEY))
            game.send(command_frame(10100, "1", key=other))
            self.assertEqual(game.read().msg_id, 10100)
            name, stamp = "n", "1700000000"
            form = {"appId": "1", "source": "an14", "login_type": "112", "mac": "m", "timestamp": stamp,
                    "name": name, "sign": md5_hex(name, "112", stamp, other)}
            self.assertEqual(server.post("/platform/login/login?", form)[0], 200)

    def test_bad_setups_exit_with_a_message(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        write_fixture(tmp.name, "game/abc.json", {"reply": {}})
        broken = os.path.join(tmp.name, "broken")
        write_fixture(broken, "game/1.json", {"reply": {}, "pushes": [{"body": {}}]})
        cases = {
            "no command key": ({"platformLoginKey": "a" * 32}, [], "command signing value"),
            "short key": ({"commandSigningKey": "abc", "platformLoginKey": "a" * 32}, [], "32 lowercase hex"),
            "no platform key": ({"commandSigningKey": "a" * 32}, [], "platform-login signing value"),
            "public host": (None, ["--host", "192.0.2.1"], "loopback"),
            "bad fixture name": (None, ["--fixtures", tmp.name], "message id"),
            "push without id": (None, ["--fixtures", broken], "push 0"),
            "bad fail mode": (None, ["--http-fail", "login/login=explode"], "unknown mode"),
        }
        for name, (settings, extra, message) in cases.items():
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as ctx:
                    Devserver(*extra, settings=settings)
                self.assertIn(message, str(ctx.exception))

    def test_sigterm_exits_cleanly(self):
        server = Devserver()
        with server.game() as game:
            game.send(command_frame(10100, "1"))
            game.read()
            self.assertEqual(server.stop(), 0)
        server.tmp.cleanup()


if __name__ == "__main__":
    unittest.main()

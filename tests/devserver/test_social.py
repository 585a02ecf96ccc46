import os
import struct
import tempfile
import unittest
import zlib

from harness import BUNDLED_FIXTURES, Devserver, DevserverTestCase, command_frame, write_fixture


def png_size(data):
    """(width, height) of a PNG, after checking its signature and chunk checksums."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    at = 8
    size = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, kind
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        at += 12 + length
    return size


class SocialFixtures(DevserverTestCase):
    def test_every_social_request_is_answered(self):
        ids = [10103, 10109, 10110, 10111, 21007, 39307] + list(range(40001, 40007)) + \
              list(range(21001, 21005)) + list(range(21100, 21112))
        with self.server.game() as game:
            for msg_id in ids:
                with self.subTest(msg_id):
                    game.send(command_frame(msg_id, "1024", ["1"]))
                    self.assertEqual(game.read().msg_id, msg_id)
                    if msg_id == 10103:
                        self.assertEqual(game.read().msg_id, 10104)

    def test_replies_picked_by_an_argument_and_echoed_arguments(self):
        with self.server.game() as game:
            game.send(command_frame(40001, "1024", ["3", "1", "10"]))
            system = game.read().json["m"]["mail"]
            game.send(command_frame(40001, "1024", ["2", "1", "10"]))
            players = game.read().json["m"]["mail"]
            self.assertTrue(all(m["type"] != 2 for m in system))
            self.assertTrue(all(m["type"] == 2 for m in players))

            game.send(command_frame(21001, "1024", ["赵云"]))
            self.assertEqual([f["targetName"] for f in game.read().json["m"]["friends"]], ["赵云"])
            game.send(command_frame(21001, "1024"))
            self.assertGreater(len(game.read().json["m"]["friends"]), 1)

            game.send(command_frame(10103, "1024", ["大家好/@07", "2"]))
            self.assertEqual(game.read().json["m"]["status"], 1)
            line = game.read()
            self.assertEqual((line.msg_id, line.json["m"]["message"]), (10104, "大家好/@07"))

    def test_notice_banners_come_from_the_http_side(self):
        with self.server.game() as game:
            game.send(command_frame(10997, "1024"))
            ads = game.read().json["m"]["ads"]
        base = f"http://{self.server.host}:{self.server.http_port}/"
        self.assertTrue(all(a["image"].startswith(base) for a in ads), ads)
        statuses = []
        for ad in ads:
            status, body = self.server.get("/" + ad["image"][len(base):])
            statuses.append(status)
            if status == 200:
                self.assertIsNotNone(png_size(body))
        self.assertEqual(statuses.count(404), 1)
        self.assertEqual(sorted(a["index"] for a in ads), [1, 1, 2, 3, 4])
        status, body = self.server.get("/ads/wide-friends.png")
        self.assertEqual(png_size(body), (446, 130))
        self.assertEqual(self.server.get("/ads/../platform/x")[0], 404)
        self.assertIn({"kind": "picture", "path": "/ads/wide-friends.png", "status": 200},
                      [{k: e[k] for k in ("kind", "path", "status")} for e in self.server.events("picture")])

    def test_the_mail_variant_makes_the_envelope_blink(self):
        with Devserver(fixtures=[BUNDLED_FIXTURES, os.path.join(BUNDLED_FIXTURES, "variants", "mail")]) as server, \
                server.game() as game:
            game.send(command_frame(12004, "1024"))
            self.assertEqual(len(game.read().json["m"]["msg"]), 1)


class ByArgFixtures(unittest.TestCase):
    def test_pushes_picked_by_the_argument_replace_the_fixtures_own(self):
        with tempfile.TemporaryDirectory() as overlay:
            write_fixture(overlay, "game/30001.json", {
                "reply": {"m": {"who": "any"}}, "pushes": [{"id": 30002, "body": {"m": {"n": 1}}}],
                "byArg": {"index": 1, "replies": {"b": {"m": {"who": "b"}}, "c": {"m": {"who": "c"}}},
                          "pushes": {"b": [{"id": 30003, "body": {"m": {"arg": "$arg1"}}}], "d": []}}})
            with Devserver(fixtures=[BUNDLED_FIXTURES, overlay]) as server, server.game() as game:
                for args, reply, pushes in [(["x", "b"], "b", [(30003, {"arg": "b"})]),
                                            (["x", "c"], "c", [(30002, {"n": 1})]),
                                            (["x", "d"], "any", []), (["x"], "any", [(30002, {"n": 1})])]:
                    with self.subTest(args):
                        game.send(command_frame(30001, "1024", args))
                        self.assertEqual(game.read().json["m"]["who"], reply)
                        got = [game.read() for _ in pushes]
                        self.assertEqual([(p.msg_id, p.json["m"]) for p in got], pushes)
                        self.assertTrue(game.read_nothing())
                events = [e for e in server.events("game") if e["id"] == 30001]
                self.assertEqual([e["pushes"] for e in events], [[30003], [30002], [], [30002]])

    def test_bad_by_arg_settings_are_refused_at_start(self):
        for setting in ({"index": -1, "replies": {}}, {"index": 0}, {"index": 0, "replies": {"a": 1}}, [],
                        {"index": 0, "replies": {}, "pushes": []}, {"index": 0, "replies": {}, "pushes": {"a": {}}},
                        {"index": 0, "replies": {}, "other": {}}):
            with self.subTest(setting), tempfile.TemporaryDirectory() as overlay:
                write_fixture(overlay, "game/30001.json", {"reply": {"m": {}}, "byArg": setting})
                with self.assertRaises(RuntimeError) as ctx:
                    Devserver(fixtures=[BUNDLED_FIXTURES, overlay])
                self.assertIn("byArg", str(ctx.exception))


if __name__ == "__main__":
    unittest.main()

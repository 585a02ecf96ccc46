import os

from harness import BUNDLED_FIXTURES, Devserver, DevserverTestCase


class ActivityPageFixtures(DevserverTestCase):
    def test_every_page_request_is_answered(self):
        ids = [50240, 50241, 50242, 50200, 50201, 50100, 50101, 50102, 50290, 50291, 50292, 60101, 50250,
               50251, 50230, 50231, 50280, 50281, 50300, 50301, 22011, 22012, 50310, 50311, 50312]
        with self.server.game() as game:
            for msg_id in ids:
                with self.subTest(msg_id):
                    self.ask_game(game, msg_id, ["1"])

    def test_campaigns_follow_the_pages_reply_layout(self):
        with self.server.game() as game:
            opening = self.ask_game(game, 50100, ["0"])
            self.assertNotIn("list", opening["data"])
            started = self.ask_game(game, 50100, ["1"])["data"]
            self.assertEqual(len(started["list"]), 3)
            self.assertTrue(any(c["quality"] > 3 for c in started["list"]))
            refreshed = self.ask_game(game, 50101, ["1"])
            self.assertEqual(len(refreshed["list"]), 3)
            self.assertIn("freeCount", refreshed["data"])

    def test_exam_steps_by_stage(self):
        with self.server.game() as game:
            skill = self.ask_game(game, 50201, ["1"])["desc"]
            result = self.ask_game(game, 50201, ["2"])["desc"]
            self.assertNotEqual(skill, result)

    def test_gift_pack_variants(self):
        for variant, status in (("gift-message", 1), ("gift-pack", 3)):
            with self.subTest(variant):
                layer = os.path.join(BUNDLED_FIXTURES, "variants", variant)
                with Devserver(fixtures=[BUNDLED_FIXTURES, layer]) as server:
                    with server.game() as game:
                        self.assertEqual(self.ask_game(game, 50310)["status"], status)
        with self.server.game() as game:
            self.assertEqual(self.ask_game(game, 50310)["status"], 2)

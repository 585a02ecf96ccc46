
from harness import DevserverTestCase


class StoreFixtures(DevserverTestCase):
    def test_every_store_request_is_answered(self):
        ids = [39310, 39301, 39302, 39402, 39303, 39403, 39501, 39502, 19001, 19004, 39401,
               70103, 70104, 70105, 70202, 70203, 70204, 70205, 70206]
        with self.server.game() as game:
            for msg_id in ids:
                with self.subTest(msg_id):
                    self.ask_game(game, msg_id, ["1", "1"])

    def test_replies_picked_by_category_count_chest_and_rank(self):
        with self.server.game() as game:
            first = self.ask_game(game, 39310, ["1"])["goods"]
            second = self.ask_game(game, 39310, ["2"])["goods"]
            self.assertNotEqual([g["propId"] for g in first], [g["propId"] for g in second])
            self.assertTrue(any(g["image"].startswith("VIP") for g in first))
            self.assertTrue(any(g["buyLimit"] and not g["showLimit"] for g in first))
            self.assertTrue(any(not g["buyLimit"] for g in first))

            self.assertEqual(self.ask_game(game, 70105, ["3", "1"])["status"], 1)
            ten = self.ask_game(game, 70105, ["3", "2"])
            self.assertNotEqual(ten["status"], 1)
            self.assertEqual(len(ten["generals"]), 10)

            self.assertIn("message", self.ask_game(game, 39303, ["39001"]))
            chest = self.ask_game(game, 39303, ["39002"])
            self.assertNotIn("message", chest)
            self.assertEqual(sorted(chest), ["cost", "name", "propId"])

            self.assertEqual(self.ask_game(game, 70204, ["1"])["button"], 3)
            self.assertEqual(self.ask_game(game, 70204, ["2"])["button"], 2)

    def test_the_recharge_list_has_its_offer_open_and_five_packages(self):
        with self.server.game() as game:
            m = self.ask_game(game, 19001, ["0"])
            self.assertEqual(m["isFirst"], 1)
            self.assertEqual(len(m["chargeList"]), 5)
            self.assertEqual(len(m["firstCharge"]["gifts"]), 3)

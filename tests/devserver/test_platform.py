import http.client
import json
import os
import queue
import re
import socket
import threading
import time
import unittest

from harness import BUNDLED_FIXTURES, Devserver, DevserverTestCase, LOGIN_KEY, md5_hex

SESSION = "session-token-7f3a9c"


def fixture(route, refused=False):
    name = route + (".refused" if refused else "") + ".json"
    with open(os.path.join(BUNDLED_FIXTURES, "platform", name), encoding="utf-8") as f:
        return json.load(f)


def server_list_form(name="10086", timestamp="1700000000"):
    return {"appId": "10000", "source": "an14", "login_type": "112", "mac": "02:00:00:00:00:00",
            "timestamp": timestamp, "name": name, "sign": md5_hex(name, "112", timestamp, LOGIN_KEY)}


def player_id_form(name="10086", login_type="112", timestamp="1700000000"):
    return {"uid": "5001", "serverid": "1", "name": name, "login_type": login_type, "source": "an14",
            "mac": "02:00:00:00:00:00", "timestamp": timestamp,
            "sign": md5_hex(name, login_type, timestamp, LOGIN_KEY)}


# route, the path the client posts to, a good form
ROUTES = [
    ("version/checkVersion", "/platform/version/checkVersion?", {"version": "1.0.0", "source": "an14"}),
    ("login/login", "/platform/login/login?", server_list_form()),
    ("falMe/checkLogin", "/platform/falMe/checkLogin/?", {"sessionid": SESSION, "userId": "10086"}),
    ("login/getPlayerId", "/platform/login/getPlayerId?", player_id_form()),
    ("falMe/init", "/platform/falMe/init?", {"ip": "127.0.0.1", "port": "4100", "playerid": "1024", "amount": "6"}),
    # the newbie guide's activation report
    ("advertizer/activity", "/platform/advertizer/activity?", {"mac": "02:00:00:00:00:00"}),
    # the desktop shell's payment report, as the shell posts it
    ("falMe/pay", "/platform/falMe/pay",
     {"orderSerial": "DEV0000001", "productId": "1", "productName": "falme", "price": "6"}),
]


class PlatformPaths(DevserverTestCase):
    def setUp(self):
        self.assertEqual(self.server.post("/_control/reset", {})[0], 200)

    def test_each_path_answers_its_fixture(self):
        for route, path, form in ROUTES:
            with self.subTest(route):
                status, body = self.server.post(path, form)
                self.assertEqual(status, 200)
                reply = json.loads(body)
                if route != "login/login":
                    self.assertEqual(reply, fixture(route))

    def test_server_list_points_at_the_local_game_server(self):
        status, body = self.server.post("/platform/login/login?", server_list_form(name=""))
        self.assertEqual(status, 200)
        reply = json.loads(body)
        self.assertEqual(set(reply), {"lastServerId", "user", "servers"})
        self.assertEqual(set(reply["user"]), {"login_type", "name", "uid"})
        for entry in reply["servers"]:
            self.assertEqual((entry["ip"], entry["port"]), (self.server.host, self.server.game_port))
            self.assertEqual(entry["url"], f"http://{self.server.host}:{self.server.http_port}/")
            self.assertIsInstance(entry["detail"], str)
        self.assertIn(reply["lastServerId"], [e["id"] for e in reply["servers"]])

    def test_bad_requests_are_refused(self):
        tampered = dict(server_list_form(), timestamp="1700000001")
        cases = [
            ("server list signed with the old timestamp", "/platform/login/login?", tampered, None, 403),
            ("player id signed with another key", "/platform/login/getPlayerId?",
             dict(player_id_form(), sign=md5_hex("10086", "112", "1700000000", "0" * 32)), None, 403),
            ("player id with another login type", "/platform/login/getPlayerId?",
             dict(player_id_form(), login_type="113"), None, 403),
            ("missing field", "/platform/falMe/init?", {"ip": "127.0.0.1", "port": "1", "playerid": "1"}, None, 400),
            ("missing sign", "/platform/login/login?",
             {k: v for k, v in server_list_form().items() if k != "sign"}, None, 400),
            ("not a form", "/platform/falMe/checkLogin/?", ROUTES[2][2], "application/json", 415),
            ("no such path", "/platform/nowhere?", {}, None, 404),
            ("outside the platform", "/login/login?", server_list_form(), None, 404),
        ]
        for name, path, form, content_type, expected in cases:
            with self.subTest(name):
                kwargs = {"content_type": content_type} if content_type else {}
                status, body = self.server.post(path, form, **kwargs)
                self.assertEqual(status, expected)
                self.assertEqual(json.loads(body)["status"], 0)
        self.assertEqual(self.server.get("/platform/login/login?")[0], 405)

    def test_every_path_fails_on_request(self):
        for route, path, form in ROUTES:
            for mode in ("server-error", "close", "not-json", "refuse"):
                with self.subTest(route=route, mode=mode):
                    status, _ = self.server.post("/_control/fail", {"route": route, "mode": mode})
                    self.assertEqual(status, 200)
                    if mode == "close":
                        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
                            self.server.post(path, form)
                        continue
                    status, body = self.server.post(path, form)
                    if mode == "server-error":
                        self.assertEqual(status, 500)
                    elif mode == "not-json":
                        self.assertEqual(status, 200)
                        with self.assertRaises(ValueError):
                            json.loads(body)
                    else:
                        self.assertEqual((status, json.loads(body)),
                                         (200, self.server_values(fixture(route, refused=True))))
            self.server.post("/_control/fail", {"route": route, "mode": "ok"})
            self.assertEqual(self.server.post(path, form)[0], 200)
        self.assertEqual(self.server.post("/_control/fail", {"route": "login/login", "mode": "boom"})[0], 400)

    def raw_request(self, text):
        """Sends text as it stands; returns the status line and the body."""
        with socket.create_connection((self.server.host, self.server.http_port), timeout=5) as sock:
            sock.sendall(text.encode("ascii"))
            data = b""
            while True:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                data += chunk
                head, sep, body = data.partition(b"\r\n\r\n")
                length = re.search(rb"Content-Length: (\d+)", head)
                if sep and length and len(body) >= int(length.group(1)):
                    break
        head, _, body = data.partition(b"\r\n\r\n")
        return head.split(b"\r\n")[0].decode(), body

    def test_a_control_post_without_a_body_works(self):
        self.server.post("/_control/fail", {"route": "falMe/init", "mode": "refuse"})
        # What curl -X POST sends: no body, no Content-Length.
        status, body = self.raw_request(f"POST /_control/reset HTTP/1.1\r\nHost: {self.server.host}\r\n"
                                        "Connection: close\r\n\r\n")
        self.assertIn(" 200 ", status)
        self.assertEqual(json.loads(body)["modes"], {})
        # A chunked body is still refused: it is not read.
        status, _ = self.raw_request(f"POST /_control/reset HTTP/1.1\r\nHost: {self.server.host}\r\n"
                                     "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n0\r\n\r\n")
        self.assertIn(" 411 ", status)

    def test_a_hanging_path_holds_the_request_until_its_mode_changes(self):
        self.assertEqual(self.server.post("/_control/fail", {"route": "login/getPlayerId", "mode": "hang"})[0], 200)
        answers = queue.Queue()
        thread = threading.Thread(target=lambda: answers.put(
            self.server.post("/platform/login/getPlayerId?", player_id_form())), daemon=True)
        thread.start()
        with self.assertRaises(queue.Empty):
            answers.get(timeout=1.0)
        held = [r for r in self.server.events("http") if r.get("status") == "held"]
        self.assertEqual([r["route"] for r in held], ["login/getPlayerId"])
        # Other paths still answer meanwhile.
        self.assertEqual(self.server.post(ROUTES[2][1], ROUTES[2][2])[0], 200)
        self.server.post("/_control/fail", {"route": "login/getPlayerId", "mode": "refuse"})
        status, body = answers.get(timeout=5)
        self.assertEqual((status, json.loads(body)), (200, fixture("login/getPlayerId", refused=True)))

    def test_a_trickling_path_sends_its_reply_a_few_bytes_at_a_time(self):
        self.server.post("/_control/fail", {"route": "version/checkVersion", "mode": "trickle"})
        start = time.monotonic()
        status, body = self.server.post(ROUTES[0][1], ROUTES[0][2])
        elapsed = time.monotonic() - start
        self.assertEqual((status, json.loads(body)), (200, fixture("version/checkVersion")))
        pieces = -(-len(body) // 16)
        self.assertGreaterEqual(elapsed, 0.1 * pieces * 0.9)

    def server_values(self, obj):
        text = json.dumps(obj).replace('"$httpBase"', json.dumps(
            f"http://{self.server.host}:{self.server.http_port}/"))
        return json.loads(text)

    def test_log_records_fields_without_the_session_token(self):
        shuffled = dict(reversed(list(player_id_form(name="ordercheck").items())))
        self.server.post("/platform/falMe/checkLogin/?", {"sessionid": SESSION, "userId": "777"})
        self.server.post("/platform/login/getPlayerId?", shuffled)
        with open(self.server.log_path, encoding="utf-8") as f:
            text = f.read()
        self.assertNotIn(SESSION, text)
        records = [json.loads(line) for line in text.splitlines()]
        check = [r for r in records if r.get("route") == "falMe/checkLogin" and r["fields"].get("userId") == "777"]
        self.assertEqual(check[0]["fields"]["sessionid"], f"<{len(SESSION)} chars>")
        login = [r for r in records if r.get("fields", {}).get("name") == "ordercheck"][0]
        self.assertEqual((login["status"], login["signatureOk"], login["orderOk"]), (200, True, False))


class StartupFailures(unittest.TestCase):
    def test_fail_flag_sets_the_initial_mode(self):
        with Devserver("--http-fail", "login/getPlayerId=refuse", "--http-fail", "falMe/init=close") as server:
            status, body = server.post("/platform/login/getPlayerId?", player_id_form())
            self.assertEqual(json.loads(body), fixture("login/getPlayerId", refused=True))
            self.assertEqual(server.post("/platform/falMe/checkLogin/?", ROUTES[2][2])[0], 200)
            state = json.loads(server.get("/_control/state")[1])
            self.assertEqual(state["modes"], {"login/getPlayerId": "refuse", "falMe/init": "close"})


if __name__ == "__main__":
    unittest.main()

import hashlib
import http.client
import json
import os
import unittest
import uuid

from harness import BUNDLED_FIXTURES, Devserver

PLAYER = "1024"
PICTURE = os.path.join(BUNDLED_FIXTURES, "service", "pictures", "tickets", "12-0.png")


def multipart(fields, file=None):
    """A multipart/form-data body of this test's own making: (content type, body)."""
    boundary = "test-" + uuid.uuid4().hex
    out = b""
    for name, value in fields:
        out += (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{name}\"\r\n\r\n").encode() + \
            value.encode("utf-8") + b"\r\n"
    if file is not None:
        out += (f"--{boundary}\r\nContent-Disposition: form-data; name=\"file\"; filename=\"tmpfile.jpg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n").encode() + file + b"\r\n"
    out += f"--{boundary}--\r\n".encode()
    return f"multipart/form-data; boundary={boundary}", out


class ServiceSite(unittest.TestCase):
    def setUp(self):
        self.server = Devserver()

    def tearDown(self):
        self.server.__exit__()

    def ask(self, route, **fields):
        status, body = self.server.post("/" + route + "?", dict({"playerId": PLAYER}, **fields))
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def upload(self, route, fields, file=None):
        content_type, body = multipart(fields, file)
        conn = http.client.HTTPConnection(self.server.host, self.server.http_port, timeout=5)
        try:
            conn.request("POST", "/" + route + "?", body=body, headers={"Content-Type": content_type})
            resp = conn.getresponse()
            return resp.status, json.loads(resp.read())
        finally:
            conn.close()

    def test_the_faq_answers_from_its_fixture(self):
        categories = self.ask("faq/faqCategoryList")
        self.assertEqual(categories["r"], 1)
        self.assertEqual([c["name"] for c in categories["m"]][:2], ["账号问题", "充值问题"])
        questions = self.ask("faq/faqDetailList", kindId="1", page="1", pageSize="999")["m"]["list"]
        self.assertEqual(questions[0]["question"], "忘记密码怎么办？")
        answer = self.ask("faq/faqDetail", id=str(questions[0]["Id"]))
        self.assertIn("找回", answer["m"]["answer"])
        found = self.ask("faq/faqSearch", page="1", pageSize="999", keywords="充值")["m"]["list"]
        self.assertEqual([q["Id"] for q in found], [201])
        self.assertEqual(self.ask("faq/faqDetailList", kindId="99", page="1", pageSize="999")["r"], 0)

    def test_tickets_belong_to_their_player(self):
        answered = self.ask("question/orderList", status="3", page="1", pageSize="999")["m"]["list"]
        self.assertEqual([t["id"] for t in answered], [15, 12])
        detail = self.ask("question/orderDetail", workId="12")["m"]
        self.assertEqual([e["qa"] for e in detail], [0, 1])
        self.assertEqual(detail[0]["image"], ["tickets/12-0.png"])
        # Someone else's ticket, alone or among the player's own, is refused.
        for work_id in ("30", "12,30", "abc", ""):
            with self.subTest(work_id):
                self.assertEqual(self.ask("question/orderDetail", workId=work_id)["r"], 0)
                self.assertEqual(self.ask("question/deleteQuestion", workId=work_id)["r"], 0)
        self.assertEqual(self.ask("question/deleteQuestion", workId="12,15")["r"], 1)
        self.assertEqual(self.ask("question/orderList", status="3", page="1", pageSize="999")["m"]["list"], [])

    def test_a_rating_is_taken_once_with_a_reason_only_for_dissatisfied(self):
        for fields in ({"ev": "3"}, {"ev": "1", "des": "2"}, {"ev": "3", "des": "9"}, {"ev": "4"}):
            with self.subTest(fields):
                self.assertEqual(self.ask("question/evaluateQuestion", workId="12", **fields)["r"], 0)
        self.assertEqual(self.ask("question/evaluateQuestion", workId="12", ev="3", des="4")["r"], 1)
        self.assertEqual(self.ask("question/evaluateQuestion", workId="12", ev="1")["r"], 0)
        self.assertEqual(self.ask("question/evaluateQuestion", workId="16", ev="1")["r"], 0)  # unanswered

    def test_an_uploaded_screenshot_becomes_the_tickets_picture(self):
        with open(PICTURE, "rb") as f:
            picture = f.read()
        fields = [("playerId", PLAYER), ("title", "充值&=%"), ("content", "截图"), ("source", "2"),
                  ("questionType", "229")]
        status, reply = self.upload("question/saveQuestion", fields, picture)
        self.assertEqual((status, reply["r"]), (200, 1))
        mine = self.ask("question/orderList", status="0", page="1", pageSize="999")["m"]["list"]
        ticket = next(t for t in mine if t["title"] == "充值&=%")
        entry = self.ask("question/orderDetail", workId=str(ticket["id"]))["m"][0]
        self.assertEqual(entry["content"], "截图")
        status, body = self.server.get("/service-pictures/" + entry["image"][0])
        self.assertEqual((status, body), (200, picture))
        record = [e for e in self.server.events("service") if e["route"] == "question/saveQuestion"][0]
        self.assertTrue(record["multipart"] and record["orderOk"])
        self.assertEqual(record["file"]["sha256"], hashlib.sha256(picture).hexdigest())

        # A follow-up without a file, as multipart too; the ticket is unanswered again.
        status, reply = self.upload("question/replyQuestion",
                                    [("playerId", PLAYER), ("workId", "12"), ("content", "还有问题")])
        self.assertEqual(reply["r"], 1)
        self.assertEqual(self.ask("question/orderDetail", workId="12")["m"][-1]["content"], "还有问题")
        self.assertIn(12, [t["id"] for t in self.ask("question/orderList", status="0", page="1",
                                                     pageSize="999")["m"]["list"]])

    def test_bad_requests_and_failure_modes(self):
        status, _ = self.server.post("/question/orderList?", {"playerId": PLAYER})
        self.assertEqual(status, 400)
        status, _ = self.server.post("/faq/faqCategoryList?", {"playerId": PLAYER}, content_type="text/plain")
        self.assertEqual(status, 415)
        content_type, body = multipart([("playerId", PLAYER)])
        conn = http.client.HTTPConnection(self.server.host, self.server.http_port, timeout=5)
        conn.request("POST", "/faq/faqCategoryList?", body=body, headers={"Content-Type": content_type})
        self.assertEqual(conn.getresponse().status, 415)  # uploads only where the client uploads
        conn.close()
        for name in ("../devserver.py", "tickets/../../tickets.json", "/etc/passwd", "none.png"):
            with self.subTest(name):
                self.assertEqual(self.server.get("/service-pictures/" + name)[0], 404)

        self.server.post("/_control/fail", {"route": "question/orderList", "mode": "refuse"})
        self.assertEqual(self.ask("question/orderList", status="0", page="1", pageSize="999")["r"], 0)
        self.server.post("/_control/fail", {"route": "service-pictures", "mode": "server-error"})
        self.assertEqual(self.server.get("/service-pictures/tickets/12-0.png")[0], 500)
        self.server.post("/_control/reset", {})
        self.assertEqual(self.server.get("/service-pictures/tickets/12-0.png")[0], 200)


class ServiceFailFlag(unittest.TestCase):
    def test_the_flag_sets_a_service_route_failing_from_the_start(self):
        with Devserver("--http-fail", "faq/faqCategoryList=not-json") as server:
            status, body = server.post("/faq/faqCategoryList?", {"playerId": PLAYER})
            self.assertEqual(status, 200)
            self.assertTrue(body.startswith(b"<html>"))


if __name__ == "__main__":
    unittest.main()

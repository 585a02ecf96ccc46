"""End to end: the real game library in the headless shell reaches the customer-service centre
from the settings page and submits a ticket with a picked screenshot.

The devserver runs on free ports (its HTTP port also serves the customer-service stand-in, which
the server list's "url" names); the library's platform base and "serviceImageBase" point at it
through the settings override file. The script logs in to the hub, scrolls the home screen's
feature row to feature 7 (the settings page), taps its customer-service row, opens a FAQ category
(service-faq.png), switches to "提交问题", types a title, picks the type "充值问题", types the
question, picks a screenshot (the shell answers askImage with --pick-image), presses "提交", and
opens the unanswered tickets (service-ticket.png). Checked: the stand-in got the category list
and the category's questions from the player the platform handed out, then "question/saveQuestion"
as a multipart upload whose "file" part is the picked file byte for byte, with the typed fields in
order, and the new ticket is listed; no JNI warning.

Exit codes: 0 passed, 1 failed (the devserver log, the shell output and the scene dumps are
printed)."""

import hashlib
import json
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from login_to_hub_check import (  # noqa: E402
    Devserver, Failure, NOTICE_LINE, SERVER_NAME, START_BUTTON, SURFACE, jni_misuses, print_dumps, read_events, road_parser,
    run_check, write_script)

TITLE = "充值没有到账"
QUESTION = "昨天充值了60元，元宝没有到账。"
QUESTION_TYPE = "229"  # "充值问题", the third row of the picker
FIRST_CATEGORY = "账号问题"
FIRST_QUESTION = "忘记密码怎么办？"

# Design points of a 640 x 960 surface (320 x 480). The feature row scrolls 167 points to its end,
# which brings feature 7 (the settings page) to x 262; the settings rows stand 80 apart below the
# page's backdrop; the centre's pages are laid out from the window's centre (160, 240).
FEATURE_ROW_DRAG = (280, 100, 20, 100)
FEATURE_7 = (262, 92)
FEATURE_7_IMAGE = "image:0000_0153.png"
SERVICE_ROW = (160, 275)
FIRST_BAR = (155, 342)
TICKETS_TAB = (170, 420)
TITLE_BOX = (140, 350)
TYPE_FIELD = (150, 325)
THIRD_TYPE_ROW = (150, 280)
TEXT_AREA = (100, 240)
TEXT_BOX = (160, 290)
OUTSIDE_TEXT_AREA = (300, 120)
PICTURE_BUTTON = (130, 150)
SUBMIT_BUTTON = (230, 100)
UNANSWERED_TAB = (240, 390)


def png(width, height):
    """A small picture of the test's own making."""
    rows = b"".join(b"\0" + b"".join(bytes((x * 9 % 256, y * 5 % 256, 120)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def tap(point):
    return f"tap {point[0]:g} {point[1]:g}"


def check_service(events, player_id, picture):
    service = [e for e in events if e.get("kind") == "service" and "fields" in e]
    routes = [e["route"] for e in service]
    for route in ("faq/faqCategoryList", "faq/faqDetailList", "question/saveQuestion", "question/orderList"):
        if route not in routes:
            raise Failure(f"the service stand-in got no {route}; it got {routes}")
    broken = [e for e in service if e["status"] != 200 or not e["orderOk"] or not e["contentTypeOk"] or e["missing"]]
    if broken:
        raise Failure("the service stand-in refused requests: " + json.dumps(broken, ensure_ascii=False))
    strangers = [e for e in service if e["fields"].get("playerId") != str(player_id)]
    if strangers:
        raise Failure(f"requests for another player than {player_id}: " + json.dumps(strangers, ensure_ascii=False))
    questions = next(e for e in service if e["route"] == "faq/faqDetailList")
    if questions["fields"].get("kindId") != "1":
        raise Failure(f"the first category's questions were not asked for: {questions['fields']}")
    saves = [e for e in service if e["route"] == "question/saveQuestion"]
    if len(saves) != 1:
        raise Failure(f"{len(saves)} tickets were submitted, not one")
    save = saves[0]
    if not save["multipart"] or save["r"] != 1:
        raise Failure("the ticket was not a multipart upload the stand-in took: " + json.dumps(save, ensure_ascii=False))
    want = {"playerId": str(player_id), "title": TITLE, "content": QUESTION, "source": "2",
            "questionType": QUESTION_TYPE}
    if save["fields"] != want or save["fieldOrder"] != list(want):
        raise Failure(f"the ticket carried {save['fields']} in the order {save['fieldOrder']}, not {want}")
    file = save.get("file") or {}
    if file.get("sha256") != hashlib.sha256(picture).hexdigest() or file.get("bytes") != len(picture):
        raise Failure(f"the \"file\" part is not the picked picture ({len(picture)} bytes): {file}")
    last_list = [e for e in service if e["route"] == "question/orderList"][-1]
    if routes.index("question/saveQuestion") > routes.index("question/orderList") or \
            last_list["fields"].get("status") != "0":
        raise Failure("the unanswered tickets were not listed after the submission")


def run(args, work):
    log_path = os.path.join(work, "devserver.jsonl")
    writable = os.path.join(work, "writable")
    os.mkdir(writable)
    picture = png(48, 64)
    picked = os.path.join(work, "picked.png")
    with open(picked, "wb") as f:
        f.write(picture)
    faq_shot, ticket_shot = os.path.join(work, "service-faq.png"), os.path.join(work, "service-ticket.png")
    tickets = os.path.join(work, "tickets.txt")
    script = write_script(work, "service.script", [
        "# the login road into the hub",
        f"wait-for text={SERVER_NAME} {args.wait}",
        tap(START_BUTTON),
        f"wait-for MainMenuLayer {args.wait}",
        f"wait-for text=5100 {args.wait}",
        "# the notice board the hub opens, closed by its button",
        f"wait-for text={NOTICE_LINE} {args.wait}",
        "tap 260 435",
        "# the hub's first requests must be answered first",
        "wait-for text=lock:off 20",
        "drag {} {} {} {} 1.0".format(*FEATURE_ROW_DRAG),
        f"wait-for text={FEATURE_7_IMAGE} 10",
        "# the row settles at its end",
        "wait 1",
        tap(FEATURE_7),
        f"wait-for SettingLayer {args.wait}",
        tap(SERVICE_ROW),
        f"wait-for ServiceMainLayer {args.wait}",
        f"wait-for text={FIRST_CATEGORY} {args.wait}",
        tap(FIRST_BAR),
        f"wait-for text={FIRST_QUESTION} {args.wait}",
        f"screenshot {faq_shot}",
        "# the ticket form: title, type, question, screenshot",
        tap(TICKETS_TAB),
        f"wait-for ServiceSubmitFAQ {args.wait}",
        tap(TITLE_BOX),
        f"type {TITLE}",
        tap(TYPE_FIELD),
        f"wait-for ServiceQuetionTypeLayer {args.wait}",
        tap(THIRD_TYPE_ROW),
        f"wait-for text=充值问题 {args.wait}",
        tap(TEXT_AREA),
        "wait-for GameEditBox 5",
        tap(TEXT_BOX),
        f"type {QUESTION}",
        tap(OUTSIDE_TEXT_AREA),
        tap(PICTURE_BUTTON),
        f"wait-for text=图片已选 {args.wait}",
        tap(SUBMIT_BUTTON),
        f"wait-for text=提交问题成功 {args.wait}",
        "# toasts take touches while they show",
        "wait 3",
        tap(UNANSWERED_TAB),
        f"wait-for text={TITLE} {args.wait}",
        f"screenshot {ticket_shot}",
        f"dump {tickets}",
        "quit",
    ])
    with open(args.player_id_fixture, encoding="utf-8") as f:
        player_id = json.load(f)["playerId"]

    server = Devserver(args.devserver, log_path)
    shell = None
    failure = None
    try:
        http_base = server.platform[:-len("platform/")]
        override = os.path.join(work, "platform-override.json")
        with open(override, "w", encoding="utf-8") as f:
            json.dump({"productionPlatformBase": server.platform, "testPlatformBase": server.platform,
                       "serviceImageBase": http_base + "service-pictures/"}, f)
        env = dict(os.environ, GAME_PLATFORM_SETTINGS=override)
        env["JAVA_OPTS"] = (env.get("JAVA_OPTS", "") + " -Xcheck:jni").strip()
        try:
            shell = subprocess.run(
                [args.shell, "--headless", "--script", script, "--library-path", os.path.dirname(args.library),
                 "--writable", writable, "--size", SURFACE, "--pick-image", picked,
                 "--pay-url", server.platform + "falMe/pay"],
                capture_output=True, text=True, timeout=args.timeout, env=env, cwd=work)
        except subprocess.TimeoutExpired as e:
            shell = e
            raise Failure(f"the shell did not end within {args.timeout} s") from None
        with open(os.path.join(work, "shell.log"), "w", encoding="utf-8") as f:
            f.write(shell.stdout + shell.stderr)
        if shell.returncode != 0:
            raise Failure(f"the shell exited with {shell.returncode}")
        if jni_misuses(shell.stdout + shell.stderr):
            raise Failure("the JVM's JNI check reported a misuse")
        for shot in (faq_shot, ticket_shot):
            with open(shot, "rb") as f:
                if f.read(8) != b"\x89PNG\r\n\x1a\n":
                    raise Failure(f"{shot} is not a PNG")
        check_service(read_events(log_path), player_id, picture)
    except (Failure, OSError) as e:
        failure = e if isinstance(e, Failure) else Failure(str(e))
    finally:
        code = server.stop()
    if failure is None and code != 0:
        failure = Failure(f"the devserver exited with {code}")
    if failure is not None:
        report(shell, server, log_path, work)
        raise failure


def report(shell, server, log_path, work):
    out = sys.stderr
    print("---- devserver JSON-lines log ----", file=out)
    if os.path.exists(log_path):
        with open(log_path, encoding="utf-8") as f:
            out.write(f.read())
    print("---- devserver output ----", file=out)
    out.write("".join(server.output))
    print("---- shell output ----", file=out)
    if shell is not None:
        for stream in (shell.stdout, shell.stderr):
            out.write(stream.decode("utf-8", "replace") if isinstance(stream, bytes) else (stream or ""))
    print_dumps(work, ("tickets.txt",))


def main():
    parser = road_parser(__doc__.split("\n\n")[0])
    parser.add_argument("--timeout", type=float, default=180, help="seconds the shell may run")
    return run_check(parser, "e2e-service-", run, lambda args: "customer service with a picked screenshot")


if __name__ == "__main__":
    sys.exit(main())

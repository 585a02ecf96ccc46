"""Stand-in customer-service site: the FAQ and ticket form posts of the game's service centre, the
screenshot uploads (multipart/form-data with a "file" part) and the ticket pictures.

Paths sit at the root of the HTTP port (the server list's "url" is the port's base address);
pictures under /service-pictures/. Replies are JSON objects: "r" 1 with the payload under "m",
else "r" 0 with a text under "info". Tickets belong to a player: a "workId" that is not one of
the asking player's tickets is refused with "r" 0."""

import hashlib
import json
import os
import posixpath
import threading
import time
from urllib.parse import parse_qsl, unquote

PICTURES = "/service-pictures/"
MAX_BODY = 3 * 1024 * 1024

# route -> (form keys in the order the client sends them, keys that may follow them)
ROUTES = {
    "faq/faqCategoryList": (("playerId",), ()),
    "faq/faqDetailList": (("playerId", "kindId", "page", "pageSize"), ()),
    "faq/faqDetail": (("playerId", "id"), ()),
    "faq/faqSearch": (("playerId", "page", "pageSize", "keywords"), ()),
    "question/orderList": (("playerId", "status", "page", "pageSize"), ()),
    "question/deleteQuestion": (("playerId", "workId"), ()),
    "question/orderDetail": (("playerId", "workId"), ()),
    "question/evaluateQuestion": (("playerId", "workId", "ev"), ("des",)),
    "question/saveQuestion": (("playerId", "title", "content", "source", "questionType"), ()),
    "question/replyQuestion": (("playerId", "workId", "content"), ()),
}
# Routes that take a screenshot as a multipart upload.
UPLOADS = {"question/saveQuestion", "question/replyQuestion"}
QUESTION_TYPES = range(227, 236)
REASONS = range(1, 6)
REFUSED = {"r": 0, "info": "客服系统维护中，请稍后再试"}
PNG = b"\x89PNG\r\n\x1a\n"
JPEG = b"\xff\xd8\xff"


class ServiceFixtureError(Exception):
    pass


def _load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise ServiceFixtureError(f"{path}: {e}") from None


def parse_multipart(content_type, body):
    """[(name, value bytes, filename or None, part content type)] of a multipart/form-data body, or
    None when it is not one. Written here, apart from any library's parser."""
    params = {}
    kind, _, rest = content_type.partition(";")
    if kind.strip().lower() != "multipart/form-data":
        return None
    for item in rest.split(";"):
        key, _, value = item.strip().partition("=")
        params[key.strip().lower()] = value.strip().strip('"')
    boundary = params.get("boundary")
    if not boundary:
        return None
    delimiter = b"--" + boundary.encode("latin-1")
    chunks = body.split(delimiter)
    if len(chunks) < 3 or not chunks[-1].startswith(b"--"):
        return None
    parts = []
    for chunk in chunks[1:-1]:
        if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
            return None
        head, sep, data = chunk[2:-2].partition(b"\r\n\r\n")
        if not sep:
            return None
        headers = {}
        for line in head.decode("utf-8", "replace").split("\r\n"):
            key, _, value = line.partition(":")
            headers[key.strip().lower()] = value.strip()
        disposition = headers.get("content-disposition", "")
        fields = {}
        for item in disposition.split(";")[1:]:
            key, _, value = item.strip().partition("=")
            fields[key.strip().lower()] = value.strip().strip('"')
        if not disposition.lower().startswith("form-data") or "name" not in fields:
            return None
        parts.append((fields["name"], data, fields.get("filename"), headers.get("content-type", "")))
    return parts


class ServiceSite:
    def __init__(self, folders, log, control):
        self.log = log
        self.control = control
        self._lock = threading.Lock()
        self.faq = {"categories": []}
        seed = {"nextId": 1, "tickets": []}
        self.picture_folders = []
        for folder in folders:
            base = os.path.join(folder, "service")
            if os.path.exists(os.path.join(base, "faq.json")):
                self.faq = _load(os.path.join(base, "faq.json"))
            if os.path.exists(os.path.join(base, "tickets.json")):
                seed = _load(os.path.join(base, "tickets.json"))
            if os.path.isdir(os.path.join(base, "pictures")):
                self.picture_folders.insert(0, os.path.join(base, "pictures"))
        if not isinstance(self.faq.get("categories"), list) or not isinstance(seed.get("tickets"), list):
            raise ServiceFixtureError("service fixtures: faq.json needs \"categories\", tickets.json \"tickets\"")
        self.tickets = {int(t["id"]): dict(t, entries=[dict(e) for e in t.get("entries", [])])
                        for t in seed["tickets"]}
        self.next_id = max([int(seed.get("nextId", 1))] + [i + 1 for i in self.tickets])
        self.uploads = {}  # picture path -> bytes

    @staticmethod
    def handles(path):
        route = path.strip("/")
        return route in ROUTES or path.startswith(PICTURES)

    # --- requests -----------------------------------------------------------------------

    def post(self, handler, path, body):
        route = path.strip("/")
        content_type = handler.headers.get("Content-Type", "")
        parts = parse_multipart(content_type, body)
        upload = None
        if parts is not None:
            pairs = [(n, v.decode("utf-8", "replace")) for n, v, filename, _ in parts if n != "file"]
            files = [(v, filename, t) for n, v, filename, t in parts if n == "file"]
            if files:
                data, filename, kind = files[0]
                upload = {"bytes": len(data), "sha256": hashlib.sha256(data).hexdigest(),
                          "filename": filename, "contentType": kind, "data": data}
            form_ok = route in UPLOADS
        else:
            pairs = parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
            form_ok = content_type.split(";")[0].strip().lower() == "application/x-www-form-urlencoded"
        fields = dict(pairs)
        order = [k for k, _ in pairs]
        keys, optional = ROUTES[route]
        missing = [k for k in keys if k not in fields]
        order_ok = order[:len(keys)] == list(keys) and all(k in optional for k in order[len(keys):])
        mode = self.control.mode(route)

        reply = None
        status = 200
        if mode == "close":
            status = None
        elif mode == "server-error":
            status = 500
        elif mode == "not-json":
            pass
        elif not form_ok:
            status, reply = 415, {"r": 0, "info": "expected a form post"}
        elif missing:
            status, reply = 400, {"r": 0, "info": "missing " + ",".join(missing)}
        elif mode == "refuse":
            reply = REFUSED
        else:
            with self._lock:
                reply = self._answer(route, fields, upload)

        record = {"kind": "service", "route": route, "fields": fields, "fieldOrder": order, "orderOk": order_ok,
                  "missing": missing, "multipart": parts is not None, "contentTypeOk": form_ok,
                  "file": {k: v for k, v in upload.items() if k != "data"} if upload else None,
                  "mode": mode, "status": status, "r": reply.get("r") if isinstance(reply, dict) else None}
        note = f" file {upload['bytes']} bytes" if upload else ""
        self.log.event(f"service {route} {fields}{note} -> {status or 'closed'}"
                       f"{'' if reply is None else ' r=' + str(reply.get('r'))}", record)

        if status is None:
            handler.close_connection = True
        elif mode == "server-error":
            handler._text(500, "internal error (requested by devserver control)")
        elif mode == "not-json":
            handler._text(200, "<html><body>not json</body></html>", "text/html")
        else:
            handler._json(status, reply)

    def get(self, handler, path):
        name = unquote(path[len(PICTURES):])
        mode = self.control.mode("service-pictures")
        data = None
        if mode == "ok" and self._safe(name):
            with self._lock:
                data = self.uploads.get(name)
            for folder in self.picture_folders:
                if data is not None:
                    break
                full = os.path.join(folder, *name.split("/"))
                if os.path.isfile(full):
                    with open(full, "rb") as f:
                        data = f.read()
        status = None if mode == "close" else 500 if mode == "server-error" else 200 if (
            data is not None or mode == "not-json") else 404
        self.log.event(f"service picture {name!r} -> {status or 'closed'}",
                       {"kind": "service", "route": "service-pictures", "name": name, "mode": mode,
                        "status": status, "bytes": len(data) if data else 0})
        if status is None:
            handler.close_connection = True
        elif mode == "server-error":
            handler._text(500, "internal error (requested by devserver control)")
        elif mode == "not-json":
            handler._text(200, "<html><body>no picture</body></html>", "text/html")
        elif data is None:
            handler._json(404, {"r": 0, "info": "no such picture"})
        else:
            kind = "image/png" if data.startswith(PNG) else "image/jpeg" if data.startswith(JPEG) else \
                "application/octet-stream"
            handler._bytes(200, data, kind)

    @staticmethod
    def _safe(name):
        if not name or name.startswith("/") or "\\" in name or "\0" in name:
            return False
        return posixpath.normpath(name) == name and not name.startswith("..")

    # --- answers ------------------------------------------------------------------------

    def _answer(self, route, f, upload):
        player = f["playerId"]
        if route == "faq/faqCategoryList":
            return {"r": 1, "m": [{"Id": c["Id"], "copy_from": 0, "count": len(c.get("questions", [])),
                                   "game_type_id": 1, "lang_id": 1, "name": c["name"], "sort_id": i}
                                  for i, c in enumerate(self.faq["categories"])]}
        if route == "faq/faqDetailList":
            for c in self.faq["categories"]:
                if str(c["Id"]) == f["kindId"]:
                    return {"r": 1, "m": {"list": [self._question(c, q) for q in c.get("questions", [])]}}
            return {"r": 0, "info": "没有这个分类"}
        if route == "faq/faqDetail":
            for c in self.faq["categories"]:
                for q in c.get("questions", []):
                    if str(q["Id"]) == f["id"]:
                        return {"r": 1, "m": {"answer": q.get("answer", "")}}
            return {"r": 0, "info": "没有这个问题"}
        if route == "faq/faqSearch":
            words = f["keywords"].strip()
            found = [{"Id": q["Id"], "kind_id": c["Id"], "question": q["question"]}
                     for c in self.faq["categories"] for q in c.get("questions", [])
                     if words and words in q["question"]]
            return {"r": 1, "m": {"list": found}}
        if route == "question/orderList":
            mine = [t for t in self.tickets.values() if str(t["playerId"]) == player
                    and str(t["status"]) == f["status"]]
            mine.sort(key=lambda t: -t["update_time"])
            return {"r": 1, "m": {"list": [{"title": t["title"], "update_time": t["update_time"], "id": t["id"],
                                            "ev": t.get("ev", 0), "status": t["status"]} for t in mine]}}
        if route == "question/saveQuestion":
            try:
                kind = int(f["questionType"])
            except ValueError:
                kind = 0
            if kind not in QUESTION_TYPES or not f["title"] or not f["content"]:
                return {"r": 0, "info": "提交的内容不完整"}
            ticket_id = self.next_id
            self.next_id += 1
            now = int(time.time())
            self.tickets[ticket_id] = {"id": ticket_id, "playerId": player, "title": f["title"], "status": 0,
                                       "ev": 0, "questionType": kind, "update_time": now,
                                       "entries": [self._entry(ticket_id, 0, f["content"], now, upload)]}
            return {"r": 1, "info": "提交成功"}

        # The routes that name tickets: only the asking player's.
        try:
            ids = [int(x) for x in f["workId"].split(",")]
        except ValueError:
            return {"r": 0, "info": "工单号不对"}
        if not ids or any(i not in self.tickets or str(self.tickets[i]["playerId"]) != player for i in ids):
            return {"r": 0, "info": "工单不存在"}
        if route == "question/deleteQuestion":
            for i in ids:
                del self.tickets[i]
            return {"r": 1, "info": "删除成功"}
        if len(ids) != 1:
            return {"r": 0, "info": "工单号不对"}
        ticket = self.tickets[ids[0]]
        if route == "question/orderDetail":
            return {"r": 1, "m": [dict(e, work_order_id=ticket["id"]) for e in ticket["entries"]]}
        if route == "question/evaluateQuestion":
            ev, des = f["ev"], f.get("des")
            if ev not in ("1", "2", "3") or (ev == "3") != (des is not None) or (
                    des is not None and (not des.isdigit() or int(des) not in REASONS)):
                return {"r": 0, "info": "评价不对"}
            if ticket["status"] != 3 or ticket.get("ev", 0):
                return {"r": 0, "info": "这个问题不能评价"}
            ticket["ev"] = int(ev)
            if des is not None:
                ticket["des"] = int(des)
            return {"r": 1}
        if route == "question/replyQuestion":
            if not f["content"]:
                return {"r": 0, "info": "提交的内容不完整"}
            now = int(time.time())
            ticket["entries"].append(self._entry(ticket["id"], len(ticket["entries"]), f["content"], now, upload))
            ticket["status"] = 0
            ticket["update_time"] = now
            return {"r": 1, "info": "追问成功"}
        return {"r": 0, "info": "unknown route"}

    @staticmethod
    def _question(category, q):
        return {"Id": q["Id"], "game_type_id": 1, "kind_id": category["Id"], "question": q["question"],
                "ratio": q.get("ratio", 0)}

    def _entry(self, ticket_id, index, content, now, upload):
        images = []
        if upload:
            data = upload["data"]
            ext = "png" if data.startswith(PNG) else "jpg"
            name = f"uploads/{ticket_id}-{index}.{ext}"
            self.uploads[name] = data
            images.append(name)
        return {"id": ticket_id * 100 + index, "qa": 0, "content": content, "create_time": now, "image": images}


"""Loads the reply fixtures of both peers from one or more folders.

Later folders override earlier ones file by file, so a small folder can change
one reply of the default set (see README.md)."""

import json
import os
import re

_GAME_KEYS = {"comment", "reply", "isCode", "pushes", "byArg"}
_PUSH_KEYS = {"comment", "id", "body", "isCode"}
_INT32 = range(-2**31, 2**31)


class FixtureError(Exception):
    pass


class GameFixture:
    __slots__ = ("reply", "is_code", "pushes", "by_arg")

    def __init__(self, reply, is_code, pushes, by_arg=None):
        self.reply = reply          # body object, or None for no reply
        self.is_code = is_code
        self.pushes = pushes        # list of (id, body, isCode)
        self.by_arg = by_arg        # (argument index, {text: body}, {text: pushes}) or None

    def _chosen(self, args, which):
        if self.by_arg is not None:
            index = self.by_arg[0]
            if index < len(args) and args[index] in self.by_arg[which]:
                return True, self.by_arg[which][args[index]]
        return False, None

    def reply_for(self, args):
        """The reply for a command's arguments: the one its chosen argument names, else the default."""
        chosen, reply = self._chosen(args, 1)
        return reply if chosen else self.reply

    def pushes_for(self, args):
        """The pushes for a command's arguments: those its chosen argument names, else the default."""
        chosen, pushes = self._chosen(args, 2)
        return pushes if chosen else self.pushes


def _load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise FixtureError(f"{path}: {e}") from None


def _int_field(obj, key, path, default=None):
    value = obj.get(key, default)
    if isinstance(value, bool) or not isinstance(value, int) or value not in _INT32:
        raise FixtureError(f"{path}: \"{key}\" must be a 32-bit integer")
    return value


def _pushes(raw, path):
    if not isinstance(raw, list):
        raise FixtureError(f"{path}: \"pushes\" must be an array")
    pushes = []
    for i, p in enumerate(raw):
        where = f"{path} push {i}"
        if not isinstance(p, dict) or set(p) - _PUSH_KEYS or "id" not in p:
            raise FixtureError(f"{where}: needs \"id\" and \"body\" only")
        if not isinstance(p.get("body"), dict):
            raise FixtureError(f"{where}: \"body\" must be an object")
        pushes.append((_int_field(p, "id", where), p["body"], _int_field(p, "isCode", where, 0)))
    return pushes


def _game_fixture(path, msg_id):
    data = _load_json(path)
    if not isinstance(data, dict):
        raise FixtureError(f"{path}: top level must be an object")
    unknown = set(data) - _GAME_KEYS
    if unknown:
        raise FixtureError(f"{path}: unknown keys {sorted(unknown)}")
    reply = data.get("reply")
    if reply is not None and not isinstance(reply, dict):
        raise FixtureError(f"{path}: \"reply\" must be an object or null")
    is_code = _int_field(data, "isCode", path, 0)
    pushes = _pushes(data.get("pushes", []), path)
    by_arg = None
    if "byArg" in data:
        setting = data["byArg"]
        if not isinstance(setting, dict) or not {"index", "replies"} <= set(setting) <= {"index", "replies", "pushes"}:
            raise FixtureError(f"{path}: \"byArg\" needs \"index\" and \"replies\", and may have \"pushes\"")
        index = _int_field(setting, "index", path)
        replies = setting["replies"]
        if index < 0 or not isinstance(replies, dict) or not all(isinstance(r, dict) for r in replies.values()):
            raise FixtureError(f"{path}: \"byArg\" needs an index from 0 and an object of reply objects")
        by_pushes = setting.get("pushes", {})
        if not isinstance(by_pushes, dict):
            raise FixtureError(f"{path}: \"byArg\".\"pushes\" must be an object of push arrays")
        by_arg = (index, replies, {text: _pushes(p, f"{path} byArg {text}") for text, p in by_pushes.items()})
    if msg_id not in _INT32:
        raise FixtureError(f"{path}: message id out of range")
    return GameFixture(reply, is_code, pushes, by_arg)


class Fixtures:
    def __init__(self, folders):
        self.game = {}
        self.platform = {}      # route -> {"ok": body, "refused": body}
        if not folders:
            raise FixtureError("no fixture folder given")
        for folder in folders:
            if not os.path.isdir(folder):
                raise FixtureError(f"{folder}: not a folder")
            self._load_game(os.path.join(folder, "game"))
            self._load_platform(os.path.join(folder, "platform"))

    def _load_game(self, folder):
        if not os.path.isdir(folder):
            return
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".json"):
                continue
            m = re.fullmatch(r"(\d{1,10})\.json", name)
            if not m:
                raise FixtureError(f"{os.path.join(folder, name)}: name must be <message id>.json")
            msg_id = int(m.group(1))
            self.game[msg_id] = _game_fixture(os.path.join(folder, name), msg_id)

    def _load_platform(self, folder):
        if not os.path.isdir(folder):
            return
        for root, _dirs, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(".json"):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, folder).replace(os.sep, "/")[:-len(".json")]
                kind = "ok"
                if rel.endswith(".refused"):
                    rel, kind = rel[:-len(".refused")], "refused"
                body = _load_json(path)
                if not isinstance(body, dict):
                    raise FixtureError(f"{path}: top level must be an object")
                self.platform.setdefault(rel, {})[kind] = body


def substitute(value, names):
    """Replaces every string that is exactly a placeholder name by its value, and a text
    placeholder at the start of a longer string ("$httpBase" + "ads/a.png") by its text."""
    if isinstance(value, str):
        if value in names:
            return names[value]
        for name, text in names.items():
            if isinstance(text, str) and value.startswith(name):
                return text + value[len(name):]
        return value
    if isinstance(value, list):
        return [substitute(v, names) for v in value]
    if isinstance(value, dict):
        return {k: substitute(v, names) for k, v in value.items()}
    return value

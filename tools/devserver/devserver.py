#!/usr/bin/env python3
"""Local stand-in peers: the game server (TCP), the game platform and the customer-service site
(HTTP, one port).

    python3 tools/devserver/devserver.py --game-port 4100 --http-port 4180

See README.md beside this file."""

import argparse
import ipaddress
import json
import os
import re
import signal
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import game_server  # noqa: E402
import platform_server  # noqa: E402
import service_site  # noqa: E402
from eventlog import EventLog, say  # noqa: E402
from fixtures import FixtureError, Fixtures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
# The game's settings hold the command signing value, the platform's settings the login one.
DEFAULT_SETTINGS = [os.path.join(REPO, "resources", "config", "game_settings.json"),
                    os.path.join(REPO, "resources", "config", "platform_settings.json")]
DEFAULT_FIXTURES = os.path.join(HERE, "fixtures")
_KEY = re.compile(r"[0-9a-f]{32}")


class SetupError(Exception):
    pass


def parse_args(argv):
    p = argparse.ArgumentParser(description="Stand-in game server, game platform and customer-service site on "
                                            "loopback.")
    p.add_argument("--host", default="127.0.0.1", help="IPv4 loopback address to listen on (default 127.0.0.1)")
    p.add_argument("--game-port", type=int, default=4100, help="game-server TCP port, 0 for any free one")
    p.add_argument("--http-port", type=int, default=4180, help="platform HTTP port, 0 for any free one")
    p.add_argument("--fixtures", action="append", metavar="DIR",
                   help="fixture folder; repeat to layer folders, later ones win (default: the bundled set)")
    p.add_argument("--settings", action="append", metavar="FILE",
                   help="JSON settings file holding the signing values; repeat to layer files, later ones win "
                        "key by key (default: the game's and the platform's packaged settings)")
    p.add_argument("--command-key-name", default="commandSigningKey", metavar="KEY",
                   help="settings key of the command signing value")
    p.add_argument("--command-key", metavar="HEX32",
                   help="command signing value used when the settings file does not give one")
    p.add_argument("--platform-key-name", default="platformLoginKey", metavar="KEY",
                   help="settings key of the platform-login signing value")
    p.add_argument("--platform-key", metavar="HEX32",
                   help="platform-login signing value used when the settings file does not give one")
    p.add_argument("--compress-threshold", type=int, default=1024, metavar="BYTES",
                   help="game bodies longer than this go out zlib-compressed; -1 never compresses")
    p.add_argument("--game-trickle", type=int, default=0, metavar="BYTES",
                   help="game answers go out in pieces of BYTES bytes, a pause apart, as a loaded server "
                        "behind a slow link sends them; 0 (default) sends each answer in one write")
    p.add_argument("--game-trickle-pause", type=float, default=0.02, metavar="SECONDS",
                   help="the pause between two pieces with --game-trickle (default 0.02)")
    p.add_argument("--http-fail", action="append", default=[], metavar="ROUTE=MODE",
                   help="start with ROUTE failing in MODE (%s)" % ", ".join(platform_server.MODES[1:]))
    p.add_argument("--log-file", metavar="FILE", help="also append every event as one JSON object per line")
    return p.parse_args(argv)


def signing_value(settings, settings_paths, name, fallback, what):
    value = settings.get(name)
    source = f"settings key {name!r}"
    if value is None:
        value, source = fallback, "the command line"
    if value is None:
        present = [p for p in settings_paths if os.path.exists(p)]
        where = (f"{', '.join(present)} {'has' if len(present) == 1 else 'have'} no {name!r}" if present
                 else f"{', '.join(settings_paths)} {'does' if len(settings_paths) == 1 else 'do'} not exist")
        raise SetupError(f"no {what}: {where} and none was given on the command line")
    if not isinstance(value, str) or not _KEY.fullmatch(value):
        raise SetupError(f"the {what} from {source} is not 32 lowercase hex digits")
    return value


def read_settings(paths):
    """The files laid over each other in order; a missing file adds nothing."""
    merged = {}
    for path in paths:
        if not os.path.exists(path):
            continue
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            raise SetupError(f"settings file {path}: {e}") from None
        if not isinstance(data, dict):
            raise SetupError(f"settings file {path}: top level must be an object")
        merged.update(data)
    return merged


def check_host(host):
    try:
        address = ipaddress.IPv4Address(host)
    except ValueError:
        raise SetupError(f"--host {host!r} is not an IPv4 address") from None
    if not address.is_loopback:
        raise SetupError(f"--host {host} is not a loopback address; the stand-ins accept anyone, keep them local")


def fail_modes(entries):
    control = platform_server.FailControl()
    for entry in entries:
        route, sep, mode = entry.partition("=")
        if not sep:
            raise SetupError(f"--http-fail {entry!r}: expected ROUTE=MODE")
        try:
            control.set(route.strip("/"), mode)
        except ValueError as e:
            raise SetupError(f"--http-fail {entry!r}: {e}") from None
    return control


def run(argv):
    args = parse_args(argv)
    check_host(args.host)
    settings_paths = args.settings or DEFAULT_SETTINGS
    settings = read_settings(settings_paths)
    command_key = signing_value(settings, settings_paths, args.command_key_name, args.command_key,
                                "command signing value")
    login_key = signing_value(settings, settings_paths, args.platform_key_name, args.platform_key,
                              "platform-login signing value")
    if args.game_trickle < 0:
        raise SetupError(f"--game-trickle {args.game_trickle}: a piece cannot be shorter than 0 bytes")
    if not 0 <= args.game_trickle_pause <= 10:
        raise SetupError(f"--game-trickle-pause {args.game_trickle_pause}: outside 0 .. 10 seconds")
    control = fail_modes(args.http_fail)
    try:
        fixtures = Fixtures(args.fixtures or [DEFAULT_FIXTURES])
    except FixtureError as e:
        raise SetupError(f"fixtures: {e}") from None

    folders = args.fixtures or [DEFAULT_FIXTURES]
    log = EventLog(args.log_file)
    try:
        service = service_site.ServiceSite(folders, log, control)
    except (service_site.ServiceFixtureError, KeyError, TypeError, ValueError) as e:
        log.close()
        raise SetupError(f"service fixtures: {e}") from None
    placeholders = {}
    try:
        game = game_server.listen(args.host, args.game_port, fixtures=fixtures, signing_key=command_key,
                                  log=log, compress_threshold=args.compress_threshold,
                                  placeholders=placeholders, trickle_bytes=args.game_trickle,
                                  trickle_pause=args.game_trickle_pause)
        http = platform_server.listen(args.host, args.http_port, fixtures=fixtures, login_key=login_key,
                                      log=log, control=control, placeholders=placeholders, service=service)
    except OSError as e:
        raise SetupError(f"cannot listen on {args.host}: {e}") from None
    game_port = game.server_address[1]
    http_port = http.server_address[1]
    placeholders.update({"$gameHost": args.host, "$gamePort": game_port,
                         "$httpBase": f"http://{args.host}:{http_port}/"})

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    threads = [threading.Thread(target=s.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
               for s in (game, http)]
    for t in threads:
        t.start()
    if args.game_trickle:
        log.info(f"game answers go out in {args.game_trickle}-byte pieces, {args.game_trickle_pause:g} s apart")
    log.info(f"service site http://{args.host}:{http_port}/ pictures "
             f"http://{args.host}:{http_port}{service_site.PICTURES}")
    log.info(f"devserver ready game={args.host}:{game_port} http={args.host}:{http_port} "
             f"platform=http://{args.host}:{http_port}{platform_server.PREFIX}")
    while not stop.wait(0.5):
        pass
    control.stop()  # lets hung and trickling platform requests go
    for s in (game, http):
        s.shutdown()
        s.server_close()
    log.info("devserver stopped")
    log.close()
    return 0


def main():
    try:
        return run(sys.argv[1:])
    except SetupError as e:
        say(f"devserver: {e}")
        return 2


if __name__ == "__main__":
    sys.exit(main())

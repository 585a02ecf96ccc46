"""One line per event on stdout, and optionally one JSON object per line in a file."""

import json
import sys
import threading
import time


class EventLog:
    def __init__(self, path=None):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8") if path else None

    def event(self, line, record):
        record = dict(record, time=round(time.time(), 3))
        with self._lock:
            print(line, flush=True)
            if self._file:
                self._file.write(json.dumps(record, ensure_ascii=False) + "\n")
                self._file.flush()

    def info(self, line):
        with self._lock:
            print(line, flush=True)

    def close(self):
        with self._lock:
            if self._file:
                self._file.close()
                self._file = None


def say(line):
    print(line, file=sys.stderr, flush=True)

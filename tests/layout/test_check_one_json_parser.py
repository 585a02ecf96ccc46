"""The JSON-parser check against a small tree."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_one_json_parser  # noqa: E402


class OneJsonParserCheckTest(unittest.TestCase):
    def test_a_reader_outside_the_parser_is_found_and_the_parsers_own_is_not(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            files = {
                "engine/base/JsonParser.h": "#pragma once\nstd::unique_ptr<Json::CharReader> r;\n",
                "engine/base/JsonParser.cpp": "Json::CharReaderBuilder b;\n",
                "Classes/x/Y.cpp": "int a;\n  Json::Reader r;\n",
                "engine/render/M.cpp": "Json::parseFromStream(b, in, &v, &e);\n",
                "Classes/x/Z.h": "// Json::Value only\n",
                "tests/support/Peer.cpp": "Json::CharReaderBuilder b;\n",
            }
            for name, text in files.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            self.assertEqual(sorted(check_one_json_parser.offenders(root)),
                             ["Classes/x/Y.cpp:2: Json::Reader r;",
                              "engine/render/M.cpp:1: Json::parseFromStream(b, in, &v, &e);"])


if __name__ == "__main__":
    unittest.main()

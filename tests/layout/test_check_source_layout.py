"""The layout check against small trees that break one rule each."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_source_layout  # noqa: E402


class LayoutCheckTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__("shutil").rmtree(root))
        base = {
            "engine/base/Log.h": '#pragma once\n#include <string>\n#include "engine/base/Ref.h"\n',
            "engine/base/Ref.h": "#pragma once\n#include <unistd.h>\n",
            "Classes/socket/ODSocket.cpp": "#include <sys/socket.h>\n#include <netdb.h>\n",
            "Classes/socket/Link.cpp": '#include <json/json.h>\n#include <zlib.h>\n#include <vector>\n'
                                       '#include "socket/ODSocket.h"\n// getenv("X") in a comment is fine\n',
        }
        base.update(files)
        for name, text in base.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def findings(self, files):
        return check_source_layout.check(self.tree(files))

    def test_a_tree_that_keeps_the_rules_passes(self):
        self.assertEqual(self.findings({}), [])

    def test_each_broken_rule_is_found(self):
        cases = [
            ("engine names Classes", {"engine/x/A.cpp": '#include "Classes/socket/Link.h"\n'}, "engine/ includes Classes/"),
            ("engine reaches Classes relatively", {"engine/x/A.cpp": '#include "../../Classes/socket/ODSocket.cpp"\n'},
             "engine/ includes Classes/"),
            ("system header in the game", {"Classes/login/A.cpp": "#include <sys/socket.h>\n"}, "<sys/socket.h>"),
            ("JNI header straight in the game", {"Classes/platform/A.h": "#include <jni.h>\n"}, "<jni.h>"),
            ("clock header in the game", {"Classes/login/A.cpp": "#include <chrono>\n"}, "<chrono>"),
            ("environment read in the game", {"Classes/platform/A.cpp": 'auto v = std::getenv("HOME");\n'},
             "the environment"),
            ("clock read in the game", {"Classes/login/A.cpp": "int t = static_cast<int>(std::time(nullptr));\n"},
             "the clock"),
            ("files differing in case", {"Classes/guide/GuideLayer.h": "", "Classes/guide/Guidelayer.h": ""},
             "differ only in case"),
            ("folders differing in case", {"Classes/Guide/A.h": "", "Classes/guide/B.h": ""}, "differ only in case"),
        ]
        for title, files, expected in cases:
            with self.subTest(title):
                found = self.findings(files)
                self.assertEqual(len(found), 1, found)
                self.assertIn(expected, found[0])

    def test_a_foundation_folder_that_reaches_up_is_found(self):
        above = {
            "Classes/MainMenuLayer.h": "",
            "Classes/login/LoginBackLayer.h": "",
            "Classes/general/GeneralLayer.h": "",
            "Classes/base/GameLayer.h": "",
            "Classes/ui/BaseButton.h": "",
            "Classes/socket/InputMessage.h": "",
            "Classes/platform/ShellJni.h": "",
        }
        # Each other, engine/ and the standard library are theirs to include.
        allowed = dict(above)
        allowed.update({
            "Classes/base/A.cpp": '#include "ui/BaseButton.h"\n#include "socket/InputMessage.h"\n'
                                  '#include "GameLayer.h"\n#include "engine/base/Log.h"\n#include <string>\n',
            "Classes/platform/A.cpp": '#include "../base/GameLayer.h"\n#include "platform/ShellJni.h"\n',
            "Classes/login/A.cpp": '#include "MainMenuLayer.h"\n#include "general/GeneralLayer.h"\n',
            "Classes/MainMenuLayer.cpp": '#include "login/LoginBackLayer.h"\n',
        })
        self.assertEqual(self.findings(allowed), [])
        cases = [
            ("base includes a hub file", "Classes/base/A.cpp", '#include "MainMenuLayer.h"\n',
             "the hub file MainMenuLayer.h"),
            ("ui includes a feature", "Classes/ui/A.cpp", '#include "general/GeneralLayer.h"\n',
             "the feature folder general/"),
            ("socket reaches a feature relatively", "Classes/socket/A.h", '#include "../login/LoginBackLayer.h"\n',
             "the feature folder login/"),
            ("platform names the hub from the root", "Classes/platform/A.cpp", '#include "Classes/MainMenuLayer.h"\n',
             "the hub file MainMenuLayer.h"),
        ]
        for title, name, text, expected in cases:
            with self.subTest(title):
                files = dict(above)
                files[name] = text
                found = self.findings(files)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"{name}:1: the foundation folder", found[0])
                self.assertIn(expected, found[0])


if __name__ == "__main__":
    unittest.main()

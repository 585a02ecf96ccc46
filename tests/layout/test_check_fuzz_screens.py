"""The dispatch-fuzzer screen check against a small tree."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_fuzz_screens  # noqa: E402

FUZZER = """
void startHub() {}
// {startOld, "Commented"} is not an entry.
const Screen kScreens[] = {
    {startHub, "Hub Stale"},
    {startPage<1, 2>, "Helper"},
};
"""


class FuzzScreensCheckTest(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in files.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return check_fuzz_screens.findings(root)

    def test_each_registering_class_needs_an_entry_and_each_entry_a_registering_class(self):
        found = self.check({
            "fuzz/fuzz_dispatch.cpp": FUZZER,
            "Classes/Hub.cpp": "void Hub::onEnter() {\n    SocketDataAndLoad::registerOnMsg(1, this, h);\n}\n",
            # The registration belongs to the class of the function it sits in.
            "Classes/x/Page.cpp": ("void Helper::onEnter() {\n    SocketDataAndLoad::registerOnMsg(2, this, h);\n}\n"
                                   "void Page::onEnter() {\n  for (auto& e : k)\n"
                                   "    SocketDataAndLoad::registerOnMsg(e.id, this, e.h);\n}\n"),
            # Comments, unregistering and the registry itself do not count.
            "Classes/x/Quiet.cpp": ("// SocketDataAndLoad::registerOnMsg(3, this, h);\n"
                                    "void Quiet::onExit() { SocketDataAndLoad::unregisterOnMsg(3, this); }\n"),
            "Classes/socket/SocketDataAndLoad.cpp": "void SocketDataAndLoad::registerOnMsg(int id) {}\n",
            # A route table names its class in each handler.
            "Classes/x/Routed.cpp": ("const MessageRoutes& Routed::routes() {\n"
                                     "    static const MessageRoutes r{{{1, msg_selector(Routed::onList)}}};\n"
                                     "    return r;\n}\n"),
            # A table of a handler the class was handed is the file's class's.
            "Classes/x/Handed.cpp": ("Handed::Handed(SEL_OnMessage replyHandler)\n"
                                     "    : m_routes{{{kBuyMsg, replyHandler}}} {}\n"
                                     "MessageRoutes m_routes;\n"),
        })
        self.assertEqual(found, [
            "Classes/x/Handed.cpp: Handed registers message handlers, but no entry of kScreens in "
            "fuzz/fuzz_dispatch.cpp names it",
            "Classes/x/Page.cpp: Page registers message handlers, but no entry of kScreens in "
            "fuzz/fuzz_dispatch.cpp names it",
            "Classes/x/Routed.cpp: Routed registers message handlers, but no entry of kScreens in "
            "fuzz/fuzz_dispatch.cpp names it",
            "fuzz/fuzz_dispatch.cpp: kScreens names Stale, which registers no message handler",
        ])

    def test_a_fuzzer_without_its_table_is_a_finding(self):
        self.assertEqual(self.check({"fuzz/fuzz_dispatch.cpp": "int x;\n", "Classes/A.cpp": "int a;\n"}),
                         ["fuzz/fuzz_dispatch.cpp: no kScreens table"])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Tests of check_layers.py on small trees made in a temporary folder."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        # A tree that keeps the stack, with the kinds of includes it may hold.
        self.write("platform/pixmap.h", "#include <cstdint>\n")
        self.write("platform/qt/qt_image.cpp", "#include <QImage>\n#include <QtGui/QPainter>\n")
        self.write("foundation/color.cpp", '#include "foundation/color.h"\n#include "platform/pixmap.h"\n')
        self.write("document/board.cpp", '#include "brushes/brush.h"\n#include "raster/tile.h"\n')
        self.write("app/main.cpp", '#include "document/board.h"\n')
        self.write("tests/document/board_test.cpp",
                   '#include "document/board.h"\n#include "platform/temp_folder.h"\n'
                   '#include "support/read_file.h"\n#include "local_helper.h"\n')
        self.write("tests/fuzz/board_fuzz.cpp", '#include "app/main.h"\n')
        self.write("bench/raster_bench.cpp", '#include "raster/tile.h"\n')
        self.write("build/generated/anything.cpp", '#include "app/main.h"\n')
        self.write("build/CMakeCache.txt", "")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def test_a_tree_that_keeps_the_stack_passes(self):
        self.assertEqual(check_layers.check_tree(self.root), [])
        self.assertEqual(check_layers.main(["check_layers.py", self.root]), 0)

    def test_an_upward_include_fails_with_file_and_line(self):
        self.write("raster/tile.cpp", '#include "raster/tile.h"\n\n#include "document/board.h"\n')
        problems = check_layers.check_tree(self.root)
        self.assertEqual(len(problems), 1)
        self.assertTrue(problems[0].startswith("raster/tile.cpp:3:"), problems[0])
        self.assertIn("document/ lies above raster/", problems[0])
        self.assertEqual(check_layers.main(["check_layers.py", self.root]), 1)

    def test_a_test_may_not_reach_above_its_folder(self):
        self.write("tests/raster/tile_test.cpp", '#include "document/document_test_setup.h"\n')
        problems = check_layers.check_tree(self.root)
        self.assertEqual([p.split(" ")[0] for p in problems], ["tests/raster/tile_test.cpp:1:"])

    def test_qt_outside_platform_qt_fails(self):
        cases = {
            "platform/pixmap.cpp": "#include <QImage>\n",
            "widgets/button.cpp": "#include <QtWidgets/QPushButton>\n",
            "panels/tree.cpp": '#include "platform/qt/qt_widgets.h"\n',
        }
        for path, text in cases.items():
            self.write(path, text)
        problems = check_layers.check_tree(self.root)
        self.assertEqual(sorted(p.split(" ")[0] for p in problems),
                         sorted(path + ":1:" for path in cases))
        self.assertTrue(all("Qt header" in p for p in problems), problems)

    def test_unknown_folders_fail(self):
        self.write("utils/strings.cpp", "")
        self.write("document/misc/records.cpp", "")
        self.write("tests/utils/strings_test.cpp", "")
        self.write("vector/spline.cpp", '#include "geometry/point.h"\n')
        self.write("bench/strings_bench.cpp", "")
        problems = check_layers.check_tree(self.root)
        self.assertEqual(sorted(p.split(" ")[0] for p in problems),
                         ["bench/strings_bench.cpp:1:", "document/misc/records.cpp:1:",
                          "tests/utils/strings_test.cpp:1:", "utils/strings.cpp:1:",
                          "vector/spline.cpp:1:"])

    def test_a_base_sub_folder_includes_none_of_its_siblings(self):
        self.write("widgets/controls/spinner.cpp", '#include "widgets/base/own_widget.h"\n')
        self.write("widgets/base/event_routing.cpp",
                   '#include "widgets/base/own_widget.h"\n#include "document/board.h"\n'
                   '#include "widgets/color/picker.h"\n')
        problems = check_layers.check_tree(self.root)
        self.assertEqual([p.split(" ")[0] for p in problems], ["widgets/base/event_routing.cpp:3:"])
        self.assertIn("built on", problems[0])


if __name__ == "__main__":
    unittest.main()

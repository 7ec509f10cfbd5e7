#!/usr/bin/env python3
"""The include and floor check against a copy of the tree's build files and README.

Each case copies every CMakeLists.txt and the README.md of the tree into a scratch folder,
plants one fault (an edit of the build files, or a source file with one include), and runs
scripts/check-includes over the copy: the unchanged copy passes,
each fault fails with a finding that names it. The scratch folder goes with the case.
Usage: check_includes_test.py [source root]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-includes")


def copy_build_files(target):
    for top, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in {"build", ".git"}]
        for name in files:
            if name == "CMakeLists.txt" or (name == "README.md" and top == ROOT):
                folder = os.path.join(target, os.path.relpath(top, ROOT))
                os.makedirs(folder, exist_ok=True)
                shutil.copy(os.path.join(top, name), folder)


def edit(path, pattern, replacement):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed, count = re.subn(pattern, replacement, text, count=1, flags=re.M)
    assert count == 1, f"{pattern} not found in {path}"
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)


# (what is planted, file, pattern, replacement, what the finding says)
FAULTS = [
    ("a DEPENDS pointing up", "framework/kernel/CMakeLists.txt", r"(vyn_add_library\(kernel DEPENDS)",
     r"\1 vyn_cellengine", r"vyn_kernel \(floor \d+\) DEPENDS on vyn_cellengine \(floor \d+\), which is not lower"),
    ("a floor not one above its DEPENDS", "CMakeLists.txt", r"^(\s*)(\d+)( framework/kernel)$",
     lambda m: f"{m.group(1)}{int(m.group(2)) + 1}{m.group(3)}", r"its DEPENDS put vyn_kernel on floor \d+"),
    ("a library without a row", "CMakeLists.txt", r"^\s*\d+ platform/locks\n", "",
     r"platform/locks/CMakeLists.txt: vyn_locks has no row in the floor table"),
    ("a row out of floor order", "CMakeLists.txt", r"^(\s*\d+ platform/services\n)((?:.*\n)*?\s*\d+ book\n)",
     r"\2\1", r"row 0 platform/services: below the row before it"),
    ("a README layout on another floor", "README.md", r"^(\s*)(\d+)(\s+framework/kernel/)",
     lambda m: f"{m.group(1)}{int(m.group(2)) + 1}{m.group(3)}", r"README.md:\d+: the layout lists framework/kernel"),
    ("a README layout without a row", "README.md", r"^\s*\d+\s+platform/win32/.*\n", "",
     r"README.md: the layout does not list platform/win32"),
    ("a test program linking up", "core/system/CMakeLists.txt", r"vyn_add_test\(system",
     "vyn_add_test(system DEPENDS vyn_book",
     r"core/system/CMakeLists.txt: its test program vyn_system_tests links vyn_book \(floor \d+\), not below"),
    ("a fuzz program linking up", "core/formula/CMakeLists.txt", r"(SOURCES fuzz/compile_fuzz.cpp DEPENDS)",
     r"\1 vyn_cellengine", r"its fuzz program core/formula/fuzz/compile_fuzz.cpp links vyn_cellengine \(floor \d+\)"),
    ("a test program linking up through a kit", "testsupport/formula/CMakeLists.txt",
     r"(vyn_add_testkit\(formula DEPENDS)", r"\1 vyn_udf",
     r"core/formula/CMakeLists.txt: its test program vyn_formula_tests links vyn_udf \(floor \d+\)"),
]

# (what is planted, the file that includes, the header it includes, what the finding says)
PLANTED_INCLUDES = [
    ("a test including another folder's test header", "core/system/tests/planted_test.cpp",
     "core/cellmgr/tests/store_cells.h", r"includes core/cellmgr/tests/store_cells.h of core/cellmgr's tests/"),
    ("a kit including a folder's test header", "testsupport/kernel/planted.h",
     "framework/kernel/tests/planted.h", r"includes framework/kernel/tests/planted.h of framework/kernel's tests/"),
    ("a fuzz helper including another folder's test header", "core/formula/fuzz/planted.h",
     "core/cellmgr/tests/store_cells.h", r"includes core/cellmgr/tests/store_cells.h of core/cellmgr's tests/"),
    ("a test including a kit it does not link", "core/system/tests/planted_test.cpp",
     "testsupport/store/linked_files.h", r"includes testsupport/store/linked_files.h, but core/system does not link vyn_kit_store"),
    ("a kit including a library it does not link", "testsupport/kernel/planted.h",
     "core/cellmgr/cellmgr.h", r"includes core/cellmgr/cellmgr.h, but testsupport/kernel does not link vyn_cellmgr"),
]

class CheckIncludesTest(unittest.TestCase):
    def run_check(self, tree):
        return subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)

    def test_the_tree_passes(self):
        with tempfile.TemporaryDirectory() as tree:
            copy_build_files(tree)
            result = self.run_check(tree)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_fault_fails(self):
        for what, path, pattern, replacement, finding in FAULTS:
            with self.subTest(what), tempfile.TemporaryDirectory() as tree:
                copy_build_files(tree)
                edit(os.path.join(tree, path), pattern, replacement)
                result = self.run_check(tree)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertRegex(result.stdout, finding)

    def test_each_planted_include_fails(self):
        for what, path, header, finding in PLANTED_INCLUDES:
            with self.subTest(what), tempfile.TemporaryDirectory() as tree:
                copy_build_files(tree)
                os.makedirs(os.path.join(tree, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(tree, path), "w", encoding="utf-8") as f:
                    f.write(f'#include "{header}"\n')
                result = self.run_check(tree)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertRegex(result.stdout, re.escape(path) + ":1: " + finding)


if __name__ == "__main__":
    unittest.main()

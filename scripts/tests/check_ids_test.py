#!/usr/bin/env python3
"""The id check against a copy of the tree's registry, floor table, library sources and menus.

The cases share one scratch copy of the root CMakeLists.txt, the registry's tables, the sources
of every floor table folder and the English menus and texts; each plants one fault, runs
scripts/check-ids over the copy and takes the fault out again. The unchanged copy passes, each
fault fails with a finding that names it; the scratch folder goes with the test class.
Usage: check_ids_test.py [source root]
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-ids")


def copy_tree(target):
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        table = re.search(r"\bset\s*\(\s*VYN_FLOORS\b([^)]*)\)", f.read()).group(1)
    shutil.copy(os.path.join(ROOT, "CMakeLists.txt"), target)
    for folder in re.sub(r"#[^\n]*", "", table).split()[1::2]:
        source = os.path.join(ROOT, folder)
        os.makedirs(os.path.join(target, folder), exist_ok=True)
        for name in os.listdir(source):
            if name.endswith((".h", ".cpp", ".c", ".def", ".inc")):
                shutil.copy(os.path.join(source, name), os.path.join(target, folder))
    menus = os.path.join(ROOT, "resources", "en")
    os.makedirs(os.path.join(target, "resources", "en"))
    for name in os.listdir(menus):
        if name.endswith((".menus", ".strings")):
            shutil.copy(os.path.join(menus, name), os.path.join(target, "resources", "en"))


def append(path, text):
    with open(path, "a", encoding="utf-8") as f:
        f.write(text)


# (what is planted, file, text appended, what the finding says)
FAULTS = [
    ("a trait value given twice", "framework/ids/traits.def",
     'VYN_TRAIT(kTKTraitPlanted, 0x01004E00, "framework/kernel")\n',
     r"kTKTraitPlanted defines 0x01004E00, which kTKIfaceView defines"),
    ("a member value given twice", "framework/ids/members.def",
     'VYN_MEMBER(kTKCmdPlanted, kTKIfaceView, 0x100, "framework/kernel")\n',
     r"kTKCmdPlanted defines 0x01004F00, which kTKCmdSelect defines"),
    ("a notice code given twice by one source", "framework/ids/notices.def",
     'VYN_NOTICE(kTKNoticePlanted, 0x6000001, "any object", "framework/kernel")\n',
     r"kTKNoticePlanted defines 0x06000001, which TKNoticeDeleted defines"),
    ("a name given twice", "framework/ids/classes.def",
     'VYN_CLASS(kTKViewDSetId, 0x01120800, "framework/kernel")\n',
     r"kTKViewDSetId is defined twice"),
    ("a member of no trait", "framework/ids/members.def",
     'VYN_MEMBER(kTKPropPlanted, kTKTraitNowhere, 0x01, "framework/kernel")\n',
     r"kTKPropPlanted names kTKTraitNowhere, which is no trait or class"),
    ("a member of a tool", "framework/ids/members.def",
     'VYN_MEMBER(kTKReqPlanted, kTKBareToolId, 0x01, "framework/kernel")\n',
     r"kTKReqPlanted names kTKBareToolId, which is no trait or class"),
    ("a row out of its folder's group", "framework/ids/tools.def",
     'VYN_TOOL(kTKPlantedToolId, 0x01040000, "platform/services")\n',
     r"kTKPlantedToolId of platform/services stands after the rows of \S+ \(rows go by owning folder"),
    ("an owner that is no folder", "framework/ids/tools.def",
     'VYN_TOOL(kTKPlantedToolId, 0x01040000, "nowhere")\n',
     r"kTKPlantedToolId is owned by nowhere, which is no folder of the floor table"),
    ("a constexpr id in library code", "framework/kernel/tkclass.h",
     "inline constexpr TKClassId kTKTraitPlanted = 0x01FC7E00;\n",
     r"framework/kernel/tkclass.h:\d+: kTKTraitPlanted defines an id outside the registry"),
    ("an enum id made by the class-id maker", "framework/kernel/tkobject.h",
     "enum : uint32_t { kTKPlantedClass = TKMakeClassId(5, 1) };\n",
     r"framework/kernel/tkobject.h:\d+: kTKPlantedClass defines an id outside the registry"),
    ("a #define id", "cellengine/cenotify.h", "#define kCEPlantedTrait 0x01300600\n",
     r"cellengine/cenotify.h:\d+: kCEPlantedTrait defines an id outside the registry"),
    ("an X-macro row with an id", "shell/vrdappl.h", "#define VRD_PLANTED(X) X(kVRDPlanted, 0x01006120)\n",
     r"shell/vrdappl.h:\d+: kVRDPlanted defines an id outside the registry"),
    ("a member made of a trait's id", "core/cellmgr/cmnames.h",
     "inline constexpr uint32_t kCMPlantedProp = kCETraitDocument | 0x40;\n",
     r"core/cellmgr/cmnames.h:\d+: kCMPlantedProp defines an id outside the registry"),
    ("a menu command by its value", "resources/en/shell.menus", "item 0x8099 text=kMenuNew call=0x01001500\n",
     r"resources/en/shell.menus:\d+: call=0x01001500 names no member of the registry"),
    ("a menu command of no member", "resources/en/book.menus", "item 0x8099 text=kMenuNew command=kBKPropPlanted set=1\n",
     r"resources/en/book.menus:\d+: command=kBKPropPlanted names no member of the registry"),
    ("a notice code in library code", "framework/windows/tkwapp.h",
     "inline constexpr uint32_t kTKNoticePlanted = 0x6000042;\n",
     r"framework/windows/tkwapp.h:\d+: kTKNoticePlanted defines an id outside the registry"),
    ("a notice code posted under a name of any form", "sheet/model/shlayer.h",
     "enum : uint32_t { kSHPlantedGone = 7 };\n"
     "inline void SHPlantedPost(TKcLinkIface* link) { link->PostNotice(kSHPlantedGone, 0); }\n",
     r"sheet/model/shlayer.h:\d+: kSHPlantedGone defines a notice code outside the registry"),
    ("a notice code a listener switches on", "sheet/views/shcellpane.cpp",
     "constexpr uint32_t kPlantedHeard = 0x42;\n"
     "uint32_t SHPlantedListener::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)\n{\n"
     "    switch (code) {\n    case kPlantedHeard:\n        return 1;\n    }\n    return 0;\n}\n",
     r"sheet/views/shcellpane.cpp:\d+: kPlantedHeard defines a notice code outside the registry"),
    ("a menu id of a tool's range in library code", "sheet/model/shmenus.h",
     "inline constexpr uint32_t kSHPlanted = 0x6800B;\n",
     r"sheet/model/shmenus.h:\d+: kSHPlanted defines an id outside the registry"),
    ("a framework menu item in library code", "shell/vrdmenustates.h",
     "enum : uint32_t { kVRDItemPlanted = 0x8043 };\n",
     r"shell/vrdmenustates.h:\d+: kVRDItemPlanted defines an id outside the registry"),
    ("a menu item by the number of its registry row", "resources/en/sheet.menus",
     "item 0x6800B entries=0x8030,-,0x68003\n",
     r"resources/en/sheet.menus:\d+: 0x68003 is the registry's kSHPopupCells: name it"),
    ("a menu item of no registry row", "resources/en/shell.menus",
     "item kTKMenuPlanted entries=0x8030\n",
     r"resources/en/shell.menus:\d+: the item kTKMenuPlanted names no menu of the registry"),
    ("a named string id copied as a hex constant", "shell/vrdappl.h",
     "inline constexpr uint32_t kVRDPlantedText = 0x0006022B;\n",
     r"shell/vrdappl.h:\d+: kVRDPlantedText copies the string id kStrFillListFour: name it"),
    ("a named string id copied as a decimal constant", "cellengine/cenotify.h",
     "inline constexpr uint32_t kCEPlantedOpen = 788998;\n",
     r"cellengine/cenotify.h:\d+: kCEPlantedOpen copies the string id kStrQualifierOpen: name it"),
    ("a member written as its number", "framework/windows/tkwrequest.cpp",
     "bool TKPlantedBold(uint32_t id) { return id == 0x1000A04; }\n",
     r"framework/windows/tkwrequest.cpp:\d+: 0x1000A04 is the registry's kSHPropTextBold: name it"),
    ("a trait written as its number", "sheet/model/shsheetprops.cpp",
     "void* TKPlantedCast(TKcObject* o) { return o->QueryIface(0x01007C00); }\n",
     r"sheet/model/shsheetprops.cpp:\d+: 0x01007C00 is the registry's \w+: name it"),
]


class CheckIdsTest(unittest.TestCase):
    """One scratch copy for the cases; each case plants its fault and takes it out again."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.tree = cls.scratch.name
        copy_tree(cls.tree)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_check(self):
        return subprocess.run([sys.executable, CHECK, self.tree], capture_output=True, text=True)

    @contextlib.contextmanager
    def planted(self, path, text):
        target = os.path.join(self.tree, path)
        with open(target, encoding="utf-8") as f:
            before = f.read()
        append(target, text)
        try:
            yield
        finally:
            with open(target, "w", encoding="utf-8") as f:
                f.write(before)

    def test_the_tree_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_fault_fails(self):
        for what, path, text, finding in FAULTS:
            with self.subTest(what), self.planted(path, text):
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertRegex(result.stdout, finding)

    def test_a_comment_a_use_or_a_request_code_is_no_definition(self):
        with self.planted("framework/kernel/tkclass.h",
                          "// kTKTraitPlanted = 0x01FC7E00 was its old value\n"
                          "inline bool TKIsPlanted(uint32_t id) { return id == 0x01FC7E00; }\n"
                          "inline constexpr uint32_t kTKPlantedRequest = 0x1000003;\n"
                          "inline constexpr uint32_t kTKPlantedFlags = 0x01000000 | 0x02000000 | 0x00180200;\n"
                          "inline const char* kTKPlantedText = \"TRAITS 0x01007C00\";\n"):
            result = self.run_check()
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_folder_of_the_upper_floors_is_checked_too(self):
        # The workbook's folder stands on the top floor; its ids are held to the registry as well.
        for text, name in [("inline constexpr uint32_t kBKPlanted = 0x01200600;\n", "kBKPlanted"),
                           ("enum : uint32_t { kBKMsgPlanted = 0x270400 };\n", "kBKMsgPlanted")]:
            with self.subTest(name), self.planted("book/bkids.h", text):
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertRegex(result.stdout, r"book/bkids.h:\d+: %s defines an id outside the registry" % name)


if __name__ == "__main__":
    unittest.main()

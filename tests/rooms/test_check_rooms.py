#!/usr/bin/env python3
"""The room check run on a copy of the tree with a planted include or file.

    test_check_rooms.py REPO
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = None


class CheckRooms(unittest.TestCase):
    def setUp(self):
        self.work = None
        self.reset()

    def reset(self):
        """A fresh copy of the tree: Classes/, the check and its table."""
        self.tearDown()
        self.work = tempfile.mkdtemp(prefix='rooms-')
        shutil.copytree(os.path.join(REPO, 'Classes'), os.path.join(self.work, 'Classes'))
        os.makedirs(os.path.join(self.work, 'scripts'))
        for name in ('check-rooms', 'rooms.txt'):
            shutil.copy(os.path.join(REPO, 'scripts', name), os.path.join(self.work, 'scripts', name))
        # What the check must tell apart from the library: the stand-ins and the peers.
        for outside in ('platform/java/JavaPart.h', 'sim/controller/Controller.h', 'platform/engine/Node.h'):
            path = os.path.join(self.work, outside)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, 'w').close()

    def tearDown(self):
        if self.work:
            shutil.rmtree(self.work)
            self.work = None

    def run_check(self):
        result = subprocess.run([sys.executable, os.path.join(self.work, 'scripts', 'check-rooms'),
                                 '--root', self.work], capture_output=True, text=True)
        return result.returncode, result.stdout

    def plant(self, rel, line, append=True):
        """Adds an include line at the end of a file of Classes/ (made when missing);
        returns the line number it got."""
        path = os.path.join(self.work, 'Classes', rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = ''
        if append and os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                text = f.read()
            if text and not text.endswith('\n'):
                text += '\n'
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text + line + '\n')
        return text.count('\n') + 1

    def test_the_tree_as_it_stands_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertEqual(out, '')

    def test_an_include_up_the_order_fails_with_file_line_and_include(self):
        cases = [
            # (file, planted include, the rooms named)
            ('config/ConfigDataManager.cpp', 'screens/mainmenu/MainScene.h', 'from room stores to room screens'),
            ('app/GameSceneManager.cpp', 'net/LoginService.h', 'from room framework to room net'),
            ('link/BlueService.h', 'program/ProgrammingData.h', 'from room links to room program'),
            ('net/NetRequest.cpp', 'screens/mainmenu/NoticeLayer.h', 'from room net to room screens'),
            ('bridge/JavaText.cpp', 'app/base/Md5.h', 'from room bridge to room base'),
            ('program/blocks/ElementBase.cpp', 'program/editor/ProgrammingScene.h',
             'from room program to room screens'),
            ('app/base/Md5.cpp', 'app/GameSceneManager.h', 'from room base to room framework'),
            ('screens/mainmenu/MainScene.cpp', 'screens/root/ScreenTable.h', 'from room screens to room root'),
        ]
        for rel, include, rooms in cases:
            with self.subTest(file=rel, include=include):
                self.reset()
                number = self.plant(rel, f'#include "{include}"')
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(f'Classes/{rel}:{number}: #include "{include}" runs up {rooms}', out)
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_an_include_written_otherwise_is_still_read(self):
        for line, named in [('#include "../screens/mainmenu/MainScene.h"', '../screens/mainmenu/MainScene.h'),
                            ('#include <screens/mainmenu/MainScene.h>', 'screens/mainmenu/MainScene.h'),
                            ('  #  include "screens/mainmenu/MainScene.h"  // indented', 'screens/mainmenu/MainScene.h')]:
            with self.subTest(line=line):
                self.reset()
                number = self.plant('config/ConfigDataManager.cpp', line)
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(f'Classes/config/ConfigDataManager.cpp:{number}: #include "{named}" runs up '
                              'from room stores to room screens', out)

    def test_an_include_down_or_within_a_room_passes(self):
        for rel, include in [('screens/mainmenu/MainScene.cpp', 'link/BlueService.h'),
                             ('link/BlueService.cpp', 'link/titlebar/QVBaseLayer.h'),
                             ('link/BlueService.cpp', 'config/ConfigDataManager.h'),
                             ('app/root/AppDelegate.cpp', 'screens/root/ScreenTable.h'),
                             ('net/LoginService.cpp', 'net/NetRequest.h')]:
            with self.subTest(file=rel, include=include):
                self.plant(rel, f'#include "{include}"')
                code, out = self.run_check()
                self.assertEqual(code, 0, out)

    def test_folders_still_to_come_are_checked(self):
        # A connection panel in its folder is a screen: the link may not include it.
        self.plant('link/panels/DevicePanel.h', '#pragma once', append=False)
        self.plant('sensors/SensorScene.cpp', '#include "net/NetRequest.h"', append=False)
        self.plant('cards/editor/CardScene.cpp', '#include "cards/ElementOperation.h"', append=False)
        self.plant('wireless/CarScene.cpp', '#include "mesh/WirelessBlueService.h"', append=False)
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        number = self.plant('link/BlueServiceReceive.cpp', '#include "link/panels/DevicePanel.h"')
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn(f'Classes/link/BlueServiceReceive.cpp:{number}: #include "link/panels/DevicePanel.h" '
                      'runs up from room links to room screens', out)

    def allow(self, line):
        """Adds an entry to the table's allowed forward declarations."""
        with open(os.path.join(self.work, 'scripts', 'rooms.txt'), 'a', encoding='utf-8') as f:
            f.write('[forward declarations]\n' + line + '\n')

    def test_a_forward_declaration_up_the_order_fails_with_file_line_and_class(self):
        cases = [
            # (file, planted line, the declaration as named, room and home of the class, own room)
            ('config/ConfigDataManager.h', 'class MainScene;', 'class MainScene',
             'room screens (Classes/screens/mainmenu/MainScene.h) in room stores'),
            ('net/NetRequest.cpp', 'struct NoticeLayer;', 'struct NoticeLayer',
             'room screens (Classes/screens/mainmenu/NoticeLayer.h) in room net'),
            ('app/base/Md5.h', 'namespace kit {\n}\nclass GameSceneManager;', 'class GameSceneManager',
             'room framework (Classes/app/GameSceneManager.h) in room base'),
            ('link/BlueServiceReceive.cpp', 'class ProgrammingData;  // the program room', 'class ProgrammingData',
             'room program (Classes/program/ProgrammingData.h) in room links'),
        ]
        for rel, line, name, rooms in cases:
            with self.subTest(file=rel, line=line):
                self.reset()
                number = self.plant(rel, line) + line.count('\n')
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(f'Classes/{rel}:{number}: {name}; declares a class of {rooms}', out)
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_a_forward_declaration_of_another_class_passes(self):
        for rel, line in [
                # Down the order and within the room.
                ('screens/mainmenu/MainScene.h', 'class BlueService;'),
                ('net/NetRequest.h', 'class LoginService;'),
                # Another namespace's class of the same name, and a class nested in a class.
                ('app/base/Md5.h', 'namespace engine {\nclass MainScene;\n}'),
                ('app/base/Md5.h', 'struct Holder {\n    class MainScene;\n};'),
                # Not a declaration at all.
                ('app/base/Md5.h', '// class MainScene;'),
                ('app/base/Md5.h', 'inline const char* name() { return "class MainScene;"; }'),
                ('app/base/Md5.h', 'inline const char* text() { return R"(}\nclass MainScene;\n{)"; }')]:
            with self.subTest(file=rel, line=line):
                self.reset()
                self.plant(rel, line)
                code, out = self.run_check()
                self.assertEqual(code, 0, out)

    def test_an_allowed_forward_declaration_passes_and_a_stale_one_fails(self):
        number = self.plant('config/ConfigDataManager.h', 'class MainScene;')
        self.allow('config/ConfigDataManager.h  MainScene  # the settings keep the main menu')
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        # The allowance is for that file only.
        other = self.plant('config/DataBaseManage.h', 'class MainScene;')
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn(f'Classes/config/DataBaseManage.h:{other}: class MainScene; declares', out)
        self.assertNotIn(f'ConfigDataManager.h:{number}', out)
        # An allowance that no longer matches a declaration is a line to remove.
        self.reset()
        self.allow('config/ConfigDataManager.h  MainScene  # the settings keep the main menu')
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertRegex(out, r'scripts/rooms.txt:\d+: Classes/config/ConfigDataManager.h no longer declares '
                              r'MainScene of a higher room; remove the line')

    def test_an_allowance_without_a_reason_is_refused(self):
        for line in ('config/ConfigDataManager.h  MainScene', 'config/ConfigDataManager.h  MainScene  #'):
            with self.subTest(line=line):
                self.reset()
                self.plant('config/ConfigDataManager.h', 'class MainScene;')
                self.allow(line)
                result = subprocess.run([sys.executable, os.path.join(self.work, 'scripts', 'check-rooms'),
                                         '--root', self.work], capture_output=True, text=True)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn('MainScene gives no reason', result.stderr)

    def keep_out(self, line):
        """Adds an entry to the table's kept-out headers."""
        with open(os.path.join(self.work, 'scripts', 'rooms.txt'), 'a', encoding='utf-8') as f:
            f.write('[kept out]\n' + line + '\n')

    def test_a_kept_out_header_fails_in_its_folder_and_passes_in_a_sub_folder_of_its_own(self):
        # The link's core draws no dialog; its title bar and connection panels do.
        for rel, refused in [('link/BlueService.cpp', True), ('link/sensors/SensorTool.h', True),
                             ('link/commands/QVCommand.cpp', True), ('link/titlebar/QVBaseLayer.h', False),
                             ('link/panels/BluePanelBase.h', False)]:
            with self.subTest(file=rel):
                self.reset()
                number = self.plant(rel, '#include "app/PopMenu.h"')
                code, out = self.run_check()
                if refused:
                    self.assertEqual(code, 1, out)
                    self.assertIn(f'Classes/{rel}:{number}: #include "app/PopMenu.h" is kept out of link', out)
                    self.assertEqual(len(out.splitlines()), 1, out)
                else:
                    self.assertEqual(code, 0, out)

    def test_a_kept_out_entry_that_cannot_be_trusted_is_refused(self):
        cases = [
            # (entry, what the check says, on stderr when the table is refused)
            ('link/  app/GameSceneManager.h', 'gives no reason', True),
            ('link/  app/GameSceneManager.h  #', 'gives no reason', True),
            ('link/BlueService.cpp  app/PopMenu.h  # a file', 'is not a folder', True),
            ('gadgets/  app/PopMenu.h  # no such room entry', 'gadgets/ has no room entry', True),
            ('link/  app/Gone.h  # gone', 'Classes/app/Gone.h no longer exists; remove the line', False),
        ]
        for line, said, refused in cases:
            with self.subTest(line=line):
                self.reset()
                self.keep_out(line)
                result = subprocess.run([sys.executable, os.path.join(self.work, 'scripts', 'check-rooms'),
                                         '--root', self.work], capture_output=True, text=True)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                if said:
                    self.assertIn(said, result.stderr if refused else result.stdout)

    def test_a_file_in_no_room_fails(self):
        self.plant('gadgets/Gadget.cpp', '#include "app/base/Md5.h"', append=False)
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn('Classes/gadgets/Gadget.cpp: in no room', out)

    def test_the_stand_ins_and_peers_stand_outside_the_library(self):
        for include in ('java/JavaPart.h', 'controller/Controller.h'):
            with self.subTest(include=include):
                self.reset()
                number = self.plant('link/BlueService.cpp', f'#include "{include}"')
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(f'Classes/link/BlueService.cpp:{number}: #include "{include}" '
                              'reaches outside the library', out)
        # The engine stand-in is what the library builds on.
        self.reset()
        self.plant('link/BlueService.cpp', '#include "engine/Node.h"')
        self.assertEqual(self.run_check()[0], 0)

    def test_a_table_that_cannot_be_trusted_is_refused(self):
        for line in ('app/base/    attic', 'app/base/    framework', 'app/base/'):
            with self.subTest(line=line):
                self.reset()
                with open(os.path.join(self.work, 'scripts', 'rooms.txt'), 'a', encoding='utf-8') as f:
                    f.write(line + '\n')
                code, _ = self.run_check()
                self.assertNotEqual(code, 0)

    def test_an_entry_for_a_single_file_or_class_is_refused(self):
        # Even with the room its folder gives it: a file's path alone tells its room.
        for line in ('app/base/Md5    base', 'app/base/Md5.h    base', 'link/BlueService.cpp    links'):
            with self.subTest(line=line):
                self.reset()
                table = os.path.join(self.work, 'scripts', 'rooms.txt')
                with open(table, 'a', encoding='utf-8') as f:
                    f.write(line + '\n')
                result = subprocess.run([sys.executable, os.path.join(self.work, 'scripts', 'check-rooms'),
                                         '--root', self.work], capture_output=True, text=True)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(f'{line.split()[0]} is not a folder', result.stderr)


if __name__ == '__main__':
    REPO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    unittest.main(verbosity=2)

#!/usr/bin/env python3
"""The length check run on small trees with planted files.

    test_check_length.py REPO
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = None
LIMIT = 1500


class CheckLength(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='length-')

    def tearDown(self):
        shutil.rmtree(self.work)

    def run_check(self, root):
        result = subprocess.run([os.path.join(REPO, 'scripts', 'check-length'), '--root', root],
                                capture_output=True, text=True)
        return result.returncode, result.stdout

    def plant(self, rel, lines):
        path = os.path.join(self.work, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(''.join('line %d\n' % i for i in range(lines)))

    def test_the_tree_as_it_stands_passes(self):
        code, out = self.run_check(REPO)
        self.assertEqual(code, 0, out)

    def test_code_past_the_limit_is_named(self):
        for rel in ('Classes/link/Long.cpp', 'platform/engine/Long.h', 'tests/app/test_long.cpp',
                    'scripts/check-long', 'cmake/Long.cmake', 'tests/rooms/test_long.py',
                    'tests/jvm/java/Long.java', 'sim/CMakeLists.txt', 'CMakeLists.txt'):
            with self.subTest(rel=rel):
                self.plant(rel, LIMIT)
                code, out = self.run_check(self.work)
                self.assertEqual(code, 0, out)
                self.plant(rel, LIMIT + 1)
                code, out = self.run_check(self.work)
                self.assertEqual(code, 1, out)
                self.assertIn('%s (%d lines)' % (rel, LIMIT + 1), out)
                os.remove(os.path.join(self.work, rel))

    def test_data_is_not_counted(self):
        for rel in ('resources/skin001/Scene/Long.json', 'resources/skin001/en/data.xml',
                    'resources/picture-table/long.tsv', 'fuzz/seeds/fuzz_zip_reader/seed1',
                    'scripts/rooms.txt', 'tests/support/texts/long.txt', 'build/asan/Long.cpp'):
            self.plant(rel, 3 * LIMIT)
        code, out = self.run_check(self.work)
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    REPO = os.path.abspath(sys.argv.pop(1))
    unittest.main()

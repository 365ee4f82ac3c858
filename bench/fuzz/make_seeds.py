#!/usr/bin/env python3
"""Writes the checked-in seed inputs of the fuzz targets from the test suite's own
fixtures and cases: the registry files of tests/fixtures/registry (each after a 0 byte:
no values set), the steps of tests/ui/action_steps_test.cpp, and the command lines of
tests/app/options_test.cpp (arguments separated by NUL). The board target reads
tests/boards and boards/ directly. Run from anywhere; existing seeds of the same name
are replaced, others (inputs the fuzzer found) are kept."""
import hashlib
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
FUZZ = ROOT / "bench" / "fuzz"


def c_literal(text):
    """The bytes of the body of a C++ string literal."""
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        n = text[i + 1]
        if n == "x":
            m = re.match(r"[0-9a-fA-F]+", text[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
            continue
        out += {"n": b"\n", "t": b"\t", "r": b"\r", "0": b"\0"}.get(n, n.encode())
        i += 2
    return bytes(out)


def write(corpus, name, data):
    corpus.mkdir(exist_ok=True)
    (corpus / name).write_bytes(data)


def short(data):
    return hashlib.sha1(data).hexdigest()[:12]


def registry():
    for reg in sorted((ROOT / "tests" / "fixtures" / "registry").glob("*.reg")):
        write(FUZZ / "registry_corpus", "fixture-" + reg.stem, b"\0" + reg.read_bytes())


def actions():
    test = (ROOT / "tests" / "ui" / "action_steps_test.cpp").read_text()
    found = [m.encode() for m in re.findall(r'R"\((.*?)\)"', test, re.S)]
    found += [c_literal(m) for m in re.findall(r'Refusal\{"\w+",\s*"((?:[^"\\]|\\.)*)"', test)]
    for data in found:
        write(FUZZ / "actions_corpus", "test-" + short(data), data)


def options():
    test = (ROOT / "tests" / "app" / "options_test.cpp").read_text()
    for words in re.findall(r'\{\{((?:"(?:[^"\\]|\\.)*",?\s*)+)\}', test):
        argv = [c_literal(w) for w in re.findall(r'"((?:[^"\\]|\\.)*)"', words)]
        data = b"\0".join(argv)
        write(FUZZ / "options_corpus", "test-" + short(data), data)


registry()
actions()
options()

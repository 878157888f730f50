#!/usr/bin/env python3
"""Writes wire_cases.inc: what the REST client must put on the wire, decided by Python's urllib.parse.quote and
json.dumps rather than by the client's own encoders. Run from this directory after changing the cases:
    python3 wire_oracle.py > wire_cases.inc
    python3 wire_oracle.py --check wire_cases.inc    # what the test run does: the file is up to date
"""
import json
import struct
import sys
from urllib.parse import quote

# Query parameters (name -> value): the query is the pairs in name order, both sides percent-encoded.
QUERIES = [
    ("BlankAndAmpersand", {"b": "x y", "a": "1&2"}),
    ("ReservedCharacters", {"q": "a/b?c=d#e+f;g,h:i@j"}),
    ("UnreservedStay", {"k-._~": "AZaz09-._~"}),
    ("EmptyValue", {"e": "", "f": "1"}),
    ("DelimitersInTheName", {"a=b&c": "d"}),
    ("NonAscii", {"name": "Gr\u00f6\u00dfe 50% \u4e2d\u6587 \u2713"}),
    ("PercentStays", {"p": "%41%"}),
]

# A value for the placeholder {id} of a template: inserted as one path segment, percent-encoded.
TEMPLATE = "/api/v1/device/screens/{id}/gamma"
PLACEHOLDERS = [
    ("Number", "5"),
    ("LargestId", "18446744073709551615"),
    ("Blank", "a b"),
    ("Slash", "x/y"),
    ("QueryMark", "1?a=2"),
    ("Braces", "{id}"),
    ("NonAscii", "\u00e4\u4e2d"),
    ("Percent", "%41"),
    ("DotsInAName", "a..b"),
]

# Body entries: (key, C++ type, value). Keys are paths of names joined by "."; empty names are dropped.
BODIES = [
    ("OneInt", [("value", "int", -5)]),
    ("NestedPaths", [("a.b", "int", 1), ("a.c", "bool", True), ("d", "std::string", "x")]),
    ("DeepAndTyped", [("screen.rgb.r", "unsigned char", 200), ("screen.rgb.g", "double", 0.5),
                      ("screen.name", "std::string", "LED 1"), ("screen.count", "unsigned int", 4000000000)]),
    ("Escapes", [("q", "std::string", 'he said "hi" \\ / \n\t\x01\x1f\x7f')]),
    ("NonAscii", [("text", "std::string", "Gr\u00f6\u00dfe \u2713 \u4e2d\u6587 \U0001F600")]),
    ("Doubles", [("a", "double", 0.1), ("b", "double", 2.0), ("c", "double", 1e-7), ("d", "double", 1.5e300),
                 ("e", "double", -0.0), ("f", "double", 123456789.125)]),
    ("FloatWidened", [("f", "float", 0.1)]),
    ("Lists", [("names", "std::vector<std::string>", ["a", "b c"]), ("none", "std::vector<int>", []),
               ("ids", "std::vector<unsigned long long>", [0, 18446744073709551615])]),
    ("WideIntegers", [("min", "long long", -9223372036854775808), ("max", "unsigned long long", 18446744073709551615)]),
    ("EmptyNamesDropped", [("a..b", "int", 1), (".c.", "bool", False)]),
    ("WrittenOutOfOrder", [("zeta", "int", 1), ("alpha", "int", 2), ("Mid", "int", 3), ("_", "int", 4)]),
]


def encode(text):
    return quote(text, safe="-._~")


def query(params):
    return "&".join(encode(k) + "=" + encode(v) for k, v in sorted(params.items()))


def python_value(kind, value):
    if kind == "float":
        return struct.unpack("f", struct.pack("f", value))[0]
    return value


def body(entries):
    document = None
    for key, kind, value in entries:
        names = [n for n in key.split(".") if n]
        if document is None:
            document = {}
        target = document
        for name in names[:-1]:
            target = target.setdefault(name, {})
        target[names[-1]] = python_value(kind, value)
    return json.dumps(document, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def cpp_string(text):
    """A C++ literal of the UTF-8 bytes of text: printable ASCII as it is, everything else as escapes."""
    out = '"'
    hex_escape = False
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if hex_escape and c in "0123456789abcdefABCDEF":
            out += '""'  # a hex escape would swallow the digit
        hex_escape = False
        if c in '"\\':
            out += "\\" + c
        elif 0x20 <= byte < 0x7f:
            out += c
        else:
            out += "\\x%02x" % byte
            hex_escape = True
    return out + '"'


def cpp_value(kind, value):
    if kind == "std::string":
        return "std::string(%s)" % cpp_string(value)
    if kind == "bool":
        return "true" if value else "false"
    if kind.startswith("std::vector<"):
        inner = kind[len("std::vector<"):-1]
        return "%s{%s}" % (kind, ", ".join(cpp_value(inner, v) for v in value))
    if kind == "double":
        return "%s" % repr(value)
    if kind == "float":
        return "%rf" % value
    if kind == "long long" and value == -9223372036854775808:
        return "std::numeric_limits<long long>::min()"
    if kind in ("unsigned long long",):
        return "%dULL" % value
    return "static_cast<%s>(%d)" % (kind, value)


def generate():
    lines = ["// Made by wire_oracle.py from Python's urllib.parse.quote and json.dumps; do not edit by hand."]
    lines.append("// Query cases: name, parameters, the query as urllib.parse.quote(safe='-._~') writes it.")
    lines.append("#ifdef WIRE_QUERY_CASES")
    for name, params in QUERIES:
        pairs = ", ".join("{%s, %s}" % (cpp_string(k), cpp_string(v)) for k, v in sorted(params.items()))
        lines.append("QueryCase {%s, {%s}, %s}," % (cpp_string(name), pairs, cpp_string(query(params))))
    lines.append("#endif")
    lines.append("// Placeholder cases: name, the value of {id} in %s, the path." % TEMPLATE)
    lines.append("#ifdef WIRE_PLACEHOLDER_CASES")
    for name, value in PLACEHOLDERS:
        lines.append("PlaceholderCase {%s, %s, %s}," % (cpp_string(name), cpp_string(value),
                                                       cpp_string(TEMPLATE.replace("{id}", encode(value)))))
    lines.append("#endif")
    lines.append("// Body cases: name, the value map, the body as json.dumps(sort_keys=True, separators=(',', ':'),")
    lines.append("// ensure_ascii=False) writes the same data.")
    lines.append("#ifdef WIRE_BODY_CASES")
    for name, entries in BODIES:
        inserts = " ".join("p.values.insert<%s>(%s, %s);" % (kind, cpp_string(key), cpp_value(kind, value))
                           for key, kind, value in entries)
        lines.append("BodyCase {%s, [](Parameters& p) { %s }, %s}," % (cpp_string(name), inserts,
                                                                     cpp_string(body(entries))))
    lines.append("#endif")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() != generate():
                sys.exit("%s is not what wire_oracle.py writes: run it again" % sys.argv[2])
    else:
        sys.stdout.write(generate())

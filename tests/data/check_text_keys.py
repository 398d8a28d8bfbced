#!/usr/bin/env python3
"""Checks the five text documents in content/ against tests/data/text_keys.txt.

The game joins the documents by plain concatenation behind its own XML declaration, so each part
must be a bare element (no declaration, no byte order mark). This script joins them the same way
and checks:

- every part is UTF-8, parses on its own and has the expected root element;
- the joined document parses and `main` has the five parts in the game's order;
- every key listed in text_keys.txt resolves and has non-empty `cn` and `en`;
- every cutscene entry listed with a count holds exactly that many non-blank lines, split at line
  feeds, in both languages (so no stray line feed at the start or end of its text);
- every entry of the labels, items, remarks, cutscenes, books and Western medicines is listed;
- each language text is exactly one CDATA section;
- remark and cutscene lines fit the subtitle bar (40 characters in Chinese, 80 in English);
- placeholders appear exactly where the game replaces them;
- the list of Chinese medicines names twenty distinct items of type "medicine";
- readable items and book entries correspond, and picture pages agree between the languages.

Usage: check_text_keys.py [REPO_ROOT]   (default: two directories above this file)
Exit status 0 when everything holds, 1 otherwise; each fault is printed on its own line.
"""

import re
import sys
import xml.dom.minidom
from pathlib import Path

PARTS = ["subtitle", "items", "labels", "medicine", "books"]
LANGS = ["cn", "en"]
MAX_LINE = {"cn": 40, "en": 80}
# Entries whose texts carry placeholders, and the placeholders each must carry.
PLACEHOLDERS = {
    "items/combine": {"{a}", "{b}"},
    "subtitle/dia/confirm_mix": {"{a}", "{b}"},
    "subtitle/dia/confirm_burn": {"{a}"},
    "subtitle/dia/confirm_abandon": {"{a}"},
    "subtitle/dia/game_passed": {"{number}"},
}
# Containers whose every child must be listed in the key file.
LISTED_CONTAINERS = ["labels", "items", "subtitle/dia", "subtitle/movie", "books", "medicine/westen"]
ITEM_FLAGS = {"use", "read", "open", "flip", "burn", "combine", "abandon", "burnable"}

faults = []


def fault(message):
    faults.append(message)


def elements(node):
    return [c for c in node.childNodes if c.nodeType == c.ELEMENT_NODE]


def child(node, name):
    for c in elements(node):
        if c.tagName == name:
            return c
    return None


def resolve(root, path):
    node = root
    for name in path.split("/"):
        node = child(node, name)
        if node is None:
            return None
    return node


def cdata_text(lang_node, where):
    """The text of a language element, which must be exactly one CDATA section."""
    kids = lang_node.childNodes
    if len(kids) != 1 or kids[0].nodeType != kids[0].CDATA_SECTION_NODE:
        fault(f"{where}: the text is not exactly one CDATA section")
        return "".join(k.data for k in kids if k.nodeType in (k.TEXT_NODE, k.CDATA_SECTION_NODE))
    return kids[0].data


def plain(html):
    return re.sub(r"<[^>]*>", "", html)


def read_parts(content):
    texts = []
    for name in PARTS:
        path = content / f"{name}.xml"
        try:
            raw = path.read_bytes()
        except OSError as e:
            fault(f"{path}: cannot be read ({e.strerror})")
            texts.append("")
            continue
        if raw.startswith(b"\xef\xbb\xbf"):
            fault(f"{path}: starts with a byte order mark")
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            fault(f"{path}: not UTF-8 ({e})")
            text = raw.decode("utf-8", "replace")
        if "<?xml" in text:
            fault(f"{path}: carries an XML declaration; the game puts its own in front of the joined text")
        try:
            doc = xml.dom.minidom.parseString(text.encode("utf-8"))
            if doc.documentElement.tagName != name:
                fault(f"{path}: root element is <{doc.documentElement.tagName}>, expected <{name}>")
        except Exception as e:  # the parser's own message says where
            fault(f"{path}: does not parse on its own: {e}")
        texts.append(text)
    return texts


def read_keys(path):
    keys = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split()
        if len(fields) == 1:
            keys.append((number, fields[0], None))
        elif len(fields) == 2 and fields[1].isdigit():
            keys.append((number, fields[0], int(fields[1])))
        else:
            fault(f"{path.name} line {number}: cannot read '{line}'")
    return keys


def check_book_language(node, where):
    pages = elements(node)
    if not pages:
        fault(f"{where}: no pages")
    for page in pages:
        if page.tagName == "text":
            if not cdata_text(page, f"{where}/text").strip():
                fault(f"{where}: empty text page")
        elif page.tagName == "img":
            if not page.getAttribute("src"):
                fault(f"{where}: picture page without src")
        else:
            fault(f"{where}: unknown page element <{page.tagName}>")
    return [p.getAttribute("src") for p in pages if p.tagName == "img"]


def check_entry(root, path, count):
    node = resolve(root, path)
    if node is None:
        fault(f"{path}: missing")
        return
    is_book = path.startswith("books/")
    pictures = {}
    for lang in LANGS:
        where = f"{path}/{lang}"
        lang_node = child(node, lang)
        if lang_node is None:
            fault(f"{where}: missing")
            continue
        if is_book:
            pictures[lang] = check_book_language(lang_node, where)
            continue
        if elements(lang_node):
            fault(f"{where}: holds elements instead of text")
            continue
        text = cdata_text(lang_node, where)
        if not text.strip():
            fault(f"{where}: empty")
            continue
        for mark in set(re.findall(r"\{[^}]*\}", text)) - PLACEHOLDERS.get(path, set()):
            fault(f"{where}: placeholder {mark} that the game does not replace")
        for mark in PLACEHOLDERS.get(path, set()):
            if mark not in text:
                fault(f"{where}: lacks the placeholder {mark}")
        if path.startswith("subtitle/dia/") and "\n" in text:
            fault(f"{where}: a remark must be one line")
        lines = text.split("\n")
        if count is not None and len(lines) != count:
            fault(f"{where}: {len(lines)} lines, expected {count}")
        if path.startswith("subtitle/") and path != "subtitle/movie/credits":
            for i, line in enumerate(lines, 1):
                if not line.strip():
                    fault(f"{where}: line {i} is blank")
                elif line != line.strip():
                    fault(f"{where}: line {i} has blanks at its start or end")
                if len(plain(line)) > MAX_LINE[lang]:
                    fault(f"{where}: line {i} has {len(plain(line))} characters (at most {MAX_LINE[lang]})")
    if is_book and len(pictures) == 2 and pictures["cn"] != pictures["en"]:
        fault(f"{path}: the two languages show different pictures")


def check_items_and_medicines(root):
    items = resolve(root, "items")
    medicine = resolve(root, "medicine")
    if items is None or medicine is None:
        return
    for item in elements(items):
        for name, value in item.attributes.items():
            if name in ITEM_FLAGS:
                if value != "true":
                    fault(f"items/{item.tagName}: attribute {name}=\"{value}\" (only \"true\" counts)")
            elif name == "type":
                if value != "medicine":
                    fault(f"items/{item.tagName}: unknown type \"{value}\"")
            elif name == "code":
                if value not in ("A", "B", "C"):
                    fault(f"items/{item.tagName}: code \"{value}\"")
            else:
                fault(f"items/{item.tagName}: unknown attribute {name}")
        if any(c in item.tagName for c in ",&=^"):
            fault(f"items/{item.tagName}: id holds a character that the saved game or mixtures use")
    chinese = child(medicine, "chinese")
    if chinese is None:
        fault("medicine/chinese: missing")
        return
    text = "".join(k.data for k in chinese.childNodes if k.nodeType in (k.TEXT_NODE, k.CDATA_SECTION_NODE))
    ids = text.split(",")
    if len(ids) != 20 or len(set(ids)) != 20:
        fault(f"medicine/chinese: {len(ids)} names, {len(set(ids))} distinct; expected 20 distinct")
    for herb in ids:
        entry = child(items, herb)
        if entry is None:
            fault(f"medicine/chinese: '{herb}' is not an item")
        elif entry.getAttribute("type") != "medicine" or entry.getAttribute("combine") != "true":
            fault(f"medicine/chinese: item '{herb}' is not a medicine that can be combined")
    readable = {i.tagName for i in elements(items) if i.getAttribute("read") == "true"}
    books = resolve(root, "books")
    pages = {b.tagName for b in elements(books)} if books is not None else set()
    for name in sorted(readable - pages):
        fault(f"items/{name}: offers Read but has no book")
    for name in sorted(pages - readable):
        fault(f"books/{name}: no item that offers Read")


def main():
    repo = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    texts = read_parts(repo / "content")
    joined = '<?xml version="1.0" encoding="utf-8"?><main>' + "".join(texts) + "</main>"
    try:
        root = xml.dom.minidom.parseString(joined.encode("utf-8")).documentElement
    except Exception as e:
        fault(f"the joined document does not parse: {e}")
        root = None
    keys = read_keys(repo / "tests" / "data" / "text_keys.txt")
    if root is not None:
        order = [e.tagName for e in elements(root)]
        if order != PARTS:
            fault(f"main holds {order}, expected {PARTS}")
        for container in LISTED_CONTAINERS:
            node = resolve(root, container)
            if node is None:
                fault(f"{container}: missing")
                continue
            seen = set()
            for entry in elements(node):
                if entry.tagName in seen:
                    fault(f"{container}/{entry.tagName}: appears twice")
                seen.add(entry.tagName)
        listed = {path for _, path, _ in keys}
        if len(listed) != len(keys):
            fault("text_keys.txt: a key is listed twice")
        for container in LISTED_CONTAINERS:
            node = resolve(root, container)
            for entry in elements(node) if node is not None else []:
                if f"{container}/{entry.tagName}" not in listed:
                    fault(f"{container}/{entry.tagName}: in the documents but not in text_keys.txt")
        for _, path, count in keys:
            check_entry(root, path, count)
        for path in PLACEHOLDERS:
            if path not in listed:
                fault(f"{path}: carries placeholders but is not listed")
        check_items_and_medicines(root)
    for message in faults:
        print(message)
    if faults:
        print(f"{len(faults)} fault(s)")
        return 1
    sections = {}
    for _, path, _ in keys:
        section = "/".join(path.split("/")[:2]) if path.startswith("subtitle/") else path.split("/")[0]
        sections[section] = sections.get(section, 0) + 1
    print("text documents ok: " + ", ".join(f"{s} {n}" for s, n in sections.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())

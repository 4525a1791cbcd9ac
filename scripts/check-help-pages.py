#!/usr/bin/python3
"""Checks the help pages as the IDE's browser will meet them.

    scripts/check-help-pages.py PAGES (--png DIR | --no-render) [--library FILE ...]
                                [--descriptions JSON]

Every file of PAGES must be an HTML page (no sub-folders; index.html among
them) that a strict HTML5 parser reads without an error, that loads
nothing from outside (no script, link, image, frame or url()), and whose
every link names a page of the folder and, after a '#', an id on it, or
else a page of Xojo's online reference.  Every page must be reachable
from index.html.  Each page must have the sections of its kind (the
body's data-page): a class, extension or module page its description,
sample code (a code block that is not empty), Compatibility (a row per
target) and See also; an extension page its conversion and its forms; an
interface page those four, its methods and the classes that implement
it; the global methods' page those four and its methods; the index
Compatibility.  Each member entry must show its signature, and each
parameter a type and a description; each enumeration its members with
their values, each structure its fields with their types.  The pages
must agree: a class an interface's page names as implementing it lists
the interface in its Interfaces section, and the reverse; the index has
a section Interfaces that links every interface page, and one Global
methods that links that page, when there are such pages.  Each page is then loaded by
headless Chromium (unless --no-render): its title as Chromium sees it
must be the page's own, and its screenshot (DIR/<page>.png) must show
more than a blank sheet.  With --library and --descriptions, no
description text may occur in a shipped library.  Prints one line per
fault and ends with "help pages: N pages checked; N checks, N failed".
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from urllib.parse import unquote, urlsplit

import html5lib
from PIL import Image

OUTSIDE_TAGS = {"script", "link", "img", "iframe", "frame", "object", "embed", "audio", "video",
                "source", "base", "picture", "svg"}
WIDTH, HEIGHT = 1024, 3600
# The only place a page may link to outside its folder.
REFERENCE = "https://documentation.xojo.com/"
# The sections each kind of page must have, by the body's data-page.
PAGE_SECTIONS = {
    "class": ["description", "sample-code", "compatibility", "see-also"],
    "extension": ["description", "conversion", "forms", "sample-code", "compatibility",
                  "see-also"],
    "module": ["description", "sample-code", "compatibility", "see-also"],
    "interface": ["description", "methods", "implemented-by", "sample-code", "compatibility",
                  "see-also"],
    "global-methods": ["description", "methods", "sample-code", "compatibility", "see-also"],
    "index": ["compatibility"],
}
# The sections that list types, with the two columns of each row.
TYPE_SECTIONS = {"enumerations": "a member and its value", "structures": "a field and its type"}


def text_of(element):
    return "".join(element.itertext()).strip()


def section_faults(tree):
    """The sections the page's kind asks for, and the shape of its member entries."""
    body = tree.find(".//body")
    kind = body.get("data-page") if body is not None else None
    if kind not in PAGE_SECTIONS:
        return [f"no known data-page on <body> ({kind!r})"]
    faults = []
    sections = {s.get("id"): s for s in tree.iter("section")}
    for wanted in PAGE_SECTIONS[kind]:
        section = sections.get(wanted)
        if section is None:
            faults.append(f"no section {wanted!r}")
            continue
        heading = section.find("h2")
        if heading is None or not text_of(heading):
            faults.append(f"section {wanted!r} has no heading")
        if wanted == "sample-code":
            blocks = section.findall("pre/code")
            if not blocks or not all(text_of(b) for b in blocks):
                faults.append("sample code without a code block")
        if wanted == "compatibility":
            rows = section.findall(".//tbody/tr")
            if not rows and "No target" not in text_of(section):
                faults.append("Compatibility names no target")
            for row in rows:
                cells = [text_of(c) for c in row.findall("td")]
                if len(cells) != 2 or not all(cells):
                    faults.append(f"Compatibility row {cells!r} is not a target and a version")
        if wanted == "see-also" and not section.findall(".//li/a"):
            faults.append("See also links nowhere")
    for wanted, shape in TYPE_SECTIONS.items():
        section = sections.get(wanted)
        if section is None:
            continue
        entries = [d for d in section.iter("div") if "type" in (d.get("class") or "").split()]
        if not entries:
            faults.append(f"section {wanted!r} lists nothing")
        for entry in entries:
            heading = entry.find("h3/code")
            if heading is None or not text_of(heading):
                faults.append(f"an entry of {wanted!r} without its declaration")
                continue
            rows = entry.findall(".//tbody/tr")
            if not rows and not entry.findall("p"):
                faults.append(f"{text_of(heading)}: no rows and nothing said")
            for row in rows:
                cells = [text_of(c) for c in row.findall("td")]
                if len(cells) != 2 or not all(cells):
                    faults.append(f"{text_of(heading)}: row {cells!r} is not {shape}")
    if "interfaces" in sections and kind == "class" and not sections["interfaces"].findall(".//li/a"):
        faults.append("section 'interfaces' links no interface")
    for entry in tree.iter("div"):
        if "member" not in (entry.get("class") or "").split():
            continue
        heading = entry.find("h3/code")
        if heading is None or not text_of(heading):
            faults.append("a member entry without its signature")
            continue
        name = text_of(heading)
        for row in entry.findall(".//tbody/tr"):
            cells = [text_of(c) for c in row.findall("td")]
            if len(cells) != 3 or not all(cells):
                faults.append(f"{name}: parameter row {cells!r} lacks a type or a description")
    return faults


def local_links(section):
    """The pages of the folder that the section's links name."""
    out = set()
    for a in section.iter("a") if section is not None else []:
        href = a.get("href") or ""
        if not href.startswith(REFERENCE) and not urlsplit(href).scheme:
            out.add(unquote(urlsplit(href).path))
    return out


def agreement_faults(trees):
    """Where two pages disagree: interfaces and the classes that implement
    them, the index and the interface and global methods' pages."""
    def kind(tree):
        body = tree.find(".//body")
        return body.get("data-page") if body is not None else None

    def section(tree, wanted):
        return next((s for s in tree.iter("section") if s.get("id") == wanted), None)

    faults = []
    interfaces = [n for n, t in trees.items() if kind(t) == "interface"]
    implemented = {n: local_links(section(trees[n], "implemented-by")) for n in interfaces}
    for name, tree in trees.items():
        if kind(tree) != "class":
            continue
        listed = local_links(section(tree, "interfaces"))
        for interface in interfaces:
            if (name in implemented[interface]) != (interface in listed):
                faults.append(f"{name} and {interface} disagree on whether it implements it")
    index = trees.get("index.html")
    if index is not None:
        for wanted, pages in (("interfaces", interfaces),
                              ("global-methods", [n for n, t in trees.items()
                                                  if kind(t) == "global-methods"])):
            linked = local_links(section(index, wanted))
            for page in pages:
                if page not in linked:
                    faults.append(f"index.html: no link to {page} in section {wanted!r}")
    return faults


def parse(path):
    """The page's tree, or raises ValueError naming the first parse error and its place."""
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    with open(path, "rb") as f:
        try:
            return parser.parse(f, transport_encoding="utf-8")
        except html5lib.html5parser.ParseError as error:
            if parser.errors:
                (line, column), code, _ = parser.errors[0]
                raise ValueError(f"line {line}, column {column}: {error} ({code})") from None
            raise ValueError(str(error)) from None


def page_faults(name, tree, pages, ids):
    faults = []
    html = tree if tree.tag == "html" else tree.find(".//html")
    if html is None or html.get("lang") is None:
        faults.append("no <html lang>")
    if tree.find(".//head/meta[@charset]") is None:
        faults.append("no <meta charset>")
    title = tree.find(".//head/title")
    if title is None or not (title.text or "").strip():
        faults.append("no title")
    if tree.find(".//h1") is None:
        faults.append("no <h1>")
    for element in tree.iter():
        if element.tag in OUTSIDE_TAGS:
            faults.append(f"<{element.tag}> element")
        for attribute in ("src", "srcset", "data", "background", "poster"):
            if element.get(attribute) is not None:
                faults.append(f"{attribute}= on <{element.tag}>")
        if element.tag == "style" and re.search(r"url\(|@import", element.text or ""):
            faults.append("url() or @import in the style")
        if element.get("style") and "url(" in element.get("style"):
            faults.append("url() in a style attribute")
    links = []
    for a in tree.iter("a"):
        href = a.get("href")
        if href is None:
            continue
        parts = urlsplit(href)
        if href.startswith(REFERENCE):
            continue
        if parts.scheme or parts.netloc or "/" in parts.path or "\\" in parts.path:
            faults.append(f"link {href!r} leaves the folder")
            continue
        target = unquote(parts.path) or name
        if target not in pages:
            faults.append(f"link {href!r}: no page {target}")
            continue
        if parts.fragment and parts.fragment not in ids[target]:
            faults.append(f"link {href!r}: no id {parts.fragment!r} on {target}")
            continue
        links.append(target)
    faults += section_faults(tree)
    return faults, links, (title.text or "").strip() if title is not None else ""


def render(chromium, profile, path, png):
    base = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
            "--no-first-run", f"--user-data-dir={profile}",
            # Nothing from outside: any name the page asked for would not resolve.
            "--host-resolver-rules=MAP * ~NOTFOUND", f"--window-size={WIDTH},{HEIGHT}"]
    url = "file://" + os.path.abspath(path)
    dom = subprocess.run(base + ["--dump-dom", url], capture_output=True, text=True, timeout=120)
    if dom.returncode != 0:
        return None, f"chromium --dump-dom exited {dom.returncode}: {dom.stderr.strip()[-300:]}"
    shot = subprocess.run(base + [f"--screenshot={png}", url], capture_output=True, text=True,
                          timeout=120)
    if shot.returncode != 0 or not os.path.isfile(png):
        return None, f"chromium --screenshot exited {shot.returncode}: {shot.stderr.strip()[-300:]}"
    return dom.stdout, None


def blank(png):
    with Image.open(png) as image:
        image = image.convert("L")
        if image.size != (WIDTH, HEIGHT):
            return f"screenshot is {image.size[0]}x{image.size[1]}, not {WIDTH}x{HEIGHT}"
        histogram = image.histogram()
        inked = sum(histogram[:200])  # pixels clearly darker than the page
        if inked < 2000:
            return f"screenshot shows almost nothing ({inked} dark pixels)"
    return None


def description_texts(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    texts = []

    def walk(value):
        if isinstance(value, str):
            texts.append(value)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, dict):
            for v in value.values():
                walk(v)
    walk(data)
    # Long texts only: a short one ("The tag of the segment") could occur by chance.
    return [t for t in texts if len(t) >= 40]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pages")
    output = ap.add_mutually_exclusive_group(required=True)
    output.add_argument("--png")
    output.add_argument("--no-render", action="store_true",
                        help="parse and follow the pages only, without Chromium")
    ap.add_argument("--library", action="append", default=[])
    ap.add_argument("--descriptions")
    args = ap.parse_args()

    checked = failed = 0

    def report(what, faults):
        nonlocal checked, failed
        checked += 1
        if faults:
            failed += 1
            for fault in faults:
                print(f"{what}: {fault}")

    entries = sorted(os.listdir(args.pages))
    pages = [e for e in entries if e.endswith(".html") and os.path.isfile(os.path.join(args.pages, e))]
    others = [e for e in entries if e not in pages]
    report("folder", [f"{e} is not an HTML page" for e in others] +
           ([] if "index.html" in pages else ["no index.html"]))

    trees, ids, parse_faults = {}, {}, {}
    for name in pages:
        try:
            trees[name] = parse(os.path.join(args.pages, name))
            ids[name] = {e.get("id") for e in trees[name].iter() if e.get("id") is not None}
        except ValueError as error:
            parse_faults[name] = f"not valid HTML: {error}"
            ids[name] = set()

    linked, titles = {"index.html"}, {}
    for name in pages:
        if name in parse_faults:
            report(name, [parse_faults[name]])
            continue
        faults, links, titles[name] = page_faults(name, trees[name], set(pages), ids)
        if name == "index.html":
            linked.update(links)
        report(name, faults)
    report("index.html links", [f"{p} is not linked from index.html" for p in pages
                                if p not in linked])
    report("pages together", agreement_faults(
        {name: tree for name, tree in trees.items() if name not in parse_faults}))

    chromium = shutil.which("chromium")
    if args.png:
        os.makedirs(args.png, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        for name in pages if args.png else []:
            png = os.path.join(args.png, name[:-len(".html")] + ".png")
            if os.path.exists(png):
                os.remove(png)
            if chromium is None:
                report(f"{name} in chromium", ["chromium is not installed"])
                continue
            dom, error = render(chromium, profile, os.path.join(args.pages, name), png)
            faults = [error] if error else []
            if dom is not None:
                seen = re.search(r"<title>(.*?)</title>", dom, re.S)
                expected = titles.get(name)  # none when the parse failed
                if expected is not None and (
                        seen is None or html.unescape(seen.group(1)).strip() != expected):
                    faults.append("chromium did not show the page's own title")
                shown = blank(png)
                if shown:
                    faults.append(shown)
            report(f"{name} in chromium", faults)

    if args.descriptions:
        texts = description_texts(args.descriptions)
        for library in args.library:
            with open(library, "rb") as f:
                data = f.read()
            report(f"{os.path.basename(library)} without descriptions",
                   [f"holds the description {t[:50]!r}..." for t in texts
                    if t.encode("utf-8") in data])

    print(f"help pages: {len(pages)} pages checked; {checked} checks, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

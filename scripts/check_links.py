#!/usr/bin/env python3
"""Checks that each folder links what its files include: no more, no less.

A folder of src/, tests/, bench/ or fuzz/ names in its CMakeLists.txt exactly
- the project library of each `#include "<folder>/..."` (src/platform/qt/ and src/lookup/tmdb/ are libraries of their own),
- the support library of each header of tests/support and bench/ it includes,
- SQLite for <sqlite3.h>, GoogleTest for <gtest/...>, Google Benchmark for <benchmark/...>,
- the Qt modules of its Qt headers, leaving out a module that another named one brings
  (Widgets brings Gui and Core; Gui, Network and Test bring Core).
A folder that builds several support libraries (tests/support, bench/) is checked per library over
the files it lists. Run by scripts/check; prints each difference and exits 1 if there is one.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
qt_include_roots = [pathlib.Path(p) for p in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6")]
qt_brings = {
    "Qt6::Core": set(),
    "Qt6::Gui": {"Qt6::Core"},
    "Qt6::Widgets": {"Qt6::Gui", "Qt6::Core"},
    "Qt6::Network": {"Qt6::Core"},
    "Qt6::Test": {"Qt6::Core"},
}

# Include prefixes of the project's libraries, the longest first.
project_libraries = {f"{path.name}/": f"flickshelf_{path.name}" for path in (root / "src").iterdir() if path.is_dir()}
project_libraries["bootstrap/"] = "flickshelf_bootstrap_routines"
project_libraries["platform/qt/"] = "flickshelf_platform_qt"
project_libraries["lookup/tmdb/"] = "flickshelf_tmdb"
project_prefixes = sorted(project_libraries, key=len, reverse=True)

# Headers of the support libraries, included without a folder.
support_headers = {
    "FixtureHttpServer.h": "flickshelf_fixtureserver",
    "FixtureHttpsServer.h": "flickshelf_httpsfixture",
    "InMemoryKeyValueStore.h": "flickshelf_fakes",
    "SilentDialogs.h": "flickshelf_fakes",
    "LogCapture.h": "flickshelf_testsupport",
    "ScriptedDialogs.h": "flickshelf_testsupport",
    "TestFiles.h": "flickshelf_testsupport",
    "BenchReport.h": "flickshelf_benchsupport",
    "FillerText.h": "flickshelf_benchsupport",
}
# Libraries of other headers, by the first part of the header's path.
other_headers = {"sqlite3.h": "SQLite::SQLite3", "qt6keychain": "Qt6Keychain::Qt6Keychain", "gtest": "GTest::gtest", "gmock": "GTest::gmock",
                 "benchmark": "benchmark::benchmark"}
# What flickshelf_test() and flickshelf_benchmark() link by themselves.
implicit_links = {"tests": {"flickshelf_testsupport", "GTest::gtest"},
                  "bench": {"flickshelf_benchsupport", "benchmark::benchmark"}}
# Folders whose files are not compiled against the links of their CMakeLists.txt: the Windows
# store is cross-compiled from its sources by the Wine test; the others hold no C++.
skipped_folders = {"tests/wine", "tests/e2e", "tests/package"}
# The registry API of the Windows store, linked for its calls rather than for a header.
exempt_links = {"advapi32"}

known_libraries = set(project_libraries.values()) | set(support_headers.values()) | set(qt_brings)
known_libraries |= set(other_headers.values()) | exempt_links
include_pattern = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
token_pattern = re.compile(r"[\w:]+")


def qt_module_of(header):
    for include_root in qt_include_roots:
        for module in qt_brings:
            if (include_root / module.replace("Qt6::", "Qt") / header).is_file():
                return module
    return None


def libraries_included_by(path):
    needed = set()
    for quote, header in include_pattern.findall(path.read_text(encoding="utf-8")):
        if quote == '"':
            prefix = next((p for p in project_prefixes if header.startswith(p)), None)
            if prefix:
                needed.add(project_libraries[prefix])
            elif header in support_headers:
                needed.add(support_headers[header])
        elif header.split("/")[0] in other_headers:
            needed.add(other_headers[header.split("/")[0]])
        elif module := qt_module_of(header):
            needed.add(module)
    return needed


def without_brought_qt_modules(libraries):
    brought = set().union(*(qt_brings.get(library, set()) for library in libraries))
    return libraries - brought


def compare(name, needed, linked, differences):
    needed = without_brought_qt_modules(needed)
    linked = linked - exempt_links
    differences += [f"{name}: includes {library} but does not link it" for library in sorted(needed - linked)]
    differences += [f"{name}: links {library} but includes nothing of it" for library in sorted(linked - needed)]


def cmake_text(path):
    return re.sub(r"#.*", "", path.read_text(encoding="utf-8"))


def linked_in(text):
    # A function's name is no link: flickshelf_library(...), flickshelf_test(...).
    return {token for token in token_pattern.findall(re.sub(r"\b\w+\(", "(", text)) if token in known_libraries}


def own_files(folder, sources):
    """The files of a target: each source and the header beside it."""
    files = set()
    for source in sources:
        files |= {path for path in (folder / source, (folder / source).with_suffix(".h")) if path.is_file()}
    return files


def folder_sources(folder, own_subfolders):
    for path in folder.rglob("*"):
        if path.suffix in (".cpp", ".h") and not any(sub in path.parents for sub in own_subfolders):
            yield path


def check_support_libraries(cmake_file, differences):
    """Each add_library(<name> STATIC <files>) with its target_link_libraries(<name> ...)."""
    folder = cmake_file.parent
    text = cmake_text(cmake_file)
    for library, sources in re.findall(r"add_library\((\w+) STATIC([^)]*)\)", text):
        files = own_files(folder, sources.split())
        # A header-only stand-in belongs to the library that names it.
        files |= {folder / header for header, owner in support_headers.items() if owner == library and (folder / header).is_file()}
        needed = set().union(*(libraries_included_by(path) for path in files)) - {library}
        links = re.search(rf"target_link_libraries\({library}\s+\w+([^)]*)\)", text)
        compare(f"{folder.relative_to(root)} ({library})", needed, linked_in(links.group(1)) if links else set(), differences)


def main():
    if not any(path.is_dir() for path in qt_include_roots):
        print("check_links.py: no Qt 6 headers found in " + ", ".join(map(str, qt_include_roots)))
        return 2
    differences = []
    check_support_libraries(root / "tests/support/CMakeLists.txt", differences)
    check_support_libraries(root / "bench/CMakeLists.txt", differences)
    for top in ("src", "tests", "bench", "fuzz"):
        for cmake_file in sorted((root / top).rglob("CMakeLists.txt")):
            folder = cmake_file.parent
            name = str(folder.relative_to(root))
            if folder == root / top or name in skipped_folders or name == "tests/support":
                continue
            own_subfolders = [sub.parent for sub in folder.rglob("*/CMakeLists.txt")]
            text = cmake_text(cmake_file)
            defined = {f"flickshelf_{name}" for name in re.findall(r"flickshelf_library\((\w+)", text)}
            # A program beside the folder's library or test (the program's main, a test's child
            # process) is checked over its own files against its own links.
            program_files = set()
            for program, sources in re.findall(r"add_executable\((\w+)([^)]*)\)", text):
                files = own_files(folder, sources.split())
                links = re.search(rf"target_link_libraries\({program}\s+\w+([^)]*)\)", text)
                needed = set().union(*(libraries_included_by(path) for path in files))
                compare(f"{name} ({program})", needed, linked_in(links.group(1)) if links else set(), differences)
                program_files |= files
                text = text.replace(links.group(0), "") if links else text
            sources = set(folder_sources(folder, own_subfolders)) - program_files
            needed = set().union(*(libraries_included_by(path) for path in sources))
            needed -= defined | implicit_links.get(top, set())
            compare(name, needed, linked_in(text) - defined, differences)
    for line in differences:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())

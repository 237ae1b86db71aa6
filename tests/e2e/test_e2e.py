#!/usr/bin/env python3
"""End-to-end flows of the real program: real X input, real sockets, checks from outside.

Each flow runs in its own Session (virtual X server, fixture web, data folder) and keeps one
screenshot per step in <artifacts>/<flow>/. Run one flow with --flow NAME, or all of them.
"""

import argparse
import os
import signal
import sys
import time
import traceback

from harness import (ACTIVE_TAB, CAPTION, HIGHLIGHT_LINE, INACTIVE_TAB, LABELS, ROOT_KEY, TLS_DIR, WAIT_LIMIT,
                     WELCOME_GREEN, Image, Session, check, fixture_web, movie_facts, png_colour, wait_until)

TABS = ("PLOT", "CAST", "REVIEWS")
FOLDER_PICKER = "Select Folder which contains your movies"
FILE_DIALOG = "Reelnook - Select File"
PROGRESS = "Flickshelf - Grabbing movie information... (%d/%d) %d%%"
WHITE = (255, 255, 255)

# The movie folder: files in the top folder and two levels below, plus what the scan must leave
# out (another file type, a hidden file, a name already listed from another folder).
MOVIE_FILES = [
    "Night Train.avi", "Harbour Lights.AVI", "The Long Goodbye.avi",
    "Classics/Paper Moonrise.avi", "Classics/A Quiet Street.avi", "Classics/Silent Era/Reel One.avi",
    "New/Second Helpings.avi", "New/Unfindable Home Video.avi",
]
LEFT_OUT = ["notes.txt", ".Hidden Extra.avi", "Classics/Night Train.avi"]
UNFINDABLE = "Unfindable Home Video.avi"  # the fixture web's search finds nothing for it


def make_movie_folder(session, files=MOVIE_FILES):
    root = session.path("Movies")
    for name in files + LEFT_OUT:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\0" * 4096)
    return root


def file_name(path):
    return path.rsplit("/", 1)[-1]


def findable():
    return [file_name(p) for p in MOVIE_FILES if file_name(p) != UNFINDABLE]


def poster_colours():
    colours = {name: movie_facts(name)["colour"] for name in findable()}
    check(len(set(colours.values())) == len(colours), "two fixture movies share a poster colour")
    return colours


# What the window shows, read from its pixels.
def shown_poster(program, image):
    """The colour that fills most of the movie list: its poster, or white without one."""
    counts = image.colours(*program.layout().box(program.layout().list_rect(), inset=4))
    return max(counts, key=counts.get)


def shown_movie(program, image):
    colour = shown_poster(program, image)
    names = [name for name, c in poster_colours().items() if c == colour]
    return names[0] if names else None


def label_colour(program, image, caption):
    counts = image.colours(*program.layout().box(LABELS[caption], inset=4))
    return max(counts, key=counts.get)


def active_tab(program, image):
    active = [tab for tab in TABS if label_colour(program, image, tab) == ACTIVE_TAB]
    inactive = [tab for tab in TABS if label_colour(program, image, tab) == INACTIVE_TAB]
    return active[0] if len(active) == 1 and len(inactive) == 2 else None


def framed_label(program, image):
    """The label that the blue highlight frame surrounds."""
    def blue_around(caption):
        left, top, right, bottom = program.layout().box(LABELS[caption])
        return image.colours(left - 4, top - 4, right + 4, bottom + 4).get(HIGHLIGHT_LINE, 0)
    counts = {caption: blue_around(caption) for caption in LABELS}
    best = max(counts, key=counts.get)
    return best if counts[best] > 100 and sorted(counts.values())[-2] * 4 < counts[best] else None


def pane_box(program):
    return program.layout().box(program.layout().pane_rect(), inset=4)


def pane_ink(program, image):
    """How many dark (text) pixels the information pane shows."""
    counts = image.colours(*pane_box(program))
    return sum(n for colour, n in counts.items() if sum(colour) < 3 * 100)


def pane_pixels(program, image):
    return image.crop_bytes(*pane_box(program))


def welcome_shown(program, image):
    return image.colours(*pane_box(program)).get(WELCOME_GREEN, 0) > 20


def showing(program, movie, tab):
    """A probe: the window shows this movie's poster, this tab active and text in the pane."""
    def probe(image):
        return (shown_movie(program, image) == movie and active_tab(program, image) == tab
                and pane_ink(program, image) > 200 and not welcome_shown(program, image))
    return probe


# Steps a user takes.
def wait_started(session, program):
    wait_until("the start-up settings in the store",
               lambda: {"font", "fontsize", "programfiles"} <= session.store.settings().keys(),
               session.store.settings)


def type_into(program, dialog, text, step):
    """Types into a dialog's focused field once it is drawn; keeps a screenshot with the text."""
    before = program.wait_settled(dialog)
    program.type_text(text, window=dialog)
    program.wait_for_image("the typed text in the dialog", lambda image: image.pixels != before.pixels,
                           window=dialog)
    program.session.keep(step, program.wait_settled(dialog))


def answer(program, title, keys, step):
    dialog = program.wait_for_dialog(title)
    program.session.keep(step, program.wait_settled(dialog))
    program.key(*keys, window=dialog)
    program.wait_dialog_closed(dialog)


def add_movies(session, program, folder, grab):
    program.click(program.layout().centre(program.layout().add_movies_rect()))
    picker = program.wait_for_dialog(FOLDER_PICKER)
    type_into(program, picker, folder, "folder-picker")
    program.key("Return", window=picker)
    program.wait_dialog_closed(picker)
    answer(program, CAPTION, ["alt+y" if grab else "alt+n"], "grab-question")


def wait_records_complete(session):
    def complete():
        return all(session.store.record(name).get("reviews") for name in findable())
    wait_until("a complete record for every findable movie", complete,
               lambda: {name: sorted(session.store.record(name)) for name in findable()})


def filled_library(session, files=MOVIE_FILES):
    """A started program whose library holds the movie folder, every movie grabbed."""
    folder = make_movie_folder(session, files)
    session.start_display()
    session.start_web()
    program = session.start_program()
    wait_started(session, program)
    add_movies(session, program, folder, grab=True)
    wait_records_complete(session)
    program.wait_for_caption(CAPTION)
    return program, folder


def library_order(session):
    movies = session.store.settings().get("movies", "")
    return movies.split("|") if movies else []


def exit_from_menu(program):
    program.menu_path("File", ["Down", "Return"])
    check(program.wait_until_ended() == 0, "the program did not end cleanly after File > Exit")


def searches(session):
    return [path for host, path in session.requests() if path.startswith("/search?q=")]


# The flows.
def flow_first_start_and_grab(session):
    """Empty store, welcome text, Add Movies over a folder tree and the batch grab's progress."""
    folder = make_movie_folder(session)
    session.start_display()
    session.start_web("--hold-searches")
    program = session.start_program()
    wait_started(session, program)
    image = program.wait_for_image("the welcome text", lambda image: welcome_shown(program, image))
    session.keep("welcome", image)
    settings = session.store.settings()
    check((settings["font"], settings["fontsize"], settings["programfiles"]) == ("Arial", "8", "/usr/"),
          "first start stored %r" % settings)
    check("poster" not in settings, "first start wrote the poster setting")
    check(program.caption() == CAPTION, "caption at rest is %r" % program.caption())
    check(active_tab(program, image) == "PLOT" and framed_label(program, image) == "RANDOM",
          "first start: PLOT active and RANDOM framed")
    check(shown_poster(program, image) == WHITE, "an empty library shows no poster")
    check(session.requests() == [], "first start went to the web: %r" % session.requests())

    add_movies(session, program, folder, grab=True)
    settings = session.store.settings()
    check(settings.get("dirs2scan") == folder, "dirs2scan is %r" % settings.get("dirs2scan"))
    order = library_order(session)
    check(sorted(order) == sorted(os.path.join(folder, p) for p in MOVIE_FILES),
          "the scan listed %r" % order)
    check(order[-1].endswith("Reel One.avi") and all("/" not in os.path.relpath(p, folder) for p in order[:3]),
          "the scan is not breadth first: %r" % order)

    # Every search waits at the fixture web until released: the caption must show that movie's
    # turn meanwhile, with the percentage rounded half to even (3 of 8 is 38 %).
    total = len(MOVIE_FILES)
    for turn in range(1, total + 1):
        wait_until("search %d of the batch" % turn, lambda: len(searches(session)) >= turn,
                   lambda: searches(session))
        expected = PROGRESS % (turn, total, round(turn * 100 / total))
        program.wait_for_caption(expected)
        if turn in (1, 3, total):
            program.screenshot("grabbing-%d" % turn)
        session.release_search()
    program.wait_for_caption(CAPTION)
    wait_records_complete(session)
    check(program.other_windows() == [], "the batch left a window open: %r" % program.other_windows())
    program.screenshot("grabbed")

    for name in findable():
        facts, record = movie_facts(name), session.store.record(name)
        # The rating is the three characters after the page's rating marker: "7.8/10" gives "7.8";
        # a cast name of 30 characters is followed by "..." and the character.
        exact = {"title": facts["title"], "rating": facts["rating"][:3]}
        within = {"synopsis": facts["synopsis"].strip(), "cast": "Carla Someone-With-A-Long-Name...Dr. Night",
                  "plot": "When the last train leaves", "reviews": "A quiet gem"}
        for value, expected in exact.items():
            check(record.get(value) == expected, "%s: %s %r, expected %r" % (name, value, record.get(value), expected))
        for value, expected in within.items():
            check(expected in record.get(value, ""), "%s: %s %r lacks %r" % (name, value, record.get(value), expected))
        poster = record.get("picture", "")
        check(os.path.dirname(poster) == session.thumbs and png_colour(poster) == facts["colour"],
              "%s: poster %r is not the fixture's image in %s" % (name, poster, session.thumbs))
    check(session.store.record(UNFINDABLE).get("title", "") == "", "the unfindable movie got a title")
    paths = [path for _, path in session.requests()]
    check(len(searches(session)) == total and len(set(paths)) == len(paths),
          "each movie is looked up once: %r" % paths)
    check(sorted(os.listdir(session.thumbs)) == sorted(os.path.basename(session.store.record(n)["picture"])
                                                        for n in findable()),
          "poster folder holds %r" % os.listdir(session.thumbs))


def flow_browse(session):
    """Keys, clicks and tabs over stored movies, a larger font and paging; no web traffic."""
    program, _ = filled_library(session)
    order = [file_name(p) for p in library_order(session)]
    first_request_count = len(session.requests())

    program.key("Home")
    program.wait_for_image("the first movie after Home", showing(program, order[0], "PLOT"))
    for keys, position in ((["Down"], 1), (["Up"], 0), (["Up"], -1), (["Home"], 0), (["End"], -1),
                           (["Down"], 0)):
        program.key(*keys)
        movie = order[position]
        if movie == UNFINDABLE:
            image = program.wait_for_image("the unfindable movie without a poster",
                                           lambda image: shown_poster(program, image) == WHITE)
        else:
            image = program.wait_for_image("%s after %s" % (movie, keys), showing(program, movie, "PLOT"))
        session.keep("key-%s-%s" % ("-".join(keys), position % len(order)), image)
        if keys == ["End"]:
            row = list_rows(program, image, len(order) - 1)

    plot_image = program.grab()
    program.click_label("CAST")
    cast_image = program.wait_for_image("the CAST tab", showing(program, order[0], "CAST"))
    session.keep("cast-tab", cast_image)
    check(pane_pixels(program, cast_image) != pane_pixels(program, plot_image), "CAST shows the PLOT text")

    # Right walks the label ring from RANDOM; Enter runs the framed label.
    program.key("Right", "Right", "Right")
    program.wait_for_image("REVIEWS framed", lambda image: framed_label(program, image) == "REVIEWS")
    program.key("Return")
    reviews_image = program.wait_for_image("the REVIEWS tab", showing(program, order[0], "REVIEWS"))
    session.keep("reviews-tab", reviews_image)
    check(pane_pixels(program, reviews_image) not in
          (pane_pixels(program, plot_image), pane_pixels(program, cast_image)),
          "REVIEWS shows the text of another tab")
    program.key("Left", "Left", "Left", "Left")
    program.wait_for_image("CLEAR framed after Left from RANDOM", lambda image: framed_label(program, image) == "CLEAR")
    program.key("Return")  # CLEAR is mouse-only: Enter does nothing
    time.sleep(0.5)
    check(program.other_windows() == [], "Enter on CLEAR opened %r" % program.other_windows())
    program.key("Right")
    program.wait_for_image("RANDOM framed after Right from CLEAR",
                           lambda image: framed_label(program, image) == "RANDOM")

    # A click on a row shows that movie on the current tab.
    program.click(row(2))
    program.wait_for_image("%s on REVIEWS after a click on its row" % order[2], showing(program, order[2], "REVIEWS"))
    program.click_label("PLOT")
    image = program.wait_for_image("the PLOT tab", showing(program, order[2], "PLOT"))
    session.keep("plot-tab-with-poster", image)

    # A larger base font makes the text longer than the pane. Page Down moves the caret one page
    # on and the pane scrolls to it, though the focus stays in the list; Page Up moves it one page
    # back (to the second line here), and once more to the very top.
    program.menu_path("Settings", ["Down", "Down", "Down", "Return"])
    box = program.wait_for_dialog(CAPTION)
    program.key("ctrl+a", window=box)
    type_into(program, box, "20", "font-size-question")
    program.key("Return", window=box)
    program.wait_dialog_closed(box)
    wait_until("fontsize 20 in the store", lambda: session.store.settings().get("fontsize") == "20")
    program.click_label("PLOT")
    top = program.wait_for_image("the PLOT tab at size 20", showing(program, order[2], "PLOT"))
    program.key("Next")
    down = program.wait_for_image("the pane scrolled down",
                                  lambda image: pane_pixels(program, image) != pane_pixels(program, top))
    session.keep("page-down", down)
    program.key("Prior")
    program.wait_for_image("the pane scrolled up",
                           lambda image: pane_pixels(program, image) not in (pane_pixels(program, top),
                                                                             pane_pixels(program, down)))
    program.key("Prior")
    program.wait_for_image("the pane back at its top",
                           lambda image: pane_pixels(program, image) == pane_pixels(program, top))
    check(session.requests()[first_request_count:] == [],
          "browsing stored movies went to the web: %r" % session.requests()[first_request_count:])


def list_rows(program, image, selected):
    """A function from a row (from 0) of the movie list to the centre of its title, measured while
    row selected is selected: the selected row's band, the lowest rows not filled with the poster,
    gives the row height and so every row's place."""
    left, top, right, bottom = program.layout().box(program.layout().list_rect(), inset=4)
    poster = shown_poster(program, image)
    band = []
    for y in range(bottom - 1, top - 1, -1):
        counts = image.colours(left, y, right, y + 1)
        if max(counts, key=counts.get) != poster:
            band.append(y)
        elif band:
            break
    check(8 <= len(band) <= 40, "no selected row found in the movie list (band %r)" % band)
    height, first_top = len(band), min(band) - selected * len(band)
    return lambda index: (left + 40, first_top + index * height + height // 2)


def flow_play(session):
    """The player chosen through Settings > Default Media Player > VLC and its file dialog; PLAY."""
    program, _ = filled_library(session)
    order = library_order(session)
    player_folder = session.path("players", "My Player")
    os.makedirs(player_folder)
    player = os.path.join(player_folder, "vlc")
    record = session.path("player-launches.txt")
    with open(player, "w") as script:
        script.write('#!/bin/sh\nfor argument in "$@"; do printf "arg:%%s\\n" "$argument"; done >>"%s"\n'
                     'echo end >>"%s"\n' % (record, record))
    os.chmod(player, 0o755)

    program.menu_path("Settings", ["Down", "Right", "Down", "Return"])
    dialog = program.wait_for_dialog(FILE_DIALOG)
    type_into(program, dialog, player, "file-dialog")
    program.key("Return", window=dialog)
    program.wait_dialog_closed(dialog)
    # The choice is stored once the dialog has returned, which a busy machine may see later.
    wait_until("the choice of VLC in the store",
               lambda: (session.store.settings().get("vlc_path"),
                        session.store.settings().get("player")) == (player, "VLC"),
               lambda: session.store.settings())

    def launches():
        if not os.path.exists(record):
            return []
        runs, current = [], []
        for line in open(record).read().splitlines():
            if line == "end":
                runs.append(current)
                current = []
            else:
                current.append(line[len("arg:"):])
        return runs

    program.key("Home")
    program.wait_for_image("the first movie", showing(program, file_name(order[0]), "PLOT"))
    program.click_label("PLAY")
    wait_until("the player to start", lambda: len(launches()) == 1, launches)
    check(launches()[0] == [order[0], "--fullscreen"], "the player got %r" % launches()[0])

    program.key("Down")
    program.wait_for_image("the second movie", showing(program, file_name(order[1]), "PLOT"))
    program.key("Right", "Right", "Right", "Right")
    program.wait_for_image("PLAY framed", lambda image: framed_label(program, image) == "PLAY")
    program.key("Return")
    wait_until("the player to start again", lambda: len(launches()) == 2, launches)
    check(launches()[1] == [order[1], "--fullscreen"], "Enter on PLAY gave %r" % launches()[1])
    program.key("Right")
    program.wait_for_image("CLEAR framed after Right from PLAY", lambda image: framed_label(program, image) == "CLEAR")

    # A double click on a row plays that movie.
    program.key("End")
    row = list_rows(program, program.wait_for_image("the last movie", showing(program, file_name(order[-1]), "PLOT")),
                    len(order) - 1)
    program.click(row(3), repeat=2)
    wait_until("the player to start on a double click", lambda: len(launches()) == 3, launches)
    check(launches()[2] == [order[3], "--fullscreen"], "the double click played %r" % launches()[2])
    program.screenshot("played")


def flow_restart_random_clear(session):
    """A restart shows everything from the store; RANDOM; CLEAR; the movies come back stored."""
    # Only movies that the web knows: selecting the unfindable one would look it up again and ask
    # for a better title, and RANDOM may pick any movie.
    program, folder = filled_library(session, [p for p in MOVIE_FILES if file_name(p) != UNFINDABLE])
    paths = library_order(session)
    order = [file_name(p) for p in paths]
    exit_from_menu(program)
    # Exit saves the library: its paths, and the list's texts (the title, else the file name).
    titles = [name if name == UNFINDABLE else movie_facts(name)["title"] for name in order]
    settings = session.store.settings()
    check((settings.get("movies"), settings.get("titles")) == ("|".join(paths), "|".join(titles)),
          "exit saved movies %r and titles %r" % (settings.get("movies"), settings.get("titles")))
    request_count = len(session.requests())

    def new_requests():
        return session.requests()[request_count:]

    program = session.start_program()
    image = program.wait_for_image("the first movie after the restart", showing(program, order[0], "PLOT"))
    session.keep("restarted", image)

    picked = [order[0]]
    for draw in range(3):
        program.click_label("RANDOM")
        image = program.wait_for_image("RANDOM pick %d" % (draw + 1),
                                       lambda image: shown_poster(program, image) != poster_of(picked[-1])
                                       and active_tab(program, image) == "PLOT")
        picked.append(shown_movie(program, image))
        session.keep("random-%d" % (draw + 1), image)
    check(len(set(picked)) == len(picked), "RANDOM picked a movie again: %r" % picked)
    program.key("End")
    row = list_rows(program, program.wait_for_image("the last movie", showing(program, order[-1], "PLOT")),
                    len(order) - 1)
    check(session.requests()[request_count:] == [], "the restart went to the web: %r" % new_requests())

    program.click_label("CLEAR")
    answer(program, CAPTION, ["alt+y"], "clear-question")
    image = program.wait_for_image("an empty list and pane", lambda image: shown_poster(program, image) == WHITE
                                   and pane_ink(program, image) == 0)
    session.keep("cleared", image)
    dirs = session.store.settings().get("dirs2scan")
    check(dirs == "", "CLEAR left dirs2scan %r" % dirs)
    check(all(session.store.record(name).get("title") for name in findable()), "CLEAR removed stored records")
    check(len(os.listdir(session.thumbs)) == len(findable()), "CLEAR removed poster files")
    exit_from_menu(program)
    settings = session.store.settings()
    check((settings.get("movies"), settings.get("titles")) == ("", ""), "after CLEAR and exit: %r" % settings)

    program = session.start_program()
    image = program.wait_for_image("the welcome text after CLEAR", lambda image: welcome_shown(program, image))
    session.keep("restarted-empty", image)
    add_movies(session, program, folder, grab=False)
    program.click(row(0))
    program.wait_for_image("the first movie, from its stored record", showing(program, order[0], "PLOT"))
    check(new_requests() == [], "stored movies were looked up again: %r" % new_requests())
    program.screenshot("added-again")


def poster_of(movie):
    return poster_colours().get(movie, WHITE)


# A collection kept with other tools: .mkv files with information files and posters beside them.
# file name -> (information file name, its title, year, rating, poster file name, poster colour)
COLLECTION = {
    "Heat.mkv": ("Heat.nfo", "Heat", "1995", "8.26", "Heat-poster.png", (200, 40, 40)),
    "Ronin.mkv": ("Ronin.nfo", "Ronin", "1998", "7.2", "Ronin-poster.png", (40, 160, 40)),
    "Zodiac.mkv": ("Zodiac.nfo", "Zodiac", "", "7.7", "Zodiac-poster.png", (40, 40, 200)),
    "Alone/Le Samourai.mkv": ("movie.nfo", "Le Samourai", "1967", "8", "poster.png", (200, 160, 40)),
}


def make_collection(session):
    root = session.path("Collection")
    for movie, (nfo, title, year, rating, poster, colour) in COLLECTION.items():
        folder = os.path.join(root, os.path.dirname(movie))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(root, movie), "wb") as f:
            f.write(b"\0" * 4096)
        year_element = "<year>%s</year>" % year if year else ""
        with open(os.path.join(folder, nfo), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<movie>\n  <title>%s</title>%s\n'
                    '  <ratings><rating name="x" default="true"><value>%s</value></rating></ratings>\n'
                    '  <outline>The outline of %s.</outline>\n  <plot>The first part of %s.\n\n'
                    'The second part.</plot>\n  <actor><name>Ann Actor</name><role>Herself</role></actor>\n'
                    '</movie>\n' % (title, year_element, rating, title, title))
        Image(60, 90, bytes(colour) * 60 * 90).write_png(os.path.join(folder, poster))
    return root


def flow_existing_collection(session):
    """Movie file types set to mkv, a folder of information files and posters: no web request."""
    folder = make_collection(session)
    session.start_display()
    session.start_web()
    program = session.start_program()
    wait_started(session, program)

    program.menu_path("Settings", ["Down"] * 6 + ["Return"])
    box = program.wait_for_dialog(CAPTION)
    program.key("ctrl+a", window=box)
    type_into(program, box, "avi mkv", "file-types-question")
    program.key("Return", window=box)
    program.wait_dialog_closed(box)
    wait_until("filetypes in the store", lambda: session.store.settings().get("filetypes") == "avi mkv",
               session.store.settings)

    add_movies(session, program, folder, grab=True)
    program.wait_for_caption(CAPTION)
    names = [file_name(movie) for movie in COLLECTION]
    wait_until("a record for every movie", lambda: all(session.store.record(n).get("title") for n in names),
               lambda: {n: session.store.record(n) for n in names})
    for movie, (_, title, year, rating, _, colour) in COLLECTION.items():
        record = session.store.record(file_name(movie))
        expected = {"title": title + (" (%s)" % year if year else ""), "rating": "%.1f" % float(rating),
                    "synopsis": "The outline of %s." % title,
                    "plot": "The first part of %s.\r\n\r\nThe second part." % title,
                    "cast": "Ann Actor" + "." * 21 + "Herself\r\n", "reviews": ""}
        expected["rating"] = expected["rating"][:3]
        for value, text in expected.items():
            check(record.get(value, "") == text, "%s: %s %r, expected %r" % (movie, value, record.get(value), text))
        poster = record.get("picture", "")
        check(os.path.dirname(poster) == session.thumbs and png_colour(poster) == colour,
              "%s: poster %r is not its local poster" % (movie, poster))

    # Every movie shown from the keyboard, its own poster behind the list.
    order = [file_name(p) for p in library_order(session)]
    colours = {file_name(movie): facts[5] for movie, facts in COLLECTION.items()}
    program.key("Home")
    for position, movie in enumerate(order):
        if position:
            program.key("Down")
        image = program.wait_for_image(
            "%s with its poster" % movie,
            lambda image, m=movie: shown_poster(program, image) == colours[m] and pane_ink(program, image) > 200)
        session.keep("shown-%d" % position, image)

    # Typing the start of a title finds it; it is shown once typing pauses.
    program.key("Home")
    program.type_text("zo")
    image = program.wait_for_image("Zodiac found by typing",
                                   lambda image: shown_poster(program, image) == colours["Zodiac.mkv"])
    session.keep("found-by-typing", image)
    check(session.requests() == [], "the collection went to the web: %r" % session.requests())


# A library of several thousand stored movies, for the ways the program is ended from outside.
ENDED_LIBRARY_SIZE = 3000


def store_library(session, folder, names):
    """Writes a record for every movie but the first and lists them all in "movies" with the first
    on top and the others in the reverse of the folder's order, as earlier runs would leave it."""
    import sqlite3
    paths = [os.path.join(folder, name) for name in [names[0]] + names[:0:-1]]
    titles = {name: "Title %s" % name[:-4] for name in names[1:]}
    db = sqlite3.connect(session.store.path)
    with db:
        def write(key_path, name, text):
            db.execute("INSERT INTO registry_keys (folded_key_path, key_path) VALUES (?, ?)"
                       " ON CONFLICT (folded_key_path) DO NOTHING", (key_path.lower(), key_path))
            db.execute("INSERT INTO registry_values (folded_key_path, folded_value_name, key_path,"
                       " value_name, value_type, data) VALUES (?, ?, ?, ?, 1, ?)"
                       " ON CONFLICT (folded_key_path, folded_value_name) DO UPDATE SET data = excluded.data",
                       (key_path.lower(), name.lower(), key_path, name, text.encode("utf-8")))
        for name, title in titles.items():
            key = ROOT_KEY + "\\" + name
            for value, text in (("title", title), ("rating", "7.5"), ("synopsis", "About %s." % title),
                                ("plot", "The plot of %s." % title), ("reviews", "<b>Fine<b>\r\nFine.\r\n\r\n")):
                write(key, value, text)
        write(ROOT_KEY, "movies", "|".join(paths))
        write(ROOT_KEY, "titles", "")
        write(ROOT_KEY, "dirs2scan", folder)
    db.close()
    return paths, [titles.get(file_name(path), file_name(path)) for path in paths]


def flow_ended_from_outside(session):
    """SIGINT during a lookup, SIGTERM, SIGHUP and a lost display each save the library as
    closing the window does and end with their status; the next start lists every title in order."""
    names = ["Film %04d.avi" % number for number in range(ENDED_LIBRARY_SIZE)]
    folder = session.path("Movies")
    os.makedirs(folder)
    for name in names:
        open(os.path.join(folder, name), "wb").close()
    session.start_display()
    session.start_web("--hold-searches")
    program = session.start_program()
    wait_started(session, program)
    exit_from_menu(program)
    paths, titles = store_library(session, folder, names)

    def end_with(program, signal_number, step):
        program.screenshot(step)
        os.kill(program.process.pid, signal_number)
        status = program.wait_until_ended()
        name = signal.Signals(signal_number).name
        check_saved(name)
        check(status == 128 + signal_number, "%s ended the program with status %r" % (name, status))

    def check_saved(how):
        settings = session.store.settings()
        movies, texts = settings.get("movies", "").split("|"), settings.get("titles", "").split("|")
        check(movies == paths, "%s: %d movies saved, in their order: %s" % (how, len(movies), movies == paths))
        check(texts == titles, "%s: titles saved %r ..." % (how, texts[:3]))

    # The first movie has no record: start-up looks it up, and the web holds its search.
    program = session.start_program()
    wait_until("the first movie's search", lambda: searches(session))
    end_with(program, signal.SIGINT, "lookup-running")
    session.release_search()  # the ended run's search

    # This start's lookup goes through and stores the first movie's record.
    program = session.start_program()
    wait_until("the first movie's second search", lambda: len(searches(session)) == 2)
    session.release_search()
    titles[0] = movie_facts(names[0])["title"]
    wait_until("the first movie's record", lambda: session.store.record(names[0]).get("reviews"))
    program.wait_for_image("the first movie shown", lambda image: pane_ink(program, image) > 200)
    end_with(program, signal.SIGTERM, "first-movie-looked-up")

    program = session.start_program()
    program.wait_for_image("the first movie shown", lambda image: pane_ink(program, image) > 200)
    end_with(program, signal.SIGHUP, "stored-first-movie")

    # A lost display: the X server goes away under the running program.
    program = session.start_program()
    program.wait_for_image("the first movie shown", lambda image: pane_ink(program, image) > 200)
    program.screenshot("before-the-display-ends")
    display = session.processes[0]
    display.terminate()
    display.wait(timeout=WAIT_LIMIT)
    status = program.wait_until_ended()
    check(status == 1, "a lost display ended the program with status %r" % status)
    check_saved("a lost display")


# A collection as media-centre tools lay it out: a trailer, a sample and extras beside movies, a
# movie in two parts, a DVD and a Blu-ray folder.
# movie's listed path (below the collection) -> (its key, title, poster colour)
LAID_OUT = {
    "Jaws (1975)/Jaws (1975).mkv": ("Jaws (1975).mkv", "Jaws (1975)", (200, 40, 40)),
    "Heat/Heat.mkv": ("Heat.mkv", "Heat (1995)", (40, 160, 40)),
    "Ronin/Ronin-cd1.mkv": ("Ronin-cd1.mkv", "Ronin (1998)", (40, 40, 200)),
    "Zodiac": ("Zodiac", "Zodiac (2007)", (200, 160, 40)),
    "Alien": ("Alien", "Alien (1979)", (160, 40, 160)),
}
LAID_OUT_FILES = {
    # the movies' own files and the ones that are no movies
    "Jaws (1975)/Jaws (1975).mkv": b"", "Jaws (1975)/Jaws (1975)-trailer.mkv": b"",
    "Heat/Heat.mkv": b"", "Heat/sample.mkv": b"", "Heat/Extras/Making Of.mkv": b"",
    "Ronin/Ronin-cd1.mkv": b"", "Ronin/Ronin-cd2.mkv": b"",
    "Zodiac/VIDEO_TS/VIDEO_TS.IFO": b"", "Zodiac/VIDEO_TS/VTS_01_1.mkv": b"",
    "Alien/BDMV/index.bdmv": b"", "Alien/BDMV/STREAM/00000.mkv": b"",
    "#recycle/Old.mkv": b"",
}
# where each movie's information file and poster lie
LAID_OUT_LOCAL = {
    "Jaws (1975)/Jaws (1975).mkv": ("Jaws (1975)/movie.nfo", "Jaws (1975)/poster.png", "<year>1975</year>"),
    "Heat/Heat.mkv": ("Heat/Heat.nfo", "Heat/folder.png", "<premiered>1995-12-15</premiered>"),
    "Ronin/Ronin-cd1.mkv": ("Ronin/Ronin.nfo", "Ronin/Ronin-poster.png", "<year>1998</year>"),
    "Zodiac": ("Zodiac/VIDEO_TS/VIDEO_TS.nfo", "Zodiac/poster.png", "<year>2007</year>"),
    "Alien": ("Alien/Alien.nfo", "Alien/Alien-poster.png", "<year>1979</year>"),
}


def make_laid_out_collection(session):
    root = session.path("Laid Out")
    for name, content in LAID_OUT_FILES.items():
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        with open(os.path.join(root, name), "wb") as f:
            f.write(content or b"\0" * 4096)
    for movie, (nfo, poster, year) in LAID_OUT_LOCAL.items():
        title = LAID_OUT[movie][1].rsplit(" (", 1)[0]
        with open(os.path.join(root, nfo), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<movie>\n  <title>%s</title>%s\n'
                    '  <ratings><rating name="imdb" max="10"><value>7,5</value></rating></ratings>\n'
                    '  <plot>The plot of %s.</plot>\n</movie>\n' % (title, year, title))
        colour = LAID_OUT[movie][2]
        Image(60, 90, bytes(colour) * 60 * 90).write_png(os.path.join(root, poster))
    return root


def flow_laid_out_collection(session):
    """The collection switch on: each movie listed once with its local record and poster."""
    folder = make_laid_out_collection(session)
    session.start_display()
    session.start_web()
    program = session.start_program()
    wait_started(session, program)

    program.menu_path("Settings", ["Down"] * 6 + ["Return"])
    box = program.wait_for_dialog(CAPTION)
    program.key("ctrl+a", window=box)
    type_into(program, box, "mkv", "file-types-question")
    program.key("Return", window=box)
    program.wait_dialog_closed(box)
    wait_until("filetypes in the store", lambda: session.store.settings().get("filetypes") == "mkv",
               session.store.settings)
    program.menu_path("Settings", ["Down"] * 9 + ["Return"])
    wait_until("the collection switch on in the store",
               lambda: session.store.settings().get("mediacenter") == "-1", session.store.settings)

    add_movies(session, program, folder, grab=True)
    program.wait_for_caption(CAPTION)
    listed = sorted(library_order(session))
    expected = sorted(os.path.join(folder, movie) for movie in LAID_OUT)
    check(listed == expected, "listed %r, expected %r" % (listed, expected))
    keys = [key for key, _, _ in LAID_OUT.values()]
    wait_until("a record for every movie", lambda: all(session.store.record(k).get("title") for k in keys),
               lambda: {k: session.store.record(k) for k in keys})
    for key, title, colour in LAID_OUT.values():
        record = session.store.record(key)
        check(record.get("title") == title, "%s: title %r, expected %r" % (key, record.get("title"), title))
        check(record.get("rating") == "7.5", "%s: rating %r" % (key, record.get("rating")))
        poster = record.get("picture", "")
        check(os.path.dirname(poster) == session.thumbs and png_colour(poster) == colour,
              "%s: poster %r is not its local poster" % (key, poster))
    session.keep("listed", program.wait_settled())
    check(session.requests() == [], "the collection went to the web: %r" % session.requests())


def flow_tmdb_lookup(session):
    """With a TMDB key, the batch grab takes the records from TMDB through the proxy's tunnel."""
    folder = session.path("Movies")
    os.makedirs(folder)
    for name in ("Heat (1995).avi", "The.Matrix.1999.720p.avi"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"\0" * 4096)
    session.start_display()
    session.start_web("--tls-dir", TLS_DIR)
    program = session.start_program({"FLICKSHELF_TMDB_KEY": "0123456789abcdef0123456789abcdef",
                                     "QT_LOGGING_RULES": "flickshelf.tmdb=true"},
                                    trusted_certs=session.trusted_test_authority())
    wait_started(session, program)

    add_movies(session, program, folder, grab=True)
    program.wait_for_caption(CAPTION)
    expected = {"Heat (1995).avi": ("Heat", 1995), "The.Matrix.1999.720p.avi": ("The Matrix", 1999)}
    wait_until("a record for every movie", lambda: all(session.store.record(n).get("title") for n in expected),
               lambda: {n: session.store.record(n) for n in expected})
    for name, (title, year) in expected.items():
        record = session.store.record(name)
        movie = fixture_web.tmdb_id(title)
        facts = fixture_web.tmdb_facts(movie)
        check(record.get("title") == "%s (%d)" % (title.title(), year), "%s: title %r" % (name, record.get("title")))
        check(record.get("rating") == "7.3", "%s: rating %r" % (name, record.get("rating")))
        check(record.get("synopsis") == "A tagline for %s." % title.title(), "%s: synopsis %r" % (name, record))
        poster = record.get("picture", "")
        check(os.path.dirname(poster) == session.thumbs and png_colour(poster) == facts["colour"],
              "%s: poster %r is not TMDB's" % (name, poster))
    requests = session.requests()
    check(all(host in (fixture_web.API_HOST, fixture_web.IMAGE_HOST) for host, _ in requests),
          "a lookup went elsewhere than TMDB: %r" % requests)
    searches = [path for host, path in requests if path.startswith("/3/search/movie")]
    check(len(searches) == 2 and any("query=Heat&year=1995" in path for path in searches),
          "the searches: %r" % searches)
    check(sum(path.split("?")[0] == "/3/configuration" for _, path in requests) == 1, "configuration: %r" % requests)
    session.keep("listed", program.wait_settled())


FLOWS = {name[len("flow_"):]: function for name, function in globals().items() if name.startswith("flow_")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the flickshelf program")
    parser.add_argument("--artifacts", required=True, help="folder for the screenshots of each flow")
    parser.add_argument("--flow", action="append", choices=sorted(FLOWS), help="flows to run (default all)")
    args = parser.parse_args()
    # A runner that gives up on the test sends SIGTERM: leave through the sessions' clean-up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    failed = 0
    for name in args.flow or sorted(FLOWS):
        started = time.monotonic()
        try:
            with Session(os.path.abspath(args.binary), os.path.abspath(args.artifacts), name) as session:
                FLOWS[name](session)
            print("PASS %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
        except Exception:  # a failed check or a broken tool: report it and go on with the next flow
            failed += 1
            print("FAIL %s (%.1f s); screenshots in %s" % (name, time.monotonic() - started,
                                                            os.path.join(args.artifacts, name)), flush=True)
            traceback.print_exc()
    total = len(args.flow or FLOWS)
    print("%d passed, %d failed" % (total - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

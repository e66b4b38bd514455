# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program as an assistive technology sees it, through the AT-SPI registry.

  x11 PROGRAM LISTING   under Xvfb: in German, English and the hidden variant, every control
                        that is listed has a name in the interface language, and after a
                        calculation the results and the verdict read as shown. Writes the
                        listing after each calculation to LISTING.
  wayland PROGRAM APPID natively under a headless Weston: starts with APPID as its app id,
                        takes typed input, calculates, opens and closes the About dialog and
                        exits 0, with nothing on standard error but the protocol trace.

Run with Debian's python3, which has pyatspi. Each mode runs itself again inside a session bus
of its own (and the x11 mode inside an Xvfb of its own, on a display number the other X tests
do not use). The program is driven only through AT-SPI: text typed into the
fields through the editable-text interface, buttons, flags and menu entries pressed through
their actions.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

WAIT = 30.0  # seconds; the machine may be busy
X_DISPLAYS = (95, 96, 97)  # the other X tests have 91 to 94


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=WAIT):
    """Polls probe() until it gives something true and returns that."""
    end = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except (Failure, GLib.Error) as error:
            last_error = error
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


# --- The accessible tree ------------------------------------------------------------------

def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def role(node):
    return node.getRoleName()


def shown_text(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def has_text(node):
    try:
        node.queryText()
        return True
    except NotImplementedError:
        return False


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


class Tree:
    """The objects under `root` with their roles and names, read once: every read is a call
    over the bus."""

    def __init__(self, root):
        self.nodes = [(depth, node, role(node), node.name) for depth, node in walk(root)]

    def find(self, what, predicate):
        matches = [node for _, node, node_role, name in self.nodes
                   if predicate(node, node_role, name)]
        check(len(matches) == 1, f"{len(matches)} objects are {what}")
        return matches[0]

    def named(self, node_role, name):
        return self.find(f'{node_role} "{name}"', lambda n, r, m: r == node_role and m == name)

    def result_box(self, prefix, selectable):
        """The result box named `prefix`, or `prefix: ` and its text. The torque and stress
        boxes take the focus (to select their text), the caption above the torque box does
        not."""
        return self.find(f"the result box {prefix}",
                         lambda n, r, m: r == "label"
                         and (m == prefix or m.startswith(prefix + ": "))
                         and n.getState().contains(pyatspi.STATE_FOCUSABLE) == selectable)


def named(app, node_role, name):
    return Tree(app).named(node_role, name)


def action_index(node, names):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in names:
            return action, i
    raise Failure(f'{role(node)} "{node.name}" offers none of {names}')


def press(node):
    action, index = action_index(node, ("press", "toggle", "click"))
    action.doAction(index)


def press_without_waiting(node):
    """Presses an entry whose handler runs a modal dialog before it answers the call."""
    action, index = action_index(node, ("press",))
    Atspi.set_timeout(500, -1)
    try:
        action.doAction(index)
    except GLib.Error:
        pass  # the answer comes when the dialog closes
    finally:
        Atspi.set_timeout(-1, -1)


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def type_text(node, text):
    """Replaces the field's text one character at a time, as an on-screen keyboard does."""
    editable = node.queryEditableText()
    editable.deleteText(0, node.queryText().characterCount)
    for character in text:
        editable.insertText(node.queryText().characterCount, character, 1)


def find_application(process):
    def probe():
        check(process.poll() is None, f"the program ended with {process.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid and app.childCount:
                return app
        return None

    return wait_for("the program on the accessibility bus", probe)


def listing(app, program):
    """One line per object: role, name, description, text, and whether it is hidden or can take
    the focus. The program's path is shortened to its file name, a text of several lines to
    its start."""
    lines = []
    for depth, node in walk(app):
        line = f'{"  " * depth}{role(node)} "{node.name}"'
        if node.description:
            description = node.description.replace(program, os.path.basename(program))
            line += f' description "{description}"'
        if has_text(node):
            text = shown_text(node)
            if "\n" in text:  # the terms of use: their start is enough
                text = text.replace("\n", "\\n")[:60] + "..."
            line += f' text "{text}"'
        states = node.getState()
        flags = [name for name, state in (("hidden", pyatspi.STATE_SHOWING),)
                 if not states.contains(state)]
        if states.contains(pyatspi.STATE_FOCUSABLE):
            flags.append("focusable")
        if flags:
            line += " (" + ", ".join(flags) + ")"
        lines.append(line)
    return "\n".join(lines) + "\n"


# Fillers (the client area, the spin buttons' pair of arrows, a text box's viewport) are mere
# space, and containers that show no caption of their own (the frame around inputs and results,
# the menu bar) may stay nameless; every other object needs a name.
CONTAINER_ROLES = {"panel", "menu bar"}


def check_every_name(tree):
    nameless, blanks = [], []
    for depth, node, node_role, name in tree.nodes:
        if name != name.strip():
            blanks.append(f'{node_role} "{name}"')
        if not name and node_role != "filler" and (
                node_role not in CONTAINER_ROLES or node.childCount == 0):
            nameless.append(f"{node_role} at depth {depth} in {node.parent.name!r}")
    check(not nameless, "nameless: " + "; ".join(nameless))
    check(not blanks, "names with leading or trailing blanks: " + "; ".join(blanks))


# --- What each language must show -----------------------------------------------------------
# Field captions as the caption table gives them, without their blanks; the remaining names as
# the program words them for assistive technologies.

LANGUAGES = {
    "de": {
        "fields": ["Stabdurchmesser", "Länge (Geradanteil)", "Verdrehwinkel", "Schubmodul",
                   "Zulässige Schubspannung"],
        "step": ("{} erhöhen", "{} verringern"),
        "frames": ["Schubmodul", "Zulässige Schubspannung", "Ergebnis", "Schubspannung"],
        "calculate": "Berechnen",
        "close": "Schließen",
        "flags": ["Englisch", "Deutsch", "US-Englisch"],
        "pictures": ["Zeichnung und Formeln", "Drehstabfeder mit Durchmesser d und Länge l",
                     "Formel des Torsionsmoments", "Formel des polaren Widerstandsmoments",
                     "Legende der Formelzeichen"],
        "results": ("Torsionsmoment", "Schubspannung", "Bewertung"),
    },
    "eng": {
        "fields": ["Rod Diameter", "Length (straigth part)", "Angle (travel)",
                   "Modulus of Rigidity", "permissible Shear Stress"],
        "step": ("Increase {}", "Decrease {}"),
        "frames": ["Modulus of Rigidity", "permissible Shear Stress", "Result", "Shear Stress"],
        "calculate": "Calculate",
        "close": "Exit",
        "flags": ["English", "German", "US English"],
        "pictures": ["Drawing and formulas", "Torsion bar spring with diameter d and length l",
                     "Torque formula", "Polar section modulus formula", "Legend of the symbols"],
        "results": ("Torque", "Shear Stress", "Verdict"),
    },
}
LANGUAGES["usa"] = dict(
    LANGUAGES["eng"],
    fields=["Diameter", "Straigth part length", "Angle (travel)", "What can that steel handle",
            "When does the steel fuck up"],
    frames=["What can that steel handle", "When does the steel fuck up", "Here we go",
            "Shear Stress"],
    calculate="do it",
    close="let`s get out of here",
    results=("That´s it", "Shear Stress", "Verdict"),
)


def check_language(app, code):
    """Every name that depends on the language reads as `code` words it."""
    words = LANGUAGES[code]
    tree = Tree(app)
    for caption in words["fields"]:
        tree.named("text", caption)
    for caption in words["fields"][:3]:
        for pattern in words["step"]:
            tree.named("push button", pattern.format(caption))
    for caption in words["frames"]:
        tree.named("panel", caption)
    tree.named("push button", words["calculate"])
    tree.named("push button", words["close"])
    for flag in words["flags"]:
        tree.named("push button", flag)
    tree.named("frame", words["pictures"][0])
    for picture in words["pictures"][1:]:
        check(tree.named("image", picture).description, f"{picture} has no description")
    check_every_name(tree)


def check_results(app, code, torque, stress, verdict):
    """The three result boxes show these texts, and their names say them after the caption."""
    tree = Tree(app)
    for prefix, text, selectable in zip(LANGUAGES[code]["results"], (torque, stress, verdict),
                                        (True, True, False)):
        box = tree.result_box(prefix, selectable)
        check(shown_text(box) == text, f"{prefix} shows {shown_text(box)!r}, not {text!r}")
        expected = f"{prefix}: {text.strip()}" if text.strip() else prefix
        check(box.name == expected, f"{prefix} is named {box.name!r}, not {expected!r}")


def wait_for_results(app, code, torque, stress, verdict):
    def probe():
        check_results(app, code, torque, stress, verdict)
        return True

    wait_for(f"the results {torque!r}, {stress!r}, {verdict!r}", probe)


def open_about(app):
    """Opens the About dialog from its menu entry (the entry is named as at start-up)."""
    press_without_waiting(named(app, "menu item", "Über.."))
    dialogs = wait_for("the About dialog", lambda: [
        node for node in app if node is not None and node.name == "About..." and showing(node)])
    check(len(dialogs) == 1, "more than one About dialog")
    return dialogs[0]


def close_about(app, dialog):
    press(Tree(dialog).named("push button", "OK"))
    wait_for("the About dialog to close", lambda: not any(
        node is not None and node.name == "About..." and showing(node) for node in app))


def start(program, env, **kwargs):
    return subprocess.Popen([program], env=env, **kwargs)


def finish(process):
    try:
        return process.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise Failure("the program did not end after its close button was pressed")


def program_environment(**extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("LC_ALL", "LC_NUMERIC", "LANG", "QT_QPA_PLATFORM")}
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env.update(extra)
    return env


# --- Under X11 ----------------------------------------------------------------------------

def run_x11(program, listing_path):
    runtime = tempfile.mkdtemp(prefix="raz-x11-")
    # German number format: the results carry a decimal comma.
    env = program_environment(QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LC_NUMERIC="de_DE.UTF-8",
                              XDG_RUNTIME_DIR=runtime)
    process = start(program, env)
    sections = []
    try:
        app = find_application(process)
        wait_for("the main window", lambda: named(app, "frame", "Varn Razoriredorar"))
        check_language(app, "de")

        # German: d 20, l 1000, angle 10 -> 215,196 Nm, 137 N/mm^2, i.O.
        set_text(named(app, "text", "Länge (Geradanteil)"), "1000")
        set_text(named(app, "text", "Verdrehwinkel"), "10")
        set_text(named(app, "text", "Stabdurchmesser"), "20")
        press(named(app, "push button", "Berechnen"))
        wait_for_results(app, "de", "215,196 Nm", "137 N/mm^2", "i.O.")
        check_language(app, "de")
        sections.append(("German, d 20, l 1000, angle 10", listing(app, program)))

        # The About dialog, German in every language: everything named, the logo and the link
        # are links that can be pressed.
        dialog = open_about(app)
        tree = Tree(dialog)
        check_every_name(tree)
        for link in ("Logo des Herstellers", "razoriredorar.example/pc_tools"):
            action_index(tree.named("link", link), ("press",))
        tree.named("text", "Nutzungsbedingungen")
        sections.append(("The About dialog", listing(dialog, program)))
        close_about(app, dialog)

        # English: the names follow at once, the results keep their German verdict until the
        # next calculation: l 600, angle 30 -> 1075,982 Nm, 685 N/mm^2, borderline!
        press(named(app, "push button", "Englisch"))
        wait_for("English names", lambda: named(app, "text", "Rod Diameter"))
        check_language(app, "eng")
        check_results(app, "eng", "215,196 Nm", "137 N/mm^2", "i.O.")
        set_text(named(app, "text", "Length (straigth part)"), "600")
        set_text(named(app, "text", "Angle (travel)"), "30")
        press(named(app, "push button", "Calculate"))
        wait_for_results(app, "eng", "1075,982 Nm", "685 N/mm^2", "borderline!")
        sections.append(("English, d 20, l 600, angle 30", listing(app, program)))

        # The hidden variant, after a double click on the bar drawing reveals its flag:
        # G after DIN 10270-1, l 1000, angle 50 -> no torque, 711 N/mm^2, it will fuck up!
        drawing = named(app, "image", "Torsion bar spring with diameter d and length l")
        x, y, _, _ = drawing.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(x + 40, y + 40, "b1d")
        flag = named(app, "push button", "US English")
        wait_for("the revealed flag", lambda: showing(flag))
        press(flag)
        wait_for("the hidden variant's names", lambda: named(app, "text", "Diameter"))
        check_language(app, "usa")
        press(named(app, "radio button", "Or may be DIN 10270-1"))
        wait_for("G = 81500", lambda: shown_text(
            named(app, "text", "What can that steel handle")) == "81500")
        set_text(named(app, "text", "Straigth part length"), "1000")
        set_text(named(app, "text", "Angle (travel)"), "50")
        press(named(app, "push button", "do it"))
        wait_for_results(app, "usa", " ", "711 N/mm^2", "it will fuck up!")
        sections.append(("Hidden variant, G 81500, d 20, l 1000, angle 50", listing(app, program)))

        # Back to German: every name returns to German.
        press(named(app, "push button", "German"))
        wait_for("German names", lambda: named(app, "text", "Stabdurchmesser"))
        check_language(app, "de")
        check_results(app, "de", " ", "711 N/mm^2", "it will fuck up!")

        press(named(app, "push button", "Schließen"))
        code = finish(process)
        check(code == 0, f"exit status {code}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(runtime, ignore_errors=True)
    with open(listing_path, "w", encoding="utf-8") as out:
        for title, text in sections:
            out.write(f"# {title}\n{text}\n")


# --- Under Wayland ------------------------------------------------------------------------

TRACE_LINE = re.compile(r"^\[\s*\d+\.\d+\]")


def run_wayland(program, app_id):
    runtime = tempfile.mkdtemp(prefix="raz-wayland-")
    socket = "wayland-raz"
    compositor_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    compositor_env["XDG_RUNTIME_DIR"] = runtime
    compositor = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--shell=kiosk-shell.so",
         f"--socket={socket}", "--idle-time=0"],
        env=compositor_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stderr_path = os.path.join(runtime, "program.err")
    process = None
    try:
        wait_for("the compositor's socket",
                 lambda: os.path.exists(os.path.join(runtime, socket)))
        env = program_environment(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket,
                                  XDG_RUNTIME_DIR=runtime, WAYLAND_DEBUG="client",
                                  LANG="C.UTF-8")
        env.pop("DISPLAY", None)
        with open(stderr_path, "w") as stderr:
            process = start(program, env, stderr=stderr)
        app = find_application(process)
        wait_for("the main window", lambda: named(app, "frame", "Varn Razoriredorar"))

        # d 20, l 1000, angle 10 with the decimal point: 215.196 Nm, 137 N/mm^2, i.O.
        type_text(named(app, "text", "Länge (Geradanteil)"), "1000")
        type_text(named(app, "text", "Verdrehwinkel"), "10")
        type_text(named(app, "text", "Stabdurchmesser"), "20")
        press(named(app, "push button", "Berechnen"))
        wait_for_results(app, "de", "215.196 Nm", "137 N/mm^2", "i.O.")

        close_about(app, open_about(app))

        press(named(app, "push button", "Schließen"))
        code = finish(process)
        check(code == 0, f"exit status {code}")
        with open(stderr_path, encoding="utf-8", errors="replace") as err:
            lines = err.read().splitlines()
        trace = [line for line in lines if TRACE_LINE.match(line)]
        others = [line for line in lines if not TRACE_LINE.match(line)]
        check(not others, "standard error says:\n" + "\n".join(others))
        check(any("xdg_toplevel@" in line and f'.set_app_id("{app_id}")' in line
                  for line in trace), f"no xdg_toplevel.set_app_id(\"{app_id}\") in the trace")
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        compositor.terminate()
        try:
            compositor.wait(timeout=10)
        except subprocess.TimeoutExpired:
            compositor.kill()
            compositor.wait()
        shutil.rmtree(runtime, ignore_errors=True)


# --- Sessions -------------------------------------------------------------------------------

def in_session(argv, env):
    """Runs this script again, with "-session" after the mode, inside a session bus."""
    command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
               argv[1] + "-session"] + argv[2:]
    return subprocess.call(command, env=env)


def x_display_answers(display):
    """True when a client can open DISPLAY: the server answers and lets us in."""
    xcb = ctypes.CDLL(ctypes.util.find_library("xcb") or "libxcb.so.1")
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    connection = xcb.xcb_connect(display.encode(), None)
    try:
        return xcb.xcb_connection_has_error(connection) == 0
    finally:
        xcb.xcb_disconnect(connection)


def start_x_server(number):
    """An Xvfb on :NUMBER, or None when it does not come up or a client cannot reach it.
    It never resets: by default the server resets when its last client leaves (the probe
    here), and a client connecting during the reset is turned away."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as ready:
        started = ready.readline().strip() == str(number)
    if started and x_display_answers(f":{number}"):
        return server
    print(f"display :{number} is taken or does not answer; trying the next", file=sys.stderr)
    server.terminate()
    server.wait()
    return None


def in_x_server(argv):
    # A display number of its own, like the other X tests: the first free one may be in use
    # by a server this sandbox cannot see (a lock file elsewhere, a socket in a shared network
    # namespace), and a client would then meet a server that is not ours.
    for number in X_DISPLAYS:
        server = start_x_server(number)
        if server:
            break
    else:
        print(f"FAIL: no X server on any of the displays {X_DISPLAYS}", file=sys.stderr)
        return 1
    try:
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env["DISPLAY"] = f":{number}"
        return in_session(argv, env)
    finally:
        server.terminate()
        server.wait()


def main(argv):
    modes = ("x11", "wayland", "x11-session", "wayland-session")
    if len(argv) != 4 or argv[1] not in modes:
        print(__doc__, file=sys.stderr)
        return 2
    if argv[1] == "x11":
        return in_x_server(argv)
    if argv[1] == "wayland":
        return in_session(argv, dict(os.environ))
    try:
        if argv[1] == "x11-session":
            run_x11(argv[2], argv[3])
        else:
            run_wayland(argv[2], argv[3])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""The program as assistive technology reads it, through the AT-SPI bus: windows, texts,
titles, control states, actions, the board's table of cells and the announcements."""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

import xscreen  # noqa: E402

POLL_MS = 10
announcements = []  # (time seen, text), in the order they arrived
_listener_registered = False


def _on_announcement(event):
    announcements.append((xscreen.now_ms(), str(event.any_data)))


def listen_for_announcements():
    """Registered before the program starts, so that it knows from the start that someone
    listens and sends every announcement."""
    global _listener_registered
    if not _listener_registered:
        pyatspi.Registry.registerEventListener(_on_announcement, "object:announcement")
        _listener_registered = True


def pump():
    """Delivers the events that have arrived on the bus."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def application(pid, timeout_ms):
    """The program's application object on the bus, once it shows there."""
    deadline = xscreen.now_ms() + timeout_ms
    while True:
        pump()
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = safe(lambda: desktop.getChildAtIndex(i))
            if app is not None and safe(app.get_process_id) == pid:
                return app
        if xscreen.now_ms() > deadline:
            return None
        xscreen.pause_ms(POLL_MS)


def safe(call, default=None):
    """A call over the bus that may find the object gone."""
    try:
        return call()
    except Exception:  # the bus raises GLib.Error and others for vanished objects
        return default


def accessible_id(accessible):
    return safe(accessible.get_accessible_id, "") or ""


def role_name(accessible):
    return safe(accessible.getRoleName, "")


def has_state(accessible, state):
    return bool(safe(lambda: accessible.getState().contains(state), False))


def showing(accessible):
    return has_state(accessible, pyatspi.STATE_SHOWING)


def descendants(accessible, depth_limit=30):
    """Every accessible object below accessible, depth first."""
    found = []
    if depth_limit == 0:
        return found
    count = safe(lambda: accessible.childCount, 0)
    for i in range(count):
        child = safe(lambda: accessible.getChildAtIndex(i))
        if child is not None:
            found.append(child)
            found += descendants(child, depth_limit - 1)
    return found


def find(accessible, predicate):
    for candidate in descendants(accessible):
        if safe(lambda: predicate(candidate), False):
            return candidate
    return None


def find_id(accessible, wanted):
    return find(accessible, lambda candidate: accessible_id(candidate) == wanted)


def top_windows(app):
    """The application's showing top-level windows: (role name, name, accessible)."""
    windows = []
    for i in range(safe(lambda: app.childCount, 0)):
        window = safe(lambda: app.getChildAtIndex(i))
        if window is not None and showing(window):
            windows.append((role_name(window), safe(lambda: window.name, ""), window))
    return windows


def wait_for_window(app, title, timeout_ms):
    deadline = xscreen.now_ms() + timeout_ms
    while True:
        for _, name, window in top_windows(app):
            if name == title:
                return window
        if xscreen.now_ms() > deadline:
            return None
        xscreen.pause_ms(POLL_MS)


def labels(window):
    """The texts of the labels in a window, in the tree's order."""
    return [safe(lambda: label.name, "") for label in descendants(window)
            if role_name(label) == "label" and showing(label)]


def buttons(window):
    """The showing push buttons of a window: (name, accessible)."""
    return [(safe(lambda: button.name, ""), button) for button in descendants(window)
            if role_name(button) == "push button" and showing(button)]


def press(accessible):
    """The first action of the object (click, press, activate) through the bus."""
    action = safe(accessible.queryAction)
    if action is None or safe(lambda: action.nActions, 0) == 0:
        return False
    return bool(safe(lambda: action.doAction(0), False))


def extents(accessible):
    """(x, y, width, height) on the screen."""
    box = safe(lambda: accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    return None if box is None else (box.x, box.y, box.width, box.height)

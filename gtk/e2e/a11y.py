"""The program as assistive technology reads it, through the AT-SPI bus: windows, texts,
titles, control states, actions, the board's table of cells and the announcements."""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

import xscreen  # noqa: E402

announcements = []  # (time seen, text), in the order they arrived
closed_windows = []  # when the bus told of a window that closed (window:destroy)


def _on_announcement(event):
    announcements.append((xscreen.now_ms(), str(event.any_data)))


def _on_window_destroy(event):
    closed_windows.append(xscreen.now_ms())


def listen_for_announcements():
    """Registered before the program starts, so that it knows from the start that someone
    listens and sends every announcement."""
    pyatspi.Registry.registerEventListener(_on_announcement, "object:announcement")


def listen_for_closed_windows():
    pyatspi.Registry.registerEventListener(_on_window_destroy, "window:destroy")


def pump():
    """Delivers the events that have arrived on the bus."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def application(pid):
    """The program's application object on the bus, or None while it is not there yet."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = safe(lambda: desktop.getChildAtIndex(i))
        if app is not None and safe(app.get_process_id) == pid:
            return app
    return None


def safe(call, default=None):
    """A call over the bus that may find the object gone."""
    try:
        return call()
    except Exception:  # the bus raises GLib.Error and others for vanished objects
        return default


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


def top_windows(app):
    """The application's showing top-level windows: (role name, name, accessible)."""
    windows = []
    for i in range(safe(lambda: app.childCount, 0)):
        window = safe(lambda: app.getChildAtIndex(i))
        if window is not None and showing(window):
            windows.append((role_name(window), safe(lambda: window.name, ""), window))
    return windows


def extents(accessible):
    """(x, y, width, height) on the screen."""
    box = safe(lambda: accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    return None if box is None else (box.x, box.y, box.width, box.height)

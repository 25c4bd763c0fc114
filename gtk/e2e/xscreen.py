"""The X display as a player meets it: real input through XTest, pixels through XGetImage,
top-level windows found by their title and owning process.

Without a window manager (Xvfb) every top-level window of a GTK program is a child of the
root window, so the root's children are the program's windows and their positions are their
places on the screen."""

import time

from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

ALL_PLANES = 0xFFFFFFFF
BYTES_PER_PIXEL = 4
LEFT_BUTTON = 1

connection = None
root = None
atoms = {}


def now_ms():
    """The steady clock, the same one GLib's timers run on (CLOCK_MONOTONIC)."""
    return time.monotonic() * 1000.0


def pause_ms(ms):
    time.sleep(ms / 1000.0)


def connect():
    global connection, root
    connection = xdisplay.Display()
    root = connection.screen().root
    for name in ("_NET_WM_NAME", "_NET_WM_PID", "UTF8_STRING", "WM_PROTOCOLS",
                 "WM_DELETE_WINDOW", "_NET_WM_PING"):
        atoms[name] = connection.intern_atom(name)
    # The answers to pings come back to the root window (see handled).
    root.change_attributes(event_mask=X.SubstructureNotifyMask)


def screen_size():
    geometry = root.get_geometry()
    return geometry.width, geometry.height


# ---- windows ----

def window_title(window):
    try:
        value = window.get_full_property(atoms["_NET_WM_NAME"], atoms["UTF8_STRING"])
        if value is not None:
            return value.value.decode("utf-8", "replace")
        name = window.get_wm_name()
        return name if isinstance(name, str) else ""
    except xerror.XError:
        return ""


def window_pid(window):
    try:
        value = window.get_full_property(atoms["_NET_WM_PID"], Xatom.CARDINAL)
        return value.value[0] if value is not None else 0
    except xerror.XError:
        return 0


def is_viewable(window):
    try:
        return window.get_attributes().map_state == X.IsViewable
    except xerror.XError:
        return False


def top_windows(pid, with_menus=False):
    """The viewable top-level windows of the process, bottom first: (window, title); menus
    (override-redirect windows) only with with_menus."""
    found = []
    for window in root.query_tree().children:
        try:
            attributes = window.get_attributes()
        except xerror.XError:
            continue  # gone meanwhile
        if (window_pid(window) == pid and attributes.map_state == X.IsViewable and
                (with_menus or not attributes.override_redirect)):
            found.append((window, window_title(window)))
    return found


def window_rect(window):
    """(x, y, width, height) on the screen, or None for a window that is gone."""
    try:
        geometry = window.get_geometry()
        origin = root.translate_coords(window, 0, 0)
        return origin.x, origin.y, geometry.width, geometry.height
    except xerror.XError:
        return None


def move_window(window, x, y):
    window.configure(x=x, y=y)
    connection.sync()


def resize_window(window, width, height):
    window.configure(width=width, height=height)
    connection.sync()


def request_close(window):
    """The close request a window manager sends for the title bar's close box."""
    message = xevent.ClientMessage(
        window=window, client_type=atoms["WM_PROTOCOLS"],
        data=(32, [atoms["WM_DELETE_WINDOW"], X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    connection.sync()


def send_ping(window):
    """Sends the program owning window a _NET_WM_PING and returns its serial. GDK answers one
    while it reads the events in order, and reads the next only once the one before has been
    handled, so the answer comes once every X event sent to it before has been handled."""
    serial = int(now_ms()) & 0xFFFFFFFF
    message = xevent.ClientMessage(
        window=window, client_type=atoms["WM_PROTOCOLS"],
        data=(32, [atoms["_NET_WM_PING"], serial, window.id, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    connection.sync()
    return serial


def ping_answered(serial):
    """Whether the answer to that ping has come back to the root window (the other events
    read on the way are dropped)."""
    while connection.pending_events():
        event = connection.next_event()
        if (event.type == X.ClientMessage and event.client_type == atoms["WM_PROTOCOLS"] and
                event.data[1][0] == atoms["_NET_WM_PING"] and event.data[1][1] == serial):
            return True
    return False


def drain_events():
    """Drops the events the display has sent (structure changes the suite does not use)."""
    while connection.pending_events():
        connection.next_event()


def focus_window(window):
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    connection.sync()


# ---- pixels ----

class Picture:
    """A captured rectangle: width, height and 4 bytes a pixel (blue, green, red, 0)."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data


def capture(x, y, width, height):
    """The screen's pixels in the rectangle, or None when it cannot be read."""
    try:
        image = root.get_image(x, y, width, height, X.ZPixmap, ALL_PLANES)
    except xerror.XError:
        return None
    data = bytearray(image.data)
    if len(data) != width * height * BYTES_PER_PIXEL:
        return None
    data[3::4] = bytes(width * height)
    return Picture(width, height, data)


# ---- input ----

def click(x, y, button=LEFT_BUTTON):
    """A real click at a screen point: the pointer moves there, the button goes down and up."""
    xtest.fake_input(connection, X.MotionNotify, x=x, y=y)
    xtest.fake_input(connection, X.ButtonPress, button)
    xtest.fake_input(connection, X.ButtonRelease, button)
    connection.sync()


def keycode(name):
    code = connection.keysym_to_keycode(XK.string_to_keysym(name))
    if not code:
        raise ValueError("no key for %s" % name)
    return code


def press_key(name, modifiers=()):
    """A key press and release, with modifier keys (e.g. "Alt_L") held around it."""
    for modifier in modifiers:
        xtest.fake_input(connection, X.KeyPress, keycode(modifier))
    xtest.fake_input(connection, X.KeyPress, keycode(name))
    xtest.fake_input(connection, X.KeyRelease, keycode(name))
    for modifier in reversed(modifiers):
        xtest.fake_input(connection, X.KeyRelease, keycode(modifier))
    connection.sync()

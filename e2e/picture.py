"""What the board must look like, taken from the Windows program's own start picture.

reference/windows-start.png is the client area of the Windows program under Wine at the
start (the 520 x 500 pixels from the client area's top-left corner). Every front end's first
picture must equal it pixel for pixel; every later position must show the same ground and
grid, and on each square either the ground or exactly the reference's own white or black disc
(its 48 x 48 box copied from the start picture). Nothing is drawn on legal moves. Pictures are
raw RGB bytes, 3 a pixel, row after row.

Once the keyboard has been used on the board, the cursor may show as a ring of one pixel
between its square's disc box and the grid lines, in one colour of its own; every other pixel
must still be exact."""

import os

import expectations as expect
import pngfile
import referee

REFERENCE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference",
                              "windows-start.png")
WIDTH, HEIGHT = expect.PICTURE_WIDTH, expect.PICTURE_HEIGHT
PITCH, DIAMETER = expect.SQUARE_PITCH, expect.DISC_DIAMETER
BYTES_PER_PIXEL = 3
GROUND, BLACK_PIXEL, WHITE_PIXEL = expect.GROUND, expect.BLACK_PIXEL, expect.WHITE_PIXEL
PURE = {GROUND: "green", BLACK_PIXEL: "black", WHITE_PIXEL: "white"}
DISC_PIXEL = {referee.BLACK: BLACK_PIXEL, referee.WHITE: WHITE_PIXEL, referee.EMPTY: GROUND}
# Where the reference has its discs: the start position's four squares.
REFERENCE_DISCS = {(4, 4): referee.WHITE, (5, 4): referee.BLACK, (4, 5): referee.BLACK,
                   (5, 5): referee.WHITE}
# The drawing's extent on both axes: the outer edges of the first and last grid lines.
DRAWING_FIRST = expect.GRID_ORIGIN - expect.GRID_LINE_WIDTH // 2
DRAWING_LAST = (expect.GRID_ORIGIN + (expect.GRID_LINES - 1) * PITCH +
                expect.GRID_LINE_WIDTH // 2)


def box_origin(line):
    """The left (top) edge of the disc box of column (row) line."""
    return PITCH * line


def square_centre(square):
    """The centre of a square's disc box: where a player clicks."""
    return box_origin(square[0]) + DIAMETER // 2, box_origin(square[1]) + DIAMETER // 2


def span(x, y, length, width=WIDTH):
    start = (y * width + x) * BYTES_PER_PIXEL
    return slice(start, start + length * BYTES_PER_PIXEL)


def pixel(data, x, y, width=WIDTH):
    i = (y * width + x) * BYTES_PER_PIXEL
    return tuple(data[i:i + 3])


def solid(colour, count):
    return bytes(colour) * count


# ---- the reference, checked as it is loaded ----

def _load():
    width, height, data = pngfile.read_png(REFERENCE_PATH)
    if (width, height) != (WIDTH, HEIGHT):
        raise ValueError("%s: %d x %d, not %d x %d" % (REFERENCE_PATH, width, height, WIDTH,
                                                       HEIGHT))
    discs = {}
    frame = bytearray(data)
    for (column, row), colour in REFERENCE_DISCS.items():
        left, top = box_origin(column), box_origin(row)
        rows = [bytes(data[span(left, top + dy, DIAMETER)]) for dy in range(DIAMETER)]
        if colour in discs and discs[colour] != rows:
            raise ValueError("the reference's two %s discs differ" % colour)
        discs[colour] = rows
        for dy in range(DIAMETER):
            frame[span(left, top + dy, DIAMETER)] = solid(GROUND, DIAMETER)
    # The two discs are one circle in two colours, and the ground holds no white.
    shapes = {colour: [[pixel(b"".join(rows), x, y, DIAMETER) != GROUND
                        for x in range(DIAMETER)] for y in range(DIAMETER)]
              for colour, rows in discs.items()}
    if shapes[referee.WHITE] != shapes[referee.BLACK]:
        raise ValueError("the reference's white and black discs have different shapes")
    if bytes(WHITE_PIXEL) in [bytes(frame[i:i + 3]) for i in range(0, len(frame), 3)]:
        raise ValueError("the reference shows white outside its discs")
    return bytes(data), bytes(frame), discs


REFERENCE, FRAME, DISC_ROWS = _load()
_expected = {}


def expected(position):
    """The 520 x 500 picture of a position: the frame with the reference's discs."""
    if position not in _expected:
        picture = bytearray(FRAME)
        for square in referee.SQUARES:
            colour = referee.at(position, square)
            if colour != referee.EMPTY:
                left, top = box_origin(square[0]), box_origin(square[1])
                for dy, pixels in enumerate(DISC_ROWS[colour]):
                    picture[span(left, top + dy, DIAMETER)] = pixels
        _expected[position] = bytes(picture)
    return _expected[position]


# ---- the keyboard cursor ----

def cursor_ring(square):
    """The ring's pixels as (x, y), clockwise from the top-left corner."""
    left, top = box_origin(square[0]) - 1, box_origin(square[1]) - 1
    right, bottom = left + DIAMETER + 1, top + DIAMETER + 1
    ring = [(x, top) for x in range(left, right + 1)]
    ring += [(right, y) for y in range(top + 1, bottom + 1)]
    ring += [(x, bottom) for x in range(right - 1, left - 1, -1)]
    ring += [(left, y) for y in range(bottom - 1, top, -1)]
    return ring


class Cursor:
    """What the suite knows of the keyboard cursor: its square once the keyboard has been used
    on the board (None before), and its colour once seen."""

    def __init__(self):
        self.square = None
        self.ink = None


def judge(data, position, cursor=None, need_cursor=False):
    """None when data is the position's picture (with the cursor as allowed), else a short
    account of the difference."""
    if data is None:
        return "no picture"
    wanted = expected(position)
    if data == wanted:
        return "the cursor does not show" if need_cursor else None
    if cursor is None or cursor.square is None:
        return differences(data, wanted)
    cleaned = bytearray(data)
    inks = set()
    for x, y in cursor_ring(cursor.square):
        seen = pixel(data, x, y)
        if seen != GROUND:
            inks.add(seen)
        cleaned[span(x, y, 1)] = bytes(GROUND)
    if bytes(cleaned) != wanted:
        return differences(bytes(cleaned), wanted) + " (beside the cursor's ring)"
    if len(inks) > 1 or (cursor.ink is not None and inks and inks != {cursor.ink}):
        return "the cursor's ring shows %s, not the one colour %s" % (sorted(inks), cursor.ink)
    if inks and cursor.ink is None:
        cursor.ink = inks.pop()
    # A dotted focus rectangle inks every other pixel of the ring.
    inked = sum(1 for x, y in cursor_ring(cursor.square) if pixel(data, x, y) != GROUND)
    if need_cursor and inked * 4 < len(cursor_ring(cursor.square)):
        return "the cursor does not show on %s" % referee.square_name(cursor.square)
    return None


# ---- telling what is wrong ----

def square_seen(data, square):
    """What a square's disc box shows: a colour of the referee, '?' for anything else."""
    left, top = box_origin(square[0]), box_origin(square[1])
    box = b"".join(data[span(left, top + dy, DIAMETER)] for dy in range(DIAMETER))
    for colour, rows in DISC_ROWS.items():
        if box == b"".join(rows):
            return colour
    return referee.EMPTY if box == solid(GROUND, DIAMETER * DIAMETER) else "?"


def seen_diagram(data):
    return referee.diagram(tuple(square_seen(data, square) for square in referee.SQUARES))


def differences(data, wanted):
    """How data differs from wanted: how many pixels, within which box, the first of them."""
    if len(data) != len(wanted):
        return "a picture of %d bytes, not %d" % (len(data), len(wanted))
    changed = []
    for y in range(HEIGHT):
        row = span(0, y, WIDTH)
        if data[row] != wanted[row]:
            changed += [(x, y) for x in range(WIDTH) if pixel(data, x, y) != pixel(wanted, x, y)]
    if not changed:
        return "no difference"
    xs, ys = [x for x, _ in changed], [y for _, y in changed]
    first = changed[0]
    return ("%d pixels differ, within x %d..%d, y %d..%d; the first at (%d, %d) is #%02X%02X%02X, "
            "should be #%02X%02X%02X" % ((len(changed), min(xs), max(xs), min(ys), max(ys)) +
                                        first + pixel(data, *first) + pixel(wanted, *first)))


def green_outside(data, width, height):
    """True when every pixel of a width x height board area outside the board's drawing is the
    ground's green: what an enlarged window shows around the board."""
    green = bytes(GROUND)
    for y in range(height):
        line = data[y * width * 3:(y + 1) * width * 3]
        outside = line if y >= HEIGHT else line[WIDTH * 3:]
        if outside != green * (len(outside) // 3):
            return False
    return True


# ---- the picture at an integer scale: the same geometry, every length scale times ----

# How far from the ideal circle's edge a pixel's centre may lie and still go either way: the
# rasteriser follows the circle with straight segments to within a tenth of a pixel. A circle
# drawn at scale 1 and enlarged misses the edge by up to 0.7 pixels.
CIRCLE_EDGE_TOLERANCE = 0.25


def _ideal_disc_pixel(x, y, diameter):
    """Whether the pixel lies inside the circle that fills a diameter x diameter box, or None
    when its centre is too near the edge to tell."""
    radius = diameter / 2.0
    distance = ((x + 0.5 - radius) ** 2 + (y + 0.5 - radius) ** 2) ** 0.5
    if abs(distance - radius) <= CIRCLE_EDGE_TOLERANCE:
        return None
    return distance < radius


def scaled_differences(data, position, scale):
    """What is wrong with data, the WIDTH x HEIGHT picture at scale (each side scale times as
    long), for position: outside the disc boxes the scale-1 frame with every pixel a
    scale x scale block; in each box only the ground's green and the square's own colour,
    the disc a circle filling the whole box (scale x DIAMETER pixels across). At a scale that
    is no whole number, as any_scale_differences judges it. An empty list when nothing is."""
    if scale != int(scale):
        return any_scale_differences(data, int(WIDTH * scale), int(HEIGHT * scale), position,
                                     scale)
    scale = int(scale)
    width, diameter = WIDTH * scale, DIAMETER * scale
    problems = []
    boxes = {square: (box_origin(square[0]) * scale, box_origin(square[1]) * scale)
             for square in referee.SQUARES}
    in_box = bytearray(width * HEIGHT * scale)
    for left, top in boxes.values():
        for y in range(top, top + diameter):
            in_box[y * width + left:y * width + left + diameter] = b"\1" * diameter
    wrong_frame = 0
    for y in range(HEIGHT * scale):
        for x in range(width):
            if not in_box[y * width + x] and pixel(data, x, y, width) != pixel(
                    FRAME, x // scale, y // scale):
                wrong_frame += 1
    if wrong_frame:
        problems.append("%d pixels of the ground and grid differ from the scale-1 frame "
                        "enlarged" % wrong_frame)
    for square, (left, top) in boxes.items():
        colour = referee.at(position, square)
        disc = DISC_PIXEL[colour] if colour != referee.EMPTY else None
        foreign, misplaced, rows, columns = 0, 0, set(), set()
        for dy in range(diameter):
            for dx in range(diameter):
                seen = pixel(data, left + dx, top + dy, width)
                if seen != GROUND and seen != disc:
                    foreign += 1
                    continue
                inside = seen == disc
                if inside:
                    rows.add(dy)
                    columns.add(dx)
                ideal = _ideal_disc_pixel(dx, dy, diameter) if disc is not None else False
                if ideal is not None and ideal != inside:
                    misplaced += 1
        name = referee.square_name(square)
        if foreign:
            problems.append("%s: %d pixels neither green nor its disc's colour" % (name, foreign))
        if misplaced:
            problems.append("%s: %d pixels off the circle of its box" % (name, misplaced))
        if disc is not None and (min(rows, default=-1), max(rows, default=-1), min(
                columns, default=-1), max(columns, default=-1)) != (0, diameter - 1, 0,
                                                                     diameter - 1):
            problems.append("%s: the disc does not fill its %d-pixel box" % (name, diameter))
    return problems


# ---- the picture at any scale, as a screen of another density shows it ----

def _edges_within(seen, exact):
    return abs(seen - exact) <= 0.5


def any_scale_differences(data, width, height, position, scale):
    """What is wrong with data, a width x height capture of the board area at scale (device
    pixels per board pixel, e.g. 1.5 for 144 DPI), for position, judged against the board's
    geometry scaled exactly: every edge may fall half a pixel either way, no more. Each grid
    line is black where it surely is and 3 x scale pixels wide, rounded either way; each disc
    fills its box (the box's edges within half a pixel of the scaled box's), every pixel more
    than half a pixel inside the circle that fills that box is the disc's colour and every
    pixel more than half a pixel outside it the ground's; everything else, beyond the board's
    drawing too, is the ground's green. An empty list when nothing is wrong."""
    tolerance = 0.5 / scale  # half a device pixel, in board pixels
    first = expect.GRID_ORIGIN
    last = expect.GRID_ORIGIN + (expect.GRID_LINES - 1) * PITCH
    half = expect.GRID_LINE_WIDTH // 2
    if width < int((last + half + 2) * scale) + 1 or height < int((last + half + 2) * scale) + 1:
        return ["a capture of %d x %d pixels does not hold the board at scale %g" % (
            width, height, scale)]

    def axis(length):
        """For each device coordinate: the grid line it surely lies on across (or None), whether
        it may lie on one, whether it lies along the lines' extent surely or may, the disc box
        it may lie in."""
        sure_line, near_line, sure_along, near_along, box = [], [], [], [], []
        for device in range(length):
            u = (device + 0.5) / scale
            sure, near, in_box = None, False, None
            for k in range(expect.GRID_LINES):
                centre = first + k * PITCH
                if centre - half + tolerance <= u < centre + half + 1 - tolerance:
                    sure = k
                if centre - half - tolerance <= u < centre + half + 1 + tolerance:
                    near = True
            for line in range(1, expect.GRID_LINES):
                if box_origin(line) - tolerance <= u < box_origin(line) + DIAMETER + tolerance:
                    in_box = line
            sure_line.append(sure)
            near_line.append(near)
            # The lines run from the first grid line to the last, their caps one pixel further.
            sure_along.append(first + tolerance <= u < last + 1 - tolerance)
            near_along.append(first - 1 - tolerance <= u < last + 2 + tolerance)
            box.append(in_box)
        return sure_line, near_line, sure_along, near_along, box

    xs, ys = axis(width), axis(height)
    black, green = bytes(BLACK_PIXEL), bytes(GROUND)
    problems, not_black, not_green = [], [], []
    in_squares = {}
    for y in range(height):
        y_sure, y_near, y_sure_along, y_near_along, y_box = (a[y] for a in ys)
        row = data[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            x_sure, x_near, x_sure_along, x_near_along, x_box = (a[x] for a in xs)
            seen = row[3 * x:3 * x + 3]
            if (x_sure is not None and y_sure_along) or (y_sure is not None and x_sure_along):
                if seen != black:
                    not_black.append((x, y))
            elif (x_near and y_near_along) or (y_near and x_near_along):
                if seen != black and seen != green:
                    not_green.append((x, y))
            elif x_box is not None and y_box is not None:
                in_squares.setdefault((x_box, y_box), []).append((x, y, seen))
            elif seen != green:
                not_green.append((x, y))
    if not_black:
        problems.append("%d pixels of the grid lines are not black, the first at %s" % (
            len(not_black), not_black[0]))
    if not_green:
        problems.append("%d pixels off the lines and the discs are not the ground's green, the "
                        "first at %s" % (len(not_green), not_green[0]))
    for square in referee.SQUARES:
        pixels = in_squares.get(square, [])
        colour = referee.at(position, square)
        disc = bytes(DISC_PIXEL[colour])
        name = referee.square_name(square)
        foreign = [(x, y) for x, y, seen in pixels if seen != green and seen != disc]
        if foreign:
            problems.append("%s: %d pixels neither green nor its disc's colour, the first at %s"
                            % (name, len(foreign), foreign[0]))
            continue
        inside = [(x, y) for x, y, seen in pixels if seen == disc and colour != referee.EMPTY]
        if colour == referee.EMPTY:
            continue
        if not inside:
            problems.append("%s: no disc" % name)
            continue
        left, right = min(x for x, _ in inside), max(x for x, _ in inside) + 1
        top, bottom = min(y for _, y in inside), max(y for _, y in inside) + 1
        exact = [box_origin(square[0]) * scale, box_origin(square[1]) * scale]
        if not (_edges_within(left, exact[0]) and _edges_within(top, exact[1]) and
                _edges_within(right, exact[0] + DIAMETER * scale) and
                _edges_within(bottom, exact[1] + DIAMETER * scale)):
            problems.append("%s: the disc spans x %d..%d, y %d..%d, not its box %.1f..%.1f, "
                            "%.1f..%.1f" % (name, left, right, top, bottom, exact[0], exact[0] +
                                            DIAMETER * scale, exact[1], exact[1] +
                                            DIAMETER * scale))
            continue
        centre_x, centre_y = (left + right) / 2.0, (top + bottom) / 2.0
        radius = (right - left + bottom - top) / 4.0
        off = 0
        for x, y, seen in pixels:
            distance = ((x + 0.5 - centre_x) ** 2 + (y + 0.5 - centre_y) ** 2) ** 0.5
            if (distance < radius - 0.5 and seen != disc) or (distance > radius + 0.5 and
                                                              seen != green):
                off += 1
        if off:
            problems.append("%s: %d pixels more than half a pixel off the circle that fills its "
                            "box" % (name, off))
    return problems


def line_widths(data, width, scale):
    """The widths, in device pixels, of the grid lines crossed at the middle of each square's
    row or column: {width: how many times seen}."""
    widths = {}
    black = bytes(BLACK_PIXEL)
    for line in range(1, expect.GRID_LINES):
        middle = int((box_origin(line) + DIAMETER / 2.0) * scale)
        for vertical in (True, False):
            run = 0
            for along in range(int((expect.GRID_ORIGIN + (expect.GRID_LINES - 1) * PITCH + 3) *
                                   scale)):
                x, y = (along, middle) if vertical else (middle, along)
                if data[(y * width + x) * 3:(y * width + x) * 3 + 3] == black:
                    run += 1
                elif run:
                    if run <= 2 * expect.GRID_LINE_WIDTH * scale:  # not a disc
                        widths[run] = widths.get(run, 0) + 1
                    run = 0
    return widths

"""What the board must look like, taken from the Windows program's own start picture.

reference/windows-start.png is the client area of the Windows program under Wine at the
start (the 520 x 500 pixels from the client area's top-left corner, cut from the Windows
suite's screenshot 01-start.png at screen (4, 42)). Every picture of the GTK program must
equal it pixel for pixel at the start; every later position must show the same ground and
grid, and on each square either the ground or exactly the reference's own white or black
disc (its 48 x 48 box copied from the start picture). Nothing is drawn on legal moves."""

import os

import pngfile
import referee

REFERENCE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference",
                              "windows-start.png")
WIDTH, HEIGHT = 520, 500
SQUARE_PITCH = 53
DISC_DIAMETER = 48
GRID_FIRST, GRID_LAST = 49, 475  # the board drawing's extent on both axes
BYTES_PER_PIXEL = 4
GREEN, BLACK_PIXEL, WHITE_PIXEL = 0x008000, 0x000000, 0xFFFFFF
COLOUR_NAMES = {GREEN: "green", BLACK_PIXEL: "black", WHITE_PIXEL: "white"}
# Where the reference has its discs: the start position's four squares.
REFERENCE_DISCS = {(4, 4): referee.WHITE, (5, 4): referee.BLACK, (4, 5): referee.BLACK,
                   (5, 5): referee.WHITE}


def pixel_bytes(colour):
    return bytes((colour & 0xFF, colour >> 8 & 0xFF, colour >> 16, 0))


def box_origin(line):
    return SQUARE_PITCH * line


def row_span(x, y, length):
    start = (y * WIDTH + x) * BYTES_PER_PIXEL
    return slice(start, start + length * BYTES_PER_PIXEL)


def pixel_of(data, x, y, width=WIDTH):
    i = (y * width + x) * BYTES_PER_PIXEL
    return data[i + 2] << 16 | data[i + 1] << 8 | data[i]


# ---- the reference, checked as it is loaded ----

def _load():
    width, height, data = pngfile.read_png(REFERENCE_PATH)
    if (width, height) != (WIDTH, HEIGHT):
        raise ValueError("%s: %d x %d, not %d x %d" % (REFERENCE_PATH, width, height, WIDTH,
                                                       HEIGHT))
    discs = {}
    frame = bytearray(data)
    green_row = pixel_bytes(GREEN) * DISC_DIAMETER
    for (column, row), colour in REFERENCE_DISCS.items():
        left, top = box_origin(column), box_origin(row)
        rows = [bytes(data[row_span(left, top + dy, DISC_DIAMETER)])
                for dy in range(DISC_DIAMETER)]
        if colour in discs and discs[colour] != rows:
            raise ValueError("the reference's two %s discs differ" % colour)
        discs[colour] = rows
        for dy in range(DISC_DIAMETER):
            frame[row_span(left, top + dy, DISC_DIAMETER)] = green_row
    # The two discs are one circle in two colours, and the ground holds no white.
    shape = {colour: [[pixel_of(b"".join(rows), x, y, DISC_DIAMETER) != GREEN
                       for x in range(DISC_DIAMETER)] for y in range(DISC_DIAMETER)]
             for colour, rows in discs.items()}
    if shape[referee.WHITE] != shape[referee.BLACK]:
        raise ValueError("the reference's white and black discs have different shapes")
    if _has_colour(frame, WHITE_PIXEL):
        raise ValueError("the reference shows white outside its discs")
    return bytes(data), bytes(frame), discs


def _has_colour(data, colour):
    wanted = pixel_bytes(colour)
    return any(data[i:i + 4] == wanted for i in range(0, len(data), BYTES_PER_PIXEL))


REFERENCE, FRAME, DISC_ROWS = _load()


def expected_picture(position):
    """The 520 x 500 picture of a position: the frame with the reference's discs."""
    picture = bytearray(FRAME)
    for square in referee.SQUARES:
        colour = referee.at(position, square)
        if colour == referee.EMPTY:
            continue
        left, top = box_origin(square[0]), box_origin(square[1])
        for dy, pixels in enumerate(DISC_ROWS[colour]):
            picture[row_span(left, top + dy, DISC_DIAMETER)] = pixels
    return bytes(picture)


_expected_cache = {}


def expected_for(position):
    if position not in _expected_cache:
        _expected_cache[position] = expected_picture(position)
    return _expected_cache[position]


# ---- the keyboard cursor: the 1-pixel ring between a disc box and the grid lines ----

def cursor_ring(square):
    """The ring's pixels as (x, y), clockwise from the top-left corner."""
    left, top = box_origin(square[0]) - 1, box_origin(square[1]) - 1
    right, bottom = left + DISC_DIAMETER + 1, top + DISC_DIAMETER + 1
    ring = [(x, top) for x in range(left, right + 1)]
    ring += [(right, y) for y in range(top + 1, bottom + 1)]
    ring += [(x, bottom) for x in range(right - 1, left - 1, -1)]
    ring += [(left, y) for y in range(bottom - 1, top, -1)]
    return ring


def ring_pixels(data, square):
    return tuple(pixel_of(data, x, y) for x, y in cursor_ring(square))


def without_ring(data, square):
    """The picture with the ring's pixels put back to the ground they are drawn on."""
    cleaned = bytearray(data)
    green = pixel_bytes(GREEN)
    for x, y in cursor_ring(square):
        i = (y * WIDTH + x) * BYTES_PER_PIXEL
        cleaned[i:i + BYTES_PER_PIXEL] = green
    return bytes(cleaned)


# ---- judging a capture ----

def crop(picture, x, y, width=WIDTH, height=HEIGHT):
    """The bytes of a rectangle of a captured picture, or None when it does not fit."""
    if x < 0 or y < 0 or x + width > picture.width or y + height > picture.height:
        return None
    stride = picture.width * BYTES_PER_PIXEL
    rows = [picture.data[(y + dy) * stride + x * BYTES_PER_PIXEL:
                         (y + dy) * stride + (x + width) * BYTES_PER_PIXEL]
            for dy in range(height)]
    return b"".join(rows)


def square_seen(data, square):
    """What a square's disc box shows: a colour of the referee, '?' for anything else."""
    left, top = box_origin(square[0]), box_origin(square[1])
    box = b"".join(data[row_span(left, top + dy, DISC_DIAMETER)] for dy in range(DISC_DIAMETER))
    for colour, rows in DISC_ROWS.items():
        if box == b"".join(rows):
            return colour
    if box == pixel_bytes(GREEN) * (DISC_DIAMETER * DISC_DIAMETER):
        return referee.EMPTY
    return "?"


def seen_diagram(data):
    return referee.diagram(tuple(square_seen(data, square) for square in referee.SQUARES))


def differences(data, expected):
    """A short account of how data differs from expected: counts and where."""
    changed = []
    for y in range(HEIGHT):
        span = row_span(0, y, WIDTH)
        if data[span] == expected[span]:
            continue
        for x in range(WIDTH):
            if pixel_of(data, x, y) != pixel_of(expected, x, y):
                changed.append((x, y))
    if not changed:
        return "no difference"
    xs = [x for x, _ in changed]
    ys = [y for _, y in changed]
    first = changed[0]
    seen = pixel_of(data, *first)
    wanted = pixel_of(expected, *first)
    return ("%d pixels differ, within x %d..%d, y %d..%d; the first at (%d, %d) is #%06X, "
            "should be #%06X" % (len(changed), min(xs), max(xs), min(ys), max(ys), first[0],
                                 first[1], seen, wanted))


def green_outside(picture, x, y):
    """True when every pixel of the captured picture outside the 520 x 500 rectangle at (x, y)
    is the ground's green: what an enlarged window shows around the board."""
    green = pixel_bytes(GREEN)
    stride = picture.width * BYTES_PER_PIXEL
    for row in range(picture.height):
        line = picture.data[row * stride:(row + 1) * stride]
        if y <= row < y + HEIGHT:
            outside = line[:x * BYTES_PER_PIXEL] + line[(x + WIDTH) * BYTES_PER_PIXEL:]
        else:
            outside = line
        if outside != green * (len(outside) // BYTES_PER_PIXEL):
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
    the disc a circle filling the whole box (scale x DISC_DIAMETER pixels across). An empty
    list when nothing is."""
    width, diameter = WIDTH * scale, DISC_DIAMETER * scale
    problems = []
    disc_colours = {referee.BLACK: BLACK_PIXEL, referee.WHITE: WHITE_PIXEL}
    boxes = {}
    for square in referee.SQUARES:
        left, top = box_origin(square[0]) * scale, box_origin(square[1]) * scale
        boxes[square] = (left, top)
    in_box = bytearray(width * HEIGHT * scale)
    for left, top in boxes.values():
        for y in range(top, top + diameter):
            in_box[y * width + left:y * width + left + diameter] = b"\1" * diameter
    wrong_frame = 0
    for y in range(HEIGHT * scale):
        for x in range(width):
            if not in_box[y * width + x] and pixel_of(data, x, y, width) != pixel_of(
                    FRAME, x // scale, y // scale):
                wrong_frame += 1
    if wrong_frame:
        problems.append("%d pixels of the ground and grid differ from the scale-1 frame "
                        "enlarged" % wrong_frame)
    for square, (left, top) in boxes.items():
        colour = referee.at(position, square)
        disc = disc_colours.get(colour)
        foreign, misplaced, rows, columns = 0, 0, set(), set()
        for dy in range(diameter):
            for dx in range(diameter):
                seen = pixel_of(data, left + dx, top + dy, width)
                if seen != GREEN and seen != disc:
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

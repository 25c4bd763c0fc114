// What the client area must show for a board position, pixel by pixel, and the comparison of a
// captured picture with it.
#pragma once

#include "rules/board.h"
#include "win32/e2e/game_access.h"

constexpr uint32_t GREEN_PIXEL = 0x008000;  // RGB(0, 128, 0)
constexpr uint32_t BLACK_PIXEL = 0x000000;
constexpr uint32_t WHITE_PIXEL = 0xFFFFFF;

// The focus rectangle inverts the pixels it is drawn over: on the green ground, this colour.
constexpr uint32_t CURSOR_INK_PIXEL = GREEN_PIXEL ^ 0xFFFFFF;

constexpr int REPORT_CAPACITY = 4096;

// What the keyboard cursor may do to the picture: nothing (no cursor was ever asked for), or at
// its square the 1-pixel ring between the disc box and the grid lines may show the dotted focus
// rectangle, or must show it. Nowhere else may a pixel differ from the board's look.
constexpr int CURSOR_ABSENT = 0;
constexpr int CURSOR_ALLOWED = 1;
constexpr int CURSOR_REQUIRED = 2;

struct CursorLook {
    int look;
    int column;
    int row;
};

// Compares the whole picture with the look of position (discs of BLACK and WHITE, every other
// cell a blank square): green ground, the nine and nine 3-pixel grid lines, each disc inside its
// box, and the cursor as cursor says. Returns the number of wrong pixels; report (may be null)
// tells where and what.
int judge_board_picture(const Picture& picture, const Board position, const CursorLook& cursor,
                        char* report);
// A quick first test for the judge: true when the centre of every disc box has the colour of
// position's square. A picture that fails it cannot pass the judge.
bool centres_match(const Picture& picture, const Board position);

// Eight lines of the position, one character a square: X black, O white, . empty.
void position_diagram(const Board position, char* out, int capacity);
// The same, read from the centre of each disc box of the picture (? for any other colour).
void picture_diagram(const Picture& picture, char* out, int capacity);
// True when the two pictures show the same pixels in the same size.
bool same_picture(const Picture& a, const Picture& b);
// The centre of the square's disc box in client coordinates: where a player clicks.
int square_centre(int line);

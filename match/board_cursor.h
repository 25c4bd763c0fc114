// Keyboard play on the board: a cursor square that the arrow keys move over all 64 squares,
// stopping at the board's edges, and that Space or Enter plays through exactly the path of a
// click on it (handle_square). The cursor says nothing about the legal moves; a front end
// shows it, in its platform's manner for focus cues, only once the keyboard has been used on
// the board.
#pragma once

// What a key does on the board; each front end maps its own key codes to these.
enum CursorKey : int {
    CURSOR_LEFT,
    CURSOR_RIGHT,
    CURSOR_UP,
    CURSOR_DOWN,
    CURSOR_PLAY,  // Space or Enter
};

// The cursor's square, columns and rows 1-8; it starts on the top-left square.
extern int cursor_column;
extern int cursor_row;
// False until the keyboard is first used on the board; from then on the cursor is drawn.
extern bool cursor_shown;

// A key on the board: moves the cursor, or plays its square exactly as a click on it would.
// Returns true when the cursor moved or appeared and must be drawn anew.
bool handle_cursor_key(CursorKey key);

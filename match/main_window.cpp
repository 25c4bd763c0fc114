// The main window's orders of steps, written once for every front end: the start, each
// redraw with what a screen reader is told, the board's keys and focus, a new scale, the
// close request and the end. The primitives they call are the front end's (match/platform.h).
#include "match/main_window.h"

#include <cstring>

#include "match/exit_question.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"

bool board_has_focus = false;

namespace {

// Between handle_start and handle_main_window_gone.
bool window_open = false;
// Each cell's name as last told, and the position the next redraw is compared with to find a
// move.
char cell_names[PLAYABLE_SQUARES][SQUARE_TEXT_CAPACITY];
Board told_position;
// How many moves redraws have told: a key that plays no move is told so.
int moves_told = 0;
// What each square of the back buffer shows.
Board drawn_cells;

struct StartFailure {
    StartStep step;
    const char* text;
};
// clang-format off
const StartFailure START_FAILURES[] = {
    // step              what the player reads
    {START_DISPLAY,      "ソラクスを起動できません。\nディスプレイに接続できませんでした。"},
    {START_WINDOW_CLASS, "ソラクスを起動できません。\nウィンドウクラスを登録できませんでした。"},
    {START_MAIN_WINDOW,  "ソラクスを起動できません。\nウィンドウを作成できませんでした。"},
    {START_BACK_BUFFER,  "ソラクスを起動できません。\n盤の画像を作成できませんでした。\nほかのプログラムを閉じてから、もう一度お試しください。"},
};
// clang-format on

int cursor_cell() {
    return table_index(cursor_column, cursor_row);
}

// The squares whose picture changed since they were last drawn.
void draw_discs() {
    Shape discs[PLAYABLE_SQUARES];
    const int count = describe_changed_discs(board, drawn_cells, back_buffer_scale(), discs);
    if (count > 0) {
        paint_shapes(discs, count);
    }
}

// The whole picture into a new back buffer.
void draw_picture() {
    Shape frame[FRAME_SHAPE_COUNT];
    paint_shapes(frame, describe_board_frame(back_buffer_scale(), frame));
    for (int8_t& cell : drawn_cells) {
        cell = NOT_DRAWN;
    }
    draw_discs();
}

// The cells' names and the told position taken from the board as it is, telling nothing.
void name_cells_from_board() {
    for (int index = 0; index < PLAYABLE_SQUARES; ++index) {
        describe_square(board, table_column(index), table_row(index), cell_names[index]);
    }
    copy_board_cells(board, told_position);
}

void rename_changed_cells() {
    for (int index = 0; index < PLAYABLE_SQUARES; ++index) {
        char name[SQUARE_TEXT_CAPACITY];
        describe_square(board, table_column(index), table_row(index), name);
        if (std::strcmp(name, cell_names[index]) != 0) {
            std::memcpy(cell_names[index], name, sizeof name);
            name_board_cell(index, name);
        }
    }
}

}  // namespace

bool handle_start() {
    window_open = false;
    if (!create_back_buffer()) {
        report_start_failure(START_BACK_BUFFER);
        return false;
    }
    window_open = true;
    draw_picture();
    name_cells_from_board();
    create_board_accessible();
    focus_board_cell(cursor_cell(), board_has_focus);
    return true;
}

void redraw_board() {
    // A dialog that was open when the main window went returns into the game: nothing is left
    // to draw on or to tell.
    if (!window_open) {
        return;
    }
    draw_discs();
    show_board();
    rename_changed_cells();
    char sentence[MOVE_TEXT_CAPACITY];
    if (tell_move(told_position, board, sentence)) {
        ++moves_told;
        // Two people take turns at one keyboard: the sentence says whose turn it is next, when
        // that side has a move (a pass is told by its notice).
        if (computer_colour == NO_COMPUTER && turn != NO_GAME && has_marks(board)) {
            tell_turn(turn, sentence);
        }
        announce(sentence);
    }
}

void handle_new_game() {
    SettingsButtons buttons = {};
    const bool started = run_settings_dialog(&buttons);
    if (started) {
        apply_settings(buttons);
        // A new game's position is no move: later moves are told from it.
        copy_board_cells(board, told_position);
    }
    redraw_board();
    if (started && window_open) {
        char words[MOVE_TEXT_CAPACITY];
        describe_new_game(
            computer_colour == NO_COMPUTER ? TWO_PEOPLE : opponent_of(computer_colour), turn,
            words);
        announce(words);
    }
    mark_legal_moves(board, turn);
    // On the computer's turn its wait starts now, so its first move comes a full delay after
    // the dialog has closed; on a human's turn this only re-marks.
    begin_turn();
}

// What a sighted player sees happen, or not, a screen reader is told: Space or Enter that
// played no move, an arrow that left the cursor where it was.
void handle_board_key(CursorKey key) {
    const int cell_before = cursor_cell();
    const int told_before = moves_told;
    const bool moved = handle_cursor_key(key);
    if (!window_open) {
        return;
    }
    if (moved) {
        show_cursor();
        focus_board_cell(cursor_cell(), board_has_focus);
    }
    if (key == CURSOR_PLAY) {
        if (moves_told == told_before) {
            announce(ILLEGAL_MOVE_TEXT);
        }
    } else if (cursor_cell() == cell_before) {
        announce(BOARD_EDGE_TEXT);
    }
}

void handle_board_focus(bool has_focus) {
    board_has_focus = has_focus;
    if (!window_open) {
        return;
    }
    if (cursor_shown) {
        show_cursor();
    }
    focus_board_cell(cursor_cell(), board_has_focus);
}

void handle_rescale() {
    if (!window_open) {
        return;
    }
    release_back_buffer();
    if (create_back_buffer()) {
        draw_picture();
    }
    show_board();
}

void handle_help_about() {
    run_about_box();
}

void handle_close_request() {
    if (confirm_exit()) {
        close_main_window();
    }
}

void handle_main_window_gone() {
    if (!window_open) {
        return;
    }
    window_open = false;
    // No tick may reach a game whose window has gone.
    stop_computer_timer();
    release_back_buffer();
    release_board_accessible();
}

const char* board_cell_name(int index) {
    return cell_names[index];
}

const char* start_failure_text(StartStep step) {
    for (const StartFailure& failure : START_FAILURES) {
        if (failure.step == step) {
            return failure.text;
        }
    }
    return START_FAILURES[0].text;
}

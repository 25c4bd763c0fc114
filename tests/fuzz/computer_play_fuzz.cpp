// libFuzzer target: the computer's move on arbitrary boards.
//
// Input: byte 0 chooses the colour (bit 0: BLACK or WHITE) and whether that colour's legal
// moves are marked before the move (bit 1); bytes 1-64 are the playable squares, row by row,
// taken as they are (any value, MARK included); missing bytes are EMPTY. The ring is EDGE.
//
// Built with -fsanitize=fuzzer,address,undefined, so a read outside the boards or an
// overflow stops the run. After the move the target checks what the caller relies on: the
// ring is intact, no MARK and no score is left on board, and board holds exactly the input
// position with the chosen marked square played (or the input itself when nothing was
// marked).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu/computer_player.h"
#include "rules/board.h"

constexpr uint8_t WHITE_BIT = 0x01;
constexpr uint8_t MARK_FIRST_BIT = 0x02;

static void fail(const char* what, int index) {
    std::fprintf(stderr, "computer_play fuzz: %s (cell %d)\n", what, index);
    std::abort();
}

static void check_ring(const Board b, const char* name) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (!is_playable_square(i) && b[i] != EDGE) {
            fail(name, i);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int colour = (data[0] & WHITE_BIT) ? WHITE : BLACK;
    Board input;
    size_t next = 1;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (!is_playable_square(i)) {
            input[i] = EDGE;
        } else {
            input[i] = next < size ? static_cast<int8_t>(data[next]) : EMPTY;
            ++next;
        }
    }
    if (data[0] & MARK_FIRST_BIT) {
        mark_legal_moves(input, colour);
    }

    int empty_or_marked = 0;
    bool any_mark = false;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (!!is_playable_square(i)) {
            empty_or_marked += input[i] == EMPTY || input[i] == MARK;
            any_mark = any_mark || input[i] == MARK;
        }
    }

    std::memcpy(board, input, sizeof(Board));
    computer_play(colour);

    check_ring(board, "board's ring changed");
    check_ring(snapshot_board, "snapshot_board's ring changed");
    if (any_mark) {
        check_ring(trial_board, "trial_board's ring changed");  // loaded only for a candidate
    }
    if (std::memcmp(snapshot_board, input, sizeof(Board)) != 0) {
        fail("snapshot_board is not the position on entry", -1);
    }
    if (empty_count != empty_or_marked) {
        fail("empty_count is not the number of empty squares", -1);
    }

    // The chosen square: the one marked square that now holds the computer's colour.
    int chosen = -1;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (board[i] == MARK) {
            fail("a MARK is left on board", i);
        }
        if (input[i] == MARK && board[i] == colour) {
            if (chosen != -1) {
                fail("two marked squares hold the computer's colour", i);
            }
            chosen = i;
        }
    }
    Board expected;
    std::memcpy(expected, input, sizeof(Board));
    if (any_mark) {
        if (chosen == -1) {
            fail("nothing was played although squares were marked", -1);
        }
        play_move(expected, chosen % BOARD_WIDTH, chosen / BOARD_WIDTH, colour);
    }
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (board[i] != expected[i]) {
            fail(any_mark ? "board differs from the position with the chosen move played"
                          : "board changed although nothing was marked",
                 i);
        }
    }
    return 0;
}

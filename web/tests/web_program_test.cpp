// The browser program's C++ through the entries its page calls, with page_double.cpp in place
// of the page: whole games against the computer at several canvas sizes, by presses and by
// keys, read back from the picture, the grid's cell names and the announcements; the dialogs,
// the keyboard cursor and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "match/board_cursor.h"
#include "match/main_window.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "sorakusu_version.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"
#include "view/board_text.h"
#include "web/tests/page_double.h"
#include "web/web_program.h"

namespace {

const std::vector<std::string> DEFAULT_BUTTONS = {"first", "colour-black", "vs-cpu"};
constexpr int MOVES_AT_MOST = PLAYABLE_SQUARES - 4;

struct CanvasSize {
    int width;
    int height;
};

// Scale 1 (the Windows picture), 2 and 3, and a phone's width held upright at ratio 3.
const CanvasSize CANVAS_SIZES[] = {{532, 524}, {1064, 1048}, {1596, 1572}, {1170, 1152}};

// The program as a newly loaded page finds it.
void load_page() {
    page_reset();
    set_start_position(board);
    turn = NO_GAME;
    computer_colour = NOT_SET_UP;
    cursor_column = FIRST_LINE;
    cursor_row = FIRST_LINE;
    cursor_shown = false;
    on_board_focus(0);
    start_program();
}

class WebProgramTest : public testing::Test {
protected:
    void SetUp() override { load_page(); }
    void TearDown() override { release_back_buffer(); }
};

// The device pixel at the centre of a square's disc box.
uint32_t square_centre_colour(int column, int row) {
    const PageRecord& page = page_record();
    const double scale = static_cast<double>(page.picture_width) / BOARD_AREA_WIDTH;
    const double centre = DISC_DIAMETER / 2.0;
    return page_pixel(static_cast<int>((disc_box_origin(column) + centre) * scale),
                      static_cast<int>((disc_box_origin(row) + centre) * scale));
}

// What the page shows must be the board: each square's disc (or the ground), and each cell's
// name the program's name of the square.
void expect_page_shows_board() {
    const PageRecord& page = page_record();
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            const int cell = board[square_index(column, row)];
            const uint32_t expected = cell == BLACK   ? DISC_BLACK_COLOUR
                                      : cell == WHITE ? DISC_WHITE_COLOUR
                                                      : BOARD_GREEN;
            EXPECT_EQ(square_centre_colour(column, row), expected);
            char name[SQUARE_TEXT_CAPACITY];
            describe_square(board, column, row, name);
            EXPECT_EQ(page.square_names[table_index(column, row)], name);
        }
    }
}

// A small fixed sequence of choices, so that games differ from seed to seed.
uint32_t next_choice(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    return *state >> 16;
}

struct Square {
    int column;
    int row;
};

std::vector<Square> legal_moves_for(int colour) {
    Board copy;
    copy_board_cells(board, copy);
    mark_legal_moves(copy, colour);
    std::vector<Square> moves;
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            if (copy[square_index(column, row)] == MARK) {
                moves.push_back({column, row});
            }
        }
    }
    return moves;
}

unsigned press_point(int line) {
    return static_cast<unsigned>(disc_box_origin(line) + DISC_DIAMETER / 2);
}

// Walks the keyboard cursor to the square and plays it with Enter.
void play_by_keys(Square square) {
    const auto press = [](const char* name) {
        std::snprintf(page_input_buffer(), page_input_capacity(), "%s", name);
        ASSERT_TRUE(is_board_key()) << name;
        on_board_key();
    };
    while (cursor_column < square.column)
        press("ArrowRight");
    while (cursor_column > square.column)
        press("ArrowLeft");
    while (cursor_row < square.row)
        press("ArrowDown");
    while (cursor_row > square.row)
        press("ArrowUp");
    press("Enter");
}

// Plays the person's side (black) until the game ends; the computer answers on its ticks,
// and every message stays open long enough for ticks to come inside it. Returns the moves
// made by both sides.
int play_game(uint32_t seed, bool by_keys) {
    int moves = 0;
    for (int step = 0; step < 2 * MOVES_AT_MOST && turn != NO_GAME; ++step) {
        const int discs_before = count_discs(board).black + count_discs(board).white;
        if (turn == computer_colour) {
            EXPECT_TRUE(page_timer_running());
            page_advance_ms(COMPUTER_DELAY_MS);
        } else {
            const std::vector<Square> moves_now = legal_moves_for(turn);
            EXPECT_FALSE(moves_now.empty());
            if (moves_now.empty()) {
                break;
            }
            const Square square = moves_now[next_choice(&seed) % moves_now.size()];
            if (by_keys) {
                play_by_keys(square);
            } else {
                on_board_press(press_point(square.column), press_point(square.row));
            }
        }
        moves += count_discs(board).black + count_discs(board).white - discs_before;
    }
    return moves;
}

// Whether the text is the announcement of a disc that is now on the board.
bool names_a_placed_disc(const std::string& said) {
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            const int code = board[square_index(column, row)];
            if (code != BLACK && code != WHITE) {
                continue;
            }
            char text[MOVE_TEXT_CAPACITY];
            for (int colour : {BLACK, WHITE}) {
                describe_move(colour, column, row, text);
                if (said == text) {
                    return true;
                }
            }
        }
    }
    return false;
}

void start_default_game() {
    page_set_checked(DEFAULT_BUTTONS);
    page_answer_dialog("settings", DIALOG_ACCEPTED);
    on_game_start();
}

}  // namespace

TEST_F(WebProgramTest, StartShowsTheStartPositionAndNamesAllSquares) {
    on_board_resize(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    const PageRecord& page = page_record();
    EXPECT_EQ(page.board_area_width, BOARD_AREA_WIDTH);
    EXPECT_EQ(page.board_area_height, BOARD_AREA_HEIGHT);
    EXPECT_EQ(page.placed_squares, PLAYABLE_SQUARES);
    EXPECT_EQ(page.square_names[table_index(4, 4)], "4列4行 白");
    EXPECT_EQ(page.square_names[table_index(5, 4)], "5列4行 黒");
    EXPECT_EQ(page.square_names[table_index(1, 1)], "1列1行 空き");
    EXPECT_EQ(page.focus_index, table_index(FIRST_LINE, FIRST_LINE));
    EXPECT_EQ(page.focus_taken, 0);
    expect_page_shows_board();
    // Before any game presses play nothing.
    on_board_press(press_point(4), press_point(3));
    EXPECT_EQ(board[square_index(4, 3)], EMPTY);
    EXPECT_TRUE(page.announcements.empty());
}

// Without a back buffer there is no board: the page shows the program's sentence instead, and
// the page's later events find no window.
TEST_F(WebProgramTest, AStartWithoutABackBufferIsTold) {
    release_back_buffer();
    page_reset();
    on_board_resize(0, 0);
    start_program();
    EXPECT_EQ(page_record().start_failure,
              "ソラクスを起動できません。\n盤の画像を作成できませんでした。\n"
              "ほかのプログラムを閉じてから、もう一度お試しください。");
    on_board_resize(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    EXPECT_EQ(page_record().pictures_shown, 0);
    EXPECT_EQ(page_record().placed_squares, 0);
}

// A whole game at each canvas size, with the canvas resized in the middle of it as a turned
// phone or a zoom does; under the sanitizers every pixel written is checked to lie inside the
// back buffer.
TEST_F(WebProgramTest, WholeGamesAgainstTheComputerAtEveryCanvasSize) {
    uint32_t seed = 17;
    for (const CanvasSize& size : CANVAS_SIZES) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        load_page();
        page_set_open_ms(COMPUTER_DELAY_MS + 1);
        on_board_resize(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
        start_default_game();
        // Half the game, then the new size, then the rest.
        for (int i = 0; i < 10 && turn != NO_GAME; ++i) {
            const std::vector<Square> moves = legal_moves_for(turn);
            if (turn != computer_colour && !moves.empty()) {
                on_board_press(press_point(moves[0].column), press_point(moves[0].row));
            }
            page_advance_ms(COMPUTER_DELAY_MS);
        }
        on_board_resize(size.width, size.height);
        EXPECT_EQ(page_record().picture_width, size.width);
        EXPECT_EQ(page_record().picture_height, size.height);
        expect_page_shows_board();
        play_game(++seed, false);
        EXPECT_EQ(turn, NO_GAME);
        expect_page_shows_board();

        // The new game's words, then one announcement per move, in the program's words, each
        // naming a square that now holds a disc; the last message is the result.
        const PageRecord& page = page_record();
        const DiscCount discs = count_discs(board);
        ASSERT_FALSE(page.announcements.empty());
        EXPECT_EQ(page.announcements.front(), "あなたは黒 CPUは白です あなたが先手です");
        EXPECT_EQ(static_cast<int>(page.announcements.size()) - 1, discs.black + discs.white - 4);
        for (size_t i = 1; i < page.announcements.size(); ++i) {
            EXPECT_TRUE(names_a_placed_disc(page.announcements[i])) << page.announcements[i];
        }
        ASSERT_FALSE(page.messages.empty());
        EXPECT_EQ(page.messages.back().rfind("確認|", 0), 0u) << page.messages.back();
    }
}

// After each move the canvas holds the whole picture, byte for byte, although a show copies
// only what changed: the played square and the flipped ones, a small part of the canvas.
TEST_F(WebProgramTest, AMoveCopiesOnlyWhatChanged) {
    const CanvasSize size = CANVAS_SIZES[2];
    on_board_resize(size.width, size.height);
    start_default_game();
    const long whole = static_cast<long>(size.width) * size.height;
    for (int move = 0; move < 6 && turn != NO_GAME; ++move) {
        SCOPED_TRACE(testing::Message() << "move " << move);
        const int shows_before = page_record().pictures_shown;
        if (turn == computer_colour) {
            page_advance_ms(COMPUTER_DELAY_MS);
        } else {
            const Square square = legal_moves_for(turn)[0];
            on_board_press(press_point(square.column), press_point(square.row));
        }
        const PageRecord& page = page_record();
        ASSERT_GT(page.pictures_shown, shows_before);
        EXPECT_LT(page.shown_pixels * 4, whole);
        EXPECT_EQ(std::memcmp(page.screen.data(), page.pixels, page.screen.size()), 0);
    }
}

// The shapes of the picture pixel by pixel, as their descriptions define them: the ground,
// the grid's rectangles, then each disc's pixels whose centres lie within its radius.
std::vector<uint8_t> shapes_pixel_by_pixel(int width, int height) {
    const double scale = static_cast<double>(width) / BOARD_AREA_WIDTH;
    Shape shapes[FRAME_SHAPE_COUNT + PLAYABLE_SQUARES];
    int count = describe_board_frame(scale, shapes);
    count += describe_discs(board, scale, shapes + count);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    const auto put = [&](int x, int y, uint32_t rgb) {
        uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        pixel[0] = static_cast<uint8_t>(rgb >> 16);
        pixel[1] = static_cast<uint8_t>(rgb >> 8);
        pixel[2] = static_cast<uint8_t>(rgb);
        pixel[3] = 0xFF;
    };
    for (int i = 0; i < count; ++i) {
        const Shape& shape = shapes[i];
        // The ground is the whole canvas; any other shape lies in its box.
        const bool ground = shape.kind == SHAPE_GROUND;
        const int left = ground ? 0 : std::max(shape.left, 0);
        const int top = ground ? 0 : std::max(shape.top, 0);
        const int right = ground ? width : std::min(shape.right, width);
        const int bottom = ground ? height : std::min(shape.bottom, height);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const double dx = x + 0.5 - shape.centre_x;
                const double dy = y + 0.5 - shape.centre_y;
                const double distance = dx * dx + dy * dy;
                if (shape.kind != SHAPE_DISC) {
                    put(x, y, shape.fill);
                } else if (distance <= shape.radius * shape.radius) {
                    const bool inner = distance <= shape.inner_radius * shape.inner_radius;
                    put(x, y, inner ? shape.fill : shape.outline);
                }
            }
        }
    }
    return pixels;
}

// The picture at every canvas size, fractional scales and a canvas that cuts the board short
// among them, with discs of both colours and empty squares: exactly the shapes' pixels.
TEST_F(WebProgramTest, ThePictureIsItsShapesPixelForPixel) {
    std::vector<CanvasSize> sizes(std::begin(CANVAS_SIZES), std::end(CANVAS_SIZES));
    sizes.insert(sizes.end(), {{665, 655}, {1397, 1376}, {300, 200}});
    const int8_t contents[] = {BLACK, WHITE, EMPTY};
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            board[square_index(column, row)] = contents[(column + 2 * row) % 3];
        }
    }
    // Drawn over the start position's picture; then at each size afresh.
    redraw_board();
    for (const CanvasSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        on_board_resize(size.width, size.height);
        const std::vector<uint8_t> expected = shapes_pixel_by_pixel(size.width, size.height);
        ASSERT_EQ(page_record().screen.size(), expected.size());
        EXPECT_EQ(std::memcmp(page_record().screen.data(), expected.data(), expected.size()), 0);
    }
}

// The same, by keys only at scale 2: the cursor walks to each square and Enter plays it. The
// cursor shows while the board has the focus, as a ring on the ground between the square's
// disc box and the grid lines, as wide as a scale-1 pixel is at that scale.
TEST_F(WebProgramTest, WholeGameByKeysWithTheCursorOnTheGround) {
    constexpr int SCALE = 2;
    on_board_resize(SCALE * BOARD_AREA_WIDTH, SCALE * BOARD_AREA_HEIGHT);
    on_board_focus(1);
    start_default_game();
    EXPECT_TRUE(page_record().filled_rects.empty()) << "the cursor shows before any board key";
    play_game(5, true);
    EXPECT_EQ(turn, NO_GAME);
    expect_page_shows_board();
    const PageRecord& page = page_record();
    EXPECT_EQ(page.focus_index, table_index(cursor_column, cursor_row));
    EXPECT_GT(page.focus_taken, 0);

    // A key that moves nothing still shows the cursor; check its ring on an empty square.
    cursor_column = FIRST_LINE;
    cursor_row = FIRST_LINE;
    set_start_position(board);
    redraw_board();
    std::snprintf(page_input_buffer(), page_input_capacity(), "%s", "ArrowUp");
    on_board_key();
    ASSERT_EQ(page.filled_rects.size(), 4u);
    for (const std::vector<int>& rect : page.filled_rects) {
        EXPECT_EQ(std::min(rect[2], rect[3]), SCALE);
        for (int y = rect[1]; y < rect[1] + rect[3]; ++y) {
            for (int x = rect[0]; x < rect[0] + rect[2]; ++x) {
                ASSERT_EQ(page_pixel(x, y), BOARD_GREEN)
                    << "the cursor covers (" << x << ", " << y << ")";
            }
        }
    }
    on_board_focus(0);
    EXPECT_TRUE(page.filled_rects.empty()) << "the cursor shows without the focus";
}

// Each key the board takes, by the browser's name for it, from the cursor on (4, 4); other
// keys are not the board's and change nothing.
TEST_F(WebProgramTest, KeyNamesOfTheBoard) {
    struct KeyCase {
        const char* name;
        bool board_key;
        int column_after;
        int row_after;
    };
    // clang-format off
    const KeyCase cases[] = {
        // name         board's  column  row
        {"ArrowLeft",   true,    3,      4},
        {"ArrowRight",  true,    5,      4},
        {"ArrowUp",     true,    4,      3},
        {"ArrowDown",   true,    4,      5},
        {" ",           true,    4,      4},
        {"Enter",       true,    4,      4},
        {"a",           false,   4,      4},
        {"Escape",      false,   4,      4},
        {"Left",        false,   4,      4},
        {"",            false,   4,      4},
    };
    // clang-format on
    for (const KeyCase& key_case : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << key_case.name << "\"");
        cursor_column = 4;
        cursor_row = 4;
        cursor_shown = false;
        std::snprintf(page_input_buffer(), page_input_capacity(), "%s", key_case.name);
        EXPECT_EQ(is_board_key() != 0, key_case.board_key);
        on_board_key();
        EXPECT_EQ(cursor_column, key_case.column_after);
        EXPECT_EQ(cursor_row, key_case.row_after);
        EXPECT_EQ(cursor_shown, key_case.board_key);
    }
}

// The computer moves first; its tick falls due while the About box is open and runs inside
// it, and the box is the page's "about" dialog with the program's name and version.
TEST_F(WebProgramTest, TheComputerPlaysWhileTheAboutBoxIsOpen) {
    on_board_resize(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    page_set_checked({"second", "colour-black", "vs-cpu"});
    page_answer_dialog("settings", DIALOG_ACCEPTED);
    on_game_start();
    EXPECT_TRUE(page_timer_running());
    page_set_open_ms(COMPUTER_DELAY_MS + 1);
    on_help_about();
    const PageRecord& page = page_record();
    EXPECT_EQ(page.dialogs, (std::vector<std::string>{"settings", "about"}));
    EXPECT_EQ(page.about_text, "ソラクス　Version " SORAKUSU_VERSION);
    ASSERT_EQ(page.announcements.size(), 2u);
    EXPECT_EQ(page.announcements[0], "あなたは黒 CPUは白です CPUが先手です");
    EXPECT_TRUE(names_a_placed_disc(page.announcements[1])) << page.announcements[1];
    EXPECT_EQ(turn, BLACK);
    EXPECT_FALSE(page_timer_running());
    expect_page_shows_board();
}

// ｷｬﾝｾﾙ leaves the game as it was, telling nothing; a handicap renames the corners it fills
// and tells only who moves first, since a new game is no move.
TEST_F(WebProgramTest, SettingsCancelledAndHandicapNamedWithoutAMoveTold) {
    on_board_resize(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    start_default_game();
    on_board_press(press_point(4), press_point(3));
    page_advance_ms(COMPUTER_DELAY_MS);
    Board before;
    copy_board_cells(board, before);
    const size_t said = page_record().announcements.size();
    page_answer_dialog("settings", 0);
    on_game_start();
    EXPECT_EQ(page_record().announcements.size(), said);
    for (int index = 0; index < BOARD_CELLS; ++index) {
        EXPECT_EQ(board[index] == MARK ? EMPTY : board[index],
                  before[index] == MARK ? EMPTY : before[index]);
    }
    page_set_checked(
        {"first", "colour-black", "vs-human", "handicap", "handicap-white", "corners-2"});
    page_answer_dialog("settings", DIALOG_ACCEPTED);
    on_game_start();
    ASSERT_EQ(page_record().announcements.size(), said + 1);
    EXPECT_EQ(page_record().announcements.back(), "二人で対戦します 黒が先手です");
    EXPECT_EQ(page_record().square_names[table_index(1, 8)], "1列8行 白");
    expect_page_shows_board();
}

// Only はい ends the program: the timer stops and the page is told; いいえ changes nothing.
TEST_F(WebProgramTest, ExitQuestion) {
    on_board_resize(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    page_set_checked({"second", "colour-black", "vs-cpu"});
    page_answer_dialog("settings", DIALOG_ACCEPTED);
    on_game_start();
    page_answer_questions(0);
    on_game_exit();
    const PageRecord& page = page_record();
    ASSERT_EQ(page.questions.size(), 1u);
    EXPECT_EQ(page.questions[0], "終了確認|終了しますか？");
    EXPECT_FALSE(page.ended);
    EXPECT_TRUE(page_timer_running());
    page_answer_questions(DIALOG_ACCEPTED);
    on_game_exit();
    EXPECT_TRUE(page.ended);
    EXPECT_FALSE(page_timer_running());
}

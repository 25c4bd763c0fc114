/*
 * Stores what the program asks of its page in one record and answers its questions from values a
 * test sets beforehand. The clock moves only in pass_time_to, reached through page_advance_ms or
 * through a dialog, message or question that stays open. The ticks it delivers run program code
 * that may call back into these functions, so the shared state has to be up to date before each
 * tick.
 */
#include "web/tests/page_double.h"

#include <cstring>
#include <map>

#include "web/web_program.h"

namespace {

constexpr int BYTES_PER_PIXEL = 4;
// The clock starts at 0 and only moves forward, so a negative due time cannot be mistaken for a
// real one.
constexpr long NOT_RUNNING = -1;

PageRecord record;
std::map<std::string, int> dialog_answers;
int question_answer = 0;
std::vector<std::string> checked;
long open_ms = 0;
long now_ms = 0;
long timer_interval_ms = 0;
long next_tick_ms = NOT_RUNNING;
int open_dialogs = 0;

// Time passes until until_ms; each tick that falls due runs, and may itself open a dialog
// that lets more time pass inside it.
void pass_time_to(long until_ms) {
    // Both conditions are read afresh each round, because a tick may stop or restart the timer.
    // From 0 with an interval of 500, passing to 1200 ticks at 500 and 1000 and leaves the next
    // due at 1500.
    while (next_tick_ms != NOT_RUNNING && next_tick_ms <= until_ms) {
        now_ms = next_tick_ms;
        // Set before the call so that a stop or start made by the tick has the last word; adding
        // the interval afterwards would revive a stopped timer.
        next_tick_ms += timer_interval_ms;
        on_computer_timer();
    }
    // A dialog opened by a tick may already have carried the clock past until_ms, and it must not
    // be set back.
    if (until_ms > now_ms) {
        now_ms = until_ms;
    }
}

// A dialog that waits for the player: open, time passes inside it, then it closes.
void stay_open() {
    ++open_dialogs;
    if (open_dialogs > record.deepest_nesting) {
        record.deepest_nesting = open_dialogs;
    }
    pass_time_to(now_ms + open_ms);
    --open_dialogs;
}

}  // namespace

void page_reset() {
    // Assigned in place, so a reference from page_record() stays valid and sees the fresh values.
    record = PageRecord();
    dialog_answers.clear();
    question_answer = 0;
    checked.clear();
    open_ms = 0;
    now_ms = 0;
    timer_interval_ms = 0;
    next_tick_ms = NOT_RUNNING;
    open_dialogs = 0;
}

PageRecord& page_record() {
    return record;
}

void page_answer_dialog(const std::string& id, int answer) {
    dialog_answers[id] = answer;
}

void page_answer_questions(int answer) {
    question_answer = answer;
}

void page_set_checked(const std::vector<std::string>& ids) {
    checked = ids;
}

void page_set_open_ms(long ms) {
    open_ms = ms;
}

void page_advance_ms(long ms) {
    pass_time_to(now_ms + ms);
}

bool page_timer_running() {
    return next_tick_ms != NOT_RUNNING;
}

long page_now_ms() {
    return now_ms;
}

uint32_t page_pixel(int x, int y) {
    // Rows lie one after another: at width 532, pixel (3, 2) starts at byte (2 * 532 + 3) * 4 =
    // 4268. The coordinates are unchecked and must lie inside the last picture shown.
    const uint8_t* pixel = record.screen.data() +
                           (static_cast<size_t>(y) * record.picture_width + x) * BYTES_PER_PIXEL;
    return static_cast<uint32_t>(pixel[0]) << 16 | pixel[1] << 8 | pixel[2];
}

// ---- the page's calls ----

int page_run_dialog(const char* id) {
    record.dialogs.push_back(id);
    stay_open();
    const auto answer = dialog_answers.find(id);
    // An id given no answer counts as declined.
    return answer == dialog_answers.end() ? 0 : answer->second;
}

void page_run_message(const char* title, const char* text) {
    record.messages.push_back(std::string(title) + "|" + text);
    stay_open();
}

int page_run_question(const char* title, const char* text) {
    record.questions.push_back(std::string(title) + "|" + text);
    stay_open();
    return question_answer;
}

int page_is_checked(const char* id) {
    for (const std::string& candidate : checked) {
        if (candidate == id) {
            return 1;
        }
    }
    return 0;
}

void page_set_text(const char* id, const char* text) {
    if (std::string(id) == "about-text") {
        record.about_text = text;
    }
}

void page_start_timer(int interval_ms) {
    timer_interval_ms = interval_ms;
    // A start replaces any pending tick: restarting an interval of 500 at 300 moves the due time
    // from 500 to 800.
    next_tick_ms = now_ms + interval_ms;
}

void page_stop_timer() {
    next_tick_ms = NOT_RUNNING;
}

void page_set_board_area(int width, int height) {
    record.board_area_width = width;
    record.board_area_height = height;
}

void page_set_board_grid(int left, int top, int right, int bottom) {
    record.board_grid = {left, top, right, bottom};
}

// The canvas keeps what it was shown: only the part given is copied, over what was there. A
// canvas of a new size starts in a colour the board never has.
void page_show_picture(const uint8_t* pixels, int width, int height, int left, int top, int right,
                       int bottom) {
    if (width != record.picture_width || height != record.picture_height) {
        record.screen.assign(static_cast<size_t>(width) * height * BYTES_PER_PIXEL, 0);
        for (size_t i = 0; i < record.screen.size(); i += BYTES_PER_PIXEL) {
            record.screen[i] = BLANK_CANVAS >> 16;
            record.screen[i + 2] = BLANK_CANVAS & 0xFF;
        }
    }
    for (int y = top; y < bottom; ++y) {
        // The source holds the whole picture, so one offset serves both buffers; right and bottom
        // are exclusive.
        const size_t row = (static_cast<size_t>(y) * width + left) * BYTES_PER_PIXEL;
        std::memcpy(record.screen.data() + row, pixels + row,
                    static_cast<size_t>(right - left) * BYTES_PER_PIXEL);
    }
    // Only the pointer is kept; the pixels remain the caller's memory.
    record.pixels = pixels;
    record.picture_width = width;
    record.picture_height = height;
    record.shown_pixels = static_cast<long>(right - left) * (bottom - top);
    ++record.pictures_shown;
    record.filled_rects.clear();
}

void page_fill_rect(int left, int top, int width, int height, uint32_t) {
    // Recorded but not painted into the screen, so page_pixel still reads the picture beneath.
    record.filled_rects.push_back({left, top, width, height});
}

void page_place_square(int, int, int, int, int, int, int) {
    ++record.placed_squares;
}

void page_name_square(int index, const char* name) {
    record.square_names[index] = name;
    ++record.names_given;
}

void page_focus_square(int index, int take_focus) {
    record.focus_index = index;
    record.focus_taken += take_focus != 0 ? 1 : 0;
}

void page_announce(const char* text) {
    record.announcements.push_back(text);
}

void page_end_program() {
    record.ended = true;
}

void page_report_start_failure(const char* text) {
    record.start_failure = text;
}

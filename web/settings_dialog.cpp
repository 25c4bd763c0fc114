// The settings dialog "ゲーム設定": a dialog element of the page, which resets its form to the
// defaults each time it opens; OK hands the checked buttons to match control. ｷｬﾝｾﾙ and Escape
// leave the game as it was.
#include "match/platform.h"
#include "web/web_program.h"

namespace {

constexpr char SETTINGS_DIALOG_ID[] = "settings";
constexpr char CORNER_BUTTON_IDS[CORNER_CHOICES][sizeof "corners-1"] = {"corners-1", "corners-2",
                                                                        "corners-3", "corners-4"};

bool is_checked(const char* id) {
    return page_is_checked(id) != 0;
}

SettingsButtons read_buttons() {
    SettingsButtons buttons = {};
    buttons.vs_cpu = is_checked("vs-cpu");
    buttons.colour_black = is_checked("colour-black");
    buttons.second = is_checked("second");
    buttons.handicap = is_checked("handicap");
    buttons.handicap_black = is_checked("handicap-black");
    buttons.handicap_white = is_checked("handicap-white");
    for (int choice = 0; choice < CORNER_CHOICES; ++choice) {
        buttons.corners[choice] = is_checked(CORNER_BUTTON_IDS[choice]);
    }
    return buttons;
}

}  // namespace

bool run_settings_dialog(SettingsButtons* buttons) {
    if (page_run_dialog(SETTINGS_DIALOG_ID) != DIALOG_ACCEPTED) {
        return false;
    }
    *buttons = read_buttons();
    return true;
}

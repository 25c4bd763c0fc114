// The settings dialog's choices and the new game they start.
#pragma once

constexpr int CORNER_CHOICES = 4;  // "一つ" ... "四つ"

// Which buttons of the settings dialog are checked when OK is pressed. OK asks only these: "人間"
// is "CPU" not checked, "白" under "色" is "黒" not checked, and "先手" is "後手" not checked.
struct SettingsButtons {
    bool vs_cpu;        // "CPU"
    bool colour_black;  // "黒" under "色"
    bool second;        // "後手"
    bool handicap;      // "ハンデをつける"
    bool handicap_black;
    bool handicap_white;
    bool corners[CORNER_CHOICES];
};

// What OK does: sets turn and computer_colour, resets board and places handicap corners.
void apply_settings(const SettingsButtons& buttons);

// The new-game command: the settings dialog and what its choices start.
#pragma once

// Which buttons of the settings dialog are checked when OK is pressed.
struct SettingsButtons {
    bool vs_cpu;        // "CPU"
    bool vs_human;      // "人間"
    bool colour_black;  // "黒" under "色"
    bool colour_white;  // "白" under "色"
    bool second;        // "後手"
    bool handicap;      // "ハンデをつける"
    bool handicap_black;
    bool handicap_white;
    bool corners[4];  // "一つ" ... "四つ"
};

// What OK does: sets turn and computer_colour, resets board and places handicap corners.
void apply_settings(const SettingsButtons& buttons);
// The menu command: runs the dialog, then sets the game going (after OK and Cancel alike).
void handle_new_game();

// The exit question, asked on every close request of the main window.
#pragma once

// Asks "終了しますか？" under the title "終了確認". Returns true when the player answered yes:
// the caller then closes the main window. On no the game goes on as it was. Only a confirmed
// exit closes the window.
bool confirm_exit();

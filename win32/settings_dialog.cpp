// The settings dialog "IDD_START" "ゲーム設定": presets its defaults each time it opens and,
// on OK, hands the checked buttons to match control. ｷｬﾝｾﾙ, Escape and the close box leave
// the game as it was.
#include <windows.h>

#include "match/platform.h"
#include "win32/resource.h"
#include "win32/win32_program.h"

namespace {

// The buttons checked when OK was pressed, read before the dialog goes.
SettingsButtons checked_buttons = {};

const int CORNER_BUTTON_IDS[CORNER_CHOICES] = {IDC_CORNERS_1, IDC_CORNERS_2, IDC_CORNERS_3,
                                               IDC_CORNERS_4};

bool is_checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void check_button(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_SETCHECK, BST_CHECKED, 0);
}

bool is_radio_button(HWND control) {
    return (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

bool starts_group(HWND control) {
    return (GetWindowLongW(control, GWL_STYLE) & WS_GROUP) != 0;
}

// The radio buttons from first up to the next control that starts a group.
bool group_has_checked_button(HWND first) {
    HWND control = first;
    do {
        if (is_radio_button(control) && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return true;
        }
        control = GetWindow(control, GW_HWNDNEXT);
    } while (control && !starts_group(control));
    return false;
}

// A checked radio button holds its group's tab stop. A group with nothing checked gets one on
// its first button, so that Tab reaches every group; the arrows then move within it.
void give_unchecked_groups_a_tab_stop(HWND dialog) {
    for (HWND control = GetWindow(dialog, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (is_radio_button(control) && starts_group(control) &&
            !group_has_checked_button(control)) {
            SetWindowLongW(control, GWL_STYLE, GetWindowLongW(control, GWL_STYLE) | WS_TABSTOP);
        }
    }
}

// The defaults: first move, black, against the computer. TRUE lets the system give the focus
// to the first tab stop, "黒" under "色", the first control of the template.
INT_PTR on_init_dialog(HWND dialog) {
    check_button(dialog, IDC_FIRST);
    check_button(dialog, IDC_COLOUR_BLACK);
    check_button(dialog, IDC_VS_CPU);
    give_unchecked_groups_a_tab_stop(dialog);
    return TRUE;
}

SettingsButtons read_buttons(HWND dialog) {
    SettingsButtons buttons = {};
    buttons.vs_cpu = is_checked(dialog, IDC_VS_CPU);
    buttons.colour_black = is_checked(dialog, IDC_COLOUR_BLACK);
    buttons.second = is_checked(dialog, IDC_SECOND);
    buttons.handicap = is_checked(dialog, IDC_HANDICAP);
    buttons.handicap_black = is_checked(dialog, IDC_HANDICAP_BLACK);
    buttons.handicap_white = is_checked(dialog, IDC_HANDICAP_WHITE);
    for (int choice = 0; choice < CORNER_CHOICES; ++choice) {
        buttons.corners[choice] = is_checked(dialog, CORNER_BUTTON_IDS[choice]);
    }
    return buttons;
}

INT_PTR on_ok(HWND dialog) {
    checked_buttons = read_buttons(dialog);
    EndDialog(dialog, IDOK);
    return TRUE;
}

// Cancel, Escape and the close box: the running game, if any, stays as it was.
INT_PTR on_cancel(HWND dialog) {
    EndDialog(dialog, 0);
    return TRUE;
}

INT_PTR on_command(HWND dialog, WPARAM wparam) {
    switch (LOWORD(wparam)) {
        case IDOK:
            return on_ok(dialog);
        case IDCANCEL:
            return on_cancel(dialog);
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK settings_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return on_init_dialog(dialog);
        case WM_COMMAND:
            return on_command(dialog, wparam);
        default:
            return FALSE;
    }
}

}  // namespace

bool run_settings_dialog(SettingsButtons* buttons) {
    if (DialogBoxParamW(program_instance, L"IDD_START", main_window, settings_dialog_proc, 0) !=
        IDOK) {
        return false;
    }
    *buttons = checked_buttons;
    return true;
}

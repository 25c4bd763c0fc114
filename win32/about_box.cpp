// The About box "IDD_OPTION" "情報". Only its OK button closes it: Escape and the close box
// arrive as IDCANCEL, which it ignores.
#include "match/platform.h"
#include "win32/resource.h"
#include "win32/win32_program.h"

namespace {

INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void run_about_box() {
    DialogBoxParamW(program_instance, L"IDD_OPTION", main_window, about_dialog_proc, 0);
}

// The About box "情報": a dialog element of the page that only its OK button closes.
#include "match/platform.h"
#include "sorakusu_version.h"
#include "web/web_program.h"

namespace {

constexpr char ABOUT_BOX_ID[] = "about";
constexpr char ABOUT_TEXT_ID[] = "about-text";
constexpr char ABOUT_TEXT[] = "ソラクス　Version " SORAKUSU_VERSION;

}  // namespace

void run_about_box() {
    page_set_text(ABOUT_TEXT_ID, ABOUT_TEXT);
    page_run_dialog(ABOUT_BOX_ID);
}

// The settings dialog "ゲーム設定": built afresh from settings_dialog.ui each time, so it
// always opens with its defaults; OK hands the checked buttons to match control. ｷｬﾝｾﾙ,
// Escape and the close box leave the game as it was.
#include "gtk/gtk_program.h"

namespace {

constexpr char CORNER_BUTTON_IDS[CORNER_CHOICES][sizeof "corners-1"] = {"corners-1", "corners-2",
                                                                        "corners-3", "corners-4"};

bool is_checked(GtkBuilder* builder, const char* id) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(gtk_builder_get_object(builder, id)));
}

SettingsButtons read_buttons(GtkBuilder* builder) {
    SettingsButtons buttons = {};
    buttons.vs_cpu = is_checked(builder, "vs-cpu");
    buttons.colour_black = is_checked(builder, "colour-black");
    buttons.second = is_checked(builder, "second");
    buttons.handicap = is_checked(builder, "handicap");
    buttons.handicap_black = is_checked(builder, "handicap-black");
    buttons.handicap_white = is_checked(builder, "handicap-white");
    for (int choice = 0; choice < CORNER_CHOICES; ++choice) {
        buttons.corners[choice] = is_checked(builder, CORNER_BUTTON_IDS[choice]);
    }
    return buttons;
}

}  // namespace

bool run_settings_dialog(SettingsButtons* buttons) {
    // The builder holds the groups' hidden buttons until the dialog is done with.
    GtkBuilder* builder = build_from_resource("settings_dialog.ui");
    GtkWidget* dialog = GTK_WIDGET(gtk_builder_get_object(builder, "settings"));
    gtk_window_set_transient_for(GTK_WINDOW(dialog), main_window);
    // Escape and the close box answer GTK_RESPONSE_DELETE_EVENT: a cancel like ｷｬﾝｾﾙ.
    const bool ok = run_dialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (ok) {
        *buttons = read_buttons(builder);
    }
    g_object_unref(builder);
    return ok;
}

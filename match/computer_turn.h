// The computer's timed turn.
#pragma once

// A tick of the computer's timer (start_computer_timer).
void handle_computer_tick();

// The computer's timed turn.
#pragma once

// A tick of TIMER_COMPUTER.
void handle_computer_tick();

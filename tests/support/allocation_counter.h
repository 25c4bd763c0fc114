// Counts the heap allocations of the test program that links it: every form of operator new
// and the malloc family. Link it only into the programs that count.
#pragma once

// Starts counting from zero.
void start_counting_allocations();
// Stops counting and returns the allocations made since the start.
long stop_counting_allocations();

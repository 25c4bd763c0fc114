// sorakusu-engine: the engine's command-line front end for analysing positions.
#include <cstdio>

#include "tools/engine_cli.h"

int main(int argc, char** argv) {
    return run_engine(argc - 1, argv + 1, stdin, stdout, stderr);
}

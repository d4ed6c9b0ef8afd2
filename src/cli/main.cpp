/*
 * Hands the command line to RunProgram and exits with its result.
 */
#include "cli/Program.h"

int main(int argc, char** argv) { return ftpd::cli::RunProgram(argc, argv); }

#pragma once

namespace ftpd::cli {

// The whole of ftpdconf: parses the command line, runs the command, prints what failed
// on standard error. Returns the exit status (0 to 3; see Errors.h).
int RunProgram(int argc, char** argv);

}  // namespace ftpd::cli

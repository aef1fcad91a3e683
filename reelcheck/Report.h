#pragma once
// The checker's findings as text for people and as one JSON object for
// scripts, and the program's command line. Used by reelcheck's main.

#include "reelcheck/MovieCheck.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace reelcheck {

// Exit codes of the program.
const int ExitPlays = 0;
const int ExitWillNotPlay = 1;
const int ExitUsage = 2;

std::string describeAsText(const MovieFacts& facts);
std::string describeAsJson(const MovieFacts& facts);

// Runs the program on its arguments (without the program name): checks the
// movie and prints the findings to `out`, or the usage to `err`. Answers the
// exit code.
int runChecker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace reelcheck

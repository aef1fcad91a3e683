// reelcheck [--json] MOVIE.ogv: tells an artist whether the screensaver
// plays a movie and what it costs. Everything but the arguments is in
// the reelcheck library.
#include "reelcheck/Report.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return reelcheck::runChecker(arguments, std::cout, std::cerr);
}

#pragma once
// The texts the movie element writes to the program log, before the movie's
// path. The movie checker quotes them, so they live in one place.

namespace wf {

// Warning: the file could not be opened.
constexpr const char* cannotOpenMovieMessage = "Can't open movie file: ";
// Error: the file holds no Theora stream (or is no Ogg file).
constexpr const char* noTheoraStreamMessage = "Theora stream not found in file: ";

} // namespace wf

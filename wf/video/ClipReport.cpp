/*
 * Records one clip's first pass until close; after that, every call except markPlaying does
 * nothing.
 */
#include "wf/video/ClipReport.h"

#include <algorithm>

namespace wf {

namespace {

const long magicBytes = 8;

} // namespace

void ClipReport::beginStream(int32_t serial, const unsigned char* firstBytes, long count,
                             bool plays) {
    if (closed) {
        return;
    }
    BeginningStream stream;
    stream.serial = serial;
    if (firstBytes && count > 0) {
        // Null or empty bytes leave magic empty; a count of 30 keeps the first 8.
        stream.magic.assign(reinterpret_cast<const char*>(firstBytes),
                            size_t(std::min(count, magicBytes)));
    }
    stream.plays = plays;
    beginnings.push_back(stream);
}

void ClipReport::markPlaying(int32_t serial) {
    for (BeginningStream& stream : beginnings) {
        stream.plays = stream.serial == serial;
    }
}

void ClipReport::fault(ClipFault what, uint64_t offset, int32_t frame) {
    if (closed) {
        return;
    }
    // Only the fault just before counts as a repeat: A, A at one offset gives one fault, but A, B,
    // A gives three.
    if (allFaults > 0 && last.what == what && last.offset == offset) {
        return;
    }
    last = ClipFaultAt{what, offset, frame};
    ++allFaults;
    // Past maxFaults, only the count keeps growing.
    if (kept.size() < maxFaults) {
        kept.push_back(ClipFaultAt{what, offset, frame});
    }
}

void ClipReport::repeatedFrame() {
    if (!closed) {
        ++repeats;
    }
}

} // namespace wf

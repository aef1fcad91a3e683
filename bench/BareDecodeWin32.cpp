// bare_decode MOVIE [SECONDS]: the floor of the screensaver's own work. Ogg
// demultiplexing and Theora decoding of the movie's video packets, with no
// picture taken out, pass after pass until SECONDS (default 20) of this
// thread's CPU time are spent; prints the CPU time per decoded frame. Built
// like the screensaver, with the same libogg and libtheora.
#include <windows.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Returns 0 when GetThreadTimes fails. FILETIME counts 100-nanosecond units, so 25,000,000 units
// of user time give 2.5 s; main uses only the difference between two calls.
double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        return 0.0;
    }
    auto seconds = [](const FILETIME& t) {
        return double(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// A read error ends the loop just as the end of the file does, so the result is false only when
// the file cannot be opened.
bool readFile(const char* path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return true;
}

// One pass over the file as the clip reads it (8192-byte pieces into the
// sync layer); the number of frames decoded, or -1 without a Theora stream.
long decodePass(const std::vector<unsigned char>& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool haveStream = false;
    th_info info;
    th_comment comment;
    th_info_init(&info);
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    bool headersDone = false;
    long frames = 0;
    size_t offset = 0;
    ogg_page page;
    ogg_packet packet;
    // ogg_sync_pageout answers 1 with a whole page, 0 when it needs more bytes and a negative
    // value after skipping unsynced bytes; for 20000 bytes the pieces fed are 8192, 8192 and 3616.
    for (;;) {
        int answer = ogg_sync_pageout(&sync, &page);
        if (answer == 0) {
            // The pass ends only once no whole page is left and every byte has been fed.
            if (offset >= file.size()) {
                break;
            }
            const size_t piece = std::min<size_t>(8192, file.size() - offset);
            char* buffer = ogg_sync_buffer(&sync, long(piece));
            std::memcpy(buffer, file.data() + offset, piece);
            ogg_sync_wrote(&sync, long(piece));
            offset += piece;
            continue;
        }
        if (answer < 0) {
            continue;
        }
        // The first beginning-of-stream page whose first packet libtheora accepts as a header
        // picks the stream; any other stream's first page is cleared and skipped.
        if (!haveStream) {
            if (!ogg_page_bos(&page)) {
                continue;
            }
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            ogg_stream_pagein(&stream, &page);
            if (ogg_stream_packetout(&stream, &packet) == 1 &&
                th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                haveStream = true;
            } else {
                ogg_stream_clear(&stream);
            }
            continue;
        }
        if (ogg_page_serialno(&page) != stream.serialno) {
            continue;
        }
        ogg_stream_pagein(&stream, &page);
        while (ogg_stream_packetout(&stream, &packet) > 0) {
            // The remaining header packets return a positive value; the first packet that does not
            // is taken as the first frame, so the decoder is made then and that packet is decoded
            // too.
            if (!headersDone) {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                    continue;
                }
                headersDone = true;
                decoder = th_decode_alloc(&info, setup);
            }
            // Only a return of 0 counts, so a duplicate frame's positive return adds nothing.
            if (decoder != nullptr && th_decode_packetin(decoder, &packet, nullptr) == 0) {
                ++frames;
            }
        }
    }
    // Everything is torn down on each pass, so each pass pays for header parsing and decoder setup
    // just as the first one does.
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (haveStream) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    // A stream with no frames returns 0, which main treats as a failure, just as it treats -1.
    return haveStream ? frames : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bare_decode MOVIE [SECONDS]\n");
        return 2;
    }
    // An unreadable SECONDS gives 0, and the do-while then runs exactly one pass.
    const double wanted = argc == 3 ? std::atof(argv[2]) : 20.0;
    std::vector<unsigned char> file;
    if (!readFile(argv[1], file)) {
        std::fprintf(stderr, "bare_decode: cannot read %s\n", argv[1]);
        return 1;
    }
    const double start = threadCpuSeconds();
    long frames = 0, passes = 0;
    double spent = 0.0;
    do {
        const long pass = decodePass(file);
        if (pass <= 0) {
            std::fprintf(stderr, "bare_decode: no Theora frames in %s\n", argv[1]);
            return 1;
        }
        frames += pass;
        ++passes;
        spent = threadCpuSeconds() - start;
    } while (spent < wanted);
    // frames is positive here, since each pass adds at least one; for example 20.0 s over 4000
    // frames prints 5.000 ms a frame.
    std::printf("bare decode: %ld frames in %ld passes, CPU %.3f s, %.3f ms a frame\n", frames,
                passes, spent, 1000.0 * spent / double(frames));
    return 0;
}

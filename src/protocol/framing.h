// The language server's frames on a byte stream: "Content-Length: N" among
// the headers, an empty line, then N bytes of JSON. Headers other than the
// length are read and ignored; a header section longer than its bound, a
// missing length or one over the message bound is a framing error, and
// nothing past the bound is read. Short reads are stdio's to join.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int MAX_HEADER_BYTES = 4096;  // all headers of one message
constexpr std::int64_t MAX_MESSAGE_BYTES = 8 << 20;  // a whole document's text, escaped

enum FrameResult : std::uint8_t { FRAME_READ, FRAME_END, FRAME_ERROR };

// Reads one frame's content into `buffer` (MAX_MESSAGE_BYTES). FRAME_END
// at the end of input before a frame begins; FRAME_ERROR with `problem`
// for a frame that is broken or cut.
FrameResult readFrame(std::FILE* in, char* buffer, std::int64_t& length, const char*& problem);
// Writes one frame of `length` bytes and flushes; false when the write failed.
bool writeFrame(std::FILE* out, const char* content, std::int64_t length);

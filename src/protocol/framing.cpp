#include "protocol/framing.h"

#include <cstring>

namespace {
bool startsWithIgnoringCase(const char* text, int length, const char* prefix) {
    int n = static_cast<int>(std::strlen(prefix));
    if (length < n) return false;
    for (int i = 0; i < n; ++i) {
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        char b = prefix[i];
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}
}  // namespace

FrameResult readFrame(std::FILE* in, char* buffer, std::int64_t& length, const char*& problem) {
    char header[MAX_HEADER_BYTES];
    int used = 0;
    int lineStart = 0;
    std::int64_t contentLength = -1;
    problem = nullptr;
    for (;;) {
        int c = std::fgetc(in);
        if (c == EOF) {
            if (used == 0) return FRAME_END;
            problem = "the input ended inside a frame's headers";
            return FRAME_ERROR;
        }
        if (used == MAX_HEADER_BYTES) {
            problem = "a frame's headers are too long";
            return FRAME_ERROR;
        }
        header[used++] = static_cast<char>(c);
        if (c != '\n') continue;
        int lineLength = used - lineStart - 1;
        if (lineLength > 0 && header[used - 2] == '\r') --lineLength;
        const char* line = header + lineStart;
        lineStart = used;
        if (lineLength == 0) break;
        if (startsWithIgnoringCase(line, lineLength, "content-length:")) {
            int p = 15;
            while (p < lineLength && (line[p] == ' ' || line[p] == '\t')) ++p;
            std::int64_t value = 0;
            int digits = 0;
            while (p < lineLength && line[p] >= '0' && line[p] <= '9') {
                if (value <= MAX_MESSAGE_BYTES) value = value * 10 + (line[p] - '0');
                ++p;
                ++digits;
            }
            while (p < lineLength && (line[p] == ' ' || line[p] == '\t')) ++p;
            if (digits == 0 || p != lineLength) {
                problem = "a frame's Content-Length is no number";
                return FRAME_ERROR;
            }
            contentLength = value;
        }
    }
    if (contentLength < 0) {
        problem = "a frame has no Content-Length";
        return FRAME_ERROR;
    }
    if (contentLength > MAX_MESSAGE_BYTES) {
        problem = "a frame is longer than the server takes";
        return FRAME_ERROR;
    }
    std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(contentLength), in);
    if (static_cast<std::int64_t>(got) != contentLength) {
        problem = "the input ended inside a frame";
        return FRAME_ERROR;
    }
    length = contentLength;
    return FRAME_READ;
}

bool writeFrame(std::FILE* out, const char* content, std::int64_t length) {
    char header[64] = "Content-Length: ";
    int n = 16;
    char digits[24];
    int count = 0;
    std::uint64_t value = length < 0 ? 0 : static_cast<std::uint64_t>(length);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) header[n++] = digits[--count];
    std::memcpy(header + n, "\r\n\r\n", 4);
    n += 4;
    if (std::fwrite(header, 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) return false;
    if (std::fwrite(content, 1, static_cast<std::size_t>(length), out) != static_cast<std::size_t>(length)) return false;
    return std::fflush(out) == 0;
}

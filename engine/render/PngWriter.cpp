/*
 * Turns 32-bit pixels into a PNG without ever holding the whole converted picture. Each row is
 * reordered and filtered in one reused buffer, then handed to a deflate stream that collects its
 * output and writes an IDAT chunk whenever its buffer fills. The order is fixed: signature, IHDR,
 * the rows from top to bottom with the last one flagged, IEND, close. Write errors are remembered
 * by the file object, so chunks are written without checking each one.
 */
#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine::render {
namespace {

void putBigEndian(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

class PngFile {
  public:
    explicit PngFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
    bool open() const { return file_ != nullptr; }
    bool ok() const { return ok_; }

    // The first short write clears ok_ for good, and later calls then write nothing.
    void bytes(const void* data, std::size_t n) {
        if (ok_ && n > 0 && std::fwrite(data, 1, n, file_.get()) != n) ok_ = false;
    }
    // One chunk: length, type, data, and the CRC of type and data.
    void chunk(const char type[4], const unsigned char* data, std::size_t n) {
        unsigned char head[8];
        putBigEndian(head, static_cast<std::uint32_t>(n));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0L, head + 4, 4);
        // IEND comes with a null pointer and no data. zlib's crc32 answers a null buffer with its
        // initial value, which would discard the CRC of the type, so the call is skipped.
        if (n > 0) crc = crc32(crc, data, static_cast<uInt>(n));
        unsigned char tail[4];
        putBigEndian(tail, static_cast<std::uint32_t>(crc));
        bytes(head, 8);
        bytes(data, n);
        bytes(tail, 4);
    }
    // Buffered bytes may reach the disk only in fclose, so its result counts as a write result.
    // Releasing the pointer first keeps FileCloser from closing the file a second time.
    bool close() {
        if (file_ && std::fclose(file_.release()) != 0) ok_ = false;
        return ok_;
    }

  private:
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool ok_ = true;
};

// Compresses filtered rows into IDAT chunks of up to kChunk bytes.
class IdatStream {
  public:
    static constexpr std::size_t kChunk = 256 * 1024;

    explicit IdatStream(PngFile& file) : file_(file), out_(kChunk) {
        ready_ = deflateInit(&z_, Z_BEST_SPEED) == Z_OK;
    }
    ~IdatStream() {
        if (ready_) deflateEnd(&z_);
    }
    bool ready() const { return ready_; }

    // Consumes all of `data` before returning true, so the caller can reuse its row buffer. `last`
    // must come with the final row, since only Z_FINISH ends the stream and writes out a partly
    // filled buffer.
    bool add(const unsigned char* data, std::size_t n, bool last) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(n);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            z_.next_out = out_.data() + used_;
            z_.avail_out = static_cast<uInt>(kChunk - used_);
            const int rc = deflate(&z_, flush);
            if (rc == Z_STREAM_ERROR) return false;
            used_ = kChunk - z_.avail_out;
            if (used_ == kChunk || (last && rc == Z_STREAM_END)) {
                file_.chunk("IDAT", out_.data(), used_);
                used_ = 0;
            }
            // Used-up input is not enough: if the output buffer also filled, deflate may still
            // hold output, so it gets another round with an empty buffer. The last row goes on
            // until the stream's end.
            if (last ? rc == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out > 0) return true;
        }
    }

  private:
    PngFile& file_;
    z_stream z_{};
    std::vector<unsigned char> out_;
    std::size_t used_ = 0;
    bool ready_ = false;
};

}  // namespace

bool writePngArgb(const std::string& path, int width, int height, const std::uint32_t* pixels,
                  std::size_t pitchBytes, std::string& error) {
    if (width <= 0 || height <= 0 || !pixels || pitchBytes < static_cast<std::size_t>(width) * 4) {
        error = "no picture to write";
        return false;
    }
    PngFile file(path);
    if (!file.open()) {
        error = std::strerror(errno);
        return false;
    }
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.bytes(kSignature, sizeof kSignature);
    unsigned char ihdr[13];
    putBigEndian(ihdr, static_cast<std::uint32_t>(width));
    putBigEndian(ihdr + 4, static_cast<std::uint32_t>(height));
    ihdr[8] = 8;                         // bits per channel
    ihdr[9] = 6;                         // RGBA
    ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filtering, no interlace
    file.chunk("IHDR", ihdr, sizeof ihdr);

    bool ok = true;
    {
        IdatStream idat(file);
        ok = idat.ready();
        // One row at a time: the filter byte, then each byte minus the one 4 bytes before it.
        std::vector<unsigned char> row(1 + static_cast<std::size_t>(width) * 4);
        row[0] = 1;  // Sub
        const auto* base = reinterpret_cast<const unsigned char*>(pixels);
        for (int y = 0; ok && y < height; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(
                base + static_cast<std::size_t>(y) * pitchBytes);
            // The filter takes the pixel left of a row's first one as zero, so this starts anew on
            // each row.
            unsigned char prev[4] = {0, 0, 0, 0};
            unsigned char* out = row.data() + 1;
            for (int x = 0; x < width; ++x, out += 4) {
                const std::uint32_t p = src[x];
                // Shifts give R, G, B, A whatever the machine's byte order: 0x80FF4020 becomes FF
                // 40 20 80.
                const unsigned char px[4] = {
                    static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                    static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)};
                for (int k = 0; k < 4; ++k) {
                    // The difference wraps modulo 256: 10 after 250 is stored as 16, and a reader
                    // gets 10 back from 250 + 16.
                    out[k] = static_cast<unsigned char>(px[k] - prev[k]);
                    prev[k] = px[k];
                }
            }
            ok = idat.add(row.data(), row.size(), y == height - 1) && file.ok();
        }
    }
    file.chunk("IEND", nullptr, 0);
    // close() stands first so that it runs even when `ok` is already false; the file is then
    // closed before it is removed.
    if (!file.close() || !ok) {
        error = ok ? std::string("the file could not be written") : "compression failed";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::render

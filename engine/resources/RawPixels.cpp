/*
 * Stores the decoded pixels of a PNG in a raw file and maps such a file back as an image. A PNG is
 * identified by a stamp taken from its size, its header and the bytes at both ends. Writing puts
 * that stamp in front of the pixels, and mapping accepts a file only if its length and header
 * agree with the stamp the caller passes. The mapping belongs to a pixel store handed to the
 * image, and failures come back as false or null with a text in why.
 */
#include "engine/resources/RawPixels.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/resources/ImageCache.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'P', 'S', 'R', 'G', 'B', 'A', '1', '\0'};
// Part of the file format: another value gives other checksums, and existing raw files stop
// matching.
constexpr size_t kStampBytes = 64;
constexpr size_t kPage = 4096;

// Low byte first whatever the host's order: 0x01020304 is stored as 04 03 02 01.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}
// PNG keeps its integers high byte first, unlike the raw header: 00 00 01 00 is 256.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Header: magic (8), width (4), height (4), PNG size (8), PNG checksum (4), zeros to 64.
void encodeHeader(uint8_t* header, const RawPixels::Stamp& stamp) {
    // The caller's array is uninitialised; without this, bytes 28 to 63 would carry stray stack
    // contents into the file.
    std::memset(header, 0, RawPixels::kHeaderSize);
    std::memcpy(header, kMagic, 8);
    put32(header + 8, stamp.width);
    put32(header + 12, stamp.height);
    put64(header + 16, stamp.fileSize);
    put32(header + 24, stamp.checksum);
}

RawPixels::Stamp decodeHeader(const uint8_t* header) {
    // The values follow the order of Stamp's fields, which differs from their order in the file.
    return {get64(header + 16), get32(header + 8), get32(header + 12), get32(header + 24)};
}

// A read-only mapping of a whole raw file; the pixels start after the header.
class MappedPixels : public PixelStore {
  public:
    // Takes over the mapping. The length includes the header, because munmap needs the whole
    // range.
    MappedPixels(void* base, size_t length) : base_(base), length_(length) {}
    ~MappedPixels() override { munmap(base_, length_); }
    const uint8_t* bytes() const override {
        return static_cast<const uint8_t*>(base_) + RawPixels::kHeaderSize;
    }
    size_t size() const override { return length_ - RawPixels::kHeaderSize; }
    // The pages stay in the file cache, so drawing from them again costs a minor fault.
    void releasePages() const override { madvise(base_, length_, MADV_DONTNEED); }

  private:
    void* base_;
    size_t length_;
};

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) close(fd);
    }
};

// A single pread may return less than asked, so the rest is read from the advanced offset.
// Reaching the end of the file early counts as failure.
bool readAt(int fd, uint8_t* into, size_t count, off_t offset) {
    while (count > 0) {
        ssize_t got = pread(fd, into, count, offset);
        if (got <= 0) return false;
        into += got;
        count -= size_t(got);
        offset += got;
    }
    return true;
}

// Explicit offsets let the caller skip blocks without seeking.
bool writeAt(int fd, const uint8_t* from, size_t count, off_t offset) {
    while (count > 0) {
        ssize_t put = pwrite(fd, from, count, offset);
        if (put <= 0) return false;
        from += put;
        count -= size_t(put);
        offset += put;
    }
    return true;
}

}  // namespace

bool RawPixels::stampOf(const std::string& pngPath, Stamp& stamp, std::string& why) {
    FileCloser file{open(pngPath.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || fstat(file.fd, &info) != 0) {
        why = systemError("cannot open");
        return false;
    }
    const size_t size = size_t(info.st_size);
    // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk, so the fixed offsets read
    // below are filled.
    if (size < 33) {
        why = "not a PNG file";
        return false;
    }
    const size_t head = std::min(size, kStampBytes);
    // The tail shrinks in short files so that no byte is read twice: 100 bytes give a head of 64
    // and a tail of 36, 50 bytes give a head of 50 and no tail.
    const size_t tail = std::min(size - head, kStampBytes);
    uint8_t bytes[2 * kStampBytes];
    if (!readAt(file.fd, bytes, head, 0) ||
        (tail > 0 && !readAt(file.fd, bytes + head, tail, off_t(size - tail)))) {
        why = systemError("cannot read");
        return false;
    }
    if (std::memcmp(bytes + 1, "PNG", 3) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        why = "not a PNG file";
        return false;
    }
    stamp.fileSize = size;
    stamp.width = bigEndian32(bytes + 16);
    stamp.height = bigEndian32(bytes + 20);
    stamp.checksum = uint32_t(crc32(0, bytes, uInt(head + tail)));
    return true;
}

Strong<Image> RawPixels::map(const std::string& rawPath, const Stamp& stamp, std::string_view name,
                             std::string& why) {
    if (stamp.width == 0 || stamp.height == 0 || stamp.width > uint32_t(ImageCache::kMaxSide) ||
        stamp.height > uint32_t(ImageCache::kMaxSide)) {
        why = "picture size out of range";
        return nullptr;
    }
    FileCloser file{open(rawPath.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || fstat(file.fd, &info) != 0) {
        why = systemError("no raw pixels");
        return nullptr;
    }
    // Widening the width first makes the whole product size_t. A 100 x 50 picture needs 64 + 20000
    // = 20064 bytes.
    const size_t length = kHeaderSize + size_t(stamp.width) * stamp.height * 4;
    uint8_t header[kHeaderSize];
    // The exact length is required before mapping, since touching mapped pages past the end of a
    // file raises SIGBUS.
    if (size_t(info.st_size) != length || !readAt(file.fd, header, kHeaderSize, 0) ||
        std::memcmp(header, kMagic, 8) != 0 || !(decodeHeader(header) == stamp)) {
        why = "raw pixels do not match the PNG";
        return nullptr;
    }
    // The mapping outlives the descriptor, which closes when this function returns.
    void* base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (base == MAP_FAILED) {
        why = systemError("cannot map the raw pixels");
        return nullptr;
    }
    auto store = std::make_shared<MappedPixels>(base, length);
    return makeStrong<Image>(int(stamp.width), int(stamp.height), std::string(name),
                             PixelBuffer(std::move(store)));
}

bool RawPixels::write(const std::string& rawPath, const Image& image, const Stamp& stamp,
                      std::string& why) {
    if (uint32_t(image.width()) != stamp.width || uint32_t(image.height()) != stamp.height ||
        image.pixels().size() != size_t(stamp.width) * stamp.height * 4) {
        why = "picture size differs from its PNG's";
        return false;
    }
    // Being in the same folder as the target lets rename replace it in one step.
    const std::string temporary = rawPath + ".part";
    FileCloser file{open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) {
        why = systemError("cannot create");
        return false;
    }
    uint8_t header[kHeaderSize];
    encodeHeader(header, stamp);
    bool ok = writeAt(file.fd, header, kHeaderSize, 0);
    // Only pages with a set byte are written; the rest stay holes that read as zeros.
    const uint8_t* pixels = image.pixels().data();
    const size_t total = image.pixels().size();
    static const uint8_t zeros[kPage] = {};
    for (size_t offset = 0; ok && offset < total;) {
        const size_t filePos = kHeaderSize + offset;
        // Blocks end at page boundaries of the file, not of the pixel array: the first holds 4096
        // - 64 = 4032 bytes, the following ones 4096 until the remainder.
        const size_t count = std::min(total - offset, kPage - filePos % kPage);
        if (std::memcmp(pixels + offset, zeros, count) != 0)
            ok = writeAt(file.fd, pixels + offset, count, off_t(filePos));
        offset += count;
    }
    // If the last blocks were skipped as zeros, the file is still too short here, and map would
    // refuse its length.
    ok = ok && ftruncate(file.fd, off_t(kHeaderSize + total)) == 0;
    if (!ok) why = systemError("cannot write");
    // close can report a delayed write error, so it is checked before the old file is replaced.
    if (close(file.fd) != 0 && ok) {
        ok = false;
        why = systemError("cannot write");
    }
    // Keeps FileCloser from closing the same number again, which another thread may have been
    // given by then.
    file.fd = -1;
    if (ok && rename(temporary.c_str(), rawPath.c_str()) != 0) {
        ok = false;
        why = systemError("cannot replace");
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

}  // namespace engine

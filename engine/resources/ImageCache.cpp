/*
 * Turns a resource name into one shared Image, trying the cheapest source first: the name map,
 * then the map by resolved path, then raw pixels mapped beside the PNG, and last an SDL2_image
 * decode. byName_ also holds null for pictures that failed, while byPath_ holds just loaded
 * images, so two names for one file meet there. preload runs the same steps for a batch, handing
 * the decodes to worker threads that leave both maps alone. The maps have no lock, so calls that
 * use them belong on one thread.
 */
#include "engine/resources/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/RawPixels.h"

namespace engine {
namespace {

// Borrowed, not owned: a cache has to be uninstalled before it is destroyed, or instance() would
// hand out a dangling reference.
ImageCache* current = nullptr;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers high byte first, so the bytes 00 00 01 00 give 256 on any host.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Checks the signature and the header chunk before the decoder allocates anything.
bool checkPngHeader(std::string_view bytes, std::string& why) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // 33 bytes are the signature (8) plus a whole header chunk: length (4), type (4), data (13)
    // and checksum (4). With that many present, the fixed offsets read below stay inside the
    // buffer.
    if (bytes.size() < 33 || std::memcmp(p, kPngSignature, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    if (bigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        why = "PNG header chunk missing";
        return false;
    }
    // Width and height open the chunk's data, which starts at 8 + 4 + 4 = 16.
    uint32_t width = bigEndian32(p + 16);
    uint32_t height = bigEndian32(p + 20);
    if (width == 0 || height == 0 || width > uint32_t(ImageCache::kMaxSide) ||
        height > uint32_t(ImageCache::kMaxSide)) {
        why = "size " + std::to_string(width) + " x " + std::to_string(height) + " outside 1 ... " +
              std::to_string(ImageCache::kMaxSide);
        return false;
    }
    return true;
}

void logBadImage(std::string_view name, const std::string& why) {
    logOnce(LogLevel::Warn, "engine", "image:" + std::string(name),
            "image \"" + std::string(name) + "\" refused: " + why);
}

// The raw pixels beside the PNG at `path`, mapped; null when there are none or they do not
// match the PNG (then the PNG is decoded). Only a raw file that exists but does not fit is
// worth a log line: a missing one is the normal case for fixtures and hand-made roots.
Strong<Image> mapRawPixels(const std::string& path, std::string_view name, std::string& note) {
    RawPixels::Stamp stamp;
    std::string why;
    if (!RawPixels::stampOf(path, stamp, why)) return nullptr;
    const std::string raw = RawPixels::rawPathFor(path);
    // Returning with `note` still empty tells the caller that there is nothing to report; it is
    // filled just when a raw file exists and map refuses it.
    if (access(raw.c_str(), F_OK) != 0) return nullptr;
    Strong<Image> image = RawPixels::map(raw, stamp, name, why);
    if (!image) note = why;
    return image;
}

// The "raw:" key differs from the "image:" key of logBadImage, so this notice does not use up the
// warning for a PNG that then fails to decode as well.
void logStaleRaw(std::string_view name, const std::string& why) {
    logOnce(LogLevel::Info, "engine", "raw:" + std::string(name),
            "image \"" + std::string(name) + "\": " + why + "; decoding the PNG instead");
}

}  // namespace

ImageCache& ImageCache::instance() {
    if (!current) {
        // Built on the first call without an installed cache and kept until exit. It is not
        // installed, so installed() still returns null, and its pictures are not shared with a
        // cache installed later.
        static ImageCache fallback(FileLocator::instance());
        logOnce(LogLevel::Warn, "engine", "image-cache-fallback",
                "image cache used with no engine running; using a default cache");
        return fallback;
    }
    return *current;
}

ImageCache* ImageCache::installed() {
    return current;
}

void ImageCache::install(ImageCache* cache) {
    current = cache;
}

void ImageCache::uninstall(ImageCache* cache) {
    // The comparison keeps a late uninstall of an old cache from removing the one that has since
    // replaced it.
    if (current == cache) current = nullptr;
}

ImageCache::ImageCache(FileLocator& locator) : locator_(locator) {}

Strong<Image> ImageCache::decodePngQuietly(std::string_view bytes, std::string_view name,
                                           std::string& why) {
    if (!checkPngHeader(bytes, why)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL2_image close the stream whether or not decoding succeeds, so it must not be
    // closed again here. The stream reads `bytes` in place.
    SDL_Surface* decoded = stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
    if (!decoded) {
        why = std::string("cannot decode: ") + SDL_GetError();
        return nullptr;
    }
    // The PNG reader usually hands out RGBA bytes already; only other layouts are converted.
    SDL_Surface* rgba = decoded;
    // RGBA32 names the byte order R, G, B, A in memory on both little and big endian machines,
    // which is the order the rows are copied in below.
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) {
            why = std::string("cannot convert: ") + SDL_GetError();
            return nullptr;
        }
    }
    Strong<Image> image = makeStrong<Image>(rgba->w, rgba->h, std::string(name));
    SDL_LockSurface(rgba);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    // SDL may pad rows. At width 3 a packed row has 12 bytes; with a pitch of 16 one block copy
    // would shift each following row, so rows are then copied singly.
    if (size_t(rgba->pitch) == rowBytes) {
        std::memcpy(image->pixels().data(), source, rowBytes * rgba->h);
    } else {
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(image->pixels().data() + y * rowBytes, source + size_t(y) * rgba->pitch,
                        rowBytes);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Strong<Image> ImageCache::decodePng(std::string_view bytes, std::string_view nameForLog) {
    std::string why;
    Strong<Image> image = decodePngQuietly(bytes, nameForLog, why);
    if (!image) logBadImage(nameForLog, why);
    return image;
}

Image* ImageCache::remember(std::string_view name, Strong<Image> image) {
    // A name that failed is remembered as null, so it is neither read nor logged again.
    return byName_.insert_or_assign(std::string(name), std::move(image)).first->second.get();
}

Image* ImageCache::image(std::string_view name) {
    auto known = byName_.find(name);
    if (known != byName_.end()) return known->second.get();
    std::string path = locator_.fullPath(name);
    // A name that resolves to no file is not remembered, so a later call asks the locator again.
    if (path.empty()) return nullptr;
    auto shared = byPath_.find(path);
    // A second name for a loaded file gets its own byName_ entry, and the next call stops at the
    // first lookup.
    if (shared != byPath_.end()) return remember(name, shared->second);
    std::string note;
    if (Strong<Image> mapped = mapRawPixels(path, name, note)) {
        byPath_.emplace(path, mapped);
        return remember(name, mapped);
    }
    if (!note.empty()) logStaleRaw(name, note);
    std::string bytes;
    if (!FileLocator::readPath(path, bytes)) return remember(name, nullptr);
    Strong<Image> decoded = decodePng(bytes, name);
    if (decoded) byPath_.emplace(path, decoded);
    return remember(name, decoded);
}

void ImageCache::preload(const std::vector<std::string>& names) {
    struct Job {
        std::string name;
        std::string path;
        Strong<Image> image;
        std::string why;
    };
    std::vector<Job> jobs;
    for (const std::string& name : names) {
        // Names remembered as null count as known too, so failed pictures are not retried.
        if (byName_.count(name)) continue;
        std::string path = locator_.fullPath(name);
        if (path.empty()) continue;
        auto shared = byPath_.find(path);
        if (shared != byPath_.end()) {
            remember(name, shared->second);
            continue;
        }
        bool queued = false;
        // Two names for one file would decode it twice. The second is dropped here, and `image`
        // links it through byPath_ once the first has loaded.
        for (const Job& job : jobs) queued = queued || job.path == path;
        if (queued) continue;
        // Mapping costs next to nothing; only pictures without usable raw pixels are decoded.
        std::string note;
        if (Strong<Image> mapped = mapRawPixels(path, name, note)) {
            byPath_.emplace(path, mapped);
            remember(name, mapped);
            continue;
        }
        if (!note.empty()) logStaleRaw(name, note);
        jobs.push_back({name, path, nullptr, {}});
    }
    if (jobs.empty()) return;
    // The PNG reader sets itself up once here, so the workers only read its state.
    IMG_Init(IMG_INIT_PNG);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each fetch-and-increment hands out a different index, so no two threads touch the same
        // job. `jobs` must not grow from here on, as the workers hold references into it.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            std::string bytes;
            if (FileLocator::readPathQuietly(job.path, bytes, job.why))
                job.image = decodePngQuietly(bytes, job.name, job.why);
        }
    };
    // hardware_concurrency may return 0, hence the floor of 1. With 3 jobs on 16 cores this gives
    // 3: two workers are started and the calling thread is the third.
    size_t threads =
        std::min<size_t>({jobs.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    // The joins make the workers' results visible here and must come before `jobs` and `next` go
    // out of scope.
    for (std::thread& worker : workers) worker.join();
    // Logging and caching stay on the calling thread.
    for (Job& job : jobs) {
        if (job.image) {
            byPath_.emplace(job.path, job.image);
        } else {
            logBadImage(job.name, job.why);
        }
        // Moves the image out, so it has to follow the byPath_ copy; a failed job stores null.
        remember(job.name, std::move(job.image));
    }
}

Image* ImageCache::add(std::string_view name, Strong<Image> image) {
    auto known = byName_.find(name);
    // A null left by an earlier failure does not count as an entry and is replaced.
    if (known != byName_.end() && known->second) return known->second.get();
    if (!image) return nullptr;
    // The "@" prefix keeps the name apart from a file path of the same spelling, and the entry
    // lets size() and releaseIdlePages() see the picture.
    byPath_.emplace("@" + std::string(name), image);
    return byName_.insert_or_assign(std::string(name), std::move(image)).first->second.get();
}

void ImageCache::releaseIdlePages() {
    // Walking byPath_ reaches a file with several names once. Its images are not null, so they are
    // used unchecked.
    for (auto& [path, image] : byPath_) {
        if (const PixelStore* store = image->pixels().store()) store->releasePages();
    }
}

size_t ImageCache::mappedCount() const {
    size_t count = 0;
    for (const auto& [path, image] : byPath_) count += image->pixels().isMapped();
    return count;
}

bool ImageCache::contains(std::string_view name) const {
    auto known = byName_.find(name);
    // Tells whether a picture is loaded under this name; it neither searches the disk nor loads.
    return known != byName_.end() && known->second;
}

}  // namespace engine

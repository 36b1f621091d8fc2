/*
 * Turns each request to the backend into an entry of one list, stamped with the current frame.
 * Beside the list it keeps the set of ids that were played and since then neither stopped nor
 * closed, from which isActive answers; a paused id stays in that set.
 */
#include "engine/audio/RecordingAudio.h"

namespace engine {
namespace {
AudioCall make(AudioCall::Kind kind, int id = 0, std::string file = {}, bool loop = false,
               float volume = 0) {
    AudioCall call;
    call.kind = kind;
    call.id = id;
    call.file = std::move(file);
    call.loop = loop;
    call.volume = volume;
    return call;
}
}  // namespace

void RecordingAudio::record(AudioCall call) {
    // Without a frame source, calls are stamped with frame 0.
    call.frame = frame_ ? frame_() : 0;
    calls_.push_back(std::move(call));
}

bool RecordingAudio::open() {
    // Recorded before the result is known, so a refused open also shows in the list.
    record(make(AudioCall::Kind::Open));
    return deviceAvailable_;
}

void RecordingAudio::close() {
    record(make(AudioCall::Kind::Close));
    // Forgets the active ids only; the recorded calls outlive the close.
    active_.clear();
}

bool RecordingAudio::load(const std::string& path) {
    record(make(AudioCall::Kind::Load, 0, path));
    return true;
}

bool RecordingAudio::play(int id, const std::string& file, const std::string&, bool loop,
                          float volume) {
    record(make(AudioCall::Kind::Play, id, file, loop, volume));
    active_.insert(id);
    return true;
}

void RecordingAudio::stop(int id) {
    record(make(AudioCall::Kind::Stop, id));
    active_.erase(id);
}

void RecordingAudio::setVolume(int id, float volume) {
    record(make(AudioCall::Kind::SetVolume, id, {}, false, volume));
}

void RecordingAudio::pause(int id) {
    record(make(AudioCall::Kind::Pause, id));
}

void RecordingAudio::resume(int id) {
    record(make(AudioCall::Kind::Resume, id));
}

std::vector<AudioCall> RecordingAudio::plays() const {
    std::vector<AudioCall> out;
    for (const AudioCall& call : calls_) {
        if (call.kind == AudioCall::Kind::Play) out.push_back(call);
    }
    return out;
}

}  // namespace engine

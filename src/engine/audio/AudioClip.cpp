/*
 * Decodes Ogg Vorbis data held in memory through vorbisfile and wraps the result in clips. FromOgg
 * opens a decoder over the shared bytes: in Decode mode it drains the decoder into samples at
 * once, while in Stream mode the clip keeps the bytes and OpenStream makes a separate decoder per
 * call. MemoryReader takes the place of a file by serving vorbisfile's read, seek and tell
 * callbacks. Lengths are counted in frames but buffers in samples, so one stereo frame is two
 * samples, or four bytes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace nk {

namespace {

constexpr int kMaxChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr size_t kDecodeChunkFrames = 4096;

std::string_view VorbisErrorText(long code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "damaged Vorbis header";
        case OV_EFAULT:
            return "internal decoder fault";
        case OV_EBADLINK:
            return "damaged stream link";
        case OV_ENOSEEK:
            return "stream can't seek";
        case OV_EINVAL:
            return "invalid data";
        case OV_EIMPL:
            return "unsupported feature";
        default:
            return "damaged data";
    }
}

/// Where the decoder reads in the shared bytes.
struct MemoryReader {
    // Shared ownership keeps the bytes alive for as long as a decoder reads them, even after the
    // clip is gone.
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    size_t position = 0;

    // Follows fread: it copies whole items only and returns their number, 0 at the end. With 10
    // bytes left, a request for 5 items of 4 bytes copies 8 bytes and returns 2. The test for size
    // 0 avoids a division by zero.
    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto* reader = static_cast<MemoryReader*>(self);
        size_t left = reader->bytes->size() - reader->position;
        size_t wanted = size == 0 ? 0 : std::min(count, left / size);
        if (wanted == 0) {
            return 0;
        }
        std::memcpy(out, reader->bytes->data() + reader->position, wanted * size);
        reader->position += wanted * size;
        return wanted;
    }

    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* reader = static_cast<MemoryReader*>(self);
        int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(reader->position)
                       : whence == SEEK_END ? static_cast<int64_t>(reader->bytes->size())
                                            : 0;
        int64_t target = base + offset;
        // The end itself is a valid position, but going past it would make the unsigned
        // subtraction in Read wrap around. A refused seek leaves the position as it was.
        if (target < 0 || target > static_cast<int64_t>(reader->bytes->size())) {
            return -1;
        }
        reader->position = static_cast<size_t>(target);
        return 0;
    }

    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->position); }
};

}  // namespace

// vorbisfile keeps the address of `reader`, so the State must not move in memory while the file is
// open. Handing over the unique_ptr that owns it is fine, since the object stays where it is.
struct AudioDecoder::State {
    std::string name;
    MemoryReader reader;
    OggVorbis_File file{};
    bool open = false;
    bool failed = false;
};

AudioDecoder::AudioDecoder(std::unique_ptr<State> state) : _state(std::move(state)) {}

AudioDecoder::~AudioDecoder() {
    if (_state->open) {
        ov_clear(&_state->file);
    }
}

std::unique_ptr<AudioDecoder> AudioDecoder::Open(std::string name,
                                                 std::shared_ptr<const std::vector<uint8_t>> bytes) {
    auto state = std::make_unique<State>();
    state->name = std::move(name);
    state->reader.bytes = std::move(bytes);
    // The close callback is null because there is no file to close; the shared pointer releases
    // the bytes.
    ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
    int opened = ov_open_callbacks(&state->reader, &state->file, nullptr, 0, callbacks);
    if (opened != 0) {
        Log::Error("sound '{}' cannot be read: {}", state->name, VorbisErrorText(opened));
        return nullptr;
    }
    state->open = true;
    const vorbis_info* info = ov_info(&state->file, -1);
    if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate <= 0) {
        Log::Error("sound '{}' has {} channels; only mono and stereo sounds are played", state->name,
                   info ? info->channels : 0);
        ov_clear(&state->file);
        // Cleared by hand here, since no AudioDecoder exists yet whose destructor would do it.
        state->open = false;
        return nullptr;
    }
    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder(std::move(state)));
    decoder->_channels = info->channels;
    decoder->_sampleRate = static_cast<int>(info->rate);
    // ov_pcm_total returns a negative code when the length can't be told; that becomes 0.
    decoder->_frames = std::max<int64_t>(0, ov_pcm_total(&decoder->_state->file, -1));
    return decoder;
}

int64_t AudioDecoder::Read(std::span<int16_t> out) {
    State& state = *_state;
    // Rounds down to whole frames: 7 slots in stereo give 6 samples, or 3 frames.
    size_t wanted = out.size() - out.size() % _channels;
    size_t filled = 0;
    // ov_read usually delivers less than asked for, so the loop goes on until the buffer is full,
    // the data ends or an error sets `failed`.
    while (filled < wanted && !state.failed) {
        int section = 0;
        // The cap keeps the byte count within an int: at most 1,048,576 samples, or 2,097,152
        // bytes, per call.
        int bytes = static_cast<int>(std::min<size_t>(wanted - filled, 1 << 20) * kBytesPerSample);
        // The arguments after the byte count ask for little-endian, 16-bit, signed samples.
        long got = ov_read(&state.file, reinterpret_cast<char*>(out.data() + filled), bytes, 0,
                           kBytesPerSample, 1, &section);
        if (got == OV_HOLE) {
            continue;  // a gap in the data; decoding goes on after it
        }
        if (got < 0) {
            Log::Error("sound '{}' is damaged: {}", state.name, VorbisErrorText(got));
            state.failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        const vorbis_info* info = ov_info(&state.file, section);
        // A chained file can hold sections with different channel counts. The piece just decoded
        // isn't added to `filled`, because its interleaving doesn't fit the frames before it.
        if (!info || info->channels != _channels) {
            Log::Error("sound '{}' changes its channel count midway; the rest is skipped", state.name);
            state.failed = true;
            break;
        }
        filled += static_cast<size_t>(got) / kBytesPerSample;
    }
    return static_cast<int64_t>(filled) / _channels;
}

bool AudioDecoder::Rewind() {
    int result = ov_pcm_seek(&_state->file, 0);
    if (result != 0) {
        Log::Error("sound '{}' cannot go back to its start: {}", _state->name, VorbisErrorText(result));
        return false;
    }
    // Cleared only after a successful seek, so that Read decodes again after an earlier error.
    _state->failed = false;
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::FromOgg(std::string name, std::vector<uint8_t> bytes, Mode mode) {
    auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    auto decoder = AudioDecoder::Open(name, encoded);
    if (!decoder) {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_channels = decoder->Channels();
    clip->_sampleRate = decoder->SampleRate();
    clip->_frames = decoder->Frames();
    // A streamed clip keeps the length the file states, as nothing has been decoded to check it.
    if (mode == Mode::Stream) {
        clip->_encoded = std::move(encoded);
        return clip;
    }
    std::vector<int16_t>& samples = clip->_samples;
    // The stated length only sizes the reservation; the vector still grows if more samples arrive.
    samples.reserve(static_cast<size_t>(clip->_frames * clip->_channels));
    std::vector<int16_t> chunk(kDecodeChunkFrames * clip->_channels);
    while (int64_t frames = decoder->Read(chunk)) {
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * clip->_channels);
    }
    // Counts what was really decoded, which can be less than stated when the data is damaged or
    // cut short.
    clip->_frames = static_cast<int64_t>(samples.size()) / clip->_channels;
    if (clip->_frames == 0) {
        Log::Error("sound '{}' holds no samples", clip->_name);
        return nullptr;
    }
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> samples,
                                                    int channels, int sampleRate) {
    // The channel test comes first, so the remainder is never taken with 0. Five samples in two
    // channels are refused because the last frame would be incomplete.
    if (channels < 1 || channels > kMaxChannels || sampleRate <= 0 || samples.size() % channels != 0) {
        Log::Error("sound '{}': {} samples in {} channels at {} Hz is not a playable sound", name,
                   samples.size(), channels, sampleRate);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_channels = channels;
    clip->_sampleRate = sampleRate;
    clip->_frames = static_cast<int64_t>(samples.size()) / channels;
    clip->_samples = std::move(samples);
    return clip;
}

// Each call starts a decoder with its own position over the same bytes, so several voices can play
// one clip independently.
std::unique_ptr<AudioDecoder> AudioClip::OpenStream() const {
    return _encoded ? AudioDecoder::Open(_name, _encoded) : nullptr;
}

}  // namespace nk

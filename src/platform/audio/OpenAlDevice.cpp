/*
 * Plays sound through one OpenAL device and its context, either the system's default output or a
 * loopback device that mixes into memory when Render is called. Buffer and source ids are OpenAL's
 * own names, with 0 standing for failure or none. OpenAL calls act on whichever context is
 * current, so methods call Bind before they touch it. For streaming, buffers go round through
 * QueueBuffer, UnqueueBuffer and FillBuffer. OpenAudioDevice is the way in that falls back to a
 * silent device.
 */
#include "platform/audio/OpenAlDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace nk {

namespace {

// 30 degrees, the angle at which each stereo channel sits from the middle when nothing is panned.
constexpr float kSixth = std::numbers::pi_v<float> / 6;
// Brings 16-bit samples into -1 to just under 1: -16384 becomes -0.5.
constexpr float kInt16Scale = 1.0f / 32768;

std::string_view AlErrorText(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "invalid name";
        case AL_INVALID_ENUM:
            return "invalid enum";
        case AL_INVALID_VALUE:
            return "invalid value";
        case AL_INVALID_OPERATION:
            return "invalid operation";
        case AL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

// Anything but 2 channels is taken for mono, so Upload checks the count beforehand.
ALenum BufferFormat(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Copies the samples into an existing buffer, so `pcm` may go away afterwards. Any shape other
// than mono or stereo at a positive rate is refused before OpenAL sees it.
bool Upload(ALuint buffer, PcmView pcm) {
    if ((pcm.channels != 1 && pcm.channels != 2) || pcm.sampleRate <= 0) {
        Log::Error("sound buffer refused: {} channels at {} Hz", pcm.channels, pcm.sampleRate);
        return false;
    }
    // Reading the error also clears it; one left from an earlier call would be blamed on this
    // upload.
    alGetError();
    alBufferData(buffer, BufferFormat(pcm.channels), pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size_bytes()), pcm.sampleRate);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error("sound buffer upload failed: {}", AlErrorText(error));
        return false;
    }
    return true;
}

}  // namespace

// Owns the device and context while they are being opened and afterwards. The fields are filled
// step by step, so an early return from either Open method releases just what was made so far.
struct OpenAlDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set for loopback devices only; stays null for a real output.
    LPALCRENDERSAMPLESSOFT render = nullptr;

    ~Handles() {
        if (context) {
            // A context must not be current when it is destroyed, and a device can't be closed
            // while it still has one, hence this order.
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }
};

// Takes handles whose device and context are both ready. Bind comes before the extension query,
// because that asks the current context.
OpenAlDevice::OpenAlDevice(std::unique_ptr<Handles> handles, std::string name,
                           std::optional<LoopbackFormat> loopback)
    : _handles(std::move(handles)), _name(std::move(name)), _loopback(loopback) {
    Bind();
    _stereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
}

OpenAlDevice::~OpenAlDevice() = default;

OpenAlDevice::Opened OpenAlDevice::OpenDefault() {
    // The library's own diagnostics would add lines to our single warning; a
    // user who wants them can still set the variable.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto handles = std::make_unique<Handles>();
    // Null asks for the system's default output.
    handles->device = alcOpenDevice(nullptr);
    if (!handles->device) {
        return {nullptr, "no audio output device could be opened"};
    }
    handles->context = alcCreateContext(handles->device, nullptr);
    if (!handles->context || !alcMakeContextCurrent(handles->context)) {
        return {nullptr, "the audio output device refused a mixing context"};
    }
    const ALCchar* name = alcGetString(handles->device, ALC_DEVICE_SPECIFIER);
    return {
        std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(handles), name ? name : "", std::nullopt)),
        {}};
}

OpenAlDevice::Opened OpenAlDevice::OpenLoopback(LoopbackFormat format) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return {nullptr, "the audio library has no loopback devices"};
    }
    // These functions belong to an extension and are looked up at run time, so each pointer is
    // checked before use.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto handles = std::make_unique<Handles>();
    handles->render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !handles->render) {
        return {nullptr, "the audio library's loopback functions are missing"};
    }
    handles->device = open(nullptr);
    if (!handles->device) {
        return {nullptr, "the loopback device could not be opened"};
    }
    // A count such as 6 is mapped to stereo here, but the check below turns it away before the
    // library is asked.
    ALCenum channels = format.channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    ALCenum type = format.floatSamples ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT;
    if ((format.channels != 1 && format.channels != 2) ||
        !supported(handles->device, format.sampleRate, channels, type)) {
        return {nullptr, fmt::format("the loopback device can't mix {} channels at {} Hz", format.channels,
                                     format.sampleRate)};
    }
    // Pairs of name and value, closed by a 0. HRTF is off so that no headphone filtering colours
    // the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 channels,
                                 ALC_FORMAT_TYPE_SOFT,
                                 type,
                                 ALC_FREQUENCY,
                                 format.sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    handles->context = alcCreateContext(handles->device, attributes);
    if (!handles->context || !alcMakeContextCurrent(handles->context)) {
        return {nullptr, "the loopback device refused a mixing context"};
    }
    return {std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(handles), "loopback", format)), {}};
}

// The current context is shared by the whole process, so another device may have replaced it since
// the last call. The comparison saves a needless switch.
void OpenAlDevice::Bind() {
    if (alcGetCurrentContext() != _handles->context) {
        alcMakeContextCurrent(_handles->context);
    }
}

// Mixes the next `frames` frames and returns interleaved samples, frames times channels of them. A
// loopback device moves on only through this call: 4800 frames at 48000 Hz advance its sources by
// 0.1 seconds. Empty for a real output or a count of zero or less.
std::vector<float> OpenAlDevice::Render(int frames) {
    if (!_loopback || frames <= 0) {
        return {};
    }
    Bind();
    size_t count = static_cast<size_t>(frames) * _loopback->channels;
    std::vector<float> out(count);
    // The library writes the sample type the context was made with, so the memory handed over must
    // match it.
    if (_loopback->floatSamples) {
        _handles->render(_handles->device, out.data(), frames);
        return out;
    }
    std::vector<int16_t> shorts(count);
    _handles->render(_handles->device, shorts.data(), frames);
    std::transform(shorts.begin(), shorts.end(), out.begin(), [](int16_t s) { return s * kInt16Scale; });
    return out;
}

AudioBufferId OpenAlDevice::CreateBuffer(PcmView pcm) {
    Bind();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (ALenum error = alGetError(); error != AL_NO_ERROR || buffer == 0) {
        Log::Error("sound buffer could not be made: {}", AlErrorText(error));
        return 0;
    }
    if (!Upload(buffer, pcm)) {
        // The buffer exists by now, so a refused upload has to delete it or it would leak.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// OpenAL won't refill a buffer that is still attached to a source; that comes back as a logged
// error and false. Unqueue it first.
bool OpenAlDevice::FillBuffer(AudioBufferId buffer, PcmView pcm) {
    Bind();
    return alIsBuffer(buffer) && Upload(buffer, pcm);
}

// A buffer still attached to a source is not deleted by OpenAL, so take it off with SetBuffer or
// DestroySource first.
void OpenAlDevice::DestroyBuffer(AudioBufferId buffer) {
    Bind();
    if (alIsBuffer(buffer)) {
        alDeleteBuffers(1, &buffer);
    }
}

AudioSourceId OpenAlDevice::CreateSource() {
    Bind();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR || source == 0) {
        Log::Error("sound source could not be made: {}", AlErrorText(error));
        return 0;
    }
    // Sources sit around the listener, at a distance that never attenuates them.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    // Places the new source straight ahead, at (0, 0, -1).
    SetPan(source, 0);
    return source;
}

void OpenAlDevice::DestroySource(AudioSourceId source) {
    Bind();
    if (alIsSource(source)) {
        alSourceStop(source);
        // Detaching lets go of the source's buffers, including queued ones, so they can be deleted
        // afterwards.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
}

void OpenAlDevice::SetBuffer(AudioSourceId source, AudioBufferId buffer) {
    Bind();
    // OpenAL refuses a new buffer on a source that is playing or paused. Passing 0 as the buffer
    // empties the source and its queue.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

// A source that was given its sound by SetBuffer takes no queue until SetBuffer with 0 has cleared
// it.
void OpenAlDevice::QueueBuffer(AudioSourceId source, AudioBufferId buffer) {
    Bind();
    alSourceQueueBuffers(source, 1, &buffer);
}

int OpenAlDevice::ProcessedBuffers(AudioSourceId source) {
    Bind();
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    return processed;
}

AudioBufferId OpenAlDevice::UnqueueBuffer(AudioSourceId source) {
    Bind();
    // Only buffers played to the end can be taken off; asking for one sooner is an OpenAL error.
    // They come back oldest first, ready for refilling.
    if (ProcessedBuffers(source) <= 0) {
        return 0;
    }
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    return buffer;
}

void OpenAlDevice::SetVolume(AudioSourceId source, float volume) {
    Bind();
    // OpenAL rejects a negative gain, so it becomes silence; values above 1 pass through.
    alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
}

void OpenAlDevice::SetPitch(AudioSourceId source, float pitch) {
    Bind();
    // Pitch must be above zero; other values leave the old pitch in place.
    if (pitch > 0) {
        alSourcef(source, AL_PITCH, pitch);
    }
}

void OpenAlDevice::SetPan(AudioSourceId source, float pan) {
    Bind();
    // Keeps the square root's argument from going negative. A pan of 0.6 gives (0.6, 0, -0.8),
    // still at distance 1.
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Mono: a point on the unit circle in front of the listener, x to the right.
    alSource3f(source, AL_POSITION, pan, 0, -std::sqrt(1 - pan * pan));
    if (_stereoAngles) {
        // Stereo: both channels turn together; angles count anticlockwise (to the left).
        float turn = -pan * 2 * kSixth;
        // Pan 0 gives 30 and -30 degrees. Pan 1 turns both by -60, to -30 and -90, so the whole
        // picture lies on the right.
        const ALfloat angles[] = {kSixth + turn, -kSixth + turn};
        alSourcefv(source, AL_STEREO_ANGLES, angles);
    }
}

void OpenAlDevice::SetLooping(AudioSourceId source, bool looping) {
    Bind();
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

// Starts the sources in a single call, so layers meant to run together begin in step.
void OpenAlDevice::Play(std::span<const AudioSourceId> sources) {
    Bind();
    if (!sources.empty()) {
        alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());
    }
}

// Play after this starts from the beginning, while after Pause it goes on from where it was.
void OpenAlDevice::Stop(AudioSourceId source) {
    Bind();
    alSourceStop(source);
}

void OpenAlDevice::Pause(AudioSourceId source) {
    Bind();
    alSourcePause(source);
}

SourceState OpenAlDevice::State(AudioSourceId source) {
    Bind();
    // The starting value stands if the query fails. A source that has never played counts as
    // Stopped too.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING  ? SourceState::Playing
           : state == AL_PAUSED ? SourceState::Paused
                                : SourceState::Stopped;
}

// With queued buffers the seconds count from the start of the oldest one still queued, so the
// value drops when UnqueueBuffer takes one away.
double OpenAlDevice::PlayPosition(AudioSourceId source) {
    Bind();
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlDevice::SetMasterVolume(float volume) {
    Bind();
    // The listener's gain scales all sources of this context on top of their own volume.
    alListenerf(AL_GAIN, std::max(volume, 0.0f));
}

// Never returns null, so callers can use the result unchecked; the reason for a failure goes to
// the log.
std::unique_ptr<AudioDevice> OpenAudioDevice() {
    OpenAlDevice::Opened opened = OpenAlDevice::OpenDefault();
    if (opened.device) {
        return std::move(opened.device);
    }
    Log::Warning("sound is off: {}", opened.failure);
    return std::make_unique<NullAudioDevice>();
}

}  // namespace nk

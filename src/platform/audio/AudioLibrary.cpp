// The audio library's calls over the device, the streams, the samples and the stream pump:
// handles, error codes and the checks every call makes first.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Sample.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/Stream.h"
#include "platform/audio/StreamPump.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace platform {

namespace {

thread_local int tError = BASS_OK;

// Everything BASS_Init opens, and the handles given out since. Handles are never used twice,
// so a handle kept after its channel died is refused, not taken for another one.
struct Library {
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<StreamPump> pump;
    std::map<DWORD, std::shared_ptr<Stream>> streams;
    std::map<DWORD, std::unique_ptr<Sample>> samples;
    std::map<DWORD, DWORD> plays; // a play's channel handle -> its sample's handle
    DWORD lastHandle = 0;

    DWORD NewHandle() {
        if (++lastHandle == 0) ++lastHandle;
        return lastHandle;
    }
};

std::mutex gMutex;
Library gLibrary;

// The answer of a call: its error code is kept for BASS_ErrorGetCode.
template <typename T> T Fail(int error, T result = T{}) {
    tError = error;
    return result;
}
template <typename T> T Done(T result) {
    tError = BASS_OK;
    return result;
}

// Mended: Samples that do not fit. A call that makes a stream or a sample answers memory that
// runs out on the way with the memory error, and the program goes on without that sound.
template <typename T, typename Call> T Making(Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Fail<T>(BASS_ERROR_MEM);
    }
}

// A channel handle found: a stream, or a play of a sample.
struct Channel {
    Stream* stream = nullptr;
    Sample* sample = nullptr;
    Sample::Voice* voice = nullptr;
    explicit operator bool() const { return stream != nullptr || voice != nullptr; }
};

// With the lock held. Sets the error when there is none.
Channel FindChannel(DWORD handle) {
    Channel channel;
    if (!gLibrary.device) {
        tError = BASS_ERROR_INIT;
        return channel;
    }
    if (const auto s = gLibrary.streams.find(handle); s != gLibrary.streams.end()) {
        channel.stream = s->second.get();
        return channel;
    }
    if (const auto p = gLibrary.plays.find(handle); p != gLibrary.plays.end()) {
        const auto s = gLibrary.samples.find(p->second);
        if (s != gLibrary.samples.end()) {
            channel.sample = s->second.get();
            channel.voice = channel.sample->Find(handle);
        }
        if (channel.voice == nullptr) gLibrary.plays.erase(p);
    }
    if (!channel) tError = BASS_ERROR_HANDLE;
    return channel;
}

std::unique_ptr<SoundDecoder> OpenSound(BOOL mem, const void* file, QWORD offset, QWORD length,
                                        int& error) {
    if (file == nullptr && !(mem && length == 0)) {
        error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    if (!mem) {
        // Chosen: File offsets. A sound file is read from its start; an offset into it is refused.
        if (offset != 0) {
            error = BASS_ERROR_ILLPARAM;
            return nullptr;
        }
        return SoundDecoder::OpenFile(static_cast<const char*>(file), error);
    }
    // Chosen: Sounds in memory. They are copied, so the caller's bytes may go at once.
    const auto* bytes = static_cast<const std::uint8_t*>(file);
    auto copy = std::make_shared<std::vector<std::uint8_t>>();
    if (length > 0) copy->assign(bytes + offset, bytes + offset + length);
    // Chosen: An empty memory block. It holds no file at all: the file-open error.
    if (copy->empty()) {
        error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    return SoundDecoder::OpenMemory(std::move(copy), error);
}

} // namespace

// Chosen: Audio start-up. OpenAL Soft's default device, with a context at the asked rate; only
// device -1 is known.
BOOL BASS_Init(int device, DWORD freq, DWORD, void*, const void*) {
    std::lock_guard lock(gMutex);
    if (gLibrary.device) return Fail<BOOL>(BASS_ERROR_ALREADY);
    // Only the default device is known by number; any other number has no device behind it.
    if (device != -1) return Fail<BOOL>(BASS_ERROR_DEVICE);
    gLibrary.device = AudioDevice::OpenDefault(freq);
    if (!gLibrary.device) return Fail<BOOL>(BASS_ERROR_DRIVER);
    gLibrary.pump = std::make_unique<StreamPump>();
    return Done<BOOL>(1);
}

BOOL BASS_Free() {
    std::lock_guard lock(gMutex);
    if (!gLibrary.device) return Fail<BOOL>(BASS_ERROR_INIT);
    gLibrary.pump.reset(); // first, so that no stream is touched while it goes
    gLibrary.streams.clear();
    gLibrary.samples.clear();
    gLibrary.plays.clear();
    gLibrary.device.reset();
    return Done<BOOL>(1);
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD) {
    std::lock_guard lock(gMutex);
    if (!gLibrary.device) return Fail<HSTREAM>(BASS_ERROR_INIT);
    return Making<HSTREAM>([&] {
        int error = BASS_OK;
        auto decoder = OpenSound(mem, file, offset, length, error);
        if (!decoder) return Fail<HSTREAM>(error);
        std::shared_ptr<Stream> stream = Stream::Create(std::move(decoder), error);
        if (!stream) return Fail<HSTREAM>(error);
        const DWORD handle = gLibrary.NewHandle();
        gLibrary.streams.emplace(handle, stream);
        try {
            gLibrary.pump->Add(stream);
        } catch (const std::bad_alloc&) {
            gLibrary.streams.erase(handle);
            throw;
        }
        return Done(handle);
    });
}

BOOL BASS_StreamFree(HSTREAM handle) {
    std::lock_guard lock(gMutex);
    if (!gLibrary.device) return Fail<BOOL>(BASS_ERROR_INIT);
    const auto s = gLibrary.streams.find(handle);
    if (s == gLibrary.streams.end()) return Fail<BOOL>(BASS_ERROR_HANDLE);
    s->second->Stop(); // silent now, even if the pump still holds it for a moment
    gLibrary.pump->Remove(s->second.get());
    gLibrary.streams.erase(s);
    return Done<BOOL>(1);
}

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max,
                        DWORD flags) {
    std::lock_guard lock(gMutex);
    if (!gLibrary.device) return Fail<HSAMPLE>(BASS_ERROR_INIT);
    if (max < 1 || max > 65535) return Fail<HSAMPLE>(BASS_ERROR_ILLPARAM);
    return Making<HSAMPLE>([&] {
        int error = BASS_OK;
        auto decoder = OpenSound(mem, file, offset, length, error);
        if (!decoder) return Fail<HSAMPLE>(error);
        auto sample = Sample::Load(*decoder, max, flags, error);
        if (!sample) return Fail<HSAMPLE>(error);
        const DWORD handle = gLibrary.NewHandle();
        gLibrary.samples.emplace(handle, std::move(sample));
        return Done(handle);
    });
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
    std::lock_guard lock(gMutex);
    if (!gLibrary.device) return Fail<HCHANNEL>(BASS_ERROR_INIT);
    const auto s = gLibrary.samples.find(handle);
    if (s == gLibrary.samples.end()) return Fail<HCHANNEL>(BASS_ERROR_HANDLE);
    // The handle is taken only when the sample gives it to a new play.
    const DWORD fresh = gLibrary.lastHandle + 1 == 0 ? 1 : gLibrary.lastHandle + 1;
    DWORD lost = 0;
    int error = BASS_OK;
    const DWORD channel = s->second->GetChannel(onlynew != 0, fresh, lost, error);
    if (channel == 0) return Fail<HCHANNEL>(error);
    if (channel == fresh) gLibrary.NewHandle();
    if (lost != 0) gLibrary.plays.erase(lost);
    gLibrary.plays[channel] = handle;
    return Done(channel);
}

BOOL BASS_SampleStop(HSAMPLE handle) {
    std::lock_guard lock(gMutex);
    if (!gLibrary.device) return Fail<BOOL>(BASS_ERROR_INIT);
    const auto s = gLibrary.samples.find(handle);
    if (s == gLibrary.samples.end()) return Fail<BOOL>(BASS_ERROR_HANDLE);
    for (const DWORD ended : s->second->StopAll()) gLibrary.plays.erase(ended);
    return Done<BOOL>(1);
}

BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return 0;
    if (channel.stream != nullptr) {
        channel.stream->Change(freq, volume, pan);
    } else {
        channel.voice->settings.Change(freq, volume, pan, channel.sample->Rate());
        channel.sample->Apply(*channel.voice);
    }
    return Done<BOOL>(1);
}

BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return 0;
    const ChannelSettings settings =
        channel.stream != nullptr ? channel.stream->Settings() : channel.voice->settings;
    if (freq != nullptr) *freq = settings.frequency;
    if (volume != nullptr) *volume = settings.volume;
    if (pan != nullptr) *pan = settings.pan;
    return Done<BOOL>(1);
}

DWORD BASS_ChannelSetFlags(DWORD handle, DWORD flags) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return static_cast<DWORD>(-1);
    const bool loop = (flags & BASS_SAMPLE_LOOP) != 0;
    if (channel.stream != nullptr) {
        channel.stream->SetLoop(loop);
    } else {
        channel.voice->settings.loop = loop;
        channel.sample->Apply(*channel.voice);
    }
    return Done<DWORD>(loop ? BASS_SAMPLE_LOOP : 0);
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return 0;
    if (channel.stream != nullptr) {
        channel.stream->Play(restart != 0);
        gLibrary.pump->Wake();
        return Done<BOOL>(1);
    }
    int error = BASS_OK;
    if (!channel.sample->Play(*channel.voice, restart != 0, error)) return Fail<BOOL>(error);
    return Done<BOOL>(1);
}

BOOL BASS_ChannelPause(DWORD handle) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return 0;
    int error = BASS_OK;
    const bool paused = channel.stream != nullptr ? channel.stream->Pause(error)
                                                  : channel.sample->Pause(*channel.voice, error);
    return paused ? Done<BOOL>(1) : Fail<BOOL>(error);
}

BOOL BASS_ChannelStop(DWORD handle) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return 0;
    if (channel.stream != nullptr) {
        channel.stream->Stop();
    } else {
        channel.sample->Stop(*channel.voice); // a stopped play is over, its handle with it
        gLibrary.plays.erase(handle);
    }
    return Done<BOOL>(1);
}

DWORD BASS_ChannelIsActive(DWORD handle) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return BASS_ACTIVE_STOPPED;
    return Done(channel.stream != nullptr ? channel.stream->IsActive()
                                          : channel.sample->IsActive(*channel.voice));
}

QWORD BASS_ChannelGetLength(DWORD handle) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return static_cast<QWORD>(-1);
    return Done(channel.stream != nullptr ? channel.stream->Length() : channel.sample->Length());
}

QWORD BASS_ChannelGetPosition(DWORD handle) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return static_cast<QWORD>(-1);
    return Done(channel.stream != nullptr ? channel.stream->Position()
                                          : channel.sample->Position(*channel.voice));
}

float BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
    std::lock_guard lock(gMutex);
    const Channel channel = FindChannel(handle);
    if (!channel) return -1.0f;
    const std::uint32_t rate =
        channel.stream != nullptr ? channel.stream->Rate() : channel.sample->Rate();
    const int channels =
        channel.stream != nullptr ? channel.stream->Channels() : channel.sample->Channels();
    return Done(static_cast<float>(static_cast<double>(pos) / (2.0 * channels * rate)));
}

int BASS_ErrorGetCode() {
    return tError;
}

std::chrono::nanoseconds StreamThreadCpuTime() {
    std::lock_guard lock(gMutex);
    return gLibrary.pump ? gLibrary.pump->CpuTime() : std::chrono::nanoseconds{0};
}

} // namespace platform

// The audio library's stand-in: the calls of the sound layer with the library's own names,
// argument orders and error codes. Streams play from their file as they go, decoded in blocks
// on a thread of the stand-in's own; samples are decoded whole once and played by up to `max`
// voices at a time. Every call is made on the game's thread and none waits for decoding.
// Covers: BASS_Init, BASS_Free, BASS_StreamCreateFile, BASS_StreamFree, BASS_SampleLoad,
// BASS_SampleGetChannel, BASS_SampleStop, BASS_ChannelGetAttributes, BASS_ChannelSetAttributes,
// BASS_ChannelSetFlags, BASS_ChannelPlay, BASS_ChannelPause, BASS_ChannelStop,
// BASS_ChannelIsActive, BASS_ChannelGetLength, BASS_ChannelGetPosition,
// BASS_ChannelBytes2Seconds and BASS_ErrorGetCode. Behind them: OpenAL Soft (AudioDevice,
// Sample, Stream, StreamPump, ChannelSettings) and libsndfile (SoundDecoder), tied together in
// AudioLibrary.cpp.
#pragma once

#include <cstdint>

namespace platform {

using BOOL = int;
using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using HSTREAM = DWORD;
using HSAMPLE = DWORD;
using HCHANNEL = DWORD;

// Error codes, as BASS_ErrorGetCode answers them.
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;      // out of memory, or a sound too long to hold whole
constexpr int BASS_ERROR_FILEOPEN = 2; // the file (or resource) cannot be opened
constexpr int BASS_ERROR_DRIVER = 3;   // no output device
constexpr int BASS_ERROR_HANDLE = 5;   // not a live handle
constexpr int BASS_ERROR_INIT = 8;     // BASS_Init has not succeeded
constexpr int BASS_ERROR_START = 9;    // the output cannot start the channel
constexpr int BASS_ERROR_ALREADY = 14; // already initialised, or already paused
constexpr int BASS_ERROR_NOCHAN = 18;  // no free channel: all plays of a sample are busy
constexpr int BASS_ERROR_ILLTYPE = 19; // the call does not apply to this kind of handle
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;   // no device with that number
constexpr int BASS_ERROR_NOPLAY = 24;   // the channel is not playing
constexpr int BASS_ERROR_FILEFORM = 41; // unknown or damaged sound format
constexpr int BASS_ERROR_UNKNOWN = -1;

// Flags.
constexpr DWORD BASS_SAMPLE_LOOP = 4;
constexpr DWORD BASS_SAMPLE_OVER_VOL = 0x10000; // a new play takes over the quietest one
constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000; // a new play takes over the longest-playing one

// What BASS_ChannelIsActive answers.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Opens the default output device (device -1) at the given rate: non-zero on success, 0 on
// failure (BASS_ErrorGetCode tells which), never a line on the terminal.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* clsid);

// Stops every channel, frees every stream and sample, and closes the device.
BOOL BASS_Free();

// A stream from a file (mem false: `file` is a file name) or from memory (mem true: `file`
// points at `length` bytes, which the stream copies). 0 on failure.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);

// A sample decoded whole, from a file or from memory as above; `max` plays may sound at once.
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max,
                        DWORD flags);
// A fresh channel (voice) of the sample, set to the sample's own rate, full volume, centre.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
// Stops every play of the sample; their channel handles die with them.
BOOL BASS_SampleStop(HSAMPLE handle);

// freq: 0 the sound's own rate, below 0 keep, else 100 .. 100000 Hz; volume: 0 .. 100, below 0
// keep; pan: -100 (left) .. 100 (right), -101 keep.
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
// Any pointer may be null.
BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan);
// BASS_SAMPLE_LOOP is the only flag a channel takes; answers the flags now in force.
DWORD BASS_ChannelSetFlags(DWORD handle, DWORD flags);

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);

// Length and position in bytes of the decoded sound: 16-bit samples, all its channels.
QWORD BASS_ChannelGetLength(DWORD handle);
QWORD BASS_ChannelGetPosition(DWORD handle);
float BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);

// The error of the last call made on this thread (BASS_OK after a call that succeeded).
int BASS_ErrorGetCode();

} // namespace platform

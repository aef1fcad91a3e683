// The sound operations, carried out by EngineSound.
#include "engine/EngineImplWin32.h"

// Every sound operation passes its arguments unchanged to the audio member and returns its result,
// with no checks here.
EngineSample EngineImpl::Sample_Load(const void* data, uint32_t size) {
    return audio.Sample_Load(data, size);
}

// Takes a handle returned by Sample_Load.
void EngineImpl::Sample_Free(EngineSample sample) {
    audio.Sample_Free(sample);
}

// The returned channel is what the Voice_ operations take.
EngineChannel EngineImpl::Sample_Play(EngineSample sample) {
    return audio.Sample_Play(sample);
}

// Volume, pan, pitch and the loop flag are not range-checked here.
EngineChannel EngineImpl::Sample_PlayAdjusted(EngineSample sample, int volume, int pan, float pitch,
                                              bool loop) {
    return audio.Sample_PlayAdjusted(sample, volume, pan, pitch, loop);
}

// Tracker music is loaded from a block in memory, like samples.
EngineMusic EngineImpl::Tracker_Load(const void* data, uint32_t size) {
    return audio.Tracker_Load(data, size);
}

void EngineImpl::Tracker_Free(EngineMusic music) {
    audio.Tracker_Free(music);
}

// Order and row give the starting position.
EngineChannel EngineImpl::Tracker_Play(EngineMusic music, bool loop, int volume, int order,
                                       int row) {
    return audio.Tracker_Play(music, loop, volume, order, row);
}

void EngineImpl::Tracker_SetAmplify(EngineMusic music, int amplify) {
    audio.Tracker_SetAmplify(music, amplify);
}

int EngineImpl::Tracker_GetAmplify(EngineMusic music) {
    return audio.Tracker_GetAmplify(music);
}

int EngineImpl::Tracker_GetOrderCount(EngineMusic music) {
    return audio.Tracker_GetOrderCount(music);
}

void EngineImpl::Tracker_SetPosition(EngineMusic music, int order, int row) {
    audio.Tracker_SetPosition(music, order, row);
}

// The position comes back through the two pointers, with the bool result from audio.
bool EngineImpl::Tracker_GetPosition(EngineMusic music, int* order, int* row) {
    return audio.Tracker_GetPosition(music, order, row);
}

void EngineImpl::Tracker_SetInstrumentVolume(EngineMusic music, int instrument, int volume) {
    audio.Tracker_SetInstrumentVolume(music, instrument, volume);
}

int EngineImpl::Tracker_GetInstrumentVolume(EngineMusic music, int instrument) {
    return audio.Tracker_GetInstrumentVolume(music, instrument);
}

void EngineImpl::Tracker_SetChannelVolume(EngineMusic music, int channel, int volume) {
    audio.Tracker_SetChannelVolume(music, channel, volume);
}

int EngineImpl::Tracker_GetChannelVolume(EngineMusic music, int channel) {
    return audio.Tracker_GetChannelVolume(music, channel);
}

// Streams are opened from a memory block too.
EngineStream EngineImpl::Stream_Open(const void* data, uint32_t size) {
    return audio.Stream_Open(data, size);
}

void EngineImpl::Stream_Close(EngineStream stream) {
    audio.Stream_Close(stream);
}

// Starting a stream yields a channel, so the same Voice_ operations apply to samples, tracker
// music and streams.
EngineChannel EngineImpl::Stream_Start(EngineStream stream, bool loop, int volume) {
    return audio.Stream_Start(stream, loop, volume);
}

void EngineImpl::Voice_SetPan(EngineChannel channel, int pan) {
    audio.Voice_SetPan(channel, pan);
}

void EngineImpl::Voice_SetVolume(EngineChannel channel, int volume) {
    audio.Voice_SetVolume(channel, volume);
}

void EngineImpl::Voice_SetPitch(EngineChannel channel, float pitch) {
    audio.Voice_SetPitch(channel, pitch);
}

void EngineImpl::Voice_Pause(EngineChannel channel) {
    audio.Voice_Pause(channel);
}

void EngineImpl::Voice_Resume(EngineChannel channel) {
    audio.Voice_Resume(channel);
}

void EngineImpl::Voice_Stop(EngineChannel channel) {
    audio.Voice_Stop(channel);
}

// The All variants take no channel.
void EngineImpl::Voice_PauseAll() {
    audio.Voice_PauseAll();
}

void EngineImpl::Voice_ResumeAll() {
    audio.Voice_ResumeAll();
}

void EngineImpl::Voice_StopAll() {
    audio.Voice_StopAll();
}

bool EngineImpl::Voice_IsPlaying(EngineChannel channel) {
    return audio.Voice_IsPlaying(channel);
}

float EngineImpl::Voice_GetLength(EngineChannel channel) {
    return audio.Voice_GetLength(channel);
}

float EngineImpl::Voice_GetPosition(EngineChannel channel) {
    return audio.Voice_GetPosition(channel);
}

// The position is given in seconds.
void EngineImpl::Voice_SetPosition(EngineChannel channel, float seconds) {
    audio.Voice_SetPosition(channel, seconds);
}

// Time, volume, pan and pitch go to audio in a single call; Voice_IsSliding asks the same member
// about the channel.
void EngineImpl::Voice_SlideTo(EngineChannel channel, float time, int volume, int pan,
                               float pitch) {
    audio.Voice_SlideTo(channel, time, volume, pan, pitch);
}

bool EngineImpl::Voice_IsSliding(EngineChannel channel) {
    return audio.Voice_IsSliding(channel);
}

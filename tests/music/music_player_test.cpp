// The music layer on Windows, in this process: with no sound device (the
// usual case under Wine on a build machine) nothing plays and nothing is
// left behind; with a device (Wine over ALSA's null output, which plays
// faster than real time) the syncs come on the playback thread, and free
// ends that thread and gives every handle back.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "music/music_player.h"
#include "tests/music/test_module.h"

namespace {

struct SyncCall {
    DWORD thread;
    uint32_t sync, data, user;
};

CRITICAL_SECTION calls_lock;
std::vector<SyncCall> calls;

void CALLBACK_sync(uint32_t sync, uint32_t data, uint32_t user)
{
    EnterCriticalSection(&calls_lock);
    calls.push_back(SyncCall{GetCurrentThreadId(), sync, data, user});
    LeaveCriticalSection(&calls_lock);
}

size_t call_count()
{
    EnterCriticalSection(&calls_lock);
    size_t count = calls.size();
    LeaveCriticalSection(&calls_lock);
    return count;
}

std::vector<DWORD> process_threads()
{
    std::vector<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.push_back(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return threads;
}

bool thread_alive(DWORD id)
{
    for (DWORD thread : process_threads()) {
        if (thread == id)
            return true;
    }
    return false;
}

// Handles open in this process, found by asking about every small handle
// value (Wine's GetProcessHandleCount says 0 whatever is open).
int open_handles()
{
    int count = 0;
    for (uintptr_t value = 4; value < 0x1000; value += 4) {
        DWORD flags;
        if (GetHandleInformation((HANDLE)value, &flags))
            count++;
    }
    return count;
}

// Instrument 3 on every fourth row of its one pattern: 16 hits a loop.
std::vector<uint8_t> beat_module()
{
    TestModule module = empty_test_module(1, 2, 125);
    for (int row = 0; row < 64; row += 4)
        put_note(module, 0, row, 0, {3, PERIOD_C2});
    return module_bytes(module);
}

bool wait_for_calls(size_t count, int timeout_ms)
{
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        if (call_count() >= count)
            return true;
        Sleep(10);
    }
    return call_count() >= count;
}

// Set when the test runs over a device that must be there.
bool device_required()
{
    const char *value = getenv("DENTOPLEX_EXPECT_SOUND_DEVICE");
    return value && *value == '1';
}

class MusicPlayer : public testing::Test {
protected:
    static void SetUpTestSuite() { InitializeCriticalSection(&calls_lock); }
    void SetUp() override
    {
        calls.clear();
        module = beat_module();
        // The sound system's own threads and handles come with the first
        // open; count from after one open and free.
        for (int i = 0; i < 2; i++) {
            music_open_output(44100);
            music_free();
        }
        // The sound system closes some of its own handles a little later.
        handles_before = open_handles();
        for (int i = 0; i < 5; i++) {
            Sleep(100);
            handles_before = std::min(handles_before, open_handles());
        }
        opened = music_open_output(44100) != 0;
        if (device_required()) {
            ASSERT_TRUE(opened) << "no sound device";
        }
    }
    void TearDown() override { music_free(); }

    // Free stops the syncs, ends the playback thread and closes its handles.
    void expect_clean_free(int wine_noise = 0)
    {
        std::vector<DWORD> sync_threads;
        EnterCriticalSection(&calls_lock);
        for (const SyncCall &call : calls)
            sync_threads.push_back(call.thread);
        LeaveCriticalSection(&calls_lock);
        music_free();
        for (DWORD thread : sync_threads)
            ASSERT_FALSE(thread_alive(thread)) << "playback thread still running";
        size_t after_free = call_count();
        Sleep(100);
        EXPECT_EQ(call_count(), after_free) << "a sync came after free";
        int handles = open_handles();
        for (int waited = 0; waited < 2000 && handles > handles_before + wine_noise; waited += 50) {
            Sleep(50);
            handles = open_handles();
        }
        EXPECT_LE(handles, handles_before + wine_noise) << "a handle was left open";
    }

    std::vector<uint8_t> module;
    bool opened = false;
    int handles_before = 0;
};

TEST_F(MusicPlayer, WithoutDeviceNothingLoadsOrPlays)
{
    if (opened)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(music_load(module.data(), (uint32_t)module.size(), MUSIC_LOOP), 0);
    music_play();
    EXPECT_EQ(music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, CALLBACK_sync, 0), 0u);
    Sleep(200);
    EXPECT_EQ(call_count(), 0u);
    music_free();
    music_free();  // twice is harmless
    // Wine's failing device lookup opens and closes a handle of its own now
    // and then; twenty failed starts that each left one behind would show.
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(music_open_output(44100), 0);
        EXPECT_EQ(music_load(module.data(), (uint32_t)module.size(), MUSIC_LOOP), 0);
        music_free();
    }
    expect_clean_free(2);
}

TEST_F(MusicPlayer, LoopedModuleSyncsOnThePlaybackThreadUntilFree)
{
    if (!opened)
        GTEST_SKIP() << "no sound device";
    ASSERT_NE(music_load(module.data(), (uint32_t)module.size(), MUSIC_LOOP), 0);
    music_play();
    ASSERT_EQ(music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, CALLBACK_sync, 1234), 1u);
    // More than one loop's 16 hits: the module goes round.
    ASSERT_TRUE(wait_for_calls(40, 10000)) << call_count() << " syncs";
    EnterCriticalSection(&calls_lock);
    for (const SyncCall &call : calls) {
        EXPECT_NE(call.thread, GetCurrentThreadId());
        EXPECT_EQ(call.thread, calls[0].thread);
        EXPECT_EQ(call.sync, 1u);
        EXPECT_EQ(call.user, 1234u);
        EXPECT_EQ(call.data >> 16, 64u);  // full volume
    }
    LeaveCriticalSection(&calls_lock);
    expect_clean_free();
}

TEST_F(MusicPlayer, ModuleWithoutLoopSyncsOnceForEachHit)
{
    if (!opened)
        GTEST_SKIP() << "no sound device";
    ASSERT_NE(music_load(module.data(), (uint32_t)module.size(), 0), 0);
    ASSERT_EQ(music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, CALLBACK_sync, 0), 1u);
    music_play();
    music_play();  // already playing: nothing more
    ASSERT_TRUE(wait_for_calls(16, 10000));
    Sleep(300);
    EXPECT_EQ(call_count(), 16u);
    expect_clean_free();
}

TEST_F(MusicPlayer, RefusedModuleLeavesNothingToPlay)
{
    if (!opened)
        GTEST_SKIP() << "no sound device";
    std::vector<uint8_t> damaged(module.begin(), module.begin() + 1084 + 512);
    EXPECT_EQ(music_load(damaged.data(), (uint32_t)damaged.size(), MUSIC_LOOP), 0);
    EXPECT_EQ(music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, CALLBACK_sync, 0), 0u);
    music_play();
    Sleep(100);
    EXPECT_EQ(call_count(), 0u);
    expect_clean_free();
}

TEST_F(MusicPlayer, SecondLoadReplacesTheFirstModule)
{
    if (!opened)
        GTEST_SKIP() << "no sound device";
    ASSERT_NE(music_load(module.data(), (uint32_t)module.size(), MUSIC_LOOP), 0);
    ASSERT_EQ(music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, CALLBACK_sync, 1), 1u);
    music_play();
    ASSERT_TRUE(wait_for_calls(1, 10000));
    // The new module starts without the old one's syncs and is not playing.
    ASSERT_NE(music_load(module.data(), (uint32_t)module.size(), 0), 0);
    size_t before = call_count();
    ASSERT_EQ(music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, CALLBACK_sync, 2), 1u);
    Sleep(100);
    EXPECT_EQ(call_count(), before);
    music_play();
    ASSERT_TRUE(wait_for_calls(before + 16, 10000));
    Sleep(300);
    EXPECT_EQ(call_count(), before + 16);
    for (size_t i = before; i < call_count(); i++)
        EXPECT_EQ(calls[i].user, 2u);
    expect_clean_free();
}

TEST_F(MusicPlayer, OutputOpensOnlyOnce)
{
    if (!opened)
        GTEST_SKIP() << "no sound device";
    EXPECT_EQ(music_open_output(44100), 0);
    expect_clean_free();
    EXPECT_NE(music_open_output(44100), 0);
}

}  // namespace

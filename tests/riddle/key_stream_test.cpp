// The key stream: its period of L + 1 with the key's zero byte, round trips,
// re-keying and the empty cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "riddle/key_stream.h"

namespace {

// Releasing after each test means the next test starts with no key.
class KeyStream : public ::testing::Test {
protected:
    void TearDown() override { key_stream_release(); }
};

TEST_F(KeyStream, ScramblingZerosGivesTheNegatedKeyThenItsZeroByte)
{
    // Both keys are 7 bytes long, so the stream repeats every 8 bytes. Scrambling a zero gives 256
    // minus the key byte ('A', 65, gives 191), and bytes 7 and 15 stay 0.
    for (const std::string &key : {std::string("Abcdefg"), std::string(score_file_key)}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(key.size(), 7u);
        ASSERT_TRUE(key_stream_set_key(key.c_str()));
        std::vector<uint8_t> bytes(17, 0);
        scramble_buffer(bytes.data(), bytes.size());
        for (size_t i = 0; i < bytes.size(); i++) {
            uint8_t expected = i % 8 == 7 ? 0 : uint8_t(256 - uint8_t(key[i % 8]));
            EXPECT_EQ(bytes[i], expected) << "byte " << i;
        }
    }
}

TEST_F(KeyStream, EveryByteAtEveryPositionOfTheCycleComesBack)
{
    ASSERT_TRUE(key_stream_set_fixed_key());
    for (int position = 0; position < 8; position++) {
        for (int value = 0; value < 256; value++) {
            // The stream is re-keyed and advanced to the same position before both scrambling and
            // unscrambling, so both use the same key byte.
            key_stream_set_fixed_key();
            for (int i = 0; i < position; i++)
                key_stream_advance();
            uint8_t scrambled = scramble_byte(uint8_t(value));
            key_stream_set_fixed_key();
            for (int i = 0; i < position; i++)
                key_stream_advance();
            ASSERT_EQ(unscramble_byte(scrambled), value) << "position " << position;
        }
    }
}

TEST_F(KeyStream, EveryKeyLengthPlusOneThByteIsLeftAsItIs)
{
    // The keys have lengths 0, 1, 7 and 20, giving periods 1, 2, 8 and 21. With the empty key,
    // every byte is left as it is.
    for (const char *key : {"", "z", "Pignons", "un mot de passe long"}) {
        SCOPED_TRACE(key);
        size_t period = std::string(key).size() + 1;
        key_stream_set_key(key);
        std::vector<uint8_t> bytes(3 * period + 1);
        for (size_t i = 0; i < bytes.size(); i++)
            bytes[i] = uint8_t(i * 37 + 11);
        std::vector<uint8_t> original = bytes;
        scramble_buffer(bytes.data(), bytes.size());
        for (size_t i = 0; i < bytes.size(); i++) {
            if (i % period == period - 1)
                EXPECT_EQ(bytes[i], original[i]) << "byte " << i;
            else
                EXPECT_NE(bytes[i], original[i]) << "byte " << i;
        }
        // Re-keying restarts the stream, so the unscramble lines up with the scramble.
        key_stream_set_key(key);
        unscramble_buffer(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, original);
    }
}

TEST_F(KeyStream, KeyingAgainMidRunRestartsAtTheFirstKeyByte)
{
    key_stream_set_key("Abcdefg");
    uint8_t run[3] = {0, 0, 0};
    scramble_buffer(run, 3);
    key_stream_set_key("Hijklmn");
    // Re-keying discards the three bytes already consumed from the old key. scramble_byte then
    // uses 'H', so the following unscramble uses 'i'.
    EXPECT_EQ(key_stream_current(), 'H');
    EXPECT_EQ(scramble_byte(0), uint8_t(256 - 'H'));
    EXPECT_EQ(unscramble_byte(0), 'i');
}

TEST_F(KeyStream, ABufferOfLengthZeroLeavesThePositionAlone)
{
    key_stream_set_key("Abcdefg");
    uint8_t run[3] = {0, 0, 0};
    scramble_buffer(run, 3);
    scramble_buffer(run, 0);
    unscramble_buffer(nullptr, 0);
    // Three scrambled bytes consumed 'A', 'b' and 'c'; the two empty calls moved nothing.
    EXPECT_EQ(key_stream_current(), 'd');
    EXPECT_EQ(scramble_byte(0), uint8_t(256 - 'd'));
}

TEST_F(KeyStream, ReleasedOrResetItScramblesNothing)
{
    key_stream_set_key("Abcdefg");
    key_stream_release();
    // After a release, both directions return the byte unchanged.
    EXPECT_EQ(scramble_byte(0x42), 0x42);
    EXPECT_EQ(unscramble_byte(0x42), 0x42);
}

} // namespace

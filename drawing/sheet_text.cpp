/*
 * Builds drawing files in a growable byte buffer that records failure instead of returning it. A
 * writer can therefore append a whole file and test `failed` once at the end: once it is set,
 * every append does nothing until `free_bytes` resets the buffer. Integers and fixed-point
 * decimals are written digit by digit from unsigned integers, and `write_fixed` also serves
 * callers that want another decimal mark.
 */
#include "drawing/sheet_text.h"

#include <cstdlib>
#include <cstring>

void append_bytes(ByteBuffer *buffer, const char *bytes, size_t size)
{
    if (buffer->failed)
        return;
    // The test subtracts rather than adds, so `size` cannot overflow; it relies on `size <=
    // limit`. With limit 100 and size 90, appending 11 bytes fails and sets `too_large`, and the
    // buffer keeps its 90 bytes.
    if (buffer->limit && size > buffer->limit - buffer->size) {
        buffer->failed = buffer->too_large = true;
        return;
    }
    if (buffer->capacity - buffer->size < size) {
        // Capacity starts at 4096 and doubles until the request fits: at capacity 4096 and size
        // 4000, appending 200 grows it to 8192.
        size_t capacity = buffer->capacity ? buffer->capacity : 4096;
        while (capacity - buffer->size < size) {
            if (capacity > ((size_t)-1) / 2) {
                buffer->failed = true;
                return;
            }
            capacity *= 2;
        }
        // When realloc fails, the old block stays allocated and still owned by the buffer, so its
        // bytes remain valid for free_bytes.
        char *grown = (char *)std::realloc(buffer->bytes, capacity);
        if (!grown) {
            buffer->failed = true;
            return;
        }
        buffer->bytes = grown;
        buffer->capacity = capacity;
    }
    std::memcpy(buffer->bytes + buffer->size, bytes, size);
    buffer->size += size;
}

void append_text(ByteBuffer *buffer, const char *text)
{
    append_bytes(buffer, text, std::strlen(text));
}

void append_integer(ByteBuffer *buffer, long long value)
{
    char digits[24];
    int at = sizeof digits;
    // The magnitude is formed in unsigned arithmetic because negating the most negative long long
    // would overflow; `0ull - value` wraps to 2^63 exactly. Its 20 digits and a sign fit the 24
    // bytes.
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[--at] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[--at] = '-';
    append_bytes(buffer, digits + at, sizeof digits - at);
}

void append_millimetres(ByteBuffer *buffer, double value)
{
    char text[fixed_text_size];
    write_fixed(value, millimetre_decimals, '.', text);
    append_text(buffer, text);
}

void free_bytes(ByteBuffer *buffer)
{
    std::free(buffer->bytes);
    buffer->bytes = nullptr;
    buffer->size = buffer->capacity = 0;
    buffer->failed = buffer->too_large = false;
}

void write_fixed(double value, int decimals, char point, char *text)
{
    const double bound = 1e12;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 6)
        decimals = 6;
    bool negative = value < 0;
    double magnitude = negative ? -value : value;
    if (!(magnitude <= bound))   // also NaN
        magnitude = bound;
    double scale = 1;
    for (int k = 0; k < decimals; k++)
        scale *= 10;
    // Products and sums of doubles are exact-rounded alike everywhere;
    // the conversion truncates.
    unsigned long long units = (unsigned long long)(magnitude * scale + 0.5);
    unsigned long long divisor = (unsigned long long)scale;
    unsigned long long whole = units / divisor;
    unsigned long long fraction = units % divisor;
    int length = 0;
    // A negative value that rounds to zero units, such as -0.00003 at four decimals, is written
    // "0" with no minus sign.
    if (negative && units != 0)
        text[length++] = '-';
    char digits[24];
    int at = sizeof digits;
    do {
        digits[--at] = (char)('0' + whole % 10);
        whole /= 10;
    } while (whole);
    std::memcpy(text + length, digits + at, sizeof digits - at);
    length += (int)(sizeof digits - at);
    if (fraction != 0) {
        text[length++] = point;
        int kept = decimals;
        // This strips trailing zeros from the fraction, so 5000 becomes 5 with one digit kept, and
        // the text reads "12.5".
        while (fraction % 10 == 0) {
            fraction /= 10;
            kept--;
        }
        // Digits fill from the right across exactly `kept` places, so leading zeros survive:
        // fraction 31 at four decimals is written "0031", giving "-0.0031".
        for (int k = kept - 1; k >= 0; k--) {
            text[length + k] = (char)('0' + fraction % 10);
            fraction /= 10;
        }
        length += kept;
    }
    text[length] = '\0';
}

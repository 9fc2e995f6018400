// glibc's exact conversions as the reference for the number texts (native
// tests only): "%g" with the exponent widened to msvcrt's three digits, and
// the values where "%g" meets an exact tie on its sixth digit.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// glibc's "%g" with the exponent widened to three digits as msvcrt writes it.
inline std::string widened_g_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string result = text;
    size_t e = result.find('e');
    if (e != std::string::npos && result.size() - e == 4)  // e+06 -> e+006
        result.insert(e + 2, "0");
    return result;
}

// True when the exact value lies halfway between two six-digit texts.
inline bool is_exact_tie(double value)
{
    static char text[1300];
    std::snprintf(text, sizeof text, "%.6e", std::fabs(value));
    if (text[7] != '5')
        return false;
    std::snprintf(text, sizeof text, "%.1100e", std::fabs(value));
    if (text[7] != '5')
        return false;
    const char *e = std::strchr(text, 'e');
    for (const char *c = text + 8; c < e; c++)
        if (*c != '0')
            return false;
    return true;
}

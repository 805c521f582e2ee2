// String and number operations of the console layer. Strings are byte
// strings of code page 437 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

std::string Concat(std::string_view a, std::string_view b);
// -1, 0 or 1: unsigned byte order, a prefix sorts first.
int CompareText(std::string_view a, std::string_view b);
int Length(std::string_view s);
std::string LeftOf(std::string_view s, int n);
std::string MidOf(std::string_view s, int start, int n);
// Overwrites s from 1-based start with t; never changes the length of s.
void SetMid(std::string& s, int start, std::string_view t);
int FindText(std::string_view a, std::string_view b);
int CharCode(std::string_view s);
std::string CharOf(int n);
std::string UpperCase(std::string_view s);
std::string TrimLeft(std::string_view s);
// " 5" for 5, "-5" for -5: a sign slot, then the digits.
std::string NumberText(long n);
std::string Spaces(int n);
std::string RepeatChar(int n, int code);
// A fixed string: text cut or padded with blanks to exactly n characters.
std::string Fixed(std::string_view text, int n);

// Nearest integer, halves to the even neighbour; ProgramError outside the
// 16-bit range.
std::int16_t RoundToInt(double x);
// Largest whole number not greater than x.
double FloorOf(double x);
// a mod b with the sign of a (b != 0).
long Remainder(long a, long b);

}  // namespace tk

// The player's numbers are spelled as the native shortest float formatting spells them, on every platform.

#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

std::string native(float v)
{
	char buf[64];
	const auto result = std::to_chars(buf, buf + sizeof buf, v);
	return std::string(buf, result.ptr);
}

std::string nativeFixed(float v)
{
	char buf[64];
	const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
	return std::string(buf, result.ptr);
}

TEST(NumberText, MatchesNativeFormattingOnATable)
{
	const float inf = std::numeric_limits<float>::infinity();
	const struct {
		float value;
		const char *text;
	} cases[] = {
	    {0.0f, "0"},
	    {-0.0f, "-0"},
	    {1.0f, "1"},
	    {100.0f, "100"}, // a meter's maximum: never "1e+02"
	    {-42.0f, "-42"},
	    {0.1f, "0.1"},
	    {0.25f, "0.25"},
	    {2.5f, "2.5"},
	    {99.5f, "99.5"},
	    {1.0f / 3.0f, "0.33333334"},
	    {0.0001f, "1e-04"},
	    {0.001f, "0.001"},
	    {1e-5f, "1e-05"},
	    {1e7f, "1e+07"},
	    {12345678.0f, "12345678"},
	    {123456789.0f, "123456792"}, // a whole number is printed exactly, not rounded to its shortest
	    {1.5e8f, "1.5e+08"},
	    {16777217.0f, "16777216"},
	    {3.4028235e38f, "3.4028235e+38"},
	    {1.17549435e-38f, "1.1754944e-38"},
	    {1e-45f, "1e-45"},
	    {inf, "inf"},
	    {-inf, "-inf"},
	    {std::nanf(""), "nan"},
	};
	for(const auto &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(engine::numberText(c.value), native(c.value));
		EXPECT_EQ(engine::numberText(c.value), c.text);
		EXPECT_EQ(engine::fixedNumberText(c.value), nativeFixed(c.value));
	}
	EXPECT_EQ(engine::fixedNumberText(1e7f), "10000000");
	EXPECT_EQ(engine::fixedNumberText(1e-5f), "0.00001");
}

TEST(NumberText, MatchesNativeFormattingAcrossTheRange)
{
	// Powers of two (where the values that read back lie unevenly), their neighbours, and random floats.
	std::vector<float> values;
	for(int e = -149; e <= 127; ++e) {
		const float p = std::ldexp(1.0f, e);
		values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 2 * p)});
	}
	std::mt19937 gen(12345);
	for(int i = 0; i < 50000; ++i) {
		const float v = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
		if(std::isfinite(v))
			values.push_back(v);
	}
	for(int i = -2000; i <= 2000; ++i)
		values.push_back(static_cast<float>(i) / 100.0f); // what the settings and meters show
	int mismatches = 0;
	for(float v : values) {
		if(engine::numberText(v) != native(v) && ++mismatches <= 10)
			ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(v) << ": "
			              << engine::numberText(v) << " vs " << native(v);
		if(engine::fixedNumberText(v) != nativeFixed(v) && ++mismatches <= 10)
			ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(v) << ": "
			              << engine::fixedNumberText(v) << " vs " << nativeFixed(v) << " (fixed)";
	}
	EXPECT_EQ(mismatches, 0);
}

} // namespace

// How a value reads in messages and `print`: whole numbers as digits, everything else as %g, so a NaN, an
// infinity or a number beyond 64 bits never turns into a wrapped integer.
#include "engine/scene/value.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

TEST(ValueText, NumbersReadAsTheyAre)
{
	using engine::Value;
	const std::pair<Value, const char *> cases[] = {
	    {Value::ofInt(42), "42"},
	    {Value::ofInt(-2147483648LL), "-2147483648"},
	    {Value::ofFloat(2.5), "2.5"},
	    {Value::ofFloat(3), "3"},
	    {Value::ofInt(LLONG_MAX), "9.22337e+18"},
	    {Value::ofFloat(1e20), "1e+20"},
	    {Value::ofFloat(std::numeric_limits<double>::quiet_NaN()), "nan"},
	    {Value::ofFloat(-std::numeric_limits<double>::infinity()), "-inf"},
	};
	for(const auto &[value, text] : cases)
		EXPECT_EQ(value.toString(), text);
}

} // namespace

#pragma once
// The scenario script's words and values: one line split into tokens, and the values written in it.

#include "engine/scene/value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app::scenario {

// How far apart numbers may be and still match, unless a line says otherwise with ~TOL.
inline constexpr double kDefaultTolerance = 1e-4;
// Lists in a value nest at most this deep.
inline constexpr int kMaxValueDepth = 64;

// A line the runner cannot read; ends the run with exit code 2.
struct Malformed {
	std::string message; // what is wrong with the line
};

struct Token {
	std::string text;      // without quotes
	bool quoted = false;   // written in double quotes
	std::size_t begin = 0; // offset of the token in the line
	std::size_t end = 0;   // offset just past it
};

// Splits a line into tokens; double quotes group, `#` at the start or after white space ends the line.
std::vector<Token> tokenize(const std::string &line);

// Parses a value written in a script: "text", true/false, none, numbers, X,Y[,Z[,A]], [a, b, ...], bare words.
engine::Value parseValue(std::string_view text);

// Digits (an optional sign) as an int; not a whole number, or beyond int's range, is malformed.
int wholeNumber(const std::string &text);

// Lower-cased ASCII, for names compared without regard to letter case.
std::string lower(std::string s);

// One script line and its tokens, with the readers every command shares; each throws Malformed.
struct Line {
	std::string text;          // the line as written
	std::vector<Token> tokens; // its words; tokens[0] is the command

	const std::string &word(std::size_t i) const { return tokens[i].text; }
	std::size_t size() const { return tokens.size(); }
	// At least n words, else "usage: USAGE".
	void atLeast(std::size_t n, const char *usage) const;
	// Exactly n words, else "usage: USAGE".
	void exactly(std::size_t n, const char *usage) const;
	int wholeNumber(std::size_t i) const;
	double number(std::size_t i) const;
	bool boolean(std::size_t i) const;
	// The value from word `first` to the end of the line; with tol, a trailing ~TOL is read into it.
	engine::Value value(std::size_t first, double *tol) const;
};

} // namespace app::scenario

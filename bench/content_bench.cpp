// Indexing the game's content, which the window waits for before it opens: every scene, template,
// animation and string table read and parsed.

#include "engine/data/content.h"
#include "engine/data/load_error.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_ContentIndex(benchmark::State &state)
{
	for(auto _ : state) {
		auto content = std::make_unique<engine::Content>(SUNFIELD_CONTENT_BUILD);
		std::vector<engine::LoadError> errors;
		if(!content->index(errors)) {
			state.SkipWithError("the build's content has errors");
			return;
		}
		// The game keeps its index until it quits: freeing it is not part of the figure.
		state.PauseTiming();
		content.reset();
		state.ResumeTiming();
	}
}
BENCHMARK(BM_ContentIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

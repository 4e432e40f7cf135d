// libFuzzer's entry for one target, chosen when its program is built (SUNFIELD_FUZZ_ENTRY).

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	SUNFIELD_FUZZ_ENTRY(data, size);
	return 0;
}

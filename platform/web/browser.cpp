#include "platform/web/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void storageChanged()
{
#ifdef __EMSCRIPTEN__
	// The page's script (web/pre.js) mounted the storage and owns the copying.
	EM_ASM({
		if(Module.sunfieldSync)
			Module.sunfieldSync();
	});
#endif
}

bool canQuit()
{
#ifdef __EMSCRIPTEN__
	return false;
#else
	return true;
#endif
}

} // namespace platform

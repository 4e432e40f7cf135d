#include "game/core/ono_off.h"

#include "engine/core/log.h"
#include "engine/data/load_error.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

void OnoOff::describe(engine::Fields<OnoOff> &fields)
{
	fields.add("component", &OnoOff::component);
}

void OnoOff::onBegin()
{
	const engine::ComponentRegistry &registry = scene().registry();
	if(!registry.find(component))
		warn("no component type \"" + component + "\"" + engine::didYouMean(component, registry.names()));
	routines().start("OnOff", OnOff());
}

void OnoOff::setPulsed(bool enabled)
{
	const engine::ComponentType *type = scene().registry().find(component);
	if(!type)
		return;
	if(engine::Component *c = object().find(*type))
		c->setEnabled(enabled);
}

engine::Routine OnoOff::OnOff()
{
	// Runs until this object is deactivated, which stops its routines. While this component is disabled
	// (a fixed view holds the follower off) the pulse leaves the other component as it is.
	for(;;) {
		if(enabled())
			setPulsed(true);
		co_await engine::WaitSeconds{kOnSeconds};
		if(enabled())
			setPulsed(false);
		co_await engine::WaitSeconds{kOffSeconds};
	}
}

} // namespace game

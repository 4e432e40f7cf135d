/*
 * Keeps a chosen look as an index into a list: read from the store at begin, changed and saved by
 * the button actions, and applied to sprites, labels or objects on each tick. The buttons touch
 * only the index and the store, so the picture changes at the next tick. A saved index is not
 * clamped: one that names no entry is warned about and leaves the part alone, and stepping brings
 * it back into the list. The eye components run blink routines instead, and the last component
 * counts game time until it destroys its object.
 */
#include "game/player/looks.h"

#include "engine/core/bounded.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

// The next index of a list of `size`, after the last (or from an index outside the list) the first.
int stepForward(int index, std::size_t size)
{
	// The cast comes before the subtraction so that an empty list gives -1 and not a wrapped
	// unsigned value. For size 3, index 1 gives 2, while 2, 7 and -1 all give 0.
	const int last = static_cast<int>(size) - 1;
	return index < 0 || index >= last ? 0 : index + 1;
}

// The previous index, before the first (or from an index outside the list) the last.
int stepBack(int index, std::size_t size)
{
	const int last = static_cast<int>(size) - 1;
	// For size 3, index 2 gives 1, while 0, -4 and 7 all give 2. An empty list would give -1, so
	// callers must return before this.
	return index <= 0 || index > last ? last : index - 1;
}

// Says once per index that a saved choice names no entry, so the part is left as it is.
void warnOutOfRange(const engine::Component &c, int index, std::size_t size, int &warned)
{
	// Ticks call this for as long as the index is bad; remembering the last one reported keeps
	// that to one log line until a different bad index comes.
	if(warned == index)
		return;
	warned = index;
	c.warn("index " + std::to_string(index) + " is outside its " + std::to_string(size) +
	       " entries; left as it is");
}

} // namespace

// --- ChangeThings ---

void ChangeThings::describe(engine::Fields<ChangeThings> &fields)
{
	fields.add("Part", &ChangeThings::Part);
	fields.add("options", &ChangeThings::options);
	fields.add("save", &ChangeThings::save).required();
	fields.add("menu", &ChangeThings::menu);
	fields.add("Numbers", &ChangeThings::Numbers);
	fields.add("Zinmenu", &ChangeThings::Zinmenu);
	fields.add("ZinSpriteMenu", &ChangeThings::ZinSpriteMenu);
	fields.add("none", &ChangeThings::none);
	fields.state("index", &ChangeThings::index);
	fields.state("txtToShow", &ChangeThings::txtToShow);
	fields.action("SwapFrwrd", &ChangeThings::SwapFrwrd);
	fields.action("SwapBack", &ChangeThings::SwapBack);
	fields.action("Select", &ChangeThings::Select);
}

void ChangeThings::onBegin()
{
	index = store().getInt(save);
}

void ChangeThings::SwapFrwrd()
{
	if(options.empty())
		return;
	index = stepForward(index, options.size());
	store().setInt(save, index);
}

void ChangeThings::SwapBack()
{
	if(options.empty())
		return;
	index = stepBack(index, options.size());
	store().setInt(save, index);
}

void ChangeThings::Select(int num)
{
	// Saved as given, without a range check; onTick leaves the part unchanged when no option has
	// this index.
	index = num;
	store().setInt(save, index);
}

void ChangeThings::onTick()
{
	// Done before the range check, so the number follows the index even when no option matches it.
	if(menu) {
		txtToShow = index + 1;
		if(!Zinmenu)
			if(engine::Label *label = Numbers.get())
				label->text = std::to_string(txtToShow);
	}
	const std::string *option = engine::entryAt(options, index);
	if(!option) {
		warnOutOfRange(*this, index, options.size(), warned_);
		return;
	}
	if(engine::Sprite *sprite = Part.get())
		sprite->sprite = *option;
	// Only the menu picture swaps option 0 for `none`; the part itself has already been given
	// options[0].
	if(Zinmenu)
		if(engine::Image *picture = ZinSpriteMenu.get())
			picture->sprite = index == 0 ? none : *option;
}

// --- changeColor ---

void changeColor::describe(engine::Fields<changeColor> &fields)
{
	fields.add("part", &changeColor::part);
	fields.add("OtherPart", &changeColor::OtherPart);
	fields.add("colors", &changeColor::colors);
	fields.add("save", &changeColor::save).required();
	fields.add("badan", &changeColor::badan);
	fields.add("menu", &changeColor::menu);
	fields.add("gerdi", &changeColor::gerdi);
	fields.state("index", &changeColor::index);
	fields.action("SwapFrwrd", &changeColor::SwapFrwrd);
	fields.action("SwapBack", &changeColor::SwapBack);
	fields.action("Select", &changeColor::Select);
}

void changeColor::onBegin()
{
	index = store().getInt(save);
}

void changeColor::SwapFrwrd()
{
	if(colors.empty())
		return;
	index = stepForward(index, colors.size());
	store().setInt(save, index);
}

void changeColor::SwapBack()
{
	if(colors.empty())
		return;
	index = stepBack(index, colors.size());
	store().setInt(save, index);
}

void changeColor::Select(int num)
{
	index = num;
	store().setInt(save, index);
}

void changeColor::onTick()
{
	// A bad index does not end the tick here, because the preview below still has to be updated.
	if(const engine::Color *colour = engine::entryAt(colors, index)) {
		if(engine::Sprite *sprite = part.get())
			sprite->color = *colour;
		if(badan)
			for(const engine::Ref<engine::Sprite> &other : OtherPart)
				if(engine::Sprite *sprite = other.get())
					sprite->color = *colour;
	} else {
		warnOutOfRange(*this, index, colors.size(), warned_);
	}
	// The preview copies the part's actual colour, not the list entry, so the two agree even when
	// the index is out of range.
	if(menu) {
		const engine::Sprite *sprite = part.get();
		engine::Image *preview = gerdi.get();
		if(sprite && preview)
			preview->color = sprite->color;
	}
}

// --- colorEquls ---

void colorEquls::describe(engine::Fields<colorEquls> &fields)
{
	fields.add("Sample", &colorEquls::Sample).required();
}

// Copying on every tick makes later colour changes of the sample carry over without any
// notification. If either sprite is missing, the own colour stays.
void colorEquls::onTick()
{
	const engine::GameObject *sample = Sample.get();
	const engine::Sprite *from = sample ? sample->get<engine::Sprite>() : nullptr;
	engine::Sprite *own = object().get<engine::Sprite>();
	if(from && own)
		own->color = from->color;
}

// --- ZakhmSelect ---

void ZakhmSelect::describe(engine::Fields<ZakhmSelect> &fields)
{
	fields.add("zakhms", &ZakhmSelect::zakhms);
	fields.add("save", &ZakhmSelect::save).required();
	fields.add("menu", &ZakhmSelect::menu);
	fields.add("Numbers", &ZakhmSelect::Numbers);
	fields.state("index", &ZakhmSelect::index);
	fields.state("txtToShow", &ZakhmSelect::txtToShow);
	fields.action("SwapFrwrd", &ZakhmSelect::SwapFrwrd);
	fields.action("SwapBack", &ZakhmSelect::SwapBack);
}

void ZakhmSelect::onBegin()
{
	index = store().getInt(save);
}

void ZakhmSelect::SwapFrwrd()
{
	if(zakhms.empty())
		return;
	index = stepForward(index, zakhms.size());
	store().setInt(save, index);
}

void ZakhmSelect::SwapBack()
{
	if(zakhms.empty())
		return;
	index = stepBack(index, zakhms.size());
	store().setInt(save, index);
}

void ZakhmSelect::onTick()
{
	if(menu) {
		txtToShow = index + 1;
		if(engine::Label *label = Numbers.get())
			label->text = std::to_string(txtToShow);
	}
	// Returning before the loop keeps the objects as they are; going on with a bad index would
	// hide all of them.
	if(!engine::entryAt(zakhms, index)) {
		warnOutOfRange(*this, index, zakhms.size(), warned_);
		return;
	}
	for(std::size_t i = 0; i < zakhms.size(); ++i)
		engine::setActive(zakhms[i], static_cast<int>(i) == index);
}

// --- pelk ---

void pelk::describe(engine::Fields<pelk> &fields)
{
	fields.add("Pelkk", &pelk::Pelkk).required();
	fields.add("Dead", &pelk::Dead);
	fields.state("timeToPelk", &pelk::timeToPelk);
	fields.action("Shoro", &pelk::Shoro);
}

void pelk::onBegin()
{
	routines().start("pelkZdn", pelkZdn());
}

void pelk::shutForGood()
{
	Dead = true; // the blinking stops at its next wake-up
	if(engine::GameObject *shut = Pelkk.get())
		shut->setActive(true);
}

void pelk::Shoro()
{
	// The routine stopped below may be in the middle of a blink and would never reach its own
	// reopening, so the eyes are opened here. Dead is not changed: it must be false before this
	// call, or the new routine shuts the eyes again at once.
	engine::setActive(Pelkk, false);
	// One blinking at a time: a restart while the eyes still blink replaces it.
	routines().stop("pelkZdn");
	routines().start("pelkZdn", pelkZdn());
}

engine::Routine pelk::pelkZdn()
{
	for(;;) {
		// No wait lies between the reopening at the loop's end and this test. If Dead is set
		// during a wait, the blink in progress is finished and the eyes shut again in the same
		// resume, with no open moment between.
		if(Dead) {
			engine::setActive(Pelkk, true);
			co_return;
		}
		// Drawn anew for each blink: a draw of 2.3 shuts the eyes after 2.3 seconds and opens them
		// at 2.4.
		timeToPelk = rng().range(kMinWait, kMaxWait);
		co_await engine::WaitSeconds{timeToPelk};
		engine::setActive(Pelkk, true);
		co_await engine::WaitSeconds{kShut};
		engine::setActive(Pelkk, false);
	}
}

// --- PelkMona ---

void PelkMona::describe(engine::Fields<PelkMona> &fields)
{
	fields.add("Pelkk", &PelkMona::Pelkk).required();
	fields.add("chshm", &PelkMona::chshm).required();
	fields.add("Khab", &PelkMona::Khab);
	fields.state("timeToPelk", &PelkMona::timeToPelk);
}

void PelkMona::onBegin()
{
	routines().start("pelkZdn", pelkZdn());
}

engine::Routine PelkMona::pelkZdn()
{
	for(;;) {
		timeToPelk = rng().range(pelk::kMinWait, pelk::kMaxWait);
		co_await engine::WaitSeconds{timeToPelk};
		engine::setActive(chshm, false);
		engine::setActive(Pelkk, true);
		co_await engine::WaitSeconds{pelk::kShut};
		engine::setActive(Pelkk, false);
		engine::setActive(chshm, true);
		// Tested only after a full blink, so someone already asleep at the start still waits 0.5
		// to 5 seconds before the eyes shut for good. The routine then ends, and clearing Khab
		// later does not reopen them.
		if(Khab) {
			engine::setActive(chshm, false);
			engine::setActive(Pelkk, true);
			co_return;
		}
	}
}

// --- OffManage ---

void OffManage::describe(engine::Fields<OffManage> &fields)
{
	fields.state("Secs", &OffManage::Secs);
}

void OffManage::onTick()
{
	// The object goes at the first tick that reaches the limit, so it can outlive it by part of a
	// frame: in steps of 0.3 it goes at the seventh tick, at 2.1 seconds.
	Secs += time().dt;
	if(Secs >= kLifetime)
		object().destroy();
}

} // namespace game

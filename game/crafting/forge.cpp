/*
 * Turns raw materials into charcoal and ingots over time, with the saved store as the one place
 * where progress lives. A button press takes the inputs, raises a queue count and asks a timer
 * component to run; a routine there counts seconds and moves items from the queue to the output
 * count. The panels and furnace pictures follow that work by reading the same store keys in their
 * late tick. A press must raise the queue before it starts the timer, because the routine looks at
 * the queue only after finishing an item. Work still queued is picked up when a timer component
 * begins.
 */
#include "game/crafting/forge.h"

#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/crafting/keys.h"
#include "game/crafting/widgets.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace game {

namespace ck = crafting_keys;

namespace {

using namespace crafting_widgets;

// Inputs per item of a two-material product, and of a one-material one.
constexpr int kTwoMaterialAmount = 5;
constexpr int kOneMaterialAmount = 1;

// The basic and tech entries for one product differ in queue and timer keys, so both furnaces can
// work on it at once, yet they add to the same output count. Charcoal has no achievement, which
// the timer accepts as nullptr.
constexpr ForgeProduct kCharcoal{ck::kQueueCharcoal, ck::kTimeCharcoal, ck::kCharcoal, nullptr};
constexpr ForgeProduct kIron{ck::kQueueIron, ck::kTimeIron, ck::kIronIngot, ck::kIronAchievement};
constexpr ForgeProduct kGold{ck::kQueueGold, ck::kTimeGold, ck::kGoldIngot, ck::kGoldAchievement};
constexpr ForgeProduct kCharcoalTech{ck::kQueueCharcoalTech, ck::kTimeCharcoalTech, ck::kCharcoal, nullptr};
constexpr ForgeProduct kIronTech{ck::kQueueIronTech, ck::kTimeIronTech, ck::kIronIngot, ck::kIronAchievement};
constexpr ForgeProduct kGoldTech{ck::kQueueGoldTech, ck::kTimeGoldTech, ck::kGoldIngot, ck::kGoldAchievement};
constexpr ForgeProduct kIridiumTech{ck::kQueueIridiumTech, ck::kTimeIridiumTech, ck::kIridiumIngot,
                                    ck::kIridiumAchievement};

// One product's timer: a second at a time, an item done once the seconds reach its duration, on until the
// queue is empty. The duration is read at every tick, so the upgrade or a setting changed since applies.
engine::Routine forgeTimer(engine::Component &owner, ForgeProduct product, const float *duration)
{
	for(;;) {
		// The wait comes first, so even a duration of 0 costs one second per item, and a new item
		// gets no credit before a full second has passed.
		co_await engine::WaitSeconds{1};
		engine::SaveStore &s = owner.store();
		const float spent = s.addFloat(product.timer, 1);
		// With a duration of 2.5 the totals 1 and 2 go on waiting and 3 finishes the item;
		// fractions round up to whole seconds.
		if(spent < *duration)
			continue;
		// No wait stands between here and the timer's reset, so the queue, the output and the
		// progress change together within one resume of the routine.
		const int left = s.addInt(product.queue, -1);
		s.addInt(product.output, 1);
		if(product.achievement)
			s.addInt(product.achievement, 1);
		// The excess over the duration is dropped rather than carried over: each following item
		// starts again from 0.
		s.setFloat(product.timer, 0);
		if(left <= 0)
			co_return;
	}
}

// Starts a product's timer unless one runs already: two would finish its items twice as fast.
void startTimer(engine::Component &owner, const ForgeProduct &product, const float *duration)
{
	// The queue key doubles as the routine's name, which makes it the guard against a second
	// timer. Callers see to it that the queue is above 0, since the routine would otherwise still
	// deliver an item and take the queue to -1.
	if(owner.routines().running(product.queue))
		return;
	// What is passed on is the address of the component's duration field, not its value, so the
	// field has to outlive the routine.
	owner.routines().start(product.queue, forgeTimer(owner, product, duration));
}

// Resumes saved work at load: the seconds already spent are still under the timer key, so an item
// saved at 12 of 20 seconds needs 8 more.
void startIfQueued(engine::Component &owner, const ForgeProduct &product, const float *duration)
{
	if(owner.store().getInt(product.queue) > 0)
		startTimer(owner, product, duration);
}

void setFill(const engine::Ref<engine::Image> &ref, float fill)
{
	if(engine::Image *image = ref.get())
		image->fill = fill;
}

// "x" and the queue, or nothing when no item waits.
std::string queueText(int queued)
{
	return queued > 0 ? "x" + std::to_string(queued) : std::string();
}

// An input's "count /need", white when the count covers the need and red otherwise.
void showInput(const engine::Ref<engine::Label> &ref, int count, int need)
{
	engine::Label *label = ref.get();
	if(!label)
		return;
	label->text = std::to_string(count) + " /" + std::to_string(need);
	label->color = coverColour(count, need);
}

// Takes `amount` of every input when each one covers it, else nothing; counts are read now.
bool takeAll(engine::SaveStore &s, std::initializer_list<std::string_view> inputs, int amount)
{
	// Checking every input before taking from one keeps a failed press free of cost: with 7 ore, 4
	// charcoal and an amount of 5, the ore passes, the charcoal fails and both counts stay as they
	// were.
	for(std::string_view key : inputs)
		if(s.getInt(key) < amount)
			return false;
	for(std::string_view key : inputs)
		s.addInt(key, -amount);
	return true;
}

bool anyQueued(const engine::SaveStore &s, std::initializer_list<const char *> queues)
{
	return std::any_of(queues.begin(), queues.end(), [&](const char *q) { return s.getInt(q) > 0; });
}

} // namespace

float forgeFill(float spent, float duration)
{
	// Written as a negated comparison so that a NaN duration is turned away along with 0 and
	// negative ones, before the division.
	if(!(duration > 0))
		return 0;
	// 5 of 20 seconds gives 0.25. The clamp matters when a duration has become shorter than the
	// saved progress: 12 seconds against 9 would give 1.33 and is held at 1.
	return std::clamp(spent / duration, 0.0f, 1.0f);
}

void ForgeTime::describe(engine::Fields<ForgeTime> &fields)
{
	fields.add("ZoqalForgeTime", &ForgeTime::ZoqalForgeTime).atLeast(0);
	fields.add("AhnForgeTime", &ForgeTime::AhnForgeTime).atLeast(0);
	fields.add("TalaForgetime", &ForgeTime::TalaForgetime).atLeast(0);
	fields.action("StartZoqalTime", &ForgeTime::StartZoqalTime);
	fields.action("StartAhnTime", &ForgeTime::StartAhnTime);
	fields.action("StartTalaTime", &ForgeTime::StartTalaTime);
}

void ForgeTime::onBegin()
{
	startIfQueued(*this, kCharcoal, &ZoqalForgeTime);
	startIfQueued(*this, kIron, &AhnForgeTime);
	startIfQueued(*this, kGold, &TalaForgetime);
}

void ForgeTime::StartZoqalTime()
{
	startTimer(*this, kCharcoal, &ZoqalForgeTime);
}

void ForgeTime::StartAhnTime()
{
	startTimer(*this, kIron, &AhnForgeTime);
}

void ForgeTime::StartTalaTime()
{
	startTimer(*this, kGold, &TalaForgetime);
}

void ForgeTimeTech::describe(engine::Fields<ForgeTimeTech> &fields)
{
	fields.add("ZoqalForgeTime", &ForgeTimeTech::ZoqalForgeTime).atLeast(0);
	fields.add("AhnForgeTime", &ForgeTimeTech::AhnForgeTime).atLeast(0);
	fields.add("TalaForgetime", &ForgeTimeTech::TalaForgetime).atLeast(0);
	fields.add("IradiumForgeTime", &ForgeTimeTech::IradiumForgeTime).atLeast(0);
	fields.action("StartZoqalTime", &ForgeTimeTech::StartZoqalTime);
	fields.action("StartAhnTime", &ForgeTimeTech::StartAhnTime);
	fields.action("StartTalaTime", &ForgeTimeTech::StartTalaTime);
	fields.action("StartIradTime", &ForgeTimeTech::StartIradTime);
}

void ForgeTimeTech::onBegin()
{
	// The upgrade key is read here only, and its values replace whatever the fields were set to.
	// This comes before the timers start, so resumed items use the short durations from their
	// first tick: charcoal saved at 5 seconds reaches 6, passes 2 and is done.
	if(store().getInt(ck::kTechFurnaceUpgrade) > 0) {
		ZoqalForgeTime = kUpgradedCharcoal;
		AhnForgeTime = kUpgradedIron;
		TalaForgetime = kUpgradedGold;
		IradiumForgeTime = kUpgradedIridium;
	}
	startIfQueued(*this, kCharcoalTech, &ZoqalForgeTime);
	startIfQueued(*this, kIronTech, &AhnForgeTime);
	startIfQueued(*this, kGoldTech, &TalaForgetime);
	startIfQueued(*this, kIridiumTech, &IradiumForgeTime);
}

void ForgeTimeTech::StartZoqalTime()
{
	startTimer(*this, kCharcoalTech, &ZoqalForgeTime);
}

void ForgeTimeTech::StartAhnTime()
{
	startTimer(*this, kIronTech, &AhnForgeTime);
}

void ForgeTimeTech::StartTalaTime()
{
	startTimer(*this, kGoldTech, &TalaForgetime);
}

void ForgeTimeTech::StartIradTime()
{
	startTimer(*this, kIridiumTech, &IradiumForgeTime);
}

void ForgeSystem::describe(engine::Fields<ForgeSystem> &fields)
{
	fields.state("sangAhn", &ForgeSystem::sangAhn);
	fields.state("sangTala", &ForgeSystem::sangTala);
	fields.state("Choob", &ForgeSystem::Choob);
	fields.state("ShmshAhn", &ForgeSystem::ShmshAhn);
	fields.state("ShmshTala", &ForgeSystem::ShmshTala);
	fields.state("zoqal", &ForgeSystem::zoqal);
	fields.add("sngAhnTxt", &ForgeSystem::sngAhnTxt);
	fields.add("sngTalaTxt", &ForgeSystem::sngTalaTxt);
	fields.add("choobTxt", &ForgeSystem::choobTxt);
	fields.add("ShmshAhnTxt", &ForgeSystem::ShmshAhnTxt);
	fields.add("ShmshTalaTxt", &ForgeSystem::ShmshTalaTxt);
	fields.add("zoqaltxt", &ForgeSystem::zoqaltxt);
	fields.add("zoqaltxt2", &ForgeSystem::zoqaltxt2);
	fields.add("zoqaltxt3", &ForgeSystem::zoqaltxt3);
	fields.add("ZoqalSaz", &ForgeSystem::ZoqalSaz);
	fields.add("AhnSaz", &ForgeSystem::AhnSaz);
	fields.add("TalaSaz", &ForgeSystem::TalaSaz);
	fields.add("zoqalFill", &ForgeSystem::zoqalFill);
	fields.add("AhnFill", &ForgeSystem::AhnFill);
	fields.add("TalaFill", &ForgeSystem::TalaFill);
	fields.state("forgeTimes", &ForgeSystem::forgeTimes);
	fields.action("MakeZoqal", &ForgeSystem::MakeZoqal);
	fields.action("MakeAhn", &ForgeSystem::MakeAhn);
	fields.action("MakeTala", &ForgeSystem::MakeTala);
}

void ForgeSystem::onBegin()
{
	forgeTimes = engine::refTo<ForgeTime>(scene().findComponent<ForgeTime>(true));
	read();
}

// Refreshes the panel's copies of the counts. They serve the labels alone; what a press may take
// is decided from the store.
void ForgeSystem::read()
{
	const engine::SaveStore &s = store();
	sangAhn = s.getInt(ck::kIronOre);
	sangTala = s.getInt(ck::kGoldOre);
	Choob = s.getInt(ck::kWood);
	ShmshAhn = s.getInt(ck::kIronIngot);
	ShmshTala = s.getInt(ck::kGoldIngot);
	zoqal = s.getInt(ck::kCharcoal);
}

void ForgeSystem::onLateTick()
{
	read();
	setText(sngAhnTxt, std::to_string(sangAhn));
	setText(sngTalaTxt, std::to_string(sangTala));
	setText(choobTxt, std::to_string(Choob));
	setText(ShmshAhnTxt, std::to_string(ShmshAhn));
	setText(ShmshTalaTxt, std::to_string(ShmshTala));
	const std::string charcoal = std::to_string(zoqal);
	setText(zoqaltxt, charcoal);
	setText(zoqaltxt2, charcoal);
	setText(zoqaltxt3, charcoal);
	const engine::SaveStore &s = store();
	setText(ZoqalSaz, queueText(s.getInt(ck::kQueueCharcoal)));
	setText(AhnSaz, queueText(s.getInt(ck::kQueueIron)));
	setText(TalaSaz, queueText(s.getInt(ck::kQueueGold)));
	const ForgeTime *times = forgeTimes.get();
	// Without a timer component there is no duration to measure against, so the bars stay empty
	// while the counts and queues are still shown.
	setFill(zoqalFill, times ? forgeFill(s.getFloat(ck::kTimeCharcoal), times->ZoqalForgeTime) : 0);
	setFill(AhnFill, times ? forgeFill(s.getFloat(ck::kTimeIron), times->AhnForgeTime) : 0);
	setFill(TalaFill, times ? forgeFill(s.getFloat(ck::kTimeGold), times->TalaForgetime) : 0);
}

// The counts are read from the store at the press, never from the panel's copies of the last frame: two
// presses in one frame must each see what the other took.
void ForgeSystem::MakeZoqal()
{
	engine::SaveStore &s = store();
	if(!takeAll(s, {ck::kWood}, kOneMaterialAmount))
		return;
	// Queued before the timer is asked for, as the timer needs an item to work on. If no timer
	// component was found, the item stays in the store and starts when one next begins.
	s.addInt(ck::kQueueCharcoal, 1);
	if(ForgeTime *times = forgeTimes.get())
		times->StartZoqalTime();
	read();
}

void ForgeSystem::MakeAhn()
{
	engine::SaveStore &s = store();
	// Charcoal feeds both ingots, so the two buttons compete for it: from 8 charcoal one press
	// leaves 3, and the next press on either takes nothing.
	if(!takeAll(s, {ck::kIronOre, ck::kCharcoal}, kTwoMaterialAmount))
		return;
	s.addInt(ck::kQueueIron, 1);
	if(ForgeTime *times = forgeTimes.get())
		times->StartAhnTime();
	read();
}

void ForgeSystem::MakeTala()
{
	engine::SaveStore &s = store();
	if(!takeAll(s, {ck::kGoldOre, ck::kCharcoal}, kTwoMaterialAmount))
		return;
	s.addInt(ck::kQueueGold, 1);
	if(ForgeTime *times = forgeTimes.get())
		times->StartTalaTime();
	read();
}

void ForgeTech::describe(engine::Fields<ForgeTech> &fields)
{
	fields.add("Mat1", &ForgeTech::Mat1).required();
	// Not required, unlike the first input, because a one-material row never reads it.
	fields.add("Mat2", &ForgeTech::Mat2);
	fields.add("ItemName", &ForgeTech::ItemName).required();
	fields.add("TedadItem", &ForgeTech::TedadItem).required();
	fields.add("ItemTime", &ForgeTech::ItemTime).required();
	fields.add("dota", &ForgeTech::dota);
	fields.add("Zoqal", &ForgeTech::Zoqal);
	fields.add("Ahn", &ForgeTech::Ahn);
	fields.add("Tala", &ForgeTech::Tala);
	fields.add("Irad", &ForgeTech::Irad);
	fields.add("Mat1Txt", &ForgeTech::Mat1Txt);
	fields.add("Mat2Txt", &ForgeTech::Mat2Txt);
	fields.add("ItemTxt", &ForgeTech::ItemTxt);
	fields.add("ItemSaz", &ForgeTech::ItemSaz);
	fields.add("FillBar", &ForgeTech::FillBar);
	fields.state("Mat1Int", &ForgeTech::Mat1Int);
	fields.state("Mat2Int", &ForgeTech::Mat2Int);
	fields.state("ItemInt", &ForgeTech::ItemInt);
	fields.state("forgeTimes", &ForgeTech::forgeTimes);
	fields.action("MakeYedone", &ForgeTech::MakeYedone);
	fields.action("MakeDotaii", &ForgeTech::MakeDotaii);
}

void ForgeTech::onBegin()
{
	forgeTimes = engine::refTo<ForgeTimeTech>(scene().findComponent<ForgeTimeTech>(true));
}

// The first flag set wins, in the order charcoal, iron, gold, iridium. A row with no flag gets 0,
// which leaves its bar empty.
float ForgeTech::duration() const
{
	const ForgeTimeTech *times = forgeTimes.get();
	if(!times)
		return 0;
	if(Zoqal)
		return times->ZoqalForgeTime;
	if(Ahn)
		return times->AhnForgeTime;
	if(Tala)
		return times->TalaForgetime;
	if(Irad)
		return times->IradiumForgeTime;
	return 0;
}

// Tests the flags in the same order as duration(), so that the bar measures the timer that was
// started; keep the two in step. The timer works on the fixed keys of its product, so the row's
// queue, timer and output keys have to name those same entries.
void ForgeTech::startTimer()
{
	ForgeTimeTech *times = forgeTimes.get();
	if(!times)
		return;
	if(Zoqal)
		times->StartZoqalTime();
	else if(Ahn)
		times->StartAhnTime();
	else if(Tala)
		times->StartTalaTime();
	else if(Irad)
		times->StartIradTime();
}

void ForgeTech::onLateTick()
{
	const engine::SaveStore &s = store();
	Mat1Int = s.getInt(Mat1);
	// The second count is left alone in a one-material row, where its key may not be set.
	if(dota)
		Mat2Int = s.getInt(Mat2);
	ItemInt = s.getInt(ItemName);
	if(dota) {
		showInput(Mat1Txt, Mat1Int, kTwoMaterialAmount);
		showInput(Mat2Txt, Mat2Int, kTwoMaterialAmount);
	} else {
		showInput(Mat1Txt, Mat1Int, kOneMaterialAmount);
	}
	setText(ItemTxt, std::to_string(ItemInt));
	setText(ItemSaz, queueText(s.getInt(TedadItem)));
	setFill(FillBar, forgeFill(s.getFloat(ItemTime), duration()));
}

void ForgeTech::MakeYedone()
{
	engine::SaveStore &s = store();
	if(!takeAll(s, {Mat1}, kOneMaterialAmount))
		return;
	s.addInt(TedadItem, 1);
	if(ForgeTimeTech *times = forgeTimes.get())
		times->StartZoqalTime();
	Mat1Int = s.getInt(Mat1);
}

void ForgeTech::MakeDotaii()
{
	engine::SaveStore &s = store();
	if(!takeAll(s, {Mat1, Mat2}, kTwoMaterialAmount))
		return;
	s.addInt(TedadItem, 1);
	// The member function without arguments, which picks the product by the row's flags; it hides
	// the free function of the same name.
	startTimer();
	Mat1Int = s.getInt(Mat1);
	Mat2Int = s.getInt(Mat2);
}

void OnoOffKoore::describe(engine::Fields<OnoOffKoore> &fields)
{
	fields.add("KoreOn", &OnoOffKoore::KoreOn);
	fields.add("KoreOff", &OnoOffKoore::KoreOff);
	fields.add("Noor", &OnoOffKoore::Noor);
	fields.state("KoreBase", &OnoOffKoore::KoreBase);
}

void OnoOffKoore::onBegin()
{
	KoreBase = engine::refTo<engine::Sprite>(get<engine::Sprite>());
}

void OnoOffKoore::onLateTick()
{
	// The item in progress stays counted in its queue until it is done, so the furnace remains lit
	// through the last one and goes dark once all three queues are at 0.
	const bool lit = anyQueued(store(), {ck::kQueueCharcoal, ck::kQueueIron, ck::kQueueGold});
	if(engine::Sprite *sprite = KoreBase.get())
		sprite->sprite = lit ? KoreOn : KoreOff;
	if(engine::GameObject *light = Noor.get())
		light->setActive(lit);
}

void OnOffKooreTech::describe(engine::Fields<OnOffKooreTech> &fields)
{
	fields.add("KoreOn", &OnOffKooreTech::KoreOn);
	fields.add("KoreOff", &OnOffKooreTech::KoreOff);
}

void OnOffKooreTech::onLateTick()
{
	const bool lit = anyQueued(
	    store(), {ck::kQueueCharcoalTech, ck::kQueueIronTech, ck::kQueueGoldTech, ck::kQueueIridiumTech});
	// The two objects get opposite states from one value, so when both are set exactly one is
	// active; either may be absent.
	if(engine::GameObject *on = KoreOn.get())
		on->setActive(lit);
	if(engine::GameObject *off = KoreOff.get())
		off->setActive(!lit);
}

} // namespace game

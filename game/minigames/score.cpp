/*
 * Shows saved scores in labels and pays a one-time reward for a best score. The save store joins
 * the parts: scores are read from it by key, coins are paid into it, and a claim is kept there
 * under the panel object's name.
 */
#include "game/minigames/score.h"

#include "engine/audio/audio_source.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/minigames/keys.h"

namespace game {

namespace {

// A reached reward's frame.
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

void write(const engine::Ref<engine::Label> &label, int value)
{
	if(engine::Label *l = label.get())
		l->text = std::to_string(value);
}

} // namespace

void ShowScore::describe(engine::Fields<ShowScore> &fields)
{
	fields.add("esm", &ShowScore::esm).required();
	fields.add("txt", &ShowScore::txt);
}

void ShowScore::onCreate()
{
	store().setInt(minigames_keys::kMiveKhorScore, 0);
	store().setInt(minigames_keys::kScoreMorcheKoshi, 0);
}

void ShowScore::onLateTick()
{
	engine::Label *label = txt.get();
	if(!label)
		label = get<engine::Label>();
	if(label)
		label->text = std::to_string(store().getInt(esm));
}

void RewardMiveKhor::describe(engine::Fields<RewardMiveKhor> &fields)
{
	fields.add("NameScore", &RewardMiveKhor::NameScore).required();
	fields.add("ScoreNeed", &RewardMiveKhor::ScoreNeed);
	fields.add("SekeReward", &RewardMiveKhor::SekeReward);
	fields.add("XpReward", &RewardMiveKhor::XpReward);
	fields.add("jaizeha", &RewardMiveKhor::jaizeha);
	fields.add("tik", &RewardMiveKhor::tik);
	fields.add("Doresh", &RewardMiveKhor::Doresh);
	fields.add("Rectxt", &RewardMiveKhor::Rectxt);
	fields.add("poltxt", &RewardMiveKhor::poltxt);
	fields.add("xptxt", &RewardMiveKhor::xptxt);
	fields.state("HighScore", &RewardMiveKhor::HighScore);
	fields.action("jaiizeBgir", &RewardMiveKhor::jaiizeBgir);
	fields.namesSavedKeys();
}

bool RewardMiveKhor::claimed() const
{
	// The object's name is the save key, so renaming a panel forgets its claim, and two panels of
	// one name share it.
	return store().getInt(object().name) == 1;
}

void RewardMiveKhor::showClaimed()
{
	for(const engine::ObjectRef &icon : jaizeha)
		engine::setActive(icon, false);
	engine::setActive(tik, true);
	if(auto *button = get<engine::Button>())
		button->destroy();
}

void RewardMiveKhor::onBegin()
{
	// Read once here. jaiizeBgir() tests this copy, so a best score saved later isn't noticed by a
	// panel that has already begun.
	HighScore = store().getInt(NameScore);
	if(claimed())
		showClaimed();
	// Reached and claimed are judged apart, so a claimed panel still gets its yellow frame.
	if(HighScore >= ScoreNeed)
		if(engine::Image *frame = Doresh.get())
			frame->color = kYellow;
	write(Rectxt, ScoreNeed);
	write(poltxt, SekeReward);
	write(xptxt, XpReward);
}

void RewardMiveKhor::jaiizeBgir()
{
	// A second press in the same frame, or a key's, finds the reward claimed and pays nothing.
	if(HighScore < ScoreNeed || claimed())
		return;
	showClaimed();
	if(engine::GameObject *parent = object().parent())
		if(auto *sound = parent->get<engine::AudioSource>())
			sound->play();
	store().addInt(minigames_keys::kCoin, SekeReward);
	addExperience(scene(), XpReward);
	// This flag is what makes claimed() true: the next press pays nothing, and the next onBegin()
	// shows the panel as claimed.
	store().setInt(object().name, 1);
}

} // namespace game

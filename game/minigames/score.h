#pragma once
// What the mini-games share: the score label, and the reward panels that pay once for a best score.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

// Shows an int key (a run's score, a best score); the run scores start at 0 with every visit.
class ShowScore final : public engine::Component {
public:
	std::string esm;                // the key shown
	engine::Ref<engine::Label> txt; // the label; empty: the one on this object

	// The scene is loading: the runs' scores start again. (At load rather than when first shown, so a score
	// label on the game-over panel leaves the run's score as it is.)
	void onCreate() override;
	void onLateTick() override; // the value under `esm`

	static void describe(engine::Fields<ShowScore> &fields);
};

// One reward tier, claimed once for good under its object's name when the best score has reached it.
class RewardMiveKhor final : public engine::Component {
public:
	std::string NameScore;                  // the best-score key it reads
	int ScoreNeed = 0;                      // the best score it needs
	int SekeReward = 0;                     // coins it pays
	int XpReward = 0;                       // experience it pays
	std::vector<engine::ObjectRef> jaizeha; // the reward icons, hidden once claimed
	engine::ObjectRef tik;                  // the claimed mark
	engine::Ref<engine::Image> Doresh;      // the frame, yellow once the score is reached
	engine::Ref<engine::Label> Rectxt;      // shows ScoreNeed
	engine::Ref<engine::Label> poltxt;      // shows SekeReward
	engine::Ref<engine::Label> xptxt;       // shows XpReward
	int HighScore = 0;                      // state: the best score read at start

	void onBegin() override;
	void jaiizeBgir(); // the panel's button: pays the reward once, when the best score has reached it

	// The reward was claimed already (the flag under the object's name is 1).
	bool claimed() const;

	static void describe(engine::Fields<RewardMiveKhor> &fields);

private:
	void showClaimed(); // icons hidden, the mark shown, the button gone
};

} // namespace game

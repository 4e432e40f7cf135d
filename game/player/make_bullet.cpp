/*
 * Trades materials for bullets, both kept as integer counts in the store. Begin settles whether
 * the workshop is uncovered and writes the prices; each late tick then reads the store again to
 * colour the prices and refresh the bullet count, so changes made elsewhere show too. The make
 * button tests everything before it takes anything, so a refused batch leaves the stored counts as
 * they were.
 */
#include "game/player/make_bullet.h"

#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/player/keys.h"

#include <algorithm>
#include <climits>
#include <string>

namespace game {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

} // namespace

void MakeBullet::describe(engine::Fields<MakeBullet> &fields)
{
	fields.add("material", &MakeBullet::material);
	fields.add("tedadNiaz", &MakeBullet::tedadNiaz);
	fields.add("txtAdad", &MakeBullet::txtAdad);
	fields.add("EsmDasga", &MakeBullet::EsmDasga).required();
	fields.add("MaxTir", &MakeBullet::MaxTir);
	fields.add("TedadTxt", &MakeBullet::TedadTxt);
	fields.add("esmkhone", &MakeBullet::esmkhone);
	fields.add("Addkhone", &MakeBullet::Addkhone);
	fields.add("lvlNeed", &MakeBullet::lvlNeed);
	fields.add("Axkhone", &MakeBullet::Axkhone);
	fields.add("Seda", &MakeBullet::Seda);
	fields.state("AddMax", &MakeBullet::AddMax);
	fields.state("TedadTir", &MakeBullet::TedadTir);
	fields.state("Nakhar", &MakeBullet::Nakhar);
	fields.action("Kharid", &MakeBullet::Kharid);
}

int MakeBullet::capacity() const
{
	// Uses the cached rank, so AddMax must be read from the store before this is called.
	return engine::statAt(MaxTir, AddMax, 0);
}

void MakeBullet::onBegin()
{
	engine::SaveStore &s = store();
	// Judged once, at begin: a level gained later does not lift the cover while this component
	// keeps running.
	const bool built = esmkhone.empty() || s.getInt(esmkhone) >= Addkhone;
	if(built && s.getInt(core_keys::kLevel) >= lvlNeed)
		if(engine::GameObject *cover = Axkhone.get())
			cover->setActive(false);
	for(std::size_t i = 0; i < txtAdad.size() && i < tedadNiaz.size(); ++i)
		if(engine::Label *label = txtAdad[i].get())
			label->text = std::to_string(tedadNiaz[i]);
	AddMax = s.getInt(player_keys::kTirSkill);
	TedadTir = s.getInt(EsmDasga);
	refreshLabel();
}

void MakeBullet::onLateTick()
{
	engine::SaveStore &s = store();
	for(std::size_t i = 0; i < txtAdad.size() && i < tedadNiaz.size() && i < material.size(); ++i)
		if(engine::Label *label = txtAdad[i].get())
			label->color = s.getInt(material[i]) >= tedadNiaz[i] ? kWhite : kRed;
	AddMax = s.getInt(player_keys::kTirSkill);
	TedadTir = s.getInt(EsmDasga);
	refreshLabel();
}

void MakeBullet::refreshLabel()
{
	if(engine::Label *label = TedadTxt.get())
		label->text = std::to_string(TedadTir) + "/" + std::to_string(capacity());
}

void MakeBullet::Kharid()
{
	engine::SaveStore &s = store();
	const std::size_t n = std::min(material.size(), tedadNiaz.size());
	for(std::size_t i = 0; i < n; ++i)
		if(s.getInt(material[i]) < tedadNiaz[i]) {
			Nakhar = true;
			return;
		}
	Nakhar = false;
	// The cached values date from the last late tick, so both are read again before deciding.
	AddMax = s.getInt(player_keys::kTirSkill);
	TedadTir = s.getInt(EsmDasga);
	const int cap = capacity();
	// A full stock returns before any material is taken, with Nakhar already false because nothing
	// was short.
	if(TedadTir >= cap)
		return;
	// The clamp keeps a negative amount from adding material and ensures that the negated value
	// fits an int.
	for(std::size_t i = 0; i < n; ++i)
		s.addInt(material[i], -std::clamp(tedadNiaz[i], 0, INT_MAX));
	// Taken in full even when the cap leaves room for fewer than a whole batch.
	TedadTir = static_cast<int>(std::min<long long>(static_cast<long long>(TedadTir) + kBatch, cap));
	// With 18 bullets and a capacity of 20, 18 + 5 = 23 is cut to 20.
	s.setInt(EsmDasga, TedadTir);
	refreshLabel();
	if(engine::AudioSource *sound = Seda.get())
		sound->playOneShot("", rng().range(0.9f, 1.1f));
}

} // namespace game

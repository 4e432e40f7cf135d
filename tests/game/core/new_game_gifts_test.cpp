// A new save gets its starter tools and seeds once; a save that had them, or changed them since, keeps its own.

#include "support/scene_fixture.h"

namespace {

const char *kKit = R"({"name": "Kit%", "objects": [{"name": "Starter Kit", "components": [
	{"NewGameGifts": {"keys": ["tabar", "BazreBeet", "BazreGoje"], "amounts": [1, 6, 3]}}]}]})";

class NewGameGiftsTest : public test::SceneFixture {
protected:
	void enter()
	{
		std::string json = kKit;
		json.replace(json.find('%'), 1, std::to_string(visits_++));
		load(json);
		step(1);
	}
	int visits_ = 0; // scene copies loaded so far
};

TEST_F(NewGameGiftsTest, GivesOncePerSaveOnTopOfWhatIsThere)
{
	store().setInt("BazreGoje", 2); // e.g. seeds already bought
	enter();
	EXPECT_EQ(store().getInt("tabar"), 1);
	EXPECT_EQ(store().getInt("BazreBeet"), 6);
	EXPECT_EQ(store().getInt("BazreGoje"), 5);
	EXPECT_EQ(store().getInt("NewGameGifts"), 1);

	store().setInt("BazreBeet", 0); // sown since
	enter();
	EXPECT_EQ(store().getInt("BazreBeet"), 0) << "a second visit gives nothing";
	EXPECT_EQ(store().getInt("tabar"), 1);
}

} // namespace
